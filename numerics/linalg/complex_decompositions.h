#pragma once
// Singular values and eigenvalues of complex matrices (held by columns)
// through LAPACK.
#include <cstdint>

#include "numerics/complex/complex.h"

// A (rows x cols, overwritten) = U diag(s) V', m = min(rows, cols): U rows
// x m, s m values decreasing, vt (V') m x cols. Returns 0, or the LAPACK
// code of a decomposition that did not converge.
std::int32_t ComplexSVD(Complex* A, std::int32_t rows, std::int32_t cols, Complex* U, double* s, Complex* vt);

// Eigenvalues of the n x n A (overwritten) by decreasing modulus, with
// eigenvector k in column k of vectors. Returns 0, or the LAPACK code of
// an iteration that did not converge.
std::int32_t ComplexEigenByModulus(Complex* A, std::int32_t n, Complex* values, Complex* vectors);
