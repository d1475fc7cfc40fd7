/*
 * Evaluates log densities of n-vectors and normal sample log likelihoods from a log determinant
 * combined with a quadratic form or a trace. The normal, t and GED densities get both terms from
 * SymPackedLogDetQuadForm, then apply their own constants and tail. The two likelihoods take a
 * moment matrix in place of a vector. A factorisation short of full rank ends in NAValue, so a
 * caller has to test the result.
 */
#include "numerics/distributions/multivariate_densities.h"

#include <cmath>

#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/special/gamma_functions.h"
#include "core/text/na_value.h"
#include "numerics/special/log_two_pi.h"

namespace {
constexpr double kLogPi = 1.1447298858494002;
constexpr double kMultivariateDensitiesLog2 = 0.6931471805599453;
}  // namespace

int SymPackedLogDetQuadForm(double* s, const double* u, int n, double* quad, double* logdet) {
  if (n == 1) {
    if (IsNA(s[0]) || s[0] <= 0) return 0;
    *logdet = std::log(s[0]);
    *quad = u[0] * u[0] / s[0];
    return 1;
  }
  if (SymPackedFactor(s, n, kPackedFactorInvert, logdet, nullptr) < n) return 0;
  double q = 0;
  for (int i = 0; i < n; ++i) {
    // Row i of L^-1 times u gives one term, and the squares add up to u' S^-1 u. With S = (4; 2,
    // 5) the rows are (0.5) and (-0.25, 0.5); u = (2, 3) gives 1 and 1, so the form is 2.
    const double* row = s + i * (i + 1) / 2;
    double sum = 0;
    for (int k = 0; k <= i; ++k) sum += row[k] * u[k];
    q += sum * sum;
  }
  *quad = q;
  return 1;
}

double MVNormalLogDensity(double* s, const double* u, int n) {
  double quad, logdet;
  if (!SymPackedLogDetQuadForm(s, u, n, &quad, &logdet)) return NAValue;
  return -n * kHalfLogTwoPi - (logdet + quad) / 2;
}

double MVTLogDensity(double* s, const double* u, double nu, int n) {
  double quad, logdet;
  if (!SymPackedLogDetQuadForm(s, u, n, &quad, &logdet)) return NAValue;
  double b;
  if (nu < 0) {
    nu = -nu;
    b = 1;
  } else {
    // nu = 5 gives b = 0.6. The covariance exists only for nu > 2, and log(b) below needs that
    // too.
    b = (nu - 2) / nu;  // the scale matrix is S (nu - 2)/nu
  }
  return LogGamma((nu + n) / 2) + (nu / 2) * std::log(nu) - LogGamma(nu / 2) - (n / 2.0) * kLogPi -
         logdet / 2 - (n / 2.0) * std::log(b) - ((nu + n) / 2) * std::log(quad / b + nu);
}

double MVGedLogDensity(double* s, const double* u, double c, int n) {
  double quad, logdet;
  if (!SymPackedLogDetQuadForm(s, u, n, &quad, &logdet)) return NAValue;
  // kappa: the factor by which the covariance exceeds the scale matrix.
  const double logKappa = LogGamma((n + 2) * c / 2) + c * kMultivariateDensitiesLog2 - std::log(static_cast<double>(n)) -
                          LogGamma(n * c / 2);
  // At c = 1 kappa is 1 and a equals the quadratic form, which is the normal case.
  const double a = std::pow(std::sqrt(std::exp(logKappa) * quad), 2 / c);
  // log of the surface constant 2 pi^(n/2) / Gamma(n/2), built up as sums.
  double normaliser = kMultivariateDensitiesLog2;
  if (n >= 2) {
    normaliser = kLogTwoPi;
    // Each pass raises the dimension by one: for n = 3 the single pass multiplies 2 pi by 2,
    // giving 4 pi.
    for (int i = 1; i <= n - 2; ++i) {
      normaliser += kLogPi - i * kMultivariateDensitiesLog2 + LogGamma(i + 1.0) - 2 * LogGamma(i / 2.0 + 1);
    }
  }
  // The scale matrix S/kappa has log determinant logdet - n log kappa.
  const double scaleTerm = n * logKappa / 2;
  return scaleTerm - a / 2 - logdet / 2 -
         (LogGamma(n * c / 2) + std::log(c / 2) + (n * c / 2) * kMultivariateDensitiesLog2 + normaliser);
}

double MVNormalLogDensityDiag(const double* v, const double* u, int n) {
  double quad = 0, logs = 0;
  for (int i = 0; i < n; ++i) {
    if (IsNA(v[i]) || v[i] <= 0) return NAValue;
    quad += u[i] * u[i] / v[i];
    logs += std::log(v[i]);
  }
  return -n * kHalfLogTwoPi - (quad + logs) / 2;
}

double MVNormalLogDensityAtSigma(double* sigma, const double* sigmahat, double nobs, int n) {
  double logdet, trace;
  if (n > 1) {
    if (SymPackedFactor(sigma, n, kPackedInverse, &logdet, nullptr) != n) return NAValue;
    // sigma now holds its own inverse, so this is trace(sigma^-1 sigmahat).
    trace = SymPackedInnerProduct(sigma, sigmahat, n);
  } else {
    if (sigma[0] == 0) return NAValue;
    logdet = std::log(sigma[0]);
    trace = sigmahat[0] / sigma[0];
  }
  return nobs * n * (-kHalfLogTwoPi) - (logdet + trace) * nobs / 2;
}

double MVNormalLogDensityConcentrated(double* sigmahat, double nobs, int n) {
  double logdet;
  if (n == 1) {
    if (!(sigmahat[0] > 0)) return NAValue;
    logdet = std::log(sigmahat[0]);
  } else if (SymPackedFactor(sigmahat, n, kPackedFactor, &logdet, nullptr) != n) {
    return NAValue;
  }
  // At sigma = sigmahat the trace is n, so the determinant is enough and no inverse is formed.
  return n * nobs * (-kHalfLogTwoPi) - (n + logdet) * nobs / 2;
}
