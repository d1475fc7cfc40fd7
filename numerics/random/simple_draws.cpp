/*
 * Fills a caller's array with random values and, for the uniform, Bernoulli and truncated normal,
 * leaves their log kernel in DrawLogKernel. The first two take one uniform per value through
 * TakeUniforms; the truncated normal steps the shared generator directly, since rejection makes
 * its use of the stream vary. The lognormal reshapes what DrawNormals writes.
 */
#include <algorithm>
#include <cmath>

#include "numerics/random/draws.h"
#include "numerics/random/rng.h"
#include "numerics/random/uniform_block.h"
#include "core/text/na_value.h"

void DrawUniform(double* out, int n, double lo, double hi) {
  const double width = hi - lo;
  DrawLogKernel = -n * std::log(width);
  TakeUniforms(n, [&](int i, double u) { out[i] = u * width + lo; });
}

void DrawBernoulli(double* out, int n, double p) {
  DrawLogKernel = 0;
  // A missing or degenerate p takes nothing from the stream; past here both logs are finite.
  if (IsNA(p) || p <= 0 || p >= 1) {
    const double value = p >= 1 && !IsNA(p) ? 1 : 0;
    for (int i = 0; i < n; ++i) out[i] = value;
    return;
  }
  const double logOne = std::log(p);
  const double logZero = std::log(1 - p);
  double kernel = 0;
  TakeUniforms(n, [&](int i, double u) {
    const bool one = p > u;
    out[i] = one ? 1 : 0;
    kernel += one ? logOne : logZero;
  });
  DrawLogKernel = kernel;
}

// mean and sd describe the lognormal itself and are converted to those of its log: mean 1, sd 1
// gives e = 2, mu = -0.347, sigma = 0.833.
void DrawLogNormal(double* out, int n, double mean, double sd) {
  const double ratio = sd / mean;
  const double e = ratio * ratio + 1;
  const double mu = std::log(mean / std::sqrt(e));
  const double sigma = std::sqrt(std::log(e));
  DrawNormals(out, n);
  for (int i = 0; i < n; ++i) out[i] = std::exp(out[i] * sigma + mu);
}

void DrawTruncatedNormal(double* out, int n, double mean, double sd, double lower, double upper) {
  // Rejection from a logistic envelope with scale 0.648 (c = 1/0.648), whose
  // log ratio to the normal peaks at |z| = 1.
  constexpr double c = 1.5432098765432098;
  double zl = -1e10, fl = 0, zu = 1e10, fu = 1;
  if (!IsNA(lower)) {
    zl = (lower - mean) / sd;
    fl = 1 / (1 + std::exp(-c * zl));
  }
  if (!IsNA(upper)) {
    zu = (upper - mean) / sd;
    fu = 1 / (1 + std::exp(-c * zu));
  }
  // m is the |z| within the bounds where the log ratio is greatest: standardized bounds 2 and 3
  // give 2, bounds -0.5 and 0.2 give 0.5.
  double m;
  if (zl > -1 && zu < 1) {
    m = std::max(std::fabs(zl), std::fabs(zu));
  } else if (zl > 1) {
    m = zl;
  } else if (zu < -1) {
    m = -zu;
  } else {
    m = 1;
  }
  // Makes the log ratio 0 at |z| = m, so the acceptance probability peaks at exactly 1.
  const double k = m * 0.5 * m - m * c - 2 * std::log(1 + std::exp(-m * c));
  double kernel = 0;
  for (int i = 0; i < n; ++i) {
    double z;
    for (;;) {
      // Inverting the logistic distribution on fl..fu keeps z within the bounds without a separate
      // test.
      const double v = RngUniform() * (fu - fl) + fl;
      z = -0.648 * std::log((1 - v) / v);
      const double u2 = RngUniform();
      if (k - 0.5 * z * z + z * c + 2 * std::log(1 + std::exp(-z * c)) >= std::log(u2)) break;
    }
    out[i] = mean + sd * z;
    kernel -= 0.5 * z * z;
  }
  DrawLogKernel = kernel;
}
