#pragma once
// Fractional differencing (1-L)^d through the discrete Fourier transform.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

// (1-L)^d of the range's values with its binomial weights cut at lag
// n-1 (n the range's length): y(t) = sum over j < n of w_j x(t-j), where
// excluded entries and the entries before the range read the fill value,
// so y(t) depends on no later entry. Computed as a product of transforms
// on 2 * 2^ceil(log2 n) points. out may be the source; only the range is
// written. d = 0 copies.
void FractionalDifference(const SampleRange& range, double fill, const double* source, double* out, double d);
