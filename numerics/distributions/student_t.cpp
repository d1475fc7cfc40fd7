#include "numerics/distributions/student_t.h"

#include <cmath>

#include "numerics/special/gamma_functions.h"
#include "numerics/special/incomplete_gamma_beta.h"
#include "numerics/special/missing_value.h"
#include "numerics/special/normal_distribution.h"
#include "numerics/special/safe_newton.h"

namespace {

// log of 1/(sqrt(nu) B(nu/2, 1/2)), the constant of the t density.
double TDensityConstant(double nu) { return -0.5 * std::log(nu) - LogBeta(nu / 2, 0.5); }

}  // namespace

double TTestTwoTailed(double t, double nu) {
  if (IsMissingValue(t) || IsMissingValue(nu) || !(nu > 0)) return MissingValue();
  const double t2 = t * t;
  return IncompleteBetaPair(nu / 2, 0.5, nu / (t2 + nu), t2 / (t2 + nu));
}

double TCdf(double x, double nu) {
  const double two = TTestTwoTailed(x, nu);
  if (IsMissingValue(two)) return two;
  const double h = two / 2;
  return x < 0 ? h : 1 - h;
}

double TDensity(double x, double nu) {
  if (IsMissingValue(x) || IsMissingValue(nu) || !(nu > 0)) return MissingValue();
  return std::exp(TDensityConstant(nu) - (nu / 2 + 0.5) * std::log1p(x * x / nu));
}

void TTestCallback(double x, double* value, double* derivative, const void* params) {
  const auto* q = static_cast<const TTestParams*>(params);
  *value = TTestTwoTailed(x, q->nu);
  *derivative = -2 * std::exp(q->k0 - (q->nu / 2 + 0.5) * std::log1p(x * x / q->nu));
}

double InvTTestTwoTailed(double p, double nu) {
  if (IsMissingValue(p) || IsMissingValue(nu) || !(p > 0) || p >= 0.999999999997 || !(nu > 0)) {
    return MissingValue();
  }
  const TTestParams params{nu, TDensityConstant(nu)};
  const double x0 = -InvNormalCdf(p / 2);
  double lo, hi;
  BracketDecreasing(TTestCallback, &params, x0 > 1e-5 ? x0 : 1e-5, p, &lo, &hi);
  return SafeNewtonSolve(TTestCallback, &params, lo, hi, p);
}

double InvTCdf(double p, double nu) {
  if (IsMissingValue(p) || IsMissingValue(nu)) return MissingValue();
  if (p == 0.5) return 0;
  if (p > 0.5) return InvTTestTwoTailed(2 * (1 - p), nu);
  const double t = InvTTestTwoTailed(2 * p, nu);
  return IsMissingValue(t) ? t : -t;
}

double NonCentralTCdf(double t, double nu, double delta) {
  if (IsMissingValue(t) || IsMissingValue(nu) || IsMissingValue(delta) || !(nu > 0)) {
    return MissingValue();
  }
  if (t < 0) return 1 - NonCentralTCdf(-t, nu, -delta);
  // Lenth's algorithm AS 243: a Poisson mixture of incomplete beta functions.
  double lowerTail, upperTail;
  NormalCdfPair(-delta, &lowerTail, &upperTail);  // lowerTail = 1 - Phi(delta)
  if (t == 0) return lowerTail;
  const double x = t * t / (t * t + nu);
  const double oneMinusX = nu / (t * t + nu);
  const double lambda = delta * delta;
  double p = 0.5 * std::exp(-lambda / 2);
  double q = 0.7978845608028653 * p * delta;
  double a = 0.5;
  const double b = nu / 2;
  const double rxb = std::pow(oneMinusX, b);
  const double albeta = LogBeta(b, 0.5);
  double xodd = IncompleteBeta(0.5, b, x);
  double godd = 2 * rxb * std::exp(a * std::log(x) - albeta);
  double xeven = -std::expm1(b * std::log(oneMinusX));
  double geven = b * x * rxb;
  double sum = p * xodd + q * xeven;
  for (int n = 1; n <= 100; ++n) {
    a += 1;
    xodd -= godd;
    xeven -= geven;
    godd *= x * (a + b - 1) / a;
    geven *= x * (a + b - 0.5) / (a + 0.5);
    p *= lambda / (2 * n);
    q *= lambda / (2 * n + 1);
    sum += p * xodd + q * xeven;
  }
  return sum + lowerTail;
}

double NonCentralTLogDensity(double x, double nu, double delta) {
  if (IsMissingValue(x) || IsMissingValue(nu) || IsMissingValue(delta) || !(nu > 0)) {
    return MissingValue();
  }
  if (x == 0) {
    return LogGamma((nu + 1) / 2) - LogGamma(nu / 2) - (0.5 * std::log(nu) + 0.5723649429247001 + delta * delta / 2);
  }
  const double upper = NonCentralTCdf(x * std::sqrt((nu + 2) / nu), nu + 2, delta);
  const double lower = NonCentralTCdf(x, nu, delta);
  return std::log(std::fabs(upper - lower)) + std::log(nu) - std::log(std::fabs(x));
}

double NonCentralTDensity(double x, double nu, double delta) {
  const double l = NonCentralTLogDensity(x, nu, delta);
  return IsMissingValue(l) ? l : std::exp(l);
}
