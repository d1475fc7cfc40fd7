#include "numerics/fft/general_transform.h"

#include <algorithm>
#include <cmath>

#include "core/memory/ememory.h"
#include "numerics/fft/chirp_transform.h"
#include "numerics/fft/fft.h"

namespace {

constexpr double kGeneralTransformTwoPi = 6.283185307179586;
// A prime factor above this is transformed by chirp convolution.
constexpr std::int64_t kDirectPrimeLimit = 64;
// Steps of a twiddle rotation between exact evaluations.
constexpr std::int64_t kGeneralTransformTwiddleAnchor = 32;

std::int64_t SmallestFactor(std::int64_t length) {
  for (std::int64_t f = 7; f * f <= length; f += 2)
    if (length % f == 0) return f;
  return length;
}

void TransformPrimeBlocks(double* re, double* im, std::int64_t p, std::int64_t n) {
  if (p > kDirectPrimeLimit) {
    ChirpTransformBlocks(re, im, p, n);
    return;
  }
  auto* tables = static_cast<double*>(MemAllocTemp(4 * static_cast<std::size_t>(p), sizeof(double)));
  FFTGeneralRadix(re, im, tables, tables + p, tables + 2 * p, tables + 3 * p, p, n);
}

// x *= exp(-2 pi i e / length) for the exponent e = q k reduced modulo the
// length, so that the angle is exact.
void ExactTwiddle(double& xr, double& xi, std::int64_t e, std::int64_t length, double& wr, double& wi) {
  const double t = kGeneralTransformTwoPi * static_cast<double>(e % length) / static_cast<double>(length);
  wr = std::cos(t);
  wi = -std::sin(t);
  const double r = xr * wr - xi * wi;
  xi = xr * wi + xi * wr;
  xr = r;
}

}  // namespace

void GeneralTransformBlocks(double* re, double* im, std::int64_t length, std::int64_t n) {
  const std::int64_t p = SmallestFactor(length);
  if (p == length) {
    TransformPrimeBlocks(re, im, p, n);
    return;
  }
  const std::int64_t m = length / p;
  auto* tmpRe = static_cast<double*>(MemAllocTemp(2 * static_cast<std::size_t>(n), sizeof(double)));
  double* tmpIm = tmpRe + n;
  // Point q + j m of a block (q < m, j < p) goes to q p + j, so that the
  // p-point transforms run over consecutive points.
  for (std::int64_t b = 0; b < n; b += length)
    for (std::int64_t q = 0; q < m; ++q)
      for (std::int64_t j = 0; j < p; ++j) {
        tmpRe[b + q * p + j] = re[b + q + j * m];
        tmpIm[b + q * p + j] = im[b + q + j * m];
      }
  TransformPrimeBlocks(tmpRe, tmpIm, p, n);
  // Back to q + k m, times exp(-2 pi i q k / length).
  for (std::int64_t b = 0; b < n; b += length) {
    for (std::int64_t q = 0; q < m; ++q) {
      double wr = 1.0, wi = 0.0, stepRe = 1.0, stepIm = 0.0;
      for (std::int64_t k = 0; k < p; ++k) {
        double xr = tmpRe[b + q * p + k], xi = tmpIm[b + q * p + k];
        if (k == 1) {
          ExactTwiddle(xr, xi, q, length, stepRe, stepIm);
          wr = stepRe;
          wi = stepIm;
        } else if (k > 1 && k % kGeneralTransformTwiddleAnchor == 0) {
          ExactTwiddle(xr, xi, q * k, length, wr, wi);
        } else if (k > 1) {
          const double next = wr * stepRe - wi * stepIm;
          wi = wr * stepIm + wi * stepRe;
          wr = next;
          const double r = xr * wr - xi * wi;
          xi = xr * wi + xi * wr;
          xr = r;
        }
        re[b + q + k * m] = xr;
        im[b + q + k * m] = xi;
      }
    }
  }
  // The m-point transforms of the p runs of each block.
  GeneralTransformBlocks(re, im, m, n);
  // X_(k + p k2) sits at k m + k2.
  for (std::int64_t b = 0; b < n; b += length)
    for (std::int64_t k = 0; k < p; ++k)
      for (std::int64_t k2 = 0; k2 < m; ++k2) {
        tmpRe[b + k + p * k2] = re[b + k * m + k2];
        tmpIm[b + k + p * k2] = im[b + k * m + k2];
      }
  std::copy(tmpRe, tmpRe + n, re);
  std::copy(tmpIm, tmpIm + n, im);
}
