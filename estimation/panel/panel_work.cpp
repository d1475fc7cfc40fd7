/*
 * Assigns entries to individuals and periods and computes group statistics from that assignment. A
 * set-up function fills the two groupings and their sizes in PanelWork, and the kernels then ask
 * those groupings for the group of an entry. AccumulatePanelGroupSums stores means and counts with
 * dimension 1 first, dimension 2 from slot G1 and the total last. PanelVarianceComponents and
 * PanelGroupDeviations read these slots, so they must follow it with the same data, range and
 * groupings. Entries are numbered from 1, and group -1 means that an entry has no group.
 */
#include "estimation/panel/panel_work.h"

#include <cmath>

#include "core/text/na_value.h"

namespace {

bool Included(const SampleRange& range, std::int32_t e) { return !range.mask || range.Flag(e) != 0; }

}  // namespace

PANELGROUPING PANELGROUPING::Runs(std::int32_t length, std::int32_t rangeLast) {
  PANELGROUPING g;
  g.kind = kRuns;
  g.length = length;
  // Runs are counted from entry 1 whatever the range start: length 12 and last entry 30 give 29 /
  // 12 + 1 = 3.
  g.count = (rangeLast - 1) / length + 1;
  return g;
}

PANELGROUPING PANELGROUPING::Positions(std::int32_t length) {
  PANELGROUPING g;
  g.kind = kPositions;
  g.length = length;
  g.count = length;
  return g;
}

PANELGROUPING PANELGROUPING::Values(const double* data, const SampleRange& range) {
  PANELGROUPING g;
  g.kind = kValues;
  // Only the pointer is kept, so the data must outlive the grouping; GroupOf and NextEntry read it
  // later.
  g.data_ = data;
  g.table_ = BuildValueGroupTable(data, range);
  g.search_ = std::make_shared<GROUPSEARCH>(*g.table_);
  g.count = g.search_->Count();
  return g;
}

PANELGROUPING PANELGROUPING::Dummy() { return PANELGROUPING{}; }

std::int32_t PANELGROUPING::FirstEntry(std::int32_t g) {
  switch (kind) {
    case kRuns:
      // The end is remembered for NextEntry. With length 12, group 1 runs from entry 13 to entry
      // 24.
      end_ = length * (g + 1);
      return g * length + 1;
    case kPositions:
      return g + 1;
    case kValues:
      current_ = g;
      return search_->Record(g).first;
    case kDummy:
      break;
  }
  return kPanelWalkEnd;
}

std::int32_t PANELGROUPING::NextEntry(std::int32_t e) const {
  switch (kind) {
    case kRuns:
      return e < end_ ? e + 1 : kPanelWalkEnd;
    case kPositions:
      return e + length;
    case kValues: {
      const ValueGroupRecord& r = search_->Record(current_);
      // The scan stops at the group's last recorded entry and compares values only; it does not
      // look at the range mask.
      for (std::int32_t n = e + 1; n <= r.last; ++n)
        if (data_[n] == r.value) return n;
      return kPanelWalkEnd;
    }
    case kDummy:
      break;
  }
  return kPanelWalkEnd;
}

void SetupStandardPanelWork(const SampleRange& range, std::int32_t periods, PanelWork& work) {
  work.byIndividual = 1;
  work.periods = periods;
  work.dim1 = PANELGROUPING::Runs(periods, range.last);
  work.dim2 = PANELGROUPING::Positions(periods);
  work.G1 = work.dim1.count;
  work.G2 = work.dim2.count;
}

void SetupBlockPanelWork(const SampleRange& range, std::int32_t length, bool asIndividuals, PanelWork& work) {
  work.periods = length;
  work.byIndividual = asIndividuals ? 1 : 0;
  PANELGROUPING runs = PANELGROUPING::Runs(length, range.last);
  PANELGROUPING positions = PANELGROUPING::Positions(length);
  work.dim1 = asIndividuals ? runs : positions;
  work.dim2 = asIndividuals ? positions : runs;
  work.G1 = work.dim1.count;
  work.G2 = work.dim2.count;
}

