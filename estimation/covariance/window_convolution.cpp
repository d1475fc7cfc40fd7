#include "estimation/covariance/window_convolution.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/fft/transform_in_place.h"

namespace {

// Lags at or beyond the row count pair no rows.
std::int64_t UsefulLags(std::int64_t count, std::int32_t L) { return std::min<std::int64_t>(L, count - 1); }

}  // namespace

bool WindowedLagSumsPreferTransform(std::int64_t count, std::int32_t L) {
  const std::int64_t lags = UsefulLags(count, L);
  if (lags < 16) return false;
  // Per column the direct sums cost 2 lags a row, the transform about
  // kTransformCost log2(m) per padded point m: measured (bench/estimation)
  // the switch falls near 40 lags for 10^3 rows and 80 for 10^5.
  constexpr double kTransformCost = 9.0;
  const auto m = static_cast<double>(RegularFftLength(count + lags));
  return 2.0 * static_cast<double>(lags) * static_cast<double>(count) > kTransformCost * m * std::log2(m);
}

void WindowedLagSumsByTransform(double* h, const double* g, std::int64_t count, std::int32_t n, std::int32_t L,
                                const double* c) {
  const std::size_t width = static_cast<std::size_t>(n);
  std::fill(h, h + static_cast<std::size_t>(count) * width, 0.0);
  const std::int64_t lags = UsefulLags(count, L);
  if (count <= 0 || n <= 0 || lags <= 0) return;
  // Outputs 0..count-1 see no wrapped products when m >= count + lags.
  const std::int64_t m = RegularFftLength(count + lags);
  const auto length = static_cast<std::size_t>(m);
  std::vector<double> kernelRe(length, 0.0), kernelIm(length, 0.0), re(length), im(length);
  for (std::int64_t k = 1; k <= lags; ++k) kernelRe[static_cast<std::size_t>(k)] = c[k];
  // Both spectra stay in the stages' digit-reversed order, which is the
  // same for the same length: the product is taken pointwise and the
  // inverse stages return to natural order, m times the convolution.
  FftStage kernelStages[kMaxFftStages];
  RunForwardStages(kernelRe.data(), kernelIm.data(), m, kernelStages, true);
  const double scale = 1.0 / static_cast<double>(m);
  for (std::int32_t j = 0; j < n; j += 2) {
    const bool pair = j + 1 < n;
    for (std::int64_t t = 0; t < count; ++t) {
      const double* row = g + static_cast<std::size_t>(t) * width;
      re[static_cast<std::size_t>(t)] = row[j];
      im[static_cast<std::size_t>(t)] = pair ? row[j + 1] : 0.0;
    }
    std::fill(re.begin() + count, re.end(), 0.0);
    std::fill(im.begin() + count, im.end(), 0.0);
    FftStage stages[kMaxFftStages];
    const int stageCount = RunForwardStages(re.data(), im.data(), m, stages, true);
    for (std::size_t i = 0; i < length; ++i) {
      const double a = re[i], b = im[i], p = kernelRe[i], q = kernelIm[i];
      re[i] = a * p - b * q;
      im[i] = a * q + b * p;
    }
    RunInverseStages(re.data(), im.data(), m, stages, stageCount);
    // The kernel is real, so the real part is column j's convolution and
    // the imaginary part column j+1's.
    for (std::int64_t t = 0; t < count; ++t) {
      double* out = h + static_cast<std::size_t>(t) * width;
      out[j] = re[static_cast<std::size_t>(t)] * scale;
      if (pair) out[j + 1] = im[static_cast<std::size_t>(t)] * scale;
    }
  }
}
