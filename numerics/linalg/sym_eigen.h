#pragma once
// Eigenvalues and eigenvectors of a real symmetric matrix given packed as
// its lower triangle by rows: Householder reduction to tridiagonal form,
// then QL with implicit shifts. Eigenvalues come out in decreasing order.
#include <cstdint>

// Reads S (not changed); z (n x n) receives the transformation, d the
// diagonal and e the subdiagonal of the tridiagonal form (e[0] = 0).
void SymTridiagonalize(const double* S, std::int32_t n, double* z, double* d, double* e);

// Eigen decomposition of the tridiagonal (d, e) accumulated onto z: d ends
// with the eigenvalues, largest first, and eigenvector i in z[i*n ..
// i*n + n-1]. e is destroyed. Returns 0, or the 1-based index of the
// eigenvalue whose iteration failed (nothing is then ordered).
std::int32_t SymTridiagonalQL(std::int32_t n, double* z, double* d, double* e);
