#pragma once
// Orthonormal bases: classical Gram-Schmidt and a thin Householder QR.
// Dense matrices held by columns.
#include <cstdint>

// Orthonormalises the k columns (length n) of X in place, each against the
// unreduced copy of itself; a column of norm exactly 0 stays zero. work holds
// n doubles.
void GramSchmidt(double* X, std::int32_t n, std::int32_t k, double* work);

// Thin QR of A (m x n, m >= n, left unchanged): Q (m x n) with orthonormal
// columns and R (an m x n array) upper triangular with zeros below the
// diagonal, A = Q R; tau and work hold n doubles each. Nothing is written
// when m < n.
void QRDecompose(const double* A, std::int32_t m, std::int32_t n, double* Q, double* R, double* tau,
                 double* work);
