#include "numerics/special/bessel.h"

#include <cmath>

#include "numerics/special/gamma_functions.h"
#include "core/text/na_value.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Below this the power series (all terms positive) is used, above it the
// asymptotic expansion, whose smallest term there is far below rounding.
constexpr double kSeriesLimit = 30;
constexpr double kTolerance = 1e-17;

// I_n(x) for x >= 0 by the power series
// (x/2)^n / n! * sum over k of (x^2/4)^k / (k! (n+1)...(n+k)).
double PowerSeries(int n, double x) {
  const double q = x * x / 4;
  double term = 1;
  double sum = 1;
  for (int k = 1; k < 500; ++k) {
    term *= q / (static_cast<double>(k) * (n + k));
    sum += term;
    if (term < sum * kTolerance) break;
  }
  if (n == 0) return sum;
  if (x == 0) return 0;
  return std::exp(n * std::log(x / 2) - LogGamma(n + 1.0)) * sum;
}

// I_n(x) for large x >= 0: e^x / sqrt(2 pi x) * sum over k of
// (-1)^k prod_{j<=k} (4n^2 - (2j-1)^2) / (k! (8x)^k); the exponential is
// split in two halves so the result overflows only where I_n itself does.
double AsymptoticSeries(int n, double x) {
  const double mu = 4.0 * n * n;
  double term = 1;
  double sum = 1;
  for (int k = 1; k < 200; ++k) {
    const double odd = 2.0 * k - 1;
    const double next = -term * (mu - odd * odd) / (k * 8.0 * x);
    if (std::fabs(next) > std::fabs(term)) break;  // the expansion starts to diverge
    term = next;
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kTolerance) break;
  }
  const double half = std::exp(x / 2);
  return half * (half / std::sqrt(kTwoPi * x) * sum);
}

double EvenOrOdd(int n, double x, double valueAtAbsX) {
  return (x < 0 && (n % 2) == 1) ? -valueAtAbsX : valueAtAbsX;
}

}  // namespace

double BesselI0(double x) {
  if (IsNA(x)) return NAValue;
  const double ax = std::fabs(x);
  return ax < kSeriesLimit ? PowerSeries(0, ax) : AsymptoticSeries(0, ax);
}

double BesselI1(double x) {
  if (IsNA(x)) return NAValue;
  const double ax = std::fabs(x);
  return EvenOrOdd(1, x, ax < kSeriesLimit ? PowerSeries(1, ax) : AsymptoticSeries(1, ax));
}

double BesselIn(int n, double x) {
  if (n == 0) return BesselI0(x);
  if (n == 1) return BesselI1(x);
  if (IsNA(x) || n < 0) return NAValue;
  if (x == 0) return 0;
  const double ax = std::fabs(x);
  if (ax < kSeriesLimit) return EvenOrOdd(n, x, PowerSeries(n, ax));
  // Miller's downward recurrence, normalised by I0. The start lies far
  // enough above both n and x for the neglected I_m to vanish in rounding.
  const int m = 2 * (n + static_cast<int>(std::sqrt(40.0 * n)) + static_cast<int>(std::sqrt(100.0 * ax)));
  double bi = 1, bip = 0, ans = 0;
  for (int j = m; j >= 1; --j) {
    const double bim = bip + (2.0 * j / ax) * bi;
    bip = bi;
    bi = bim;
    if (std::fabs(bim) > 1e10) {
      bi *= 1e-10;
      bip *= 1e-10;
      ans *= 1e-10;
    }
    if (j == n) ans = bip;
  }
  return EvenOrOdd(n, x, BesselI0(ax) * (ans / bi));
}
