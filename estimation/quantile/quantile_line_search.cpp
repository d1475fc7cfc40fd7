// The line search of the quantile simplex, by a sorted walk and by a
// weighted selection that stops where the sorted walk would.
#include "estimation/quantile/quantile_line_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "estimation/quantile/double_lanes.h"

namespace {

using Breakpoint = QuantileLineSearchWork::Breakpoint;

// A range this small is sorted and walked.
constexpr std::int64_t kSortedRange = 2048;
// Each selection round guesses where the crossing lies from this many
// breakpoints taken at even steps, and keeps those within kSampleSpread
// places of the guess on either side (some three standard deviations of
// the guess).
constexpr std::int64_t kSampleSize = 1024;
constexpr std::int64_t kSampleSpread = 48;

double Ratio(double a, double r) { return a != 0.0 ? r / a : 0.0; }

// The ratios of the G breakpoints, two at a time (where a is 0 it
// divides into 1, then gives 0). True when one is NaN.
bool FillRatios(const double* a, const double* r, std::int64_t G, double* ratios) {
  const DoublePair zero = {0.0, 0.0}, one = {1.0, 1.0};
  LaneMask unordered = {0, 0};
  std::int64_t i = 0;
  for (; i + 1 < G; i += 2) {
    const DoublePair ai = {a[i], a[i + 1]};
    const LaneMask moving = ai != zero;
    const DoublePair ratio = KeepLanes(moving, DoublePair{r[i], r[i + 1]} / SelectLanes(moving, ai, one));
    ratios[i] = ratio[0];
    ratios[i + 1] = ratio[1];
    unordered |= ratio != ratio;
  }
  bool any = (unordered[0] | unordered[1]) != 0;
  for (; i < G; ++i) {
    ratios[i] = Ratio(a[i], r[i]);
    any |= std::isnan(ratios[i]);
  }
  return any;
}

// The walk's order: by ratio, equal ratios by observation. Bitwise, not
// short-circuit, operators keep it free of branches the data would decide.
bool Before(const Breakpoint& x, const Breakpoint& y) {
  return (x.ratio < y.ratio) | (!(y.ratio < x.ratio) & (x.index < y.index));
}

// Where x falls against the sampled bounds low <= high: 0 before low, 1
// from low to high, 2 after high.
int Place(const Breakpoint& x, const Breakpoint& low, const Breakpoint& high) {
  return 1 - static_cast<int>(Before(x, low)) + static_cast<int>(Before(high, x));
}

// One round of the selection over the breakpoints at(0 .. n-1), which
// follow the weight `below` in the walk: the range is split at two
// sampled breakpoints into those before the first, those between (both
// included) and those after the second; the part where the running sum
// reaches target is written to out, below advances past the parts before
// it and rangeWeight becomes its weight. Returns the part's size. The
// middle part, where the crossing mostly lies, is written on the first
// pass; a side part takes a second.
template <class At>
std::int64_t SelectionRound(At at, std::int64_t n, double& rangeWeight, double target, double& below,
                            std::vector<Breakpoint>& sample, Breakpoint* out) {
  const std::int64_t count = std::min(n, kSampleSize);
  sample.resize(static_cast<std::size_t>(count));
  double sampleWeight = 0.0;
  for (std::int64_t t = 0; t < count; ++t) {
    sample[static_cast<std::size_t>(t)] = at(t * n / count);
    sampleWeight += sample[static_cast<std::size_t>(t)].weight;
  }
  std::sort(sample.begin(), sample.end(), Before);
  // The sample place where the running sum, scaled to the range, reaches
  // the target; the middle when the sample carries no weight.
  std::int64_t guess = count / 2;
  if (sampleWeight > 0.0 && std::isfinite(rangeWeight / sampleWeight)) {
    const double scale = rangeWeight / sampleWeight;
    const double need = target - below;
    double sum = 0.0;
    guess = count - 1;
    for (std::int64_t t = 0; t < count; ++t) {
      sum += sample[static_cast<std::size_t>(t)].weight * scale;
      if (sum >= need) {
        guess = t;
        break;
      }
    }
  }
  const Breakpoint low = sample[static_cast<std::size_t>(std::max<std::int64_t>(guess - kSampleSpread, 0))];
  const Breakpoint high = sample[static_cast<std::size_t>(std::min(guess + kSampleSpread, count - 1))];

  // Lanes: the weights before and between, then after (and nothing).
  DoublePair firstSums = {0.0, 0.0}, lastSums = {0.0, 0.0};
  std::int64_t kept = 0;
  for (std::int64_t j = 0; j < n; ++j) {
    const Breakpoint x = at(j);
    const int place = Place(x, low, high);
    const DoublePair weight = {x.weight, x.weight};
    firstSums +=
        KeepLanes(LaneMask{-static_cast<std::int64_t>(place == 0), -static_cast<std::int64_t>(place == 1)}, weight);
    lastSums += KeepLanes(LaneMask{-static_cast<std::int64_t>(place == 2), 0}, weight);
    out[kept] = x;
    kept += place == 1;
  }
  const double weightBefore = firstSums[0], weightBetween = firstSums[1], weightAfter = lastSums[0];
  int part = 1;
  if (below + weightBefore >= target) {
    part = 0;
    rangeWeight = weightBefore;
  } else if (below + weightBefore + weightBetween >= target) {
    below += weightBefore;
    rangeWeight = weightBetween;
  } else {
    part = 2;
    below += weightBefore + weightBetween;
    rangeWeight = weightAfter;
  }
  if (part == 1) return kept;
  kept = 0;
  for (std::int64_t j = 0; j < n; ++j) {
    const Breakpoint x = at(j);
    out[kept] = x;
    kept += Place(x, low, high) == part;
  }
  return kept;
}

}  // namespace

