/*
 * Builds the rising weights for one end of a stretch; the correction sums their squares exactly
 * for the scale but takes kappa from large-t limits that depend on t/u alone.
 */
#include "estimation/spectral/data_taper.h"

#include <cmath>
#include <numbers>

std::vector<double> TaperWeights(int shape, std::int32_t t) {
  std::vector<double> p(static_cast<std::size_t>(t > 0 ? t : 0));
  for (std::int32_t j = 0; j < t; ++j) {
    const double step = static_cast<double>(j + 1) / static_cast<double>(t);
    p[static_cast<std::size_t>(j)] = shape == tapershape::kCosine ? (1.0 - std::cos(std::numbers::pi * step)) / 2.0 : step;
  }
  return p;
}

TaperFactors TaperCorrection(int shape, std::int32_t t, std::int32_t u, const std::vector<double>& weights) {
  const double r = static_cast<double>(t) / static_cast<double>(u);
  // 1 - e and 1 - f approximate the mean squared and mean fourth-power weight: a trapezoid with
  // t/u = 0.1 gives 0.84/0.8667^2, about 1.118.
  const double e = shape == tapershape::kCosine ? 1.25 * r : 4.0 / 3.0 * r;
  const double f = shape == tapershape::kCosine ? 1.453125 * r : 1.6 * r;
  double squares = static_cast<double>(u - 2 * t);
  for (double p : weights) squares += 2.0 * p * p;
  return {(1.0 - f) / ((1.0 - e) * (1.0 - e)), squares};
}
