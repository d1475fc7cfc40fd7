/*
 * Updates the packed covariance in place; an invalid observation still gets the noise and
 * discount, but leaves w and f alone.
 */
#include "estimation/var/kalman_update.h"

#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"

void KalmanCovarianceUpdate(KalmanStep& step, bool valid) {
  const std::int32_t k = step.k;
  const std::ptrdiff_t packed = PackedSize(k);
  if (step.noise)
    for (std::ptrdiff_t i = 0; i < packed; ++i) step.sigma[i] += step.noise[i];
  if (step.discount != 1.0)
    for (std::ptrdiff_t i = 0; i < packed; ++i) step.sigma[i] /= step.discount;
  if (!valid) return;
  SymPackedTimesVector(step.sigma, step.x, step.w, k);
  double s = 0.0;
  for (std::int32_t i = 0; i < k; ++i) s += step.x[i] * step.w[i];
  // Dropping undoes adding: with x = v = 1, adding takes sigma from 1 to 1 - 1/2 = 0.5, and
  // dropping gives f = 0.5 and 0.5 + 0.25/0.5 = 1.
  if (step.drop) s = -s;
  step.f = step.v + s;
  if (step.f > 0.0) SymPackedAddScaledOuter(step.sigma, step.w, (step.drop ? 1.0 : -1.0) / step.f, k);
}
