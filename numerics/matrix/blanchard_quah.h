#pragma once
// Long-run restriction factor for structural VAR identification.
#include <cstdint>

// F (n x n) = LS L, L the lower Choleski factor of LS^-1 S (LS^-1)', from the
// packed covariance S and the dense n x n LS: F F' = S and LS^-1 F is lower
// triangular. Uses the calling thread's temporary pool.
void BlanchardQuahFactor(const double* S, const double* LS, double* F, std::int32_t n);
