#pragma once
// Vector and matrix routines on arrays of Complex; matrices are held by
// columns (element (i, j) of an r x c matrix at j*r + i).
#include <cstdint>

#include "numerics/complex/complex.h"

void ComplexCopy(const Complex* src, Complex* dst, std::int32_t n);
void ComplexVectorAdd(const Complex* a, const Complex* b, Complex* out, std::int32_t n);
void ComplexVectorSubtract(const Complex* a, const Complex* b, Complex* out, std::int32_t n);
// dst[i] = (a + ib) src[i]; src and dst may be the same array.
void ComplexScaleVector(const Complex* src, Complex* dst, std::int32_t n, double a, double b);
// out (m x n) = A (m x k) B (k x n).
void ComplexMatrixMultiply(const Complex* A, const Complex* B, Complex* out, std::int32_t m,
                           std::int32_t k, std::int32_t n);
// out (n x m) = conjugate transpose of A (m x n).
void ComplexConjTranspose(const Complex* A, Complex* out, std::int32_t m, std::int32_t n);
