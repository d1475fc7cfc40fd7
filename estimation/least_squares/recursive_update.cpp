/*
 * Folds one row into the packed inverse by a rank-one correction, without factoring or inverting a
 * matrix.
 */
#include "estimation/least_squares/recursive_update.h"

#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"

void RLSUpdate(RecursiveLeastSquares& r, const double* x, double s) {
  const std::int32_t k = r.k;
  double* P = r.P;
  if (r.discount != 1.0) {
    const double scale = 1.0 / r.discount;
    for (std::ptrdiff_t i = 0; i < PackedSize(k); ++i) P[i] *= scale;
  }
  SymPackedTimesVector(P, x, r.gain, k);
  double f = s;
  for (std::int32_t i = 0; i < k; ++i) f += x[i] * r.gain[i];
  r.f = f;
  for (std::int32_t i = 0; i < k; ++i) {
    double* row = P + PackedRow(i);
    // With k = 1, P = 2, x = 1 and s = 1, the gain is 2 and f is 3, so P becomes 2 - 4/3 = 2/3.
    const double gi = r.gain[i] / f;
    for (std::int32_t j = 0; j <= i; ++j) row[j] -= gi * r.gain[j];
  }
}
