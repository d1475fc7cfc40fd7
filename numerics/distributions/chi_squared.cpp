#include "numerics/distributions/chi_squared.h"

#include <cmath>

#include "numerics/special/gamma_functions.h"
#include "numerics/special/incomplete_gamma_beta.h"
#include "core/text/na_value.h"
#include "numerics/special/normal_distribution.h"
#include "numerics/special/safe_newton.h"

namespace {
constexpr double kLog2 = 0.6931471805599453;
}  // namespace

double NonCentralChiSquaredDensityOut = 0;

double ChiSquaredTail(double x, double df) {
  if (IsNA(x) || IsNA(df) || !(x >= 0) || !(df > 0)) return NAValue;
  const double a = df / 2, y = x / 2;
  if (y < a + 1) return 1 - IncompleteGammaSeries(a, y);
  return IncompleteGammaFraction(a, y);
}

double ChiSquaredDensity(double x, double df) {
  if (IsNA(x) || IsNA(df) || !(x > 0) || !(df > 0)) return NAValue;
  return std::exp((df / 2 - 1) * std::log(x) - (LogGamma(df / 2) + (df / 2) * kLog2) - x / 2);
}

double WilsonHilfertyStart(double p, double df) {
  const double c = 0.1111111111111111 / df * 2;
  // The upper p point of the normal, taken from the lower tail so that tiny
  // p keep their digits.
  const double z = -InvNormalCdf(p);
  const double e = z * std::sqrt(c) + (1 - c);
  return e < 0 ? 0.1 : e * df * e * e;
}

void ChiSquaredTailCallback(double x, double* value, double* derivative, const void* params) {
  const auto* q = static_cast<const ChiSquaredTailParams*>(params);
  *value = ChiSquaredTail(x, q->df);
  *derivative = -std::exp((q->df / 2 - 1) * std::log(x) + q->k0 - x / 2);
}

double InvChiSquaredTail(double p, double df) {
  if (IsNA(p) || IsNA(df) || !(p > 0) || p >= 0.999999999997 || !(df > 0)) {
    return NAValue;
  }
  const ChiSquaredTailParams params{df, -(df / 2) * kLog2 - LogGamma(df / 2)};
  const double x0 = WilsonHilfertyStart(p, df);
  double lo, hi;
  BracketDecreasing(ChiSquaredTailCallback, &params, x0 > 0 ? x0 : 0.1, p, &lo, &hi);
  return SafeNewtonSolve(ChiSquaredTailCallback, &params, lo, hi, p);
}

double NonCentralChiSquaredCdf(std::int32_t df, double x, double lambda) {
  if (IsNA(x) || IsNA(lambda) || lambda < 0 || x < 0 || df < 0) {
    return NAValue;
  }
  const double h = lambda / 2;
  if (x == 0) {
    NonCentralChiSquaredDensityOut = 0;
    // Zero degrees of freedom put the Poisson's mass at 0 on the point 0.
    return df == 0 ? std::exp(-h) : 0;
  }
  // Poisson(lambda/2) mixture of P(df/2 + i, x/2). The central terms are
  // run downward from the last one, P(a, y) = P(a + 1, y) + y^a e^-y / Gamma(a + 1),
  // which never cancels; the last index leaves a Poisson tail far below rounding.
  const double y = x / 2;
  const int last = static_cast<int>(std::ceil(h + 12 * std::sqrt(h) + 40));
  const double logY = std::log(y);
  const double logH = h > 0 ? std::log(h) : 0;
  auto logWeight = [&](int i) { return h > 0 ? -h + i * logH - LogGamma(i + 1.0) : (i == 0 ? 0 : -INFINITY); };
  double a = df / 2.0 + last;
  double p = IncompleteGamma(a, y);
  double logTerm = a * logY - y - LogGamma(a + 1);
  double w = std::exp(logWeight(last));
  double cdf = w * p;
  double density = w * 0.5 * std::exp(logTerm) * a / y;
  for (int i = last - 1; i >= 0; --i) {
    logTerm += std::log(a / y);  // the term of a - 1 from that of a
    a -= 1;
    p += std::exp(logTerm);
    w = std::exp(logWeight(i));
    cdf += w * p;
    if (a > 0) density += w * 0.5 * std::exp(logTerm) * a / y;
  }
  NonCentralChiSquaredDensityOut = density;
  if (cdf > 0.5) {
    // Near 1 the complement keeps the digits: the upper tails
    // Q(a + 1, y) = Q(a, y) + y^a e^-y / Gamma(a + 1) run upward without cancellation.
    const double first = df / 2.0;
    double q = first > 0 ? IncompleteGammaUpper(first, y) : 0;
    double logStep = first * logY - y - LogGamma(first + 1);
    double upper = 0;
    for (int i = 0; i <= last; ++i) {
      upper += std::exp(logWeight(i)) * q;
      q += std::exp(logStep);
      logStep += std::log(y / (first + i + 1));
    }
    cdf = 1 - upper;
  }
  return cdf;
}

double NonCentralChiSquaredDensity(std::int32_t df, double x, double lambda) {
  const double cdf = NonCentralChiSquaredCdf(df, x, lambda);
  if (IsNA(cdf)) return cdf;
  return NonCentralChiSquaredDensityOut;
}

void NonCentralChiSquaredCallback(double x, double* value, double* derivative, const void* params) {
  const auto* q = static_cast<const NonCentralChiSquaredParams*>(params);
  *value = NonCentralChiSquaredCdf(q->df, x, q->lambda);
  *derivative = NonCentralChiSquaredDensityOut;
}

double InvNonCentralChiSquared(std::int32_t df, double p, double lambda) {
  if (IsNA(p) || IsNA(lambda) || lambda < 0 || p < 0 || p >= 1 || df < 0) {
    return NAValue;
  }
  // With df = 0 the CDF starts at exp(-lambda/2): smaller p have quantile 0.
  if (p == 0 || (df == 0 && p <= std::exp(-lambda / 2))) return 0;
  const NonCentralChiSquaredParams params{df, lambda};
  double x0 = InvNormalCdf(p) * std::sqrt(2.0 * df) + df + lambda;
  if (!(x0 > 0)) x0 = df + lambda > 0 ? (df + lambda) / 2 : 1;
  double lo, hi;
  BracketIncreasing(NonCentralChiSquaredCallback, &params, x0, p, &lo, &hi);
  return SafeNewtonSolve(NonCentralChiSquaredCallback, &params, lo, hi, p);
}
