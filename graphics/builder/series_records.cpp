// The series records: line-like series (37), several values per entry
// (38) and x-y pairs (36), and the ranges of a series set.
#include <algorithm>
#include <vector>

#include "core/text/na_value.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/stream/graph_value_encoding.h"

namespace {

// The base line of bars and fills: the position of 0 when the scale holds
// it, else -1.
double BasePosition(const GraphAxisScale& scale) {
  // Both ends count as held: an axis of 0 to 50 gives the position of 0, one of 10 to 50 gives -1.
  return scale.minimum <= 0 && scale.maximum >= 0 ? scale.Map(0.0) : -1.0;
}

}  // namespace

// The data is indexed by the entry number t itself, while the mask counts from the set's first
// entry. On a missing value the result is false but value has already been overwritten, so callers
// must test the result before using it.
bool GraphSeriesSet::ReadValue(const GraphSeriesEntry& e, std::int32_t t, double& value) const {
  if (!e.data || t < e.first || t > e.last) return false;
  // The mask covers first to last of the set only; an entry outside that span is not masked.
  if (mask && t >= first && t <= last && !mask[t - first]) return false;
  value = e.data[t];
  return !IsNA(value);
}

// One set shared by the whole program: what one caller stores in it stays there for the next.
GraphSeriesSet& CurrentGraphSeriesSet() {
  static GraphSeriesSet set;
  return set;
}

// Common start of the line and bar records. The scatter record has a different layout and writes
// its own.
void GraphBuilder::WriteSeriesHeader(int opcode, const GraphSeriesSet& set) {
  AppendOpcode(opcode);
  AppendShort(set.count);
  AppendInt32(set.first);
  AppendInt32(set.last);
  AppendShort(set.style);
  AppendShort(set.colour);
  AppendShort(set.barLayout);
  AppendFixed(BasePosition(set.vertical));
}

// Each point carries its entry number, so a missing value is simply left out and the reader sees
// the gap in the numbers.
void GraphBuilder::WriteLineSeries(const GraphSeriesSet& set) {
  WriteSeriesHeader(37, set);
  for (std::int32_t i = 0; i < set.count; ++i) {
    AppendShort(set.StyleNumber(i));
    const GraphSeriesEntry& e = set.entries[i];
    // When the series and the set do not overlap, to is below from, no points are stored and just
    // the closing -1 follows.
    const std::int32_t from = std::max(set.first, e.first), to = std::min(set.last, e.last);
    // The points go straight into room made once for the whole series:
    // six bytes a point, the entry and the position.
    const std::size_t start = bytes_.size();
    // The 4 extra bytes are for the closing -1, so appending it needs no further growth.
    if (to >= from) Reserve(static_cast<std::size_t>(to - from + 1) * 6 + 4);
    bytes_.resize(start + (to >= from ? static_cast<std::size_t>(to - from + 1) * 6 : 0));
    // This pointer is valid only while bytes_ is not resized, so nothing may be appended until the
    // loop is done.
    unsigned char* out = bytes_.data() + start;
    double v;
    for (std::int32_t t = from; t <= to; ++t) {
      if (!set.ReadValue(e, t, v)) continue;
      graphstream::StoreInt32(out, t);
      graphstream::StoreShort(out + 4, graphstream::FractionBits(set.vertical.Map(v)));
      out += 6;
    }
    // Cuts off the room of skipped points: 10 entries with 3 missing took 60 bytes and keep 42.
    bytes_.resize(static_cast<std::size_t>(out - bytes_.data()));
    AppendInt32(-1);
  }
}

// Ordered by entry, not by series: all style numbers come first, then for each entry the bars
// present in it.
void GraphBuilder::WriteBarSeries(const GraphSeriesSet& set) {
  WriteSeriesHeader(38, set);
  for (std::int32_t i = 0; i < set.count; ++i) AppendShort(set.StyleNumber(i));
  const bool stacked = set.style == graphstyle::kStacked;
  for (std::int32_t t = set.first; t <= set.last; ++t) {
    double up = 0, down = 0, v;
    for (std::int32_t i = 0; i < set.count; ++i) {
      if (!set.ReadValue(set.entries[i], t, v)) continue;
      // Positive and negative values pile up separately, and the bar's end is the running total:
      // 3, -2, 4 become 3, -2, 7.
      if (stacked) v = v >= 0 ? (up += v) : (down += v);
      AppendShort(i);
      AppendFraction(set.vertical.Map(v));
    }
    // Written even for an entry with no values, so the reader can find an entry by counting these
    // marks.
    AppendShort(-1);
  }
}

