#include "numerics/distributions/ged.h"

#include <cmath>

#include "numerics/special/gamma_functions.h"
#include "numerics/special/incomplete_gamma_beta.h"
#include "core/text/na_value.h"
#include "numerics/special/normal_distribution.h"
#include "numerics/special/safe_newton.h"

double GedDensityOut = 0;

namespace {

constexpr double kGedLog2 = 0.6931471805599453;

// P(X > |x|) = Q(c/2, y)/2, leaving the density at x in GedDensityOut.
double GedUpperTail(double x, double c) {
  const double logLambda = 0.5 * (LogGamma(c / 2) - c * kGedLog2 - LogGamma(1.5 * c));
  const double y = 0.5 * std::pow(std::fabs(x) / std::exp(logLambda), 2 / c);
  GedDensityOut = std::exp(-y - LogGamma(c / 2 + 1) - (c / 2 + 1) * kGedLog2 - logLambda);
  return IncompleteGammaUpper(c / 2, y) / 2;
}

}  // namespace

double GedCdf(double x, double c) {
  if (IsNA(x) || IsNA(c) || !(c > 0)) return NAValue;
  const double tail = GedUpperTail(x, c);
  if (x == 0) return 0.5;
  // Each side from the upper incomplete gamma: the lower tail without cancellation.
  return x < 0 ? tail : 1 - tail;
}

void GedTailCallback(double x, double* value, double* derivative, const void* params) {
  const double tail = GedUpperTail(x, static_cast<const GedParams*>(params)->c);
  *value = x >= 0 ? tail : 1 - tail;
  *derivative = -GedDensityOut;
}

double InvGedCdf(double p, double c) {
  if (IsNA(p) || IsNA(c) || !(p > 0) || !(p < 1) || !(c > 0)) return NAValue;
  if (p == 0.5) return 0;
  // Invert the smaller tail q on x >= 0 (1 - p is exact for p > 0.5), so
  // that small tail probabilities keep their digits.
  const double q = p < 0.5 ? p : 1 - p;
  const GedParams params{c};
  const double x0 = -InvNormalStart(q);
  double lo, hi;
  BracketDecreasing(GedTailCallback, &params, x0 > 1e-5 ? x0 : 1e-5, q, &lo, &hi);
  const double x = SafeNewtonSolve(GedTailCallback, &params, lo, hi, q);
  return p < 0.5 ? -x : x;
}
