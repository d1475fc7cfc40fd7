#pragma once
// Results of the non-linear estimations besides the standard output: the
// parameter labels of the record, and series written over a range.
#include <cstdint>

#include "language/interpreter/entry_range.h"

struct RegWork;
struct BoundParmset;
struct OptimizerState;
class MATRIX;
class SERIES;

// The labels of the bound parameters into the record (sized for them).
void FillParameterLabels(RegWork& w, const BoundParmset& bound);
// The labels and the state's coefficients into the record; its covariance
// (marked present) the state's inverse Hessian, adjusted for binding
// constraints, when `covariance`, else zero (marked absent).
void FillParameterEstimates(RegWork& w, BoundParmset& bound, const OptimizerState& state, bool covariance);
// NA everywhere, then values[t] over the range's first..last (masked
// entries NA).
void WriteSeriesOverRange(SERIES* series, const double* values, const SampleRange& range);
// The array dimensioned n x 1, series k receiving columns[k] over the range.
void WriteSeriesArray(MATRIX* list, double* const* columns, std::int32_t n, const SampleRange& range);
// The "Function Value" row of FIND and MAXIMIZE, in "%12.4lg".
void AddFunctionValueRow(class REGOUT* report, double value);
