#pragma once
// Unconditional (ergodic) covariance and mean of x_t = A x_t-1 + z + B w_t,
// var(w) = Sw, through the real Schur form of A: unit roots get a diffuse
// part instead of a variance.
#include <cstdint>

#include "numerics/matrix/qz_work.h"

// A: n x n (read only); Sw: packed m x m; B: n x m or null (B = I, m = n);
// z: n intercepts or null. SX: packed n x n ergodic covariance; SD: packed
// n x n diffuse part or null; MU: n ergodic means or null. qzwork from
// AllocQZWork(n, m); it keeps the Schur form and Q. Returns the number of unit
// roots.
std::int32_t SolveErgodicVariance(const double* A, const double* Sw, const double* B, const double* z,
                                  std::int32_t n, std::int32_t m, double* SX, double* SD, double* MU,
                                  QZWork* qzwork);

// SX for B = I and no intercept, with its own QZWork from the temporary pool.
// Returns 1.
int ErgodicVariance(const double* A, const double* Sw, double* SX, std::int32_t n);
