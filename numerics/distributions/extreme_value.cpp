/*
 * CDFs, log densities and quantiles of two extreme value families, worked through the reduced
 * variable z. The case k = 0 is branched off before any division by k and uses the exponential
 * limit. Outside the support the CDFs return 0 or 1, while the log densities return NAValue.
 */
#include "numerics/distributions/extreme_value.h"

#include <cmath>

#include "core/text/na_value.h"

namespace {
bool AnyMissing(double a, double b, double c, double d) {
  return IsNA(a) || IsNA(b) || IsNA(c) || IsNA(d);
}
}  // namespace

double GEVCdf(double x, double k, double mu, double sigma) {
  if (AnyMissing(x, k, mu, sigma) || !(sigma > 0)) return NAValue;
  const double y = x - mu;
  if (k == 0) return std::exp(-std::exp(-y / sigma));
  // With k = 0.5, mu = 0, sigma = 1 the upper end is 2, so x = 3 gives z = -0.5 and a CDF of 1.
  const double z = 1 - y * k / sigma;
  // Outside the support: above its upper end for k > 0, below its lower end for k < 0.
  if (z <= 0) return k > 0 ? 1 : 0;
  return std::exp(-std::pow(z, 1 / k));
}

double LogGEVDensity(double x, double k, double mu, double sigma) {
  if (AnyMissing(x, k, mu, sigma) || !(sigma > 0)) return NAValue;
  const double y = x - mu;
  if (k == 0) {
    const double t = y / sigma;
    return -std::exp(-t) - t - std::log(sigma);
  }
  const double z = 1 - y * k / sigma;
  if (z <= 0) return NAValue;
  return (1 / k - 1) * std::log(z) - std::pow(z, 1 / k) - std::log(sigma);
}

double InvGEV(double p, double k, double mu, double sigma) {
  if (AnyMissing(p, k, mu, sigma) || !(p > 0) || p > 1) return NAValue;
  // At p = 1 the quantile is the finite upper end for k > 0 and infinite otherwise.
  if (p == 1) return k > 0 ? sigma / k + mu : NAValue;
  if (k == 0) return mu - std::log(-std::log(p)) * sigma;
  // Solves exp(-z^(1/k)) = p as z = (-log p)^k, then turns z back into x.
  return (1 - std::pow(-std::log(p), k)) * sigma / k + mu;
}

double GPCdf(double x, double k, double mu, double sigma) {
  if (AnyMissing(x, k, mu, sigma) || !(sigma > 0)) return NAValue;
  if (x <= mu) return 0;
  const double y = x - mu;
  // expm1 keeps the digits of a small probability that 1 - exp would cancel.
  if (k == 0) return -std::expm1(-y / sigma);
  const double z = 1 - y * k / sigma;
  // y is positive here, so z can reach 0 only for k > 0, at or past the upper end.
  if (z <= 0) return 1;
  return -std::expm1(std::log(z) / k);
}

double LogGPDensity(double x, double k, double mu, double sigma) {
  if (AnyMissing(x, k, mu, sigma) || !(sigma > 0) || x <= mu) return NAValue;
  if (k == 0) return -std::log(sigma) - (x - mu) / sigma;
  const double z = 1 - (x - mu) * k / sigma;
  if (z <= 0) return NAValue;
  return (1 / k - 1) * std::log(z) - std::log(sigma);
}

double InvGP(double p, double k, double mu, double sigma) {
  if (AnyMissing(p, k, mu, sigma) || p < 0 || !(p < 1)) return NAValue;
  if (k == 0) return mu - std::log1p(-p) * sigma;
  // For p = 0.75, k = 0.5, mu = 0, sigma = 1, expm1(0.5 log 0.25) = -0.5 and the result is 1;
  // GPCdf(1) gives back 1 - 0.5^2 = 0.75.
  return -sigma / k * std::expm1(k * std::log1p(-p)) + mu;
}
