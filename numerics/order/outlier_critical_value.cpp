#include "numerics/order/outlier_critical_value.h"

#include <cmath>

#include "core/text/na_value.h"
#include "numerics/matrix/lu_decomposition.h"
#include "numerics/special/normal_distribution.h"

namespace {

double Location(double m) { return std::sqrt(2.0 * std::log(m)); }

double Correction(double m) { return (std::log(std::log(m)) + std::log(4.0 * M_PI)) / (2.0 * Location(m)); }

}  // namespace

double OutlierCriticalValue(std::int32_t n) {
  if (n < 1) return NAValue;
  if (n == 1) return InvNormalCdf(0.975);
  const double g = -std::log(-0.5 * std::log(0.9753049234040401));
  const double points[3] = {2.0, 100.0, 200.0};
  // Row i of the system (held by columns): 1, Correction, Location at the
  // i-th point. Its pivots are far from 0, so no pivoting is needed.
  double a[9], t[3], beta[3];
  for (int i = 0; i < 3; ++i) {
    const double m = points[i];
    a[i] = 1.0;
    a[3 + i] = Correction(m);
    a[6 + i] = Location(m);
    t[i] = i == 0 ? InvNormalCdf(0.9873397172404481) : g / Location(m) + Location(m) - Correction(m);
  }
  SolveLinearNoPivot(a, t, beta, 3);
  return beta[0] + beta[1] * Correction(n) + beta[2] * Location(n);
}
