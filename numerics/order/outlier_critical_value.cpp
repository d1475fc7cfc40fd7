#include "numerics/order/outlier_critical_value.h"

#include <cmath>

#include "core/text/na_value.h"

namespace {

// Normal quantile: a rational first guess refined by Halley steps on the
// complementary error function, which brings it to full precision.
double NormalQuantile(double p) {
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                 1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                 6.680131188771972e+01, -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                 -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                 3.754408661907416e+00};
  constexpr double kTail = 0.02425;
  double x;
  if (p < kTail || p > 1.0 - kTail) {
    const double q = std::sqrt(-2.0 * std::log(p < kTail ? p : 1.0 - p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
    if (p > 1.0 - kTail) x = -x;
  } else {
    const double q = p - 0.5, r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
  }
  for (int step = 0; step < 2; ++step) {
    const double error = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
    const double u = error * std::sqrt(2.0 * M_PI) * std::exp(x * x / 2.0);
    x -= u / (1.0 + x * u / 2.0);
  }
  return x;
}

double Location(double m) { return std::sqrt(2.0 * std::log(m)); }

double Correction(double m) { return (std::log(std::log(m)) + std::log(4.0 * M_PI)) / (2.0 * Location(m)); }

// Gaussian elimination in the given order (the system here is well posed
// without pivoting).
void Solve3NoPivot(double a[3][3], double rhs[3], double x[3]) {
  for (int k = 0; k < 3; ++k) {
    for (int i = k + 1; i < 3; ++i) {
      const double factor = a[i][k] / a[k][k];
      for (int j = k; j < 3; ++j) a[i][j] -= factor * a[k][j];
      rhs[i] -= factor * rhs[k];
    }
  }
  for (int i = 2; i >= 0; --i) {
    double sum = rhs[i];
    for (int j = i + 1; j < 3; ++j) sum -= a[i][j] * x[j];
    x[i] = sum / a[i][i];
  }
}

}  // namespace

double OutlierCriticalValue(std::int32_t n) {
  if (n < 1) return NAValue;
  if (n == 1) return NormalQuantile(0.975);
  const double g = -std::log(-0.5 * std::log(0.9753049234040401));
  const double points[3] = {2.0, 100.0, 200.0};
  double a[3][3], t[3], beta[3];
  for (int i = 0; i < 3; ++i) {
    const double m = points[i];
    a[i][0] = 1.0;
    a[i][1] = Correction(m);
    a[i][2] = Location(m);
    t[i] = i == 0 ? NormalQuantile(0.9873397172404481) : g / Location(m) + Location(m) - Correction(m);
  }
  Solve3NoPivot(a, t, beta);
  return beta[0] + beta[1] * Correction(n) + beta[2] * Location(n);
}
