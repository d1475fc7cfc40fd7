#pragma once
// Where an estimate goes besides the report: the residual series and the
// equation it defines.
#include <cstdint>

struct RegWork;
struct SampleRange;
class EQUATION;
class FRML;
class SERIES;

// NA everywhere, then values[t] (indexed by entry) over first..last.
void FillSeriesOverRange(SERIES* series, const double* values, const SampleRange& range);
// The same with NA where the range's mask leaves an entry out.
void FillSeriesOverMaskedRange(SERIES* series, const double* values, const SampleRange& range);
// values[0..n-1] into entries 1..n of a series (a coefficients parameter);
// nothing for a null series or n <= 0.
void StoreCoefficientSeries(SERIES* series, const double* values, std::int32_t n);
// The residuals over the range into %RESIDS (cleared to NA first) and,
// when given, into the target series the same way.
void SetResidualSeries(const RegWork& w, SERIES* target, const double* residuals, const SampleRange& range);
// Terms, coefficients, dependent, residuals and SEESQ into the equation
// (nothing without one); its linked formula is rebuilt from the terms.
void StoreRegressionInEquation(const RegWork& w, EQUATION* equation, const double* residuals);
// The formula rebuilt as the fitted linear combination of the terms.
void StoreRegressionInFrml(const RegWork& w, FRML* frml);
// EQUATION(LASTREG): the last regression's terms, coefficients, dependent
// and SEESQ into the equation, its series the %RESIDS values over the
// regression's range (emptied when %RESIDS holds none). 1401 unless the
// last estimate can serve as an equation.
void LoadLastRegressionIntoEquation(EQUATION* equation);
// FRML(LASTREG): the saved estimate, 1401 unless it can serve as a formula.
const RegWork& LastRegressionForFrml();
