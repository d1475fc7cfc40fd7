#include "numerics/distributions/student_t.h"

#include <cmath>

#include "numerics/distributions/chi_mixture.h"
#include "numerics/special/gamma_functions.h"
#include "numerics/special/incomplete_gamma_beta.h"
#include "core/text/na_value.h"
#include "numerics/special/normal_distribution.h"
#include "numerics/special/safe_newton.h"
#include "numerics/special/log_two_pi.h"

namespace {


struct NonCentralPoint {
  double t, delta;
};

// P(T <= t | W = w) = Phi(t sqrt(w) - delta).
double LogConditionalCdf(double w, const void* context) {
  const auto* p = static_cast<const NonCentralPoint*>(context);
  return LogNormalCdf(p->t * std::sqrt(w) - p->delta);
}

// The density of T at t given W = w: sqrt(w) phi(t sqrt(w) - delta).
double LogConditionalDensity(double w, const void* context) {
  const auto* p = static_cast<const NonCentralPoint*>(context);
  const double y = p->t * std::sqrt(w) - p->delta;
  return 0.5 * std::log(w) - kHalfLogTwoPi - y * y / 2;
}

// log of 1/(sqrt(nu) B(nu/2, 1/2)), the constant of the t density.
double TDensityConstant(double nu) { return -0.5 * std::log(nu) - LogBeta(nu / 2, 0.5); }

}  // namespace

double TTestTwoTailed(double t, double nu) {
  if (IsNA(t) || IsNA(nu) || !(nu > 0)) return NAValue;
  const double t2 = t * t;
  return IncompleteBetaPair(nu / 2, 0.5, nu / (t2 + nu), t2 / (t2 + nu));
}

double TCdf(double x, double nu) {
  const double two = TTestTwoTailed(x, nu);
  if (IsNA(two)) return two;
  const double h = two / 2;
  return x < 0 ? h : 1 - h;
}

double TDensity(double x, double nu) {
  if (IsNA(x) || IsNA(nu) || !(nu > 0)) return NAValue;
  return std::exp(TDensityConstant(nu) - (nu / 2 + 0.5) * std::log1p(x * x / nu));
}

void TTestCallback(double x, double* value, double* derivative, const void* params) {
  const auto* q = static_cast<const TTestParams*>(params);
  *value = TTestTwoTailed(x, q->nu);
  *derivative = -2 * std::exp(q->k0 - (q->nu / 2 + 0.5) * std::log1p(x * x / q->nu));
}

double InvTTestTwoTailed(double p, double nu) {
  if (IsNA(p) || IsNA(nu) || !(p > 0) || p >= 0.999999999997 || !(nu > 0)) {
    return NAValue;
  }
  const TTestParams params{nu, TDensityConstant(nu)};
  const double x0 = -InvNormalCdf(p / 2);
  double lo, hi;
  BracketDecreasing(TTestCallback, &params, x0 > 1e-5 ? x0 : 1e-5, p, &lo, &hi);
  return SafeNewtonSolve(TTestCallback, &params, lo, hi, p);
}

double InvTCdf(double p, double nu) {
  if (IsNA(p) || IsNA(nu)) return NAValue;
  if (p == 0.5) return 0;
  if (p > 0.5) return InvTTestTwoTailed(2 * (1 - p), nu);
  const double t = InvTTestTwoTailed(2 * p, nu);
  return IsNA(t) ? t : -t;
}

double NonCentralTCdf(double t, double nu, double delta) {
  if (IsNA(t) || IsNA(nu) || IsNA(delta) || !(nu > 0)) {
    return NAValue;
  }
  if (t == 0) return NormalCdf(-delta);
  // E Phi(t sqrt(W) - delta) over W: every term positive, so both tails keep
  // their digits (a series in incomplete beta functions would cancel in one).
  const NonCentralPoint point{t, delta};
  return std::exp(LogChiSquareMixture(nu, LogConditionalCdf, &point));
}

double NonCentralTLogDensity(double x, double nu, double delta) {
  if (IsNA(x) || IsNA(nu) || IsNA(delta) || !(nu > 0)) {
    return NAValue;
  }
  if (x == 0) {
    return LogGamma((nu + 1) / 2) - LogGamma(nu / 2) - (0.5 * std::log(nu) + 0.5723649429247001 + delta * delta / 2);
  }
  // The mixture over W: every term positive, so the tails keep their digits.
  const NonCentralPoint point{x, delta};
  return LogChiSquareMixture(nu, LogConditionalDensity, &point);
}

double NonCentralTDensity(double x, double nu, double delta) {
  const double l = NonCentralTLogDensity(x, nu, delta);
  return IsNA(l) ? l : std::exp(l);
}
