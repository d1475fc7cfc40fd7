/*
 * Turns uniforms from the shared generator into gamma draws by rejection, then builds beta and
 * Dirichlet draws as ratios of those gammas. The gamma loops step a local copy of rngState and
 * store it back when done, so the next routine continues the same stream. The callers of DrawGamma
 * set DrawLogKernel last, because every gamma call overwrites it.
 */
#include <cmath>

#include "numerics/random/draws.h"
#include "numerics/random/rng.h"

void DrawGammaAbove1(double* out, int n, double a) {
  // Rejection from a Cauchy-shaped envelope around the mode a - 1.
  const double b = a - 1;
  const double c = 1 / b;
  const double r0 = std::sqrt(2 * b + 1);
  RngState s = rngState;
  double kernel = 0;
  for (int i = 0; i < n; ++i) {
    double x;
    for (;;) {
      const double o = 2 * RngStep(s) - 1;
      const double r = 2 * RngStep(s) - 1;
      // Keeps points inside the unit disc, so r / o is a Cauchy draw; o == 0 would divide by zero.
      if (r * r + o * o > 1 || o == 0) continue;
      const double y = r / o;
      const double t = y * r0;
      x = t + b;
      if (x <= 0) continue;
      if (RngStep(s) <= std::exp(std::log(c * x) * b - t) * (y * y + 1)) break;
    }
    out[i] = x;
    kernel += (a - 1) * std::log(x) - x;
  }
  rngState = s;
  DrawLogKernel = kernel;
}

void DrawGammaBelow1(double* out, int n, double a) {
  // Ahrens and Dieter's GS method.
  constexpr double kE = 2.718281828459045;
  // Share of proposals taken from (0, 1]; for a = 0.5 it is about 0.845. The rest come from the
  // exponential tail above 1.
  const double p = kE / (a + kE);
  RngState s = rngState;
  double kernel = 0;
  for (int i = 0; i < n; ++i) {
    double x;
    for (;;) {
      const double u1 = RngStep(s);
      const double u2 = RngStep(s);
      if (u1 > p) {
        x = 1 - std::log((1 - u1) / (1 - p));
        if (std::pow(x, a - 1) >= u2) break;
      } else {
        x = std::pow(u1 / p, 1 / a);
        if (std::exp(-x) >= u2) break;
      }
    }
    out[i] = x;
    kernel += (a - 1) * std::log(x) - x;
  }
  rngState = s;
  DrawLogKernel = kernel;
}

void DrawGamma(double* out, int n, double a) {
  // Shape exactly 1 must go to the second method: the first would divide by b = 0.
  if (a > 1) {
    DrawGammaAbove1(out, n, a);
  } else {
    DrawGammaBelow1(out, n, a);
  }
}

void DrawBeta(double* out, int n, double a, double b) {
  double kernel = 0;
  for (int i = 0; i < n; ++i) {
    double g1, g2;
    DrawGamma(&g1, 1, a);
    DrawGamma(&g2, 1, b);
    const double x = g1 / (g1 + g2);
    out[i] = x;
    kernel += (b - 1) * std::log(1 - x) + (a - 1) * std::log(x);
  }
  DrawLogKernel = kernel;
}

void DrawDirichlet(double* out, const double* alpha, int n) {
  double sum = 0, logs = 0, shapes = 0;
  for (int i = 0; i < n; ++i) {
    DrawGamma(&out[i], 1, alpha[i]);
    sum += out[i];
    logs += (alpha[i] - 1) * std::log(out[i]);
    shapes += alpha[i] - 1;
  }
  const double scale = 1 / sum;
  for (int i = 0; i < n; ++i) out[i] *= scale;
  // Equals the sum of (alpha - 1) log(out) after scaling, without taking the logs again.
  DrawLogKernel = logs - std::log(sum) * shapes;
}
