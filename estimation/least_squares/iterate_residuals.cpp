/*
 * Computes the residuals and derivatives for a Gauss-Newton fit with moving-average terms, and
 * hands the cross products and the sum of squares on to shared routines. Both recursions must run
 * forward, because entry t is built from values of `out` at earlier entries.
 */
#include "estimation/least_squares/iterate_residuals.h"

#include <cmath>

#include "estimation/least_squares/cross_products.h"

namespace {
constexpr double kResidualLimit = 1e100;
}  // namespace

int IterateResiduals(const double* b, double* out, const EntryRange* range, void* context) {
  const auto* m = static_cast<const IterateModel*>(context);
  for (std::int32_t t = range->first; t <= range->last; ++t) {
    FetchObsRow(m->rows, t, m->row);
    double fitted = 0.0;
    for (std::int32_t i = 0; i < m->n; ++i) fitted += b[i] * m->row[i];
    const double u = m->dependent[t] - fitted;
    // The comparison is negated so that a NaN residual fails it too; entries before t are already
    // written when 0 is returned.
    if (!(std::fabs(u) <= kResidualLimit)) return 0;
    out[t] = u;
  }
  return 1;
}

void IterateDerivative(const double* b, double* out, std::int32_t k, const double*, const EntryRange* range,
                       void* context) {
  const auto* m = static_cast<const IterateModel*>(context);
  const double* column = static_cast<const double* const*>(m->rows.columnData)[k];
  for (std::int32_t t = range->first; t <= range->last; ++t) {
    double d = column ? -column[t] : -1.0;
    // With first = 10 and a lag of 2, the first pass reads out[8], so the caller must have set the
    // entries before the range.
    for (std::int32_t j = 0; j < m->maCount; ++j) d -= b[m->maIndex[j]] * out[t - m->maLags[j]];
    out[t] = d;
  }
}

int IterateCrossProducts(double* invHessian, double* gradient, double* direction, double* work2,
                         const ObsRowSource* rows, double* residuals, std::int32_t n, double* work1,
                         const EntryRange* range, void*) {
  return SolveLeastSquares(invHessian, gradient, direction, work2, *rows, residuals, n, work1, *range);
}

double IterateSquares(const double* residuals, const EntryRange* range, void*) {
  return WeightedSumOfSquares(residuals, *range);
}
