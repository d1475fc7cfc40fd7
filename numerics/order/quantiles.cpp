/*
 * Computes interpolated quantiles in two ways: by partial selection over entry pointers, or by
 * direct lookup in a run that is already sorted. Both ways share PositionOf, so they place a
 * probability identically. SampleQuantile and MadScale first gather the included pointers, then
 * let SelectQuantile reorder only those; the data stay where they are.
 */
#include "numerics/order/quantiles.h"

#include <cmath>
#include <utility>

#include "core/text/na_value.h"
#include "numerics/order/entry_pointers.h"

namespace {

constexpr double kNormalConsistency = 1.4825796886582654;
constexpr std::int64_t kSmallRun = 5;

struct Position {
  std::int64_t k;
  double fraction;  // 0 when no interpolation is needed
};

// A NaN probability fails both comparisons and is rejected too.
bool ValidProbability(double p) { return p >= 0.0 && p <= 1.0; }

// For n = 5 and p = 0.3, b is about 1.2, so k is 1 and the quantile is 0.8 x(1) + 0.2 x(2).
Position PositionOf(std::int64_t n, double p) {
  const double b = static_cast<double>(n - 1) * p + 1e-10;
  const double k = std::floor(b);
  const double f = b - k - 1e-10;
  return {static_cast<std::int64_t>(k), f <= 1e-11 ? 0.0 : f};
}

double Interpolate(double low, double high, double f) { return f == 0.0 ? low : (1.0 - f) * low + f * high; }

// Rearranges the pointers so that position k holds the k-th smallest value
// with nothing smaller after it.
void SelectPosition(const double** pointers, std::int64_t n, std::int64_t k) {
  // Position k stays inside [low, high); values before the run are not larger than those in it,
  // values after it not smaller.
  std::int64_t low = 0, high = n;
  while (high - low > kSmallRun) {
    const double pivot = (*pointers[low] + *pointers[high - 1]) / 2.0;
    // h is below the run's length even when all values are equal, so keeping the lower part
    // shortens the run.
    const std::int64_t h = PartitionPointers(pointers + low, high - low, pivot);
    if (k - low < h)
      high = low + h;
    else
      low += h;
  }
  // At most kSmallRun pointers remain, and sorting them by exchange settles position k.
  for (std::int64_t i = low; i < high; ++i)
    for (std::int64_t j = i + 1; j < high; ++j)
      if (*pointers[j] < *pointers[i]) std::swap(pointers[i], pointers[j]);
}

double SelectQuantile(const double** pointers, std::int64_t n, double p) {
  if (n < 1 || !ValidProbability(p)) return NAValue;
  // Any NaN, not only the system's NA patterns, would stall the selection.
  for (std::int64_t i = 0; i < n; ++i)
    if (IsNA(*pointers[i]) || std::isnan(*pointers[i])) return NAValue;
  const Position at = PositionOf(n, p);
  SelectPosition(pointers, n, at.k);
  const double low = *pointers[at.k];
  if (at.fraction == 0.0) return low;
  // After the selection nothing beyond k is smaller than x(k), but that part is unsorted, so
  // x(k+1) is its minimum.
  double next = *pointers[at.k + 1];
  for (std::int64_t i = at.k + 2; i < n; ++i) next = std::fmin(next, *pointers[i]);
  return Interpolate(low, next, at.fraction);
}

}  // namespace

std::int64_t PartitionPointers(const double** pointers, std::int64_t n, double value) {
  if (n < 2) return 0;
  std::int64_t split = 0;
  // Slots before split hold qualifying values. For 3, 1, 2 and value 2 the order becomes 1, 2, 3
  // and split is 2.
  for (std::int64_t i = 0; i < n; ++i)
    if (*pointers[i] <= value) std::swap(pointers[i], pointers[split++]);
  if (split == n) {
    // Everything qualifies: a largest value alone forms the upper part.
    std::int64_t largest = 0;
    for (std::int64_t i = 1; i < n; ++i)
      if (*pointers[i] > *pointers[largest]) largest = i;
    std::swap(pointers[largest], pointers[n - 1]);
    split = n - 1;
  }
  return split;
}

double SampleQuantile(const double* data, const double** work, double p, const SampleRange& range) {
  const double** pointers;
  const std::int64_t n = FillEntryPointers(data, range, work, &pointers);
  return SelectQuantile(pointers, n, p);
}

namespace {

// Element i of the sorted run through `at`: pointers or values alike.
template <class At>
double SortedQuantile(At at, std::int64_t n, double p) {
  if (n < 1 || !ValidProbability(p)) return NAValue;
  const Position where = PositionOf(n, p);
  // The second test keeps the read of k + 1 inside the run.
  if (where.fraction == 0.0 || where.k + 1 >= n) return at(where.k);
  return Interpolate(at(where.k), at(where.k + 1), where.fraction);
}

}  // namespace

double QuantileFromSorted(const double* const* sorted, std::int64_t n, double p) {
  return SortedQuantile([sorted](std::int64_t i) { return *sorted[i]; }, n, p);
}

double QuantileOfSortedValues(const double* sorted, std::int64_t n, double p) {
  return SortedQuantile([sorted](std::int64_t i) { return sorted[i]; }, n, p);
}

double MadScale(const double* data, double* absolute, const double** work, const SampleRange& range) {
  const double* values = data;
  if (absolute) {
    // absolute is indexed by entry number like data, so the range and its mask apply to it
    // unchanged.
    for (std::int64_t e = range.first; e <= range.last; ++e) absolute[e] = std::fabs(data[e]);
    values = absolute;
  }
  const double** pointers;
  const std::int64_t n = FillEntryPointers(values, range, work, &pointers);
  return SelectQuantile(pointers, n, 0.5) * kNormalConsistency;
}
