#include "estimation/correlation/lag_products.h"

#include <algorithm>
#include <cmath>

#include "core/memory/ememory.h"
#include "numerics/fft/transform_in_place.h"

namespace {

// Four running sums per lag so that the adds overlap.
double Dot(const double* a, const double* b, std::int64_t n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  std::int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

}  // namespace

void LagProductsDirect(const double* e, std::int64_t n, std::int32_t lags, double* sums) {
  for (std::int32_t k = 0; k <= lags; ++k) sums[k] = k < n ? Dot(e, e + k, n - k) : 0.0;
}

void LagProducts(const double* e, std::int64_t n, std::int32_t lags, double* sums) {
  const std::int64_t length = RegularFftLength(n + lags);
  // Direct products cost n per lag; the two transforms, measured in the
  // same units (bench/estimation), about 17 log2(m) per point of the
  // padded length m: the transform pays from a few hundred lags on.
  const double direct = static_cast<double>(n) * (lags + 1);
  const double transform = 17.0 * static_cast<double>(length) * std::log2(static_cast<double>(length));
  if (lags < 8 || direct <= transform) {
    LagProductsDirect(e, n, lags, sums);
    return;
  }
  MemPushTemp();
  auto* re = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(2 * length), sizeof(double)));
  double* im = re + length;
  std::copy(e, e + n, re);
  std::fill(re + n, re + length, 0.0);
  std::fill(im, im + length, 0.0);
  // The spectrum stays in the stages' digit-reversed order: |X|^2 is taken
  // pointwise and the inverse stages return to natural order.
  FftStage stages[kMaxFftStages];
  const int count = RunForwardStages(re, im, length, stages, true);
  for (std::int64_t j = 0; j < length; ++j) {
    re[j] = re[j] * re[j] + im[j] * im[j];
    im[j] = 0.0;
  }
  RunInverseStages(re, im, length, stages, count);
  const double scale = 1.0 / static_cast<double>(length);
  for (std::int32_t k = 0; k <= lags; ++k) sums[k] = k < n ? re[k] * scale : 0.0;
  MemPopTemp();
}
