#include "numerics/special/gamma_functions.h"

#include <algorithm>
#include <cmath>

#include "core/text/na_value.h"
#include "numerics/special/log_two_pi.h"

namespace {

constexpr double kLogPi = 1.1447298858494002;
constexpr double kPi = 3.141592653589793;

// Stirling's series for log Gamma(c), c >= 15: the first omitted term is
// below 1e-17 relative there.
constexpr double kStirlingFrom = 15;

// True when x equals its floor (values of 2^52 and more always do).
bool IsIntegerValue(double x) { return x == std::floor(x); }

// The correction terms of Stirling's series beyond (c - 1/2) log c - c + log sqrt(2 pi).
double StirlingCorrection(double c) {
  const double r = 1.0 / c;
  const double r2 = r * r;
  return r * (1.0 / 12 +
              r2 * (-1.0 / 360 +
                    r2 * (1.0 / 1260 + r2 * (-1.0 / 1680 + r2 * (1.0 / 1188 + r2 * (-691.0 / 360360))))));
}

double StirlingLogGamma(double c) {
  return (c - 0.5) * std::log(c) - c + kHalfLogTwoPi + StirlingCorrection(c);
}

// log Gamma(a + b) - log Gamma(a) for a >= 15, b > 0, without the
// cancellation of two large logarithms.
double LogGammaRatio(double a, double b) {
  return (a - 0.5) * std::log1p(b / a) + b * std::log(a + b) - b + StirlingCorrection(a + b) -
         StirlingCorrection(a);
}

// log Gamma(c) for c > 0: shift up to the range of the series, dividing the
// product of the skipped factors out at the end.
double LogGammaPositive(double c) {
  if (c >= kStirlingFrom) return StirlingLogGamma(c);
  double product = 1;
  double shifted = c;
  while (shifted < kStirlingFrom) {
    product *= shifted;
    shifted += 1;
  }
  return StirlingLogGamma(shifted) - std::log(product);
}

// |sin(pi c)| with the argument reduced first, so that large c keep their
// accuracy.
double AbsSinPi(double c) {
  double r = std::fmod(std::fabs(c), 2.0);
  if (r > 1) r -= 1;  // |sin(pi c)| has period 1
  if (r > 0.5) r = 1 - r;
  return std::sin(kPi * r);
}

// Gamma(y + 1) is negative for y in (-2, -1), (-4, -3), ...
bool GammaOfNextIsNegative(double y) {
  if (y >= 0) return false;
  const double m = -y;
  return m - 2 * std::floor(m / 2) > 1;
}

}  // namespace

double LogGamma(double x) {
  if (IsNA(x) || (x <= 0 && IsIntegerValue(x))) return NAValue;
  if (x > 0) return LogGammaPositive(x);
  const double c = 1 - x;
  return kLogPi - LogGammaPositive(c) - std::log(AbsSinPi(c));
}

double GammaFunction(double x) {
  const double g = LogGamma(x);
  if (x > 0) return std::exp(g);
  if (IsNA(g)) return g;
  const double v = std::exp(g);
  return std::fmod(-std::floor(x), 2.0) == 1 ? -v : v;
}

double Factorial(double x) {
  if (IsNA(x)) return NAValue;
  const double g = LogGamma(x + 1);
  if (IsNA(g)) return g;
  if (!IsIntegerValue(x)) return std::exp(g);
  return std::floor(std::exp(g) + 0.5);
}

double BinomialCoefficient(double n, double k) {
  if (IsNA(n) || IsNA(k) || k < 0) return NAValue;
  if (n - k < 0 && IsIntegerValue(n - k)) return NAValue;
  const double ln = LogGamma(n + 1);
  const double lk = LogGamma(k + 1);
  const double lnk = LogGamma(n - k + 1);
  if (IsNA(ln) || IsNA(lk) || IsNA(lnk)) return NAValue;
  double v = std::exp(ln - lk - lnk);
  const bool negative = GammaOfNextIsNegative(n) != GammaOfNextIsNegative(n - k);
  if (IsIntegerValue(n) && IsIntegerValue(k) && v < 1e9) v = std::floor(v + 0.1);
  return negative ? -v : v;
}

double LogBinomial(double n, double k) {
  if (IsNA(n) || IsNA(k) || k < 0) return NAValue;
  if (n - k < 0 && IsIntegerValue(n - k)) return NAValue;
  if (GammaOfNextIsNegative(n) != GammaOfNextIsNegative(n - k)) return NAValue;
  const double ln = LogGamma(n + 1);
  const double lk = LogGamma(k + 1);
  const double lnk = LogGamma(n - k + 1);
  if (IsNA(ln) || IsNA(lk) || IsNA(lnk)) return NAValue;
  return ln - lk - lnk;
}

double LogBeta(double a, double b) {
  if (a > 0 && b > 0) {
    const double large = std::max(a, b);
    const double small = std::min(a, b);
    if (large >= kStirlingFrom) return LogGammaPositive(small) - LogGammaRatio(large, small);
  }
  const double la = LogGamma(a);
  const double lb = LogGamma(b);
  const double lab = LogGamma(a + b);
  if (IsNA(la) || IsNA(lb) || IsNA(lab)) return NAValue;
  return la + lb - lab;
}

double Digamma(double x) {
  if (IsNA(x) || x <= 0) return NAValue;
  double s = 0;
  while (x < 30) {
    s -= 1 / x;
    x += 1;
  }
  const double c = 1 / x;
  return std::log(x) + s +
         c * (-0.5 + c * (-0.08333333333333333 +
                          c * c * (0.008333333333333333 - c * c * 0.003968253968253968)));
}

double Trigamma(double x) {
  if (IsNA(x) || x <= 0) return NAValue;
  double s = 0;
  while (x < 30) {
    s += 1 / (x * x);
    x += 1;
  }
  const double c = 1 / x;
  return s + c * (1 + c * (0.5 + c * (0.16666666666666666 +
                                      c * c * (-0.03333333333333333 + c * c * 0.023809523809523808))));
}