std::int64_t QuantileLineSearchBySort(const double* a, const double* r, std::int64_t G, double tau,
                                      QuantileLineSearchWork& work) {
  auto& order = work.order;
  order.resize(static_cast<std::size_t>(G));
  for (std::int64_t i = 0; i < G; ++i) order[static_cast<std::size_t>(i)] = {Ratio(a[i], r[i]), i};
  std::sort(order.begin(), order.end());
  if (tau == 0.5) {
    double total = 0.0;
    for (std::int64_t i = 0; i < G; ++i) total += std::fabs(a[i]);
    double R = 0.5 * total - 0.00001;
    for (const auto& entry : order) {
      R -= std::fabs(a[entry.second]);
      if (R < 0.0) return entry.second;
    }
  } else {
    double U = 0.0, L = 0.0;
    for (std::int64_t i = 0; i < G; ++i) U += std::fabs(a[i]) * (a[i] >= 0.0 ? tau : 1.0 - tau);
    for (const auto& entry : order) {
      const double ai = a[entry.second];
      const double size = std::fabs(ai);
      L += size * (ai < 0.0 ? tau : 1.0 - tau);
      U -= size * (ai < 0.0 ? 1.0 - tau : tau);
      if (L > U) return entry.second;
    }
  }
  return order.back().second;
}

// The sorted walk stops at the first breakpoint p where its running sum,
// taken in walk order and rounded step by step, passes the threshold X
// (0.5 sum|a| - 0.00001 for the median; the starting U for other tau, the
// walk's L - U growing by |a_i| up to rounding). Every sum of the same
// weights in another order lies within M of the exact one, with M far
// above the rounding of G additions. So when the selection's own sums put
// the running sum before p below X - M and through p above X + M, the
// sorted walk stops at p too; otherwise it is asked.
std::int64_t QuantileLineSearch(const double* a, const double* r, std::int64_t G, double tau,
                                QuantileLineSearchWork& work) {
  if (G <= kSortedRange) return QuantileLineSearchBySort(a, r, G, tau, work);
  if (work.capacity < G) {
    work.ratios.reset(new double[static_cast<std::size_t>(G)]);
    work.buffers[0].reset(new Breakpoint[static_cast<std::size_t>(G)]);
    work.buffers[1].reset(new Breakpoint[static_cast<std::size_t>(G)]);
    work.capacity = G;
  }
  double* ratios = work.ratios.get();
  const bool unordered = FillRatios(a, r, G, ratios);
  double total = 0.0, start = 0.0;
  for (std::int64_t i = 0; i < G; ++i) total += std::fabs(a[i]);
  if (tau == 0.5) {
    start = 0.5 * total - 0.00001;
  } else {
    for (std::int64_t i = 0; i < G; ++i) start += std::fabs(a[i]) * (a[i] >= 0.0 ? tau : 1.0 - tau);
  }
  const double bound = std::fabs(start) + total;
  if (unordered || !std::isfinite(bound)) return QuantileLineSearchBySort(a, r, G, tau, work);
  const double margin = 8.0 * (static_cast<double>(G) + 8.0) * std::numeric_limits<double>::epsilon() * bound +
                        std::numeric_limits<double>::min();
  const double target = start - margin;

  if (total < target) {
    // The walk never stops: the last breakpoint in walk order.
    Breakpoint last{ratios[0], 0, 0.0};
    for (std::int64_t i = 1; i < G; ++i) {
      const Breakpoint x{ratios[i], i, 0.0};
      if (Before(last, x)) last = x;
    }
    return last.index;
  }

  // Each round reads one buffer and writes the other.
  Breakpoint* range = work.buffers[0].get();
  Breakpoint* spare = work.buffers[1].get();
  double below = 0.0, rangeWeight = total;
  const double* ratio = ratios;
  std::int64_t n = SelectionRound(
      [ratio, a](std::int64_t i) {
        return Breakpoint{ratio[i], i, std::fabs(a[i])};
      },
      G, rangeWeight, target, below, work.sample, range);
  while (n > kSortedRange) {
    const std::int64_t kept =
        SelectionRound([range](std::int64_t j) { return range[j]; }, n, rangeWeight, target, below, work.sample, spare);
    std::swap(range, spare);
    if (kept == n) break;  // no progress: walk the whole range
    n = kept;
  }
  std::sort(range, range + n, Before);
  double sum = below;
  for (std::int64_t j = 0; j < n; ++j) {
    const Breakpoint& x = range[j];
    sum += x.weight;
    if (sum >= target) {
      if (sum > start + margin) return x.index;
      break;
    }
  }
  return QuantileLineSearchBySort(a, r, G, tau, work);
}
