/*
 * Runs element-wise arithmetic and two reductions over raw double arrays whose length the caller
 * vouches for. The element-wise loops keep no state between indices, while VecDot and VecSum carry
 * four partial sums and add them in a fixed order. That order decides the rounding, so changing it
 * can change the last bits of results.
 */
#include "numerics/kernels/vec_kernels.h"

#include <cstring>

#include "core/text/na_value.h"

// The element loops are plain index-order loops: each result element depends
// only on the same-index inputs, and the compiler unrolls and vectorises them
// with its own overlap checks.

void VecCopy(const double* src, double* dst, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) dst[i] = src[i];
}

void VecZero(double* dst, std::int32_t n) {
  // The guard matters because a negative n would become a huge size_t byte count.
  if (n > 0) std::memset(dst, 0, static_cast<std::size_t>(n) * sizeof(double));
}

void VecFill(double* dst, std::int32_t n, double value) {
  for (std::int32_t i = 0; i < n; ++i) dst[i] = value;
}

void VecScale(double* x, std::int32_t n, double a) {
  // Scaling by 0 is not VecZero: infinities and NaN become NaN, and negative values become -0.
  for (std::int32_t i = 0; i < n; ++i) x[i] = a * x[i];
}

void VecScaleTo(const double* src, double* dst, double a, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) dst[i] = a * src[i];
}

void VecAddScaled(double* y, const double* x, double a, std::int32_t n) {
  // There is no shortcut for a = 0, so a NaN or infinity in x still reaches y.
  for (std::int32_t i = 0; i < n; ++i) y[i] = y[i] + a * x[i];
}

void VecAdd(const double* a, const double* b, double* out, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = a[i] + b[i];
}

void VecSubtract(const double* a, const double* b, double* out, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = a[i] - b[i];
}

void VecMultiply(const double* a, const double* b, double* out, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = a[i] * b[i];
}

void VecDivide(const double* a, const double* b, double* out, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = a[i] / b[i];
}

void VecSubtractScalar(double* dst, const double* src, double a, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) dst[i] = src[i] - a;
}

void VecReplaceNA(double* dst, const double* src, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    // An entry missing in both arrays stays missing.
    if (IsNA(dst[i])) dst[i] = src[i];
  }
}

double VecDot(const double* a, const double* b, std::int32_t n) {
  if (n < 4) {
    double s = 0.0;
    for (std::int32_t i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
  }
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  std::int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  // The leftover one to three products are added after the partial sums are joined, one at a time.
  double s = (s0 + s2) + (s1 + s3);
  for (; i < n; ++i) s += a[i] * b[i];
  return s;
}

// Uses the same grouping as VecDot, so it rounds like a dot product with ones. For 1..6 the
// partial sums are 1, 2, 3, 4, joined as (1 + 3) + (2 + 4) = 10, and the tail adds 5 and 6 to give
// 21.
double VecSum(const double* x, std::int32_t n) {
  if (n < 4) {
    double s = 0.0;
    for (std::int32_t i = 0; i < n; ++i) s += x[i];
    return s;
  }
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  std::int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += x[i];
    s1 += x[i + 1];
    s2 += x[i + 2];
    s3 += x[i + 3];
  }
  double s = (s0 + s2) + (s1 + s3);
  for (; i < n; ++i) s += x[i];
  return s;
}
