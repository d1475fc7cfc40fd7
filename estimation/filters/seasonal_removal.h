#pragma once
// Removal of the mean, a linear trend and seasonal means by least squares.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

// Regresses the included, non-missing entries of the range on `span`
// position dummies ((t - first) mod span) and, with the trend flag, on
// t - first; out(t) is the data minus the fit there. Excluded and missing
// entries get NA. span 1 removes the mean (with the flag, mean and trend).
void RemoveMeanTrendSeasonal(const double* source, double* out, const SampleRange& range, std::int32_t span,
                             bool trend);
