/*
 * Evaluates log densities from logarithms and log gamma functions, so large shapes do not overflow
 * on the way. The scalar densities screen their arguments through AllPositive and return NAValue
 * for a missing or nonpositive one; the Dirichlet checks its coordinates while accumulating.
 */
#include "numerics/distributions/univariate_log_densities.h"

#include <cmath>

#include "numerics/special/gamma_functions.h"
#include "core/text/na_value.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

bool AllPositive(double a, double b, double c) {
  return !IsNA(a) && !IsNA(b) && !IsNA(c) && a > 0 && b > 0 && c > 0;
}


}  // namespace

double LogGammaDensity(double x, double shape, double b) {
  if (!AllPositive(x, shape, b)) return NAValue;
  return (shape - 1) * std::log(x) - shape * std::log(b) - x / b - LogGamma(shape);
}

double LogInvGammaDensity(double x, double shape, double b) {
  if (!AllPositive(x, shape, b)) return NAValue;
  // The gamma log density at 1/x plus the Jacobian term -2 log(x), which turns shape - 1 into
  // -(shape + 1).
  return -(shape + 1) * std::log(x) - shape * std::log(b) - 1 / (x * b) - LogGamma(shape);
}

double LogBetaDensity(double x, double a, double b) {
  if (!AllPositive(x, a, b) || x >= 1) return NAValue;
  return (b - 1) * std::log1p(-x) + (a - 1) * std::log(x) - LogBeta(a, b);
}

double LogInvChiSquaredDensity(double x, double df, double scale) {
  if (!AllPositive(x, df, scale)) return NAValue;
  const double h = df / 2;
  // x is inverse gamma with shape h, and e divides x in the exponent.
  const double e = df * scale / 2;
  return h * std::log(e) - e / x - (h + 1) * std::log(x) - LogGamma(h);
}

double LogDirichletDensity(const double* alpha, const double* x, int n) {
  double sum = 0, logs = 0, shapes = 0;
  for (int i = 0; i < n; ++i) {
    if (IsNA(x[i]) || !(x[i] > 0)) return NAValue;
    sum += x[i];
    logs += (alpha[i] - 1) * std::log(x[i]) - LogGamma(alpha[i]);
    shapes += alpha[i];
  }
  // The sum is compared with a tolerance because rounding rarely leaves exactly 1.
  if (!(std::fabs(sum - 1) <= RelativePrecision)) return NAValue;
  return LogGamma(shapes) + logs;
}
