#include "estimation/ldv/ldv_terms.h"

#include <cmath>

#include "numerics/special/normal_distribution.h"

namespace {
// log of 1 / sqrt(2 pi).
constexpr double kLogInvSqrt2Pi = -0.91893853320467274178;
}  // namespace

double LogNormalCdf(double x) {
  if (x < -5.0) {
    // Phi(x) = phi(x) / lambda(x): the log of each factor is finite
    // long after Phi itself underflows.
    double cdf, tail, ratio;
    NormalTailSeries(x, &cdf, &tail, &ratio);
    return kLogInvSqrt2Pi - 0.5 * x * x - std::log(ratio);
  }
  double cdf, tail;
  NormalCdfPair(x, &cdf, &tail);
  return x > 0.0 ? std::log1p(-tail) : std::log(cdf);
}

double LogisticCdf(double q) {
  if (q >= 0.0) return 1.0 / (1.0 + std::exp(-q));
  const double e = std::exp(q);
  return e / (1.0 + e);
}
