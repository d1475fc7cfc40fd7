/*
 * Poisson and negative binomial probabilities built on gamma and binomial helpers, with arguments
 * out of range answered by NAValue. The Poisson point probability is formed as a log and
 * exponentiated last.
 */
#include "numerics/distributions/count_distributions.h"

#include <cmath>

#include "numerics/special/gamma_functions.h"
#include "numerics/special/incomplete_gamma_beta.h"
#include "core/text/na_value.h"

double PoissonCdf(std::int32_t k, double mean) {
  if (IsNA(mean) || mean < 0 || k < 0) return NAValue;
  // The Poisson CDF equals the upper regularised gamma Q(k + 1, mean); adding 1.0 in double keeps
  // the largest k from overflowing.
  return IncompleteGammaUpper(k + 1.0, mean);
}

double LogPoissonProb(std::int32_t k, double mean) {
  if (IsNA(mean) || mean < 0 || k < 0) return NAValue;
  // A mean of 0 puts all its mass on 0: log 1 there, log 0 elsewhere.
  if (mean == 0) return k == 0 ? 0 : -INFINITY;
  // Logs keep mean^k and k! from overflowing: k = 2, mean = 3 gives 2 log 3 - 3 - log 2, the log
  // of 4.5 e^-3.
  return k * std::log(mean) - mean - LogGamma(k + 1.0);
}

double PoissonProb(std::int32_t k, double mean) {
  if (IsNA(mean) || mean < 0 || k < 0) return NAValue;
  if (mean == 0) return k == 0 ? 1 : 0;
  return std::exp(LogPoissonProb(k, mean));
}

namespace {
bool NegBinomialArgumentsValid(double x, double r, double p) {
  return !IsNA(x) && !IsNA(r) && !IsNA(p) && x >= 0 && r >= 0 && p > 0 && p < 1;
}
}  // namespace

double NegBinomialProb(double x, double r, double p) {
  if (!NegBinomialArgumentsValid(x, r, p)) return NAValue;
  const double c = BinomialCoefficient(x + r - 1, x);
  if (IsNA(c)) return c;
  return c * std::pow(p, r) * std::pow(1 - p, x);
}

double LogNegBinomialDensity(double x, double r, double p) {
  if (!NegBinomialArgumentsValid(x, r, p)) return NAValue;
  const double c = LogBinomial(x + r - 1, x);
  if (IsNA(c)) return c;
  // log1p(-p) keeps the digits of a small p that forming 1 - p would round away.
  return c + r * std::log(p) + x * std::log1p(-p);
}
