/*
 * Casts a penalised least-squares trend as a symmetric system with two subdiagonals and solves it
 * in place with LAPACK's banded Cholesky routine. The fit terms go onto the diagonal and into the
 * right-hand side first, then the curvature penalty is added, and the solution replaces the
 * right-hand side before it is copied out.
 */
#include "estimation/filters/hodrick_prescott.h"

#include <lapacke.h>

#include <cstdint>
#include <algorithm>

#include "core/text/na_value.h"
#include "estimation/filters/work_array.h"

void HodrickPrescottTrend(const double* data, double* out, double lambda, const SampleRange& range) {
  if (range.last < range.first) return;
  const std::int64_t n = static_cast<std::int64_t>(range.last) - range.first + 1;
  // Lower band storage, three rows: element (i, j), j <= i <= j + 2, at
  // band[3 j + i - j].
  WorkArray<double> band(static_cast<std::size_t>(3 * n)), rhs(static_cast<std::size_t>(n));
  std::fill(band.get(), band.get() + 3 * n, 0.0);
  std::fill(rhs.get(), rhs.get() + n, 0.0);
  auto at = [&](std::int64_t i, std::int64_t j) -> double& { return band[static_cast<std::size_t>(3 * j + (i - j))]; };
  auto included = [&](std::int64_t i) {
    const std::int32_t t = range.first + static_cast<std::int32_t>(i);
    return !range.mask || range.Flag(t);
  };
  for (std::int64_t i = 0; i < n; ++i) {
    const double y = data[range.first + i];
    // The row keeps zero weight and a zero right-hand side, so only the penalty ties this entry to
    // its neighbours.
    if (!included(i) || IsNA(y)) continue;
    at(i, i) = 1.0;
    rhs[static_cast<std::size_t>(i)] = y;
  }
  // lambda times the outer product of each row (1, -2, 1) of K.
  static constexpr double kRow[3] = {1.0, -2.0, 1.0};
  // Only the lower triangle is stored, hence b <= a.
  for (std::int64_t r = 0; r + 2 < n; ++r)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b <= a; ++b) at(r + a, r + b) += lambda * kRow[a] * kRow[b];
  // A range of one or two entries has no penalty, so a missing value there leaves a zero pivot,
  // info is positive and the whole range gets NA.
  const lapack_int info = LAPACKE_dpbsv(LAPACK_COL_MAJOR, 'L', static_cast<lapack_int>(n), 2, 1, band.get(), 3,
                                        rhs.get(), static_cast<lapack_int>(n));
  for (std::int64_t i = 0; i < n; ++i) out[range.first + i] = info != 0 ? NAValue : rhs[static_cast<std::size_t>(i)];
}
