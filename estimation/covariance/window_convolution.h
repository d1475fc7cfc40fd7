#pragma once
// Window-weighted sums of lagged score rows by the FFT, for windows so
// long that the direct sums cost rows x lags.
#include <cstdint>

// h_t = sum over k = 1..L of c[k] g_{t-k} for the count rows g (row-major,
// n per row) with no rows before the first: each column is convolved with
// c (c[0] unused) through one transform zero-padded against wrap-around,
// two columns at a time as the real and imaginary parts. Equals the direct
// sums to rounding.
void WindowedLagSumsByTransform(double* h, const double* g, std::int64_t count, std::int32_t n, std::int32_t L,
                                const double* c);

// Whether the transform is cheaper than the direct sums for count rows
// and L lags (the crossover measured in bench/estimation).
bool WindowedLagSumsPreferTransform(std::int64_t count, std::int32_t L);
