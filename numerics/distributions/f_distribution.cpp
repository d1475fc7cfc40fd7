/*
 * Upper tail of the F distribution and its inverse. The tail is an incomplete beta function; the
 * inverse passes FTestCallback and its parameters first to a bracketing step, then to a Newton
 * solver within that bracket.
 */
#include "numerics/distributions/f_distribution.h"

#include <cmath>

#include "numerics/distributions/chi_squared.h"
#include "numerics/special/gamma_functions.h"
#include "numerics/special/incomplete_gamma_beta.h"
#include "core/text/na_value.h"
#include "numerics/special/safe_newton.h"

double FTestTail(double f, double df1, double df2) {
  if (IsNA(f) || IsNA(df1) || !(f >= 0) || !(df1 > 0)) return NAValue;
  if (IsNA(df2)) return ChiSquaredTail(df1 * f, df1);
  if (!(df2 > 0)) return NAValue;
  const double scaled = df1 * f;
  // The argument and its complement are each formed by division, so neither loses digits to a
  // subtraction from 1.
  return IncompleteBetaPair(df2 / 2, df1 / 2, df2 / (df2 + scaled), scaled / (df2 + scaled));
}

// The slope is minus the density, since the tail falls as x grows, and k0 must belong to the same
// df1 and df2. For df1 = df2 = 2, k0 is log 4 and the slope at x = 1 is -4/4^2 = -0.25.
void FTestCallback(double x, double* value, double* derivative, const void* params) {
  const auto* q = static_cast<const FTestParams*>(params);
  *value = FTestTail(x, q->df1, q->df2);
  *derivative = -std::exp((q->df1 / 2 - 1) * std::log(x) + q->k0 -
                          (q->df1 / 2 + q->df2 / 2) * std::log(q->df1 * x + q->df2));
}

double InvFTest(double p, double df1, double df2) {
  if (IsNA(p) || IsNA(df1) || IsNA(df2) || !(p > 0) || p >= 1 ||
      !(df1 > 0) || !(df2 > 0)) {
    return NAValue;
  }
  const FTestParams params{df1, df2,
                           (df2 / 2) * std::log(df2) + (df1 / 2) * std::log(df1) - LogBeta(df2 / 2, df1 / 2)};
  // The chi-square point over df1 is the large-df2 limit of the F point.
  const double x0 = WilsonHilfertyStart(p, df1) / df1;
  double lo, hi;
  // The cubed starting value can come out as 0, so 0.1 stands in to keep the start positive.
  BracketDecreasing(FTestCallback, &params, x0 > 0 ? x0 : 0.1, p, &lo, &hi);
  return SafeNewtonSolve(FTestCallback, &params, lo, hi, p);
}
