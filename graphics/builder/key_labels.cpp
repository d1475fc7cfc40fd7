// The key record and labels attached to their series.
#include <algorithm>
#include <vector>

#include "core/text/format.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/transforms/entry_axis.h"
#include "graphics/transforms/graph_axis_scale.h"

namespace {

// Only spaces count as blank; a tab is text.
bool HasText(const char* label) {
  if (!label) return false;
  for (; *label; ++label)
    if (*label != ' ') return true;
  return false;
}

// A key's height or width limit: 0 automatic, at most the whole frame.
double KeyLimit(const double* limit) {
  // The negated test also sends a NaN limit to 0.
  if (!limit || !(*limit > 0)) return 0;
  return *limit > 1 ? 1.0 : *limit;
}

constexpr double kLabelOffset = 0.008125;

}  // namespace

int GraphBuilder::TimeSeriesSampleKind(int style) {
  switch (style) {
    case graphstyle::kLine: case graphstyle::kStep: case graphstyle::kSpike: return 2;
    case graphstyle::kSymbols: return 3;
    default: return 1;
  }
}

// These are the x-y graph's own style numbers, not the graphstyle constants: style 3 gives 2 here,
// but 1 for a time series.
int GraphBuilder::ScatterSampleKind(int style) {
  switch (style) {
    case 2: return 3;
    case 3: case 7: case 8: return 2;
    default: return 1;
  }
}

void GraphBuilder::WriteKey(const GraphKeyArgs& key) {
  // The count stands before the entries in the record, so the labels are counted first. Both
  // passes must use the same test, or the count would not match the entries that follow.
  int shown = 0;
  for (int i = 0; i < key.count; ++i)
    if (HasText(key.labels[i])) ++shown;
  AppendOpcode(graphop::kKey);
  WriteRoleFont(kKey);
  AppendShort(shown);
  AppendShort(key.placement);
  AppendShort(key.colour);
  AppendShort(key.box);
  AppendFixed(KeyLimit(key.heightLimit));
  AppendFixed(KeyLimit(key.widthLimit));
  for (int i = 0; i < key.count; ++i) {
    if (!HasText(key.labels[i])) continue;
    // Style and overlay membership go by the position among all labels, shown or not: with the
    // second of three blank, the third still has style 3.
    AppendShort(key.styles ? key.styles[i] : i + 1);
    AppendShort(i >= key.count - key.overlayCount ? key.overlaySampleKind : key.sampleKind);
    WriteString(key.labels[i]);
  }
}

namespace {

// The best entries of one series so far: each by strict improvement, so
// the first entry wins ties.
struct LabelRoom {
  std::int32_t bestAbove = 0, bestBelow = 0, bestSmaller = 0;
  // Below zero, so that even an entry with no room at all is recorded at first.
  double roomAbove = -1, roomBelow = -1, roomSmaller = -1;
  bool smallerBelow = false;  // at bestSmaller the room below is the smaller
};

}  // namespace

// Gives each series at most one label, at the entry where it stands farthest from the other series
// and the frame's edges. One pass over the entries fills rooms; the loop at the end then chooses a
// place from them.
void GraphBuilder::WriteAttachedLabels(const GraphSeriesSet& set, const char* const* labels) {
  const std::int32_t n = set.last - set.first + 1;
  if (n <= 0 || set.count <= 0) return;
  EntryAxis axis;
  axis.Init(set.first, set.last);
  // Passes over the first twelfth of the range: 120 entries start at the eleventh, fewer than 12
  // at the first. The last entry is always considered.
  const std::int32_t from = set.first + n / 12;
  const std::size_t series = static_cast<std::size_t>(set.count);
  // One entry at a time: every series' height there, then each series'
  // room above and below against all the others.
  std::vector<double> height(series);
  const auto heightOf = [&](std::size_t s, std::int32_t t) {
    double v;
    // A value that cannot be drawn counts as height 0. That leaves its series no room below, so
    // the entry loses to any with room on both sides.
    return set.ReadValue(set.entries[s], t, v) ? set.vertical.Map(v) : 0.0;
  };
  const auto fillHeights = [&](std::int32_t t) {
    for (std::size_t s = 0; s < series; ++s) height[s] = heightOf(s, t);
  };
  const bool trace = GraphBuilderTrace();
  std::vector<LabelRoom> rooms(series);
  const auto consider = [&](std::size_t a, std::int32_t t) {
    const double ya = height[a];
    // Room starts as the distance to the frame and shrinks to the nearest series. At 0.5, with
    // others at 0.9 and 0.3, it is 0.4 above and 0.2 below.
    double up = 1 - ya, down = ya;
    for (std::size_t b = 0; b < series; ++b) {
      if (a == b) continue;
      const double yb = height[b];
      if (yb > ya) {
        up = std::min(up, yb - ya);
      } else if (yb < ya) {
        down = std::min(down, ya - yb);
      } else {
        // Series that meet leave no room on either side, and later neighbours cannot raise it
        // again.
        up = down = 0;
      }
    }
    LabelRoom& r = rooms[a];
    if (trace)
      PrintOutput("%ld(%ld), above %lf, below %lf\n", static_cast<long>(a + 1), static_cast<long>(t), up, down);
    if (up > r.roomAbove) r.roomAbove = up, r.bestAbove = t;
    if (down > r.roomBelow) r.roomBelow = down, r.bestBelow = t;
    if (std::min(up, down) > r.roomSmaller) {
      r.roomSmaller = std::min(up, down), r.bestSmaller = t, r.smallerBelow = down < up;
      if (trace) PrintOutput("Picking This One\n");
    }
  };
  // Both orders give the same result, as each series sees its entries in ascending order; the
  // traced one refills the heights for every series.
  if (trace) {
    // The trace reads series by series.
    for (std::size_t s = 0; s < series; ++s)
      for (std::int32_t t = from; t <= set.last; ++t) {
        fillHeights(t);
        consider(s, t);
      }
  } else {
    for (std::int32_t t = from; t <= set.last; ++t) {
      fillHeights(t);
      for (std::size_t s = 0; s < series; ++s) consider(s, t);
    }
  }
  for (std::size_t s = 0; s < series; ++s) {
    const LabelRoom& r = rooms[s];
    std::int32_t t;
    bool placeAbove;
    // Room on both sides is preferred, with the label on the roomier one. Failing that, the widest
    // single side decides; a series that coincides with another at every entry considered gets no
    // label.
    if (r.roomSmaller > 0) {
      t = r.bestSmaller;
      placeAbove = r.smallerBelow;
    } else if (r.roomAbove > r.roomBelow) {
      t = r.bestAbove;
      placeAbove = true;
    } else if (r.roomBelow > 0) {
      t = r.bestBelow;
      placeAbove = false;
    } else {
      continue;
    }
    // Read again, because height now holds the last entry filled, not entry t.
    const double y = heightOf(s, t);
    WritePlacedText(labels && labels[s] ? labels[s] : "", RoleFontSpec(kKey), placeAbove ? 32 : 22,
                    axis.Position(t + 0.5), placeAbove ? y + kLabelOffset : y - kLabelOffset);
  }
}

// One flag for the whole process, returned by reference so that a caller can assign to it.
bool& GraphBuilderTrace() {
  static bool trace = false;
  return trace;
}
