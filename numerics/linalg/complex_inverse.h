#pragma once
// In-place inverse of a square complex matrix (held by columns) by
// Gauss-Jordan elimination with column interchanges.
#include <cstdint>

#include "numerics/complex/complex.h"

// permutation: n int32 of work; work: 2n Complex. Returns 0, or the
// 1-based step whose best pivot has modulus below 1e-11 (the matrix is then
// left partly transformed).
std::int32_t ComplexMatrixInverse(Complex* matrix, std::int32_t n, std::int32_t* permutation, Complex* work);
