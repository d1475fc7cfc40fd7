/*
 * Finds irregular values that lie far from their base and limits their influence on later
 * estimates. Each value is measured in sigmas of the years around it and gets a weight from 0
 * (extreme) to 1 (kept). Those weights then steer the replacement of seasonal ratios and the
 * modification of the series itself. The limits, the mode and the position of calendar years come
 * from the shared engine state.
 */
#include "estimation/seasonal/x11_extremes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/seasonal/x11_filters.h"
#include "estimation/seasonal/x11_state.h"

namespace {

// Sigma below this share of the irregular's scale is rounding noise.
constexpr double kRoundingSigma = 1e-10;

// A run of whole calendar years judged together: weights are set on
// from..to, sigma is taken over sigmaFrom..sigmaTo.
struct SigmaBlock {
  std::int32_t from, to, sigmaFrom, sigmaTo;
};

void JudgeBlock(const SigmaBlock& b, const double* irregular, double* weights, int iteration) {
  const X11State& g = X11Global();
  const double base = g.Base();
  double sum = 0;
  std::int32_t n = 0;
  for (std::int32_t t = b.sigmaFrom; t <= b.sigmaTo; ++t) {
    // The second iteration leaves out what the first rejected, so that a large outlier cannot
    // inflate sigma and hide smaller ones.
    if (iteration == 2 && weights[t] == 0) continue;
    const double d = irregular[t] - base;
    sum += d * d;
    ++n;
  }
  // n is 0 when every entry was rejected before; sigma 0 then leads to the return below and the
  // weights stay as they are.
  const double sigma = n ? std::sqrt(sum / n) : 0;
  // An irregular at its base to within rounding leaves nothing to judge
  // against: its weights stay 1.
  if (!(sigma > kRoundingSigma * g.irregularScale)) return;
  for (std::int32_t t = b.from; t <= b.to; ++t) {
    if (!g.graduate) {
      weights[t] = 1;
      continue;
    }
    const double x = std::fabs(irregular[t] - base) / sigma;
    if (x > g.upperLimit) {
      // Sigma ranges of neighbouring blocks overlap. A new rejection in the second iteration is
      // marked -1 instead of 0, so later blocks still count it and the result does not depend on
      // the order of the blocks. The marks become 0 at the end.
      if (iteration == 1) weights[t] = 0;
      else if (weights[t] > 0) weights[t] = -1;
    } else if (x >= g.lowerLimit && iteration == 2) {
      // Falls in a straight line from 1 at the lower limit to 0 at the upper: with limits 1.5 and
      // 2.5, x = 2.25 gives 0.25.
      weights[t] = (g.upperLimit - x) / (g.upperLimit - g.lowerLimit);
    }
  }
}

}  // namespace

void X11ExtremeWeights(const double* irregular, std::int32_t first, std::int32_t last, double* weights) {
  const X11State& g = X11Global();
  const std::int32_t p = g.periods;
  for (std::int32_t t = first; t <= last; ++t) weights[t] = 1;
  // Index of the first entry of the year holding index t, and of its last.
  const auto yearStart = [&](std::int32_t t) { return t - g.PeriodOf(t); };
  const auto yearEnd = [&](std::int32_t t) { return t - g.PeriodOf(t) + p - 1; };
  const std::int32_t firstYear = g.YearIndexOf(first), lastYear = g.YearIndexOf(last);
  std::vector<SigmaBlock> blocks;
  if (lastYear - firstYear + 1 <= 5) {
    blocks.push_back({first, last, first, last});
  } else {
    const std::int32_t wholeStart = g.PeriodOf(first) == 0 ? first : yearEnd(first) + 1;
    const std::int32_t wholeEnd = g.PeriodOf(last) == p - 1 ? last : yearStart(last) - 1;
    const std::int32_t head = std::min(last, wholeStart + 5 * p - 1);
    const std::int32_t tail = std::max(first, wholeEnd - 5 * p + 1);
    const std::int32_t headEnd = yearEnd(first) + 2 * p;  // the first three calendar years
    const std::int32_t tailStart = yearStart(last) - 2 * p;
    // For ten full years of months (0..119), this block sets 0..35 from the sigma of 0..59. The
    // single years from 36 to 83 follow, the first using 12..71, and the last block sets 84..119
    // from 60..119.
    blocks.push_back({first, headEnd, first, head});
    for (std::int32_t y = headEnd + 1; y < tailStart; y += p)
      blocks.push_back({y, y + p - 1, std::max(first, y - 2 * p), std::min(last, y + 3 * p - 1)});
    blocks.push_back({tailStart, last, tail, last});
  }
  // The first iteration must finish for all blocks before the second begins, because a block's
  // sigma reads weights set by its neighbours.
  for (int iteration = 1; iteration <= 2; ++iteration)
    for (const SigmaBlock& b : blocks) JudgeBlock(b, irregular, weights, iteration);
  for (std::int32_t t = first; t <= last; ++t)
    if (weights[t] < 0) weights[t] = 0;
}

