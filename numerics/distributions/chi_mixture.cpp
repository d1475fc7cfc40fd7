#include "numerics/distributions/chi_mixture.h"
#include "numerics/distributions/gauss_legendre.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/special/gamma_functions.h"

namespace {

// Terms more than this many nats below the largest are dropped.
constexpr double kSpan = 60;

}  // namespace

double LogChiSquareMixture(double nu, LogKernel logK, const void* context) {
  // In z = log w the integrand is exp(L(z)) with
  // L = c + (nu/2) z - (nu/2) e^z + log k(e^z), c the log constant of W's density.
  const double half = nu / 2;
  const double c = half * std::log(half) - LogGamma(half);
  auto L = [&](double z) { return c + half * z - half * std::exp(z) + logK(std::exp(z), context); };
  // W's own density is below e^-200 of its peak outside [lo, hi]; panels
  // are half its standard deviation in z wide (at most 2).
  const double lo = -400 / nu - 2;
  const double hi = std::log(400 / nu + 1) + 2;
  const double h = std::min(2.0, 0.5 * std::sqrt(2 / nu));
  const int panels = static_cast<int>(std::ceil((hi - lo) / h));
  std::vector<double> edge(panels + 1);
  double peak = -INFINITY;
  for (int i = 0; i <= panels; ++i) {
    edge[i] = L(lo + i * h);
    if (edge[i] > peak) peak = edge[i];
  }
  if (!std::isfinite(peak)) return peak;
  double sum = 0;
  for (int i = 0; i < panels; ++i) {
    // A panel whose ends and neighbours all lie far below the peak adds nothing.
    const double near = std::max({edge[i], edge[i + 1], i > 0 ? edge[i - 1] : -INFINITY,
                                  i + 1 < panels ? edge[i + 2] : -INFINITY});
    if (near < peak - kSpan) continue;
    const double mid = lo + (i + 0.5) * h;
    double panel = 0;
    for (int j = 0; j < kGaussLegendre20.pairs; ++j) {
      const double d = 0.5 * h * kGaussLegendreNodes20[j];
      panel += kGaussLegendreWeights20[j] * (std::exp(L(mid - d) - peak) + std::exp(L(mid + d) - peak));
    }
    sum += panel * 0.5 * h;
  }
  return peak + std::log(sum);
}
