#pragma once
// Fractional differencing (1-L)^d through the discrete Fourier transform.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

// (1-L)^d of the range's values, computed on 2 * 2^ceil(log2 n) points
// (n the range's length): the values (fill for excluded entries), then the
// fill value up to that length, transformed, multiplied by the transfer
// function (1 - e^(-2 pi i j/N))^d and transformed back. out may be the
// source; only the range is written. d = 0 copies.
void FractionalDifference(const SampleRange& range, double fill, const double* source, double* out, double d);
