#pragma once
// The Hodrick-Prescott trend.
#include "numerics/kernels/sample_range.h"

// The trend g over the range minimising sum (y - g)^2 + lambda sum (second
// difference of g)^2, solved exactly as the banded system
// (W + lambda K'K) g = W y (K the second-difference matrix, W 1 where y is
// present) by a banded Choleski factorisation. A missing or excluded y
// drops its fit term, and its entry gets the trend as every other does,
// as a smoother over the same model gives it. All NA when fewer than two
// values fix the trend.
void HodrickPrescottTrend(const double* data, double* out, double lambda, const SampleRange& range);
