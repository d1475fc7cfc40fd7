#pragma once
// Where an estimate goes besides the report: the residual series and the
// equation it defines.
#include <cstdint>

struct RegWork;
struct SampleRange;
class EQUATION;
class FRML;
class SERIES;

// The residuals over the range into %RESIDS (cleared to NA first) and,
// when given, into the target series the same way.
void SetResidualSeries(const RegWork& w, SERIES* target, const double* residuals, const SampleRange& range);
// Terms, coefficients, dependent, residuals and SEESQ into the equation
// (nothing without one); its linked formula is rebuilt from the terms.
void StoreRegressionInEquation(const RegWork& w, EQUATION* equation, const double* residuals);
// The formula rebuilt as the fitted linear combination of the terms.
void StoreRegressionInFrml(const RegWork& w, FRML* frml);
