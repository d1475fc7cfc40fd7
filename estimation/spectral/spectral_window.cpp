/*
 * Produces one-sided window weights, indexed by distance from the centre, and applies them as a
 * circular weighted mean. The other two functions mirror the weights, so entry 0 counts once and
 * the rest twice.
 */
#include "estimation/spectral/spectral_window.h"

std::vector<double> WindowWeights(int shape, std::int32_t half) {
  std::vector<double> w(static_cast<std::size_t>(half) + 1, 1.0);
  for (std::int32_t d = 0; d <= half; ++d) {
    // Dividing by half + 1 keeps the outermost weight above zero: half = 2 gives a tent of 1, 2/3,
    // 1/3.
    const double ratio = static_cast<double>(d) / static_cast<double>(half + 1);
    if (shape == windowshape::kTent || shape == windowshape::kTriangular) w[static_cast<std::size_t>(d)] = 1.0 - ratio;
    else if (shape == windowshape::kQuadratic) w[static_cast<std::size_t>(d)] = 1.0 - ratio * ratio;
  }
  return w;
}

double EquivalentDegreesOfFreedom(const std::vector<double>& weights) {
  double sum = 0.0, squares = 0.0;
  for (std::size_t d = 0; d < weights.size(); ++d) {
    const double times = d == 0 ? 1.0 : 2.0;
    sum += times * weights[d];
    squares += times * weights[d] * weights[d];
  }
  return sum * sum / squares;
}

void SmoothCircular(const Complex* x, Complex* y, std::int32_t n, const std::vector<double>& weights,
                    const std::vector<unsigned char>& include) {
  const auto half = static_cast<std::int32_t>(weights.size()) - 1;
  for (std::int32_t k = 0; k < n; ++k) {
    double re = 0.0, im = 0.0, total = 0.0;
    for (std::int32_t j = -half; j <= half; ++j) {
      // The remainder keeps the sign of k + j, so k = 0, j = -1 gives -1 and needs n added.
      std::int32_t at = (k + j) % n;
      if (at < 0) at += n;
      if (!include[static_cast<std::size_t>(at)]) continue;
      const double w = weights[static_cast<std::size_t>(j < 0 ? -j : j)];
      re += w * x[at].re;
      im += w * x[at].im;
      total += w;
    }
    // An excluded ordinate still gets a value here from its included neighbours.
    y[k] = total != 0.0 ? Complex{re / total, im / total} : Complex{re, im};
  }
}