void X11ReplaceExtremes(double* si, double* replacement, const double* weights, std::int32_t first,
                        std::int32_t last) {
  const std::int32_t p = X11Global().periods;
  for (std::int32_t t = first; t <= last; ++t) replacement[t] = NAValue;
  for (std::int32_t i = 0; i < p && first + i <= last; ++i) {
    const std::int32_t start = first + i;
    // Taken before any ratio of this period is overwritten, so replaced values do not feed into
    // the fallback.
    const double mean = X11PeriodMean(si, start, last, p);
    for (std::int32_t t = start; t <= last; t += p) {
      const double w = weights[t];
      if (w == 1) continue;
      double before[4], after[4];
      std::int32_t nb = 0, na = 0;
      for (std::int32_t u = t - p; u >= start && nb < 4; u -= p)
        if (weights[u] == 1) before[nb++] = si[u];
      for (std::int32_t u = t + p; u <= last && na < 4; u += p)
        if (weights[u] == 1) after[na++] = si[u];
      // Two from each side where both have them, the rest from the other.
      const std::int32_t useBefore = std::min(nb, std::max<std::int32_t>(2, 4 - na));
      // If one side is short, the other fills up: 4 found before and 1 after gives 3 and 1.
      const std::int32_t useAfter = std::min(na, 4 - useBefore);
      double value = mean;
      if (useBefore + useAfter == 4) {
        // The entry itself counts with its own weight. For w = 0.5, a ratio of 1.30 and neighbours
        // summing to 4.00, the result is 4.65 / 4.5 = 1.033.
        double sum = w * si[t];
        for (std::int32_t k = 0; k < useBefore; ++k) sum += before[k];
        for (std::int32_t k = 0; k < useAfter; ++k) sum += after[k];
        value = sum / (w + 4);
      }
      si[t] = value;
      replacement[t] = value;
    }
  }
}

void X11ModifyForExtremes(const double* series, const double* irregular, const double* trend,
                          const double* seasonal, const double* weights, double* out, std::int32_t first,
                          std::int32_t last) {
  const X11State& g = X11Global();
  for (std::int32_t t = first; t <= last; ++t) {
    const double y = series[t], i = irregular[t], w = weights[t];
    switch (g.mode) {
      // Blends the series without its irregular and the series as it stands: y = 120, i = 1.2 and
      // w = 0.5 give 50 + 60 = 110. Each entry is read before it is written, so out may be the
      // input series.
      case kX11Mult: out[t] = y / i * (1 - w) + y * w; break;
      case kX11PseudoAdd: out[t] = trend[t] * (seasonal[t] + (i - 1) * i / (1 + w * (i - 1))); break;
      default: out[t] = (y - i) * (1 - w) + y * w; break;
    }
  }
}

void X11RemoveCalendarEffects(const double* priorAdjusted, const double* calendarFactors, double* out,
                              const double* trend, const double* seasonal, const double* irregular,
                              std::int32_t first, std::int32_t last) {
  // Outside the pseudo-additive mode the factors are simply divided out or subtracted, and no
  // trend is needed. The other branch rebuilds the series from its parts, so its irregular must
  // still contain the calendar effect.
  if (X11Global().mode != kX11PseudoAdd) {
    X11Combine(priorAdjusted, calendarFactors, out, nullptr, first, last, 7);
    return;
  }
  for (std::int32_t t = first; t <= last; ++t)
    out[t] = trend[t] * (seasonal[t] + irregular[t] / calendarFactors[t] - 1);
}
