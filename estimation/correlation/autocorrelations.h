#pragma once
// Sample autocorrelations of a series held as doubles indexed by entry
// number, with their partial and inverse autocorrelations (by moments or
// by Burg's method), and the Ljung-Box portmanteau statistic. Excluded and
// missing entries enter the lag products as zero deviations.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

// acf[0..lags] from the moments: acf[k] = sum e_t e_(t+k) / (n c0), e the
// deviations from the mean (the values without removeMean), n the usable
// count, c0 = sum e^2 / n. pacf and iacf (or null) receive the partial and
// inverse autocorrelations. With covariance the acf values are multiplied
// by c0; without it acf[0] becomes c0. Returns 0 (acf 1, 0, ...; pacf and
// iacf untouched) when c0 is 0, else 1.
int ComputeAutocorrelations(const double* data, const SampleRange& range, std::int32_t lags, int removeMean,
                            double* acf, double* pacf, double* iacf, int covariance, std::int32_t* usable);

// The same outputs by Burg's method (pacf: the reflection coefficients);
// acf and pacf may be null. Warns 1407 and returns 0 for a series without
// variance.
int BurgAutocorrelations(const double* data, const SampleRange& range, std::int32_t lags, int removeMean,
                         double* acf, double* pacf, double* iacf, int covariance, std::int32_t* usable);

// pacf[0..lags] of the correlations acf[0..lags] (acf[0] = 1).
void PartialAutocorrelations(const double* acf, std::int32_t lags, double* pacf);

// iacf[0..lags] from the Yule-Walker AR(lags) fit to the correlations acf;
// with covariance divided by c0 (1 - phi_1^2)...(1 - phi_lags^2), else
// normalised to iacf[0] = 1.
void InverseAutocorrelations(double* iacf, int covariance, double c0, const double* acf, std::int32_t lags);

// n(n+2) sum over k = k1..k2 of r[k]^2 / (n - |k|), r indexed by lag
// (negative lags allowed). NA statistic and significance when k2 >= n;
// the significance is 0 when (k2 - k1 + 1) - dfc is not positive, else
// the chi-squared upper tail with that many degrees of freedom.
double LjungBoxQ(const double* r, std::int32_t k1, std::int32_t k2, std::int32_t n, std::int32_t dfc,
                 double* significance);
