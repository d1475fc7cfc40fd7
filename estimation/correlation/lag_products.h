#pragma once
// Sums of lagged products of one array, directly or through the FFT.
#include <cstdint>

// sums[k] = sum over t = 0 .. n-1-k of e[t] e[t+k], k = 0 .. lags (0 for
// lags at or beyond n). Long arrays with many lags go through a transform
// zero-padded to at least n + lags (no wrap-around); the sums then agree
// with the direct products to rounding of sums[0].
void LagProducts(const double* e, std::int64_t n, std::int32_t lags, double* sums);

// The same by the direct products only (the reference of the transform).
void LagProductsDirect(const double* e, std::int64_t n, std::int32_t lags, double* sums);
