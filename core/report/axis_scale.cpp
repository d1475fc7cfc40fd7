/*
 * Picks round tick spacings by trying candidates and keeping the cheapest. Choose prepares the
 * limits, taking logarithms when base is above 1, and runs ChooseForIntervals for each interval
 * count on a copy of the scale. The result is held as whole numbers of units, from which Range,
 * LabelFormat and Histogram rebuild positions; on a logarithmic axis these are exponents of base.
 */
#include "core/report/axis_scale.h"

#include <algorithm>
#include <cmath>

#include "core/report/number_formatter.h"
#include "core/precision/relative_precision.h"
#include "core/text/na_value.h"

namespace {

// Penalty of each number of units per tick (1 to 10): round multiples are free.
constexpr int kTickPenalty[11] = {0, 0, 3, 8, 8, 0, 10, 12, 8, 12, 0};

// Division rounding towards minus infinity.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // C++ division truncates towards zero: -7 / 5 gives -1, which this corrects to -2.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

int AxisScale::ChooseForIntervals(AxisScale& scale, int n, int integerUnits, double low, double high) {
  const double t = std::log10((high - low) / n);
  const double whole = std::floor(t);
  const double fraction = t - whole;
  double unit;
  // The unit is finer than a tick: the raw step spans about 4 to 10 units. For 0 to 97 in 5
  // intervals the step is 19.4 and the unit 2.
  if (fraction < 0.301) unit = 2.0 * std::pow(10.0, whole - 1.0);
  else if (fraction < 0.602) unit = 5.0 * std::pow(10.0, whole - 1.0);
  else unit = std::pow(10.0, whole);
  if (integerUnits && unit < 1.0) unit = 1.0;

  const auto lo = static_cast<std::int64_t>(std::floor(low / unit));
  const auto hi = static_cast<std::int64_t>(std::ceil(high / unit));
  const std::int64_t spanned = hi - lo;
  // The fewest units per tick whose n intervals cover the span, rounded up: 49 units in 5
  // intervals need 10.
  const std::int64_t first = (spanned - 1) / n + 1;
  if (first > 10) return kNoScale;

  int best = kNoScale;
  for (std::int64_t k = std::max<std::int64_t>(first, 1); k <= 10; ++k) {
    const std::int64_t start = FloorDivide(lo, k) * k;
    const std::int64_t room = n * k - spanned;
    // Rounding start down to a multiple of k uses up spare room; if it takes more than there is,
    // the top would pass the last tick.
    if (lo - start > room) continue;
    // The empty share of the axis, scaled to 30, plus the penalty; a tie keeps the smaller k.
    const int cost = static_cast<int>(30 * room / (n * k)) + kTickPenalty[k];
    if (cost < best) {
      best = cost;
      scale.unit = unit;
      scale.start = static_cast<std::int32_t>(start);
      scale.unitsPerTick = static_cast<std::int32_t>(k);
      scale.intervals = n;
    }
  }
  return best;
}

int AxisScale::Choose(AxisScale& scale, int smallestIntervals, int largestIntervals, int integerUnits,
                      double low, double high) {
  if (low >= high) {
    low -= 1.0;
    high += 1.0;
  }
  if (scale.base > 1.0) {
    // A low end at or below 0 has no logarithm, so the axis becomes linear, and the trial copies
    // inherit the reset base.
    if (low <= 0.0) {
      scale.base = 1.0;
    } else {
      const double logBase = std::log(scale.base);
      low = std::log(low) / logBase;
      high = std::log(high) / logBase;
      integerUnits = 1;
      smallestIntervals = 1;
    }
  }
  int total = kNoScale;
  int best = 0;
  for (int n = smallestIntervals; n <= largestIntervals; ++n) {
    AxisScale trial = scale;
    // Fewer intervals cost more: with limits 4 and 10, n = 4 adds 10 and n = 10 adds 4.
    total = ChooseForIntervals(trial, n, integerUnits, low, high) +
            largestIntervals * smallestIntervals / n;
    if (n == smallestIntervals || total < best) {
      best = total;
      scale = trial;
    }
  }
  return total;
}

void AxisScale::Range(const AxisScale& scale, double& first, double& last) {
  first = scale.start * scale.unit;
  last = first + static_cast<double>(scale.unitsPerTick) * scale.intervals * scale.unit;
  if (scale.base > 1.0) {
    first = std::pow(scale.base, first);
    last = std::pow(scale.base, last);
  }
}

void AxisScale::LabelFormat(const AxisScale& scale, char* buffer) {
  const double step = scale.unitsPerTick * scale.unit;
  double values[3];
  values[0] = scale.start * scale.unit;
  values[1] = values[0] + step;
  values[2] = values[0] + scale.intervals * step;
  // Sums that should be 0 come out as rounding noise.
  for (int i = 1; i < 3; ++i)
    if (std::fabs(values[i]) <= std::fabs(100.0 * step) * RelativePrecision) values[i] = 0.0;
  if (scale.base > 1.0)
    for (double& v : values) v = std::pow(scale.base, v);
  ChooseExactFormat(values, 3, 10, buffer);
}

std::int32_t AxisScale::Histogram(const AxisScale& scale, const double* values, int count,
                                  std::int32_t* counts) {
  std::fill(counts, counts + scale.intervals, 0);
  const double origin = scale.start * scale.unit;
  const double width = scale.unitsPerTick * scale.unit;
  std::int32_t largest = 0;
  for (int i = 0; i < count; ++i) {
    if (IsNA(values[i])) continue;
    const double position = (values[i] - origin) / width;
    // The negated test also drops a NaN position before the cast to an integer.
    if (!(position >= 0.0) || position > scale.intervals) continue;
    std::int32_t bin = static_cast<std::int32_t>(position);
    if (bin == scale.intervals) bin = scale.intervals - 1;
    largest = std::max(largest, ++counts[bin]);
  }
  return largest;
}
