#pragma once
// Mixed-radix decimation-in-frequency FFT for any length, and the direct
// transform at the first few frequencies. Convention:
// X_k = sum_j x_j exp(-2 pi i j k / n), unscaled; an inverse is built by
// the caller (conjugate, divide by n, transform, conjugate).
#include <cstdint>

#include "numerics/complex/complex.h"

// All n frequencies into output, in natural order. re and im (n each) are
// overwritten with the scrambled intermediate results. Factors 5, 4, 3
// and 2 are taken out in that order; what remains is transformed as one
// factor, split further into its primes, a large prime through a chirp
// convolution, so that every length costs O(n log n). The application may
// yield before each radix.
void FFTMixedRadix(double* re, double* im, Complex* output, std::int32_t n);

// The transform at k = 0 .. m-1 only, computed directly.
void DFTFirstFrequencies(const double* re, const double* im, Complex* output, std::int32_t n, std::int32_t m);

// The transform of length r of every block of r consecutive points, in
// place, by the direct sum; cosines, sines and the two work vectors hold
// r doubles each.
void FFTGeneralRadix(double* re, double* im, double* cosines, double* sines, double* workRe, double* workIm,
                     std::int64_t r, std::int64_t n);
