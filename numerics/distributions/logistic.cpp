#include "numerics/distributions/logistic.h"

#include <cmath>

#include "numerics/special/missing_value.h"

double LogisticFunction(double x, double b) {
  if (IsMissingValue(x) || IsMissingValue(b)) return MissingValue();
  if (x > 400) return 1;
  if (x < -400) return 0;
  return 1 / (std::exp(-x) * b + 1);
}

double LogLogisticCdf(double x) {
  if (IsMissingValue(x)) return MissingValue();
  // -log(1 + e^-x), written so neither side overflows or cancels.
  if (x >= 0) return -std::log1p(std::exp(-x));
  return x - std::log1p(std::exp(x));
}