void SetupValuePanelWork(const SampleRange& range, const double* data, PanelWork& work) {
  work.byIndividual = 1;
  work.dim1 = PANELGROUPING::Values(data, range);
  // Without a second dimension GroupOf2 gives -1 for each entry. SetupValuePeriodDimension must
  // therefore come after this function, which would otherwise discard its grouping.
  work.dim2 = PANELGROUPING::Dummy();
  work.G1 = work.dim1.count;
  work.G2 = 0;
}

void SetupValuePeriodDimension(const SampleRange& range, const double* data, PanelWork& work) {
  work.dim2 = PANELGROUPING::Values(data, range);
  work.G2 = work.dim2.count;
}

ValueGroupTable* BuildGroupNumberTable(const SampleRange& range, PanelWork& work, std::int32_t dimension) {
  PANELGROUPING& dim = work.Dimension(dimension == 2 ? 2 : 1);
  // The array is indexed by entry, hence last + 1 places; excluded and ungrouped entries stay
  // missing.
  std::vector<double> numbers(static_cast<std::size_t>(range.last) + 1, NAValue);
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (!Included(range, e)) continue;
    const std::int32_t g = dim.GroupOf(e);
    if (g >= 0) numbers[static_cast<std::size_t>(e)] = g + 1.0;
  }
  return BuildValueGroupTable(numbers.data(), range);
}

void AccumulatePanelGroupSums(const double* data, PanelWork& work, const SampleRange& range) {
  const std::size_t slots = static_cast<std::size_t>(work.G1 + work.G2) + 1;
  work.means.assign(slots, 0.0);
  work.counts.assign(slots, 0.0);
  work.signatures.assign(slots, 0.0);
  work.nonEmpty1 = work.nonEmpty2 = 0;
  double* mean = work.means.data();
  double* count = work.counts.data();
  double* signature = work.signatures.data();
  constexpr double kPi = 3.141592653589793;
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (!Included(range, e)) continue;
    const std::int32_t i = work.GroupOf1(e);
    if (i < 0) continue;
    const std::int32_t t = work.GroupOf2(e);
    const double x = data[e];
    // The count reaches 1 exactly once, so each group with entries is counted a single time.
    if ((count[i] += 1.0) == 1.0) ++work.nonEmpty1;
    // The running mean needs no separate sum: values 2 and 4 give 2, then 2 + (4 - 2) / 2 = 3.
    mean[i] += (x - mean[i]) / count[i];
    if (t >= 0) {
      const std::size_t s = static_cast<std::size_t>(work.G1 + t);
      if ((count[s] += 1.0) == 1.0) ++work.nonEmpty2;
      mean[s] += (x - mean[s]) / count[s];
    }
    // A fingerprint of the set of periods the individual has.
    signature[i] += 1.0 / (t + kPi);
  }
  work.balanced = 1;
  double reference = 0.0;
  const std::size_t total = slots - 1;
  for (std::int32_t i = 0; i < work.G1; ++i) {
    // A signature of 0 marks an individual without entries, which does not affect balance. The
    // first other signature becomes the reference for the rest.
    if (work.balanced && signature[i] != 0.0) {
      if (reference == 0.0)
        reference = signature[i];
      else if (signature[i] != reference)
        work.balanced = 0;
    }
    // The total is built from dimension 1 alone, so no entry counts twice. Means 3 and 6 with
    // counts 2 and 1 give 3 + (6 - 3) * 1 / 3 = 4.
    count[total] += count[i];
    if (count[total] != 0.0) mean[total] += (mean[i] - mean[total]) * count[i] / count[total];
  }
  work.overallMean = mean[total];
}