void GraphBuilder::WriteScatterSeries(const GraphSeriesSet& set) {
  AppendOpcode(graphop::kScatterSeries);
  AppendShort(set.style);
  AppendShort(set.colour);
  AppendInt32(set.last - set.first + 1);
  AppendShort(set.count);
  // Bars, polygons, fills and spikes stand on the base line.
  if (set.style >= 4 && set.style <= 7) AppendFixed(BasePosition(set.vertical));
  for (std::int32_t i = 0; i < set.count; ++i) {
    AppendShort(set.StyleNumber(i));
    double x, y;
    for (std::int32_t t = set.first; t <= set.last; ++t) {
      // A point needs both coordinates; x or y alone counts as missing.
      if (set.ReadValue(set.entries[i], t, x) && set.ReadValue(set.yEntries[i], t, y)) {
        AppendShort(1);
        AppendFraction(set.horizontal.Map(x));
        AppendFraction(set.vertical.Map(y));
      } else {
        // The mark keeps the place of the missing point, so each series has one item per entry
        // before its closing 0.
        AppendShort(-1);
      }
    }
    AppendShort(0);
  }
}

// Gives the range as it will be drawn, so a stacked set is measured by its totals. Without values
// both ends are 0 and the result is false.
bool ComputeSeriesSetRange(const GraphSeriesSet& set, double& minimum, double& maximum) {
  bool found = false;
  double lo = 0, hi = 0, v;
  const auto take = [&](double x) {
    if (!found || x < lo) lo = x;
    if (!found || x > hi) hi = x;
    found = true;
  };
  if (set.style == graphstyle::kStacked) {
    for (std::int32_t t = set.first; t <= set.last; ++t) {
      double up = 0, down = 0;
      bool any = false;
      for (std::int32_t i = 0; i < set.count; ++i) {
        if (!set.ReadValue(set.entries[i], t, v)) continue;
        any = true;
        (v >= 0 ? up : down) += v;
      }
      // Without this a set with no values at all would count as found, with a range of 0 to 0.
      if (!any) continue;
      // Both totals start at 0, so a stacked range always holds the base line: 3, -2, 4 give -2 to
      // 7, and 3, 4 give 0 to 7.
      take(down);
      take(up);
    }
  } else {
    for (std::int32_t i = 0; i < set.count; ++i) {
      const GraphSeriesEntry& e = set.entries[i];
      for (std::int32_t t = std::max(set.first, e.first); t <= std::min(set.last, e.last); ++t)
        if (set.ReadValue(e, t, v)) take(v);
    }
  }
  minimum = found ? lo : 0;
  maximum = found ? hi : 0;
  return found;
}

// The x and y ranges are taken independently, so an x whose y is missing still widens the x range.
// The result is true only when both have values.
bool ComputeScatterSetRanges(const GraphSeriesSet& set, double& xMinimum, double& xMaximum, double& yMinimum,
                             double& yMaximum, bool bars) {
  bool xFound = false, yFound = false;
  double xl = 0, xh = 0, yl = 0, yh = 0;
  std::int32_t widest = 0;
  for (std::int32_t i = 0; i < set.count; ++i) {
    std::int32_t firstSeen = 0, lastSeen = -1;
    double v;
    for (std::int32_t t = set.first; t <= set.last; ++t) {
      if (set.ReadValue(set.entries[i], t, v)) {
        if (!xFound || v < xl) xl = v;
        if (!xFound || v > xh) xh = v;
        xFound = true;
        // True only before the first value of the series, as lastSeen starts below firstSeen.
        if (lastSeen < firstSeen) firstSeen = t;
        lastSeen = t;
      }
      if (set.ReadValue(set.yEntries[i], t, v)) {
        if (!yFound || v < yl) yl = v;
        if (!yFound || v > yh) yh = v;
        yFound = true;
      }
    }
    if (lastSeen >= firstSeen) widest = std::max(widest, lastSeen - firstSeen + 1);
  }
  if (bars && xFound && widest > 1) {
    // Room for half a bar at each end: x from 1 to 10 over 10 entries gives 0.5, so the range
    // becomes 0.5 to 10.5. The test for more than one entry keeps the divisor above 0.
    const double half = (xh - xl) * 0.5 / (widest - 1);
    xl -= half;
    xh += half;
  }
  xMinimum = xFound ? xl : 0;
  xMaximum = xFound ? xh : 0;
  yMinimum = yFound ? yl : 0;
  yMaximum = yFound ? yh : 0;
  return xFound && yFound;
}
