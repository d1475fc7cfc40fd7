/*
 * Evaluates the logistic curve and its logarithm, choosing the formula by the sign or size of the
 * argument so that exp never overflows.
 */
#include "numerics/distributions/logistic.h"

#include <cmath>

#include "core/text/na_value.h"

double LogisticFunction(double x, double b) {
  if (IsNA(x) || IsNA(b)) return NAValue;
  if (x > 400) return 1;
  if (x < -400) return 0;
  return 1 / (std::exp(-x) * b + 1);
}

double LogLogisticCdf(double x) {
  if (IsNA(x)) return NAValue;
  // -log(1 + e^-x), written so neither side overflows or cancels.
  if (x >= 0) return -std::log1p(std::exp(-x));
  return x - std::log1p(std::exp(x));
}

double LogisticCdf(double q) {
  if (q >= 0.0) return 1.0 / (1.0 + std::exp(-q));
  // At q = -800 exp(-q) would overflow; exp(q) just underflows to 0.
  const double e = std::exp(q);
  return e / (1.0 + e);
}