void PanelVarianceComponents(const double* data, std::int32_t dimension, PanelWork& work, std::int32_t flags,
                             std::int32_t k, double* out, const SampleRange& range) {
  const bool first = dimension == 1;
  const std::int32_t groups = first ? work.G1 : work.G2;
  const std::size_t base = first ? 0 : static_cast<std::size_t>(work.G1);
  out[0] = out[2] = out[6] = out[7] = 0.0;
  // Starting at -k and -1 takes off the estimated parameters and the overall mean. Groups of 2 and
  // 3 entries with k = 0 give 3 within and 1 between degrees of freedom, 4 in total.
  out[1] = -k;
  out[3] = -1.0;
  if (flags & pvcflags::kBetween) {
    for (std::int32_t g = 0; g < groups; ++g) {
      const double n = work.counts[base + static_cast<std::size_t>(g)];
      if (n == 0.0) continue;
      const double w = (flags & pvcflags::kSquaredWeights) ? n * n : n;
      double m = work.means[base + static_cast<std::size_t>(g)];
      if (flags & pvcflags::kCentred) m -= work.overallMean;
      out[2] += w * m * m;
      out[3] += 1.0;
      // The within degrees of freedom are gathered here, not in the within pass, so the totals in
      // out[4] and out[5] need both flags.
      out[1] += n - 1.0;
      out[7] += n;
      out[6] += n * n;
    }
  }
  if (flags & pvcflags::kWithin) {
    PANELGROUPING& dim = work.Dimension(first ? 1 : 2);
    for (std::int32_t e = range.first; e <= range.last; ++e) {
      if (!Included(range, e)) continue;
      const std::int32_t g = dim.GroupOf(e);
      if (g < 0) continue;
      const double d = data[e] - work.means[base + static_cast<std::size_t>(g)];
      out[0] += d * d;
    }
    out[4] = out[2] + out[0];
    out[5] = out[3] + out[1];
  }
}

std::vector<double> PanelGroupDeviations(const double* data, std::int32_t dimension, double& statistic,
                                         std::int32_t& degrees, PanelWork& work, const SampleRange& range) {
  // Only 0 selects dimension 2 here; a 2 selects dimension 1, unlike in PanelVarianceComponents.
  const bool first = dimension != 0;
  const std::int32_t groups = first ? work.G1 : work.G2;
  const std::size_t base = first ? 0 : static_cast<std::size_t>(work.G1);
  PANELGROUPING& dim = work.Dimension(first ? 1 : 2);
  std::vector<double> dev(static_cast<std::size_t>(groups), 0.0);
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (!Included(range, e)) continue;
    const std::int32_t g = dim.GroupOf(e);
    if (g < 0) continue;
    const double d = data[e] - work.means[base + static_cast<std::size_t>(g)];
    dev[static_cast<std::size_t>(g)] += d * d;
  }
  // The pooled variance is taken within the groups: around the overall
  // mean it would also hold the spread of the group means, and groups with
  // equal variances but different means would be found unequal.
  double logSum = 0.0, pooledSum = 0.0;
  std::int64_t n = 0;
  std::int32_t used = 0;
  for (std::int32_t g = 0; g < groups; ++g) {
    double& d = dev[static_cast<std::size_t>(g)];
    // A group without spread has no finite log variance, so it is left out of the statistic and
    // the degrees of freedom and keeps 0 in the result.
    if (d == 0.0) continue;
    const double ng = work.counts[base + static_cast<std::size_t>(g)];
    pooledSum += d;
    d /= ng;
    logSum += ng * std::log(d);
    n += static_cast<std::int64_t>(ng);
    ++used;
  }
  // Two groups of 2 entries with squared deviations 2 and 8 have variances 1 and 4 and a pooled
  // variance of 2.5, so the statistic is 4 ln 2.5 - 2 ln 4, about 0.89. With no usable group it is
  // 0 and degrees is -1.
  statistic = n > 0 ? static_cast<double>(n) * std::log(pooledSum / static_cast<double>(n)) - logSum : 0.0;
  degrees = used - 1;
  return dev;
}

int IsBalancedRange(const PanelWork& work, const SampleRange& range) {
  const std::int32_t T = work.periods;
  const std::int32_t p0 = (range.first - 1) % T, pe = (range.last - 1) % T;
  // Without a mask the range must begin at the first period of an individual and end at the last
  // period of one.
  if (!range.mask) return p0 == 0 && pe == T - 1 ? 1 : 0;
  for (std::int32_t i = 0; i < T; ++i) {
    // This is the entry at position i in the first individual, which may lie before the range.
    // With T = 4 and first = 2, position 0 gives entry 1, so it counts as excluded and entries 5,
    // 9 and so on must be excluded too.
    std::int32_t j = range.first - p0 + i;
    std::int32_t reference = 0;
    if (j < range.first)
      j += T;
    else
      reference = range.Flag(j);
    for (; j <= range.last; j += T)
      if (range.Flag(j) != reference) return 0;
    // The last individual ends at position pe, so a later position that the others include is
    // absent there.
    if (i > pe && reference == 1) return 0;
  }
  return 1;
}
