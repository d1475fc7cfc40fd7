/*
 * Finds weighted quantiles in two steps: CumulativeWeights builds the shares along the sorted
 * pointers, then WeightedQuantileLookup bisects them.
 */
#include "numerics/order/weighted_quantiles.h"

#include <algorithm>

#include "core/text/na_value.h"

void CumulativeWeights(const double* const* sorted, const double* data, const double* weights, double* out,
                       std::int64_t n) {
  double total = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    total += weights[sorted[i] - data];
    out[i] = total;
  }
  for (std::int64_t i = 0; i < n; ++i) out[i] /= total;
}

double WeightedQuantileLookup(const double* const* sorted, const double* cumulative, double p, std::int64_t n) {
  if (n < 1) return NAValue;
  // Shares 0.2, 0.7, 1 with p = 0.5 give i = 1; i is n when no share reaches p.
  const std::int64_t i = std::lower_bound(cumulative, cumulative + n, p) - cumulative;
  return *sorted[std::min(i, n - 1)];
}
