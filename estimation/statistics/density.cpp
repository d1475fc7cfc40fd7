/*
 * Estimates how the values of one series are distributed, by a bandwidth rule, a binned histogram
 * and a kernel smoother. The three don't call each other: a caller that wants the bandwidth rule
 * passes its result on as h. Densities are scaled by the weight that was actually counted, so
 * skipped values don't lower them.
 */
#include "estimation/statistics/density.h"

#include <cmath>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/nonparametric/kernel_functions.h"
#include "estimation/statistics/range_walk.h"
#include "numerics/order/quantiles.h"
#include "numerics/order/ranks.h"

namespace {

constexpr double kInverseRootTwoPi = 0.3989422804014327;

}  // namespace

double QuantileBandwidth(const double* data, const SampleRange& range, const double*** sorted, std::int64_t* n) {
  std::int64_t included = 0, valid = 0;
  *sorted = SortEntryPointers(data, range, 1, &included, &valid);
  *n = valid;
  // The sorted pointers and the count are already stored, so the caller has them even when a
  // fallback width is returned.
  if (valid < 1) return 1.0;
  // With 8 values the scale is 0.5, so quartiles 2 and 6 give 0.5 * 0.5 * 4 = 1. Heavily tied data
  // can make the quartiles equal, and the wider 1% to 99% spread is then tried.
  const double scale = std::pow(static_cast<double>(valid), -1.0 / 3.0);
  const double q25 = QuantileFromSorted(*sorted, valid, 0.25);
  const double q75 = QuantileFromSorted(*sorted, valid, 0.75);
  if (q75 > q25) return scale * 0.5 * (q75 - q25);
  const double q01 = QuantileFromSorted(*sorted, valid, 0.01);
  const double q99 = QuantileFromSorted(*sorted, valid, 0.99);
  if (q99 > q01) return scale * 0.03125 * (q99 - q01);
  return 1.0;
}

void HistogramDensity(const double* data, const SampleRange& range, const double* centres, std::int64_t m,
                      double* density, double** edges, const double* weights, int counts) {
  const std::int64_t bins = m > 0 ? m : 0;
  double* e = static_cast<double*>(MemAllocTemp(static_cast<long>(bins + 1), sizeof(double)));
  *edges = e;
  for (std::int64_t k = 0; k < bins; ++k) density[k] = 0.0;
  if (bins < 2) {
    for (std::int64_t k = 0; k <= bins; ++k) e[k] = bins > 0 ? centres[0] : 0.0;
    return;
  }
  // The outer edges lie half a spacing beyond the end centres. Centres 1, 2, 4 give edges 0.5,
  // 1.5, 3, 5.
  e[0] = 1.5 * centres[0] - 0.5 * centres[1];
  for (std::int64_t k = 1; k < bins; ++k) e[k] = (centres[k - 1] + centres[k]) / 2.0;
  e[bins] = 1.5 * centres[bins - 1] - 0.5 * centres[bins - 2];

  double total = 0.0;
  const bool all = range.mask == nullptr;
  for (std::int64_t t = range.first; t <= range.last && range.first != kEmptyRangeMarker; ++t) {
    if (!all && range.Flag(static_cast<std::int32_t>(t)) == 0) continue;
    const double x = data[t];
    // The top edge is exclusive, and a value outside the edges adds to neither a bin nor the
    // total.
    if (IsNA(x) || !(x >= e[0] && x < e[bins])) continue;
    // Bisection for e[low] <= x < e[low + 1].
    std::int64_t low = 0, high = bins;
    // With edges 0.5, 1.5, 3, 5 and x = 2, mid 1 raises low to 1, mid 2 lowers high to 2, and bin
    // 1 is chosen.
    while (high - low > 1) {
      const std::int64_t mid = low + (high - low) / 2;
      if (x >= e[mid])
        low = mid;
      else
        high = mid;
    }
    const double w = weights ? weights[t] : 1.0;
    density[low] += w;
    total += w;
  }
  if (counts) return;
  // Dividing by width as well as weight makes the bin areas sum to 1, also when the bins are
  // unequal.
  for (std::int64_t k = 0; k < bins; ++k)
    density[k] = total != 0.0 ? density[k] / ((e[k + 1] - e[k]) * total) : NAValue;
}

void KernelDensity(const double* data, const EntryRange& range, const double* grid, std::int64_t G, double* density,
                   double* derivative, int kernelCode, double h) {
  // The usable values and weights once, then one sweep per grid point.
  const std::int64_t length =
      range.first == kEmptyRangeMarker ? 0 : static_cast<std::int64_t>(range.last) - range.first + 1;
  const long slots = static_cast<long>(length > 0 ? length : 0) + 1;
  auto* x = static_cast<double*>(MemAllocTemp(slots, sizeof(double)));
  auto* w = static_cast<double*>(MemAllocTemp(slots, sizeof(double)));
  std::int64_t n = 0;
  double W = 0.0;
  rangewalk::ForEachValue(range, data, [&](double value, double weight, std::int64_t) {
    x[n] = value;
    w[n++] = weight;
    W += weight;
  });

  const bool slope = kernelCode == kernel::kGaussian || kernelCode == kernel::kLogistic;
  for (std::int64_t j = 0; j < G; ++j) {
    const double g = grid[j];
    double sum = 0.0, slopeSum = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
      // u is positive for a value to the right of the grid point, so such values push the slope
      // up. The factors u and tanh(u / 2) come from differentiating the Gaussian and logistic
      // kernels with respect to g.
      const double u = (x[i] - g) / h;
      const double k = KernelWeight(kernelCode, u) * w[i];
      sum += k;
      if (kernelCode == kernel::kGaussian)
        slopeSum += k * u;
      else if (kernelCode == kernel::kLogistic)
        slopeSum += k * std::tanh(0.5 * u);
    }
    const double t = W * h;
    double d = 0.0, dd = 0.0;
    switch (kernelCode) {
      case kernel::kGaussian:
        d = kInverseRootTwoPi * sum / t;
        dd = kInverseRootTwoPi * slopeSum / (t * h);
        break;
      case kernel::kLogistic:
        d = sum / t;
        dd = slopeSum / (t * h);
        break;
      case kernel::kEpanechnikov:
        d = sum / (h * (4.0 / 3.0) * W);
        break;
      default:
        d = sum / t;
        break;
    }
    // A zero total weight makes the divisions above 0 / 0, so their results are replaced by NA
    // here.
    const bool none = W == 0.0;
    density[j] = none ? NAValue : d;
    if (derivative) derivative[j] = none || !slope ? NAValue : dd;
  }
}
