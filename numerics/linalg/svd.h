#pragma once
// Real singular value decomposition A = U diag(w) V' (Golub-Reinsch):
// Householder bidiagonalisation, then implicit-shift QR on the bidiagonal
// form. Singular values come out non-negative and in decreasing order,
// with the columns of U and V exchanged alongside. Matrices are held by
// columns.
#include <cstdint>

// A (m x n) is overwritten by U (m x n, orthonormal columns when m >= n);
// w receives n values, V (n x n) the right singular vectors, work n
// doubles of scratch. A matrix with fewer rows than columns is decomposed
// with zero rows appended; A then receives the first m rows of that U,
// which still gives A = U diag(w) V'.
void SVDDecompose(double* A, std::int32_t m, std::int32_t n, double* w, double* V, double* work);

// The decomposition in place for m >= n.
void SVDCore(double* A, std::int32_t m, std::int32_t n, double* w, double* V, double* work);

// sqrt(a^2 + b^2) without overflow or destructive underflow.
double Pythag(double a, double b);
