#include "numerics/distributions/chi_mixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/special/gamma_functions.h"

namespace {

// 20-point Gauss-Legendre rule on [-1, 1], positive half.
constexpr double kNodes[] = {0.07652652113349734, 0.2277858511416451, 0.37370608871541955,
                             0.5108670019508271,  0.636053680726515,  0.7463319064601508,
                             0.8391169718222188,  0.9122344282513258, 0.9639719272779138,
                             0.9931285991850949};
constexpr double kWeights[] = {0.15275338713072578, 0.14917298647260366, 0.14209610931838187,
                               0.13168863844917653, 0.11819453196151825, 0.10193011981724026,
                               0.08327674157670467, 0.06267204833410944, 0.04060142980038622,
                               0.017614007139153273};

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
    for (int j = 0; j < 10; ++j) {
      const double d = 0.5 * h * kNodes[j];
      panel += kWeights[j] * (std::exp(L(mid - d) - peak) + std::exp(L(mid + d) - peak));
    }
    sum += panel * 0.5 * h;
  }
  return peak + std::log(sum);
}
