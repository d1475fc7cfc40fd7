#include <cmath>

#include "numerics/random/draws.h"
#include "numerics/random/rng.h"
#include "core/text/na_value.h"

double DrawSVLogVariance(double u, double mean, double var) {
  // Mode of the conditional density of h by Newton's method.
  const double half = 0.5 * u * u;
  double h = mean;
  for (int step = 0; step < 9; ++step) {
    const double d = half * std::exp(-h) + 1 / var;
    const double next = (half * std::exp(-h) * (h + 1) - 0.5 + mean / var) / d;
    if (std::fabs(h - next) * std::sqrt(d) < 0.001) break;
    h = next;
  }
  const double mode = h;
  const double atMode = std::exp(-mode);
  // Normal proposal from the prior tilted by the tangent of the likelihood at the mode.
  const double mu = mean + var * (half * atMode - 0.5);
  const double sd = std::sqrt(var);
  for (int proposal = 0; proposal < 999; ++proposal) {
    double z;
    DrawNormals(&z, 1);
    h = sd * z + mu;
    const double accept = std::exp(-half * (std::exp(-h) - atMode + (h - mode) * atMode));
    if (accept > RngUniform()) return h;
  }
  return NAValue;
}
