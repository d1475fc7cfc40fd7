/*
 * Evaluates the regularized incomplete gamma and beta functions as a prefactor, formed in logs,
 * times a series or continued fraction. The entry points screen the arguments, then pick the
 * expansion that converges quickly there, taking the complement where it yields the other tail.
 * The expansion functions do not check for missing values themselves.
 */
#include "numerics/special/incomplete_gamma_beta.h"

#include <cmath>

#include "numerics/special/gamma_functions.h"
#include "core/text/na_value.h"

namespace {

// Both expansions are carried to full double precision; the cap only stops
// a runaway for arguments far outside any practical range (near x = a the
// number of terms grows like sqrt(a)).
constexpr double kSeriesTolerance = 1e-17;
// A little over one unit in the last place: consecutive approximants of a
// converged fraction differ by rounding only.
constexpr double kFractionTolerance = 4e-16;
constexpr int kMaxTerms = 2000;

// x^a e^-x / Gamma(a), the factor in front of both expansions.
double GammaPrefactorLog(double a, double x) { return a * std::log(x) - x - LogGamma(a); }

}  // namespace

// Each term is the last times x / (a + k). For a = 1, x = 1 the sum 1 + 1/2 + 1/6 + ... is e - 1,
// and the prefactor 1/e makes the result 0.632.
double IncompleteGammaSeries(double a, double x) {
  if (x <= 0) return 0;
  double term = 1 / a;
  double sum = term;
  for (int k = 1; k < kMaxTerms; ++k) {
    term *= x / (a + k);
    sum += term;
    if (term < sum * kSeriesTolerance) break;
  }
  return std::exp(GammaPrefactorLog(a, x) + std::log(sum));
}

// b1 / a1 is the current approximant. For a = 1, x = 2 the first pass gives 3 / 6 = 0.5 and the
// second 0.5 again, so the loop stops; the prefactor 2e^-2 makes Q = e^-2.
double IncompleteGammaFraction(double a, double x) {
  double a0 = 1, a1 = x, b0 = 0, b1 = 1, fac = 1;
  double g = 0, gold = 0;
  for (int n = 1; n <= kMaxTerms; ++n) {
    const double ana = n - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    const double anf = n * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    // fac rescales the next pass to keep the recurrence from overflowing; a zero a1 keeps the old
    // scale and skips the test.
    if (a1 != 0) {
      fac = 1 / a1;
      g = b1 * fac;
      if (std::fabs((g - gold) / g) < kFractionTolerance) break;
      gold = g;
    }
  }
  return std::exp(GammaPrefactorLog(a, x) + std::log(g));
}

double IncompleteGamma(double a, double x) {
  if (IsNA(a) || IsNA(x) || a <= 0) return NAValue;
  if (x <= 0) return 0;
  if (x < a + 1) return IncompleteGammaSeries(a, x);
  return 1 - IncompleteGammaFraction(a, x);
}

double IncompleteGammaUpper(double a, double x) {
  if (IsNA(a) || IsNA(x) || a <= 0) return NAValue;
  if (x <= 0) return 1;
  if (x < a + 1) return 1 - IncompleteGammaSeries(a, x);
  // Taken directly, a small tail keeps its digits: Q(1, 50) is about 2e-22, which 1 - P would
  // round to 0.
  return IncompleteGammaFraction(a, x);
}

// Lentz's method: c and d carry ratios of successive numerators and denominators, and kTiny
// replaces a vanishing one before it is divided by. Each pass applies an even coefficient, then an
// odd one.
double IncompleteBetaFraction(double a, double b, double x) {
  constexpr double kTiny = 1e-300;
  const double qab = a + b;
  const double qap = a + 1;
  const double qam = a - 1;
  double c = 1;
  double d = 1 - qab * x / qap;
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1 / d;
  double h = d;
  for (int m = 1; m <= kMaxTerms; ++m) {
    const int m2 = 2 * m;
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < kFractionTolerance) break;
  }
  return h;
}

double IncompleteBeta(double a, double b, double x) { return IncompleteBetaPair(a, b, x, 1 - x); }

double IncompleteBetaPair(double a, double b, double x, double y) {
  if (IsNA(a) || IsNA(b) || IsNA(x) || a <= 0 || b <= 0) {
    return NAValue;
  }
  if (x <= 0) return 0;
  if (x >= 1 || y <= 0) return 1;
  const double e = -LogBeta(a, b) + a * std::log(x) + b * std::log(y);
  // Below this the prefactor is taken as 0, so the result is exactly 0 or 1.
  const double bt = e < -700 ? 0 : std::exp(e);
  // The other side uses I_x(a, b) = 1 - I_y(b, a). For a = b = 1, x = 0.25 the limit is 0.5, so
  // the direct form applies: 0.1875 * 1.3333 = 0.25.
  if (x < (a + 1) / (a + b + 2)) return bt * IncompleteBetaFraction(a, b, x) / a;
  return 1 - bt * IncompleteBetaFraction(b, a, y) / b;
}
