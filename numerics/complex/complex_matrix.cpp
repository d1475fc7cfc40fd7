/*
 * Vector and matrix arithmetic on Complex arrays, written as plain loops that check neither sizes
 * nor pointers. Callers supply every output buffer at full size; the vector routines do nothing
 * when n <= 0.
 */
#include "numerics/complex/complex_matrix.h"

void ComplexCopy(const Complex* src, Complex* dst, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) dst[i] = src[i];
}

void ComplexVectorAdd(const Complex* a, const Complex* b, Complex* out, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = ComplexAdd(a[i], b[i]);
}

void ComplexVectorSubtract(const Complex* a, const Complex* b, Complex* out, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = ComplexSub(a[i], b[i]);
}

void ComplexScaleVector(const Complex* src, Complex* dst, std::int32_t n, double a, double b) {
  for (std::int32_t i = 0; i < n; ++i) dst[i] = ComplexMul({a, b}, src[i]);
}

// out must not overlap A or B, since elements are written while later ones still need both inputs.
// With k = 0 each element becomes 0.
void ComplexMatrixMultiply(const Complex* A, const Complex* B, Complex* out, std::int32_t m,
                           std::int32_t k, std::int32_t n) {
  for (std::int32_t j = 0; j < n; ++j) {
    for (std::int32_t i = 0; i < m; ++i) {
      double re = 0.0, im = 0.0;
      for (std::int32_t l = 0; l < k; ++l) {
        // Widened before multiplying: 50000 * 50000 = 2.5e9 would overflow 32 bits.
        const Complex a = A[static_cast<std::int64_t>(l) * m + i];
        const Complex b = B[static_cast<std::int64_t>(j) * k + l];
        re += a.re * b.re - a.im * b.im;
        im += a.im * b.re + a.re * b.im;
      }
      out[static_cast<std::int64_t>(j) * m + i] = {re, im};
    }
  }
}

// out must be a separate array, as writing in place would destroy entries not yet read.
void ComplexConjTranspose(const Complex* A, Complex* out, std::int32_t m, std::int32_t n) {
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < m; ++i)
      out[static_cast<std::int64_t>(i) * n + j] = ComplexConj(A[static_cast<std::int64_t>(j) * m + i]);
}
