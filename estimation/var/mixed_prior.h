#pragma once
// The dummy observations of mixed estimation of a VAR: the prior matrix P,
// (k + 1) rows by one column per equation, k = n p + d regressors (each
// variable's p lags, then d deterministic terms). P(r, i) weights the dummy
// observation that pulls coefficient r of equation i to its prior mean
// (0: no prior); row k holds the own first lag's prior mean term.
#include <cstdint>

struct SystemDefinition;

// P (by columns) from the tightness, lag decay, relative weights and means.
void BuildPriorMatrix(const SystemDefinition& s, std::int32_t p, std::int32_t d, double* P);

// sigma[i] = sqrt(RSS_i / nobs), RSS_i of the least-squares fit of
// dependent i on regressors i p .. i p + p - 1 and the d deterministic
// ones, from the packed k x k X'X, the k x n X'Y (by columns) and the
// packed n x n Y'Y.
void OwnLagScales(const double* xx, const double* xy, const double* yy, std::int32_t n, std::int32_t p,
                  std::int32_t d, double nobs, double* sigma);

// Column i: variable j's lag block times sigma[j], the deterministic rows
// and row k times sigma[i] (every row is deterministic when p is 0).
void ScalePriorMatrix(double* P, const double* sigma, std::int32_t n, std::int32_t p, std::int32_t d);
