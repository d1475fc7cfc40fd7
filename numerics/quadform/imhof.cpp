#include "numerics/quadform/imhof.h"

#include <cmath>
#include <limits>

#include "core/memory/ememory.h"
#include "numerics/kernels/vec_kernels.h"
#include "numerics/linalg/sym_eigen.h"

namespace {

constexpr double kSmallEigenvalue = 1e-4;
constexpr double kLogTruncation = 9.210340371976182;     // log 1e4
constexpr double kChangeTolerance = 0.0009424777960769379;  // 3e-4 pi: 1e-4 in probability
constexpr double kOneOverThreePi = 0.1061032953945969;
constexpr std::int64_t kIntervalLimit = 200000;

std::int32_t CountingEigenvalues(const double* lambda, std::int32_t n) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (std::fabs(lambda[i]) > kSmallEigenvalue) ++count;
  return count;
}

}  // namespace

double ImhofIntegrand(const double* lambda, std::int32_t n, double u, double x) {
  if (u == 0.0) return VecSum(lambda, n) / 2.0 - x / 2.0;
  double t = -x * u, r = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double lu = lambda[i] * u;
    t += std::atan(lu);
    r += std::log(1.0 + lu * lu);
  }
  return std::sin(t / 2.0) / (std::exp(r / 4.0) * u);
}

double ImhofUpperLimit(const double* lambda, std::int32_t n) {
  double s = 0.0;
  for (std::int32_t i = 0; i < n; ++i)
    if (std::fabs(lambda[i]) > kSmallEigenvalue) s += std::log(std::fabs(lambda[i]));
  const double k = CountingEigenvalues(lambda, n) / 2.0;
  return std::exp(-(std::log(M_PI * k) + s / 2.0 - kLogTruncation) / k) + 5.0 / k;
}

double ImhofIntegral(const double* lambda, std::int32_t n, double x, double U) {
  double ends = ImhofIntegrand(lambda, n, 0.0, x) + ImhofIntegrand(lambda, n, U, x);
  double odd = 0.0, previous = 0.0, S = 0.0;
  int calm = 0;  // successive doublings that changed S by less than the tolerance
  for (std::int64_t m = 2; m < kIntervalLimit; m *= 2) {
    ends += 2.0 * odd;  // the old odd nodes are even nodes now
    const double h = U / static_cast<double>(m);
    odd = 0.0;
    for (std::int64_t j = 1; j < m; j += 2) odd += ImhofIntegrand(lambda, n, static_cast<double>(j) * h, x);
    S = (4.0 * odd + ends) * h;
    // One small change can be a coincidence of two coarse estimates of an
    // oscillating integrand; two in a row are not.
    if (m > 8 && std::fabs(S - previous) < kChangeTolerance) {
      if (++calm == 2) break;
    } else {
      calm = 0;
    }
    previous = S;
  }
  return 0.5 - S * kOneOverThreePi;
}

double QFormCdfFromEigenvalues(const double* lambda, std::int32_t n, double x) {
  if (std::isnan(x)) return x;
  for (std::int32_t i = 0; i < n; ++i)
    if (std::isnan(lambda[i])) return lambda[i];
  const std::int32_t counting = CountingEigenvalues(lambda, n);
  if (counting == 0) return x >= 0.0 ? 1.0 : 0.0;
  // One weight: Q is lambda times a chi-square(1), whose integrand decays
  // too slowly for the truncated integral; its distribution is closed.
  if (counting == 1) {
    double weight = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
      if (std::fabs(lambda[i]) > kSmallEigenvalue) weight = lambda[i];
    const double z = x / weight;  // Q <= x is chi-square <= z (>= z for a negative weight)
    const double below = z <= 0.0 ? 0.0 : std::erf(std::sqrt(z / 2.0));
    return weight > 0.0 ? below : 1.0 - below;
  }
  return ImhofIntegral(lambda, n, x, ImhofUpperLimit(lambda, n));
}

double QFormCdf(const double* A, std::int32_t n, double x) {
  if (n < 1) return QFormCdfFromEigenvalues(nullptr, 0, x);
  const std::size_t size = static_cast<std::size_t>(n);
  auto* z = static_cast<double*>(MemAllocTemp(size * size, sizeof(double)));
  auto* d = static_cast<double*>(MemAllocTemp(size, sizeof(double)));
  auto* e = static_cast<double*>(MemAllocTemp(size, sizeof(double)));
  SymTridiagonalize(A, n, z, d, e);
  SymTridiagonalQL(n, z, d, e);
  return QFormCdfFromEigenvalues(d, n, x);
}
