/*
 * Applies a filter entry by entry and repairs its weights where some terms cannot be used.
 * ApplyFilterWithEnds collects the usable lags and weights of an entry in the work structure, with
 * the matching values alongside in the same order. Only when some but not all terms are usable,
 * and the mode is not zero padding, does AdjustEndWeights rewrite those weights in place, after
 * which the sum is taken again. The work structure is scratch carried from entry to entry, so one
 * must not be shared by calls running at the same time.
 */
#include "estimation/filters/end_weights.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "core/text/na_value.h"
#include "estimation/filters/lag_polynomial.h"
#include "numerics/matrix/lu_decomposition.h"

namespace {

void Rescale(const LagList& full, LagList& usable) {
  double all = 0.0, present = 0.0;
  for (double w : full.weights) all += w;
  for (double w : usable.weights) present += w;
  // Usable weights that cancel out leave nothing to scale.
  if (present == 0.0) return;
  // With weights 0.25, 0.5, 0.25 and the first term unusable, the factor is 1 / 0.75 and the
  // others become 0.667 and 0.333.
  for (double& w : usable.weights) w *= all / present;
}

// For lags -1, 0, 1 with weights 0.25, 0.5, 0.25, losing lag -1 gives 0.75 and 0.25 on lags 0 and
// 1. Losing lag 0 instead is a tie, and lags -1 and 1 get 0.25 more each.
void MoveToNearest(const LagList& full, LagList& usable) {
  const std::size_t n = usable.lags.size();
  for (std::size_t j = 0; j < full.lags.size(); ++j) {
    const std::int64_t lag = full.lags[j];
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < n; ++i) nearest = std::min(nearest, std::abs(std::int64_t{usable.lags[i]} - lag));
    // Distance 0 means the lag is itself usable and already carries its weight.
    if (nearest == 0) continue;
    std::int32_t ties = 0;
    for (std::size_t i = 0; i < n; ++i) ties += std::abs(std::int64_t{usable.lags[i]} - lag) == nearest;
    for (std::size_t i = 0; i < n; ++i)
      if (std::abs(std::int64_t{usable.lags[i]} - lag) == nearest) usable.weights[i] += full.weights[j] / ties;
  }
}

// Weights u near the unadjusted w, summing to 1, with c (sum l_i u_i)^2
// penalised: the bordered system [[I + c l l', 1], [1', 0]] [u; m] = [w; 1].
void MseReweight(EndWeightWork& work) {
  LagList& usable = work.usable;
  const auto n = static_cast<std::int32_t>(usable.lags.size());
  const std::int32_t order = n + 1;
  const double c = 4.0 / (std::numbers::pi * work.tuning * work.tuning);
  work.matrix.assign(static_cast<std::size_t>(order) * order, 0.0);
  work.vector.assign(static_cast<std::size_t>(order), 0.0);
  work.scale.assign(static_cast<std::size_t>(order), 0.0);
  work.permutation.assign(static_cast<std::size_t>(order), 0);
  auto at = [&](std::int32_t i, std::int32_t j) -> double& {
    return work.matrix[static_cast<std::size_t>(j) * order + i];
  };
  for (std::int32_t i = 0; i < n; ++i) {
    // c comes first so that the lags are multiplied as doubles and cannot overflow as integers.
    for (std::int32_t j = 0; j < n; ++j) at(i, j) = c * usable.lags[i] * usable.lags[j] + (i == j ? 1.0 : 0.0);
    at(i, n) = at(n, i) = 1.0;
    work.vector[i] = usable.weights[i];
  }
  // The last row fixes the sum at 1 whatever the full weights add up to. With tuning 3.5, c is
  // about 0.104, and weights 0.5 and 0.25 on lags 0 and 1 become about 0.644 and 0.356.
  work.vector[n] = 1.0;
  std::int32_t sign = 0;
  LUDecompose(work.matrix.data(), order, work.permutation.data(), work.scale.data(), &sign);
  LUSolve(work.matrix.data(), work.vector.data(), order, work.permutation.data(), work.scale.data(), 0);
  for (std::int32_t i = 0; i < n; ++i) usable.weights[i] = work.vector[i];
}

}  // namespace

void AdjustEndWeights(const LagList& full, EndWeightWork& work) {
  switch (work.mode) {
    case kEndRepeat: MoveToNearest(full, work.usable); break;
    case kEndRescale: Rescale(full, work.usable); break;
    case kEndMseReweight: MseReweight(work); break;
    default: break;
  }
}

// The out array must not overlap source, since later entries still read source at entries already
// written.
void ApplyFilterWithEnds(const double* source, double* out, const SampleRange& range, const LagList& full,
                         const CalendarScheme* calendar, EndWeightWork& work) {
  const std::size_t terms = full.lags.size();
  std::vector<double> values;
  values.reserve(terms);
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    // The mask decides only which entries are computed; a masked entry's value still enters the
    // sums of its neighbours.
    if (range.mask && !range.Flag(t)) {
      out[t] = NAValue;
      continue;
    }
    work.usable.lags.clear();
    work.usable.weights.clear();
    values.clear();
    double sum = 0.0;
    for (std::size_t j = 0; j < terms; ++j) {
      const std::int64_t from = static_cast<std::int64_t>(t) - full.lags[j];
      // Has to come before the read of source, which may hold nothing outside the range.
      if (from < range.first || from > range.last) continue;
      if (!LagStaysInIndividual(calendar, t, full.lags[j])) continue;
      const double x = source[from];
      if (IsNA(x)) continue;
      work.usable.lags.push_back(full.lags[j]);
      work.usable.weights.push_back(full.weights[j]);
      values.push_back(x);
      sum += full.weights[j] * x;
    }
    if (values.empty()) {
      out[t] = NAValue;
    } else if (values.size() == terms || work.mode == kEndZeros) {
      out[t] = sum;
    } else {
      AdjustEndWeights(full, work);
      sum = 0.0;
      for (std::size_t i = 0; i < values.size(); ++i) sum += work.usable.weights[i] * values[i];
      out[t] = sum;
    }
  }
}
