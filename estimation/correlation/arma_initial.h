#pragma once
// Initial estimates of ARMA coefficients from autocovariances: extended
// Yule-Walker equations for the AR part, then sweeps for the MA part of
// the AR-filtered series, dropping MA terms from the end until the MA
// polynomial is invertible. AR (1 - sum phi_i L^a_i), MA (1 + sum
// theta_j L^b_j).
#include <cstdint>

#include "estimation/filters/lag_list.h"

// The terms as arrays: AR lags a[0..p-1] and coefficients out; MA lags
// b[0..q-1] (highest lag maQ) and coefficients out, dropped terms 0.
// gamma holds the autocovariances 0 .. maQ + the highest AR lag at least.
// Returns 1.
int ArmaInitialEstimatesOnTerms(const std::int32_t* arLags, double* arCoeffs, std::int32_t p,
                                const std::int32_t* maLags, double* maCoeffs, std::int32_t q, std::int32_t maQ,
                                const double* gamma, std::int32_t iterations);

// The same on two lag lists (their lags, and highestLag of the MA list,
// set; their weights receive the coefficients).
int ArmaInitialEstimates(LagList& ar, LagList& ma, const double* gamma, std::int32_t iterations);
