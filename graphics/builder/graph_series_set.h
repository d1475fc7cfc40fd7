#pragma once
// The description of the graph being built: its series, entry range, mask,
// styles and scales. The graphics instructions fill the one process-wide
// set; the builder's series operations read it.
#include <cstdint>

#include "graphics/transforms/graph_axis_scale.h"

// One series of a graph: its data indexed by entry, over first..last.
struct GraphSeriesEntry {
  const double* data = nullptr;
  std::int32_t first = 0;
  std::int32_t last = -1;
};

struct GraphSeriesSet {
  std::int32_t colour = 1;  // 1 colour, 0 patterns
  std::int32_t count = 0;   // series, or pairs of an x-y graph
  std::int32_t first = 0;   // the graph's entry range
  std::int32_t last = -1;
  const std::int32_t* mask = nullptr;    // per entry from first; null: all included
  const std::int32_t* styles = nullptr;  // per series; null: series i has style i + 1
  const GraphSeriesEntry* entries = nullptr;  // the series, or the x series of pairs
  GraphAxisScale vertical;
  std::int32_t scatter = 0;  // 0 time series, 1 x-y
  std::int32_t style = 1;    // the instruction's style choice
  std::int32_t barLayout = 2;
  GraphAxisScale horizontal;                   // x-y graphs
  const GraphSeriesEntry* yEntries = nullptr;  // x-y graphs

  std::int32_t StyleNumber(std::int32_t i) const { return styles ? styles[i] : i + 1; }
  // The value of series e at entry t when it can be drawn: inside the
  // series' own range, admitted by the mask and not missing.
  bool ReadValue(const GraphSeriesEntry& e, std::int32_t t, double& value) const;
};

GraphSeriesSet& CurrentGraphSeriesSet();

// Time-series styles, numbered as the instructions' choices.
namespace graphstyle {
inline constexpr int kLine = 1, kPolygon = 2, kBar = 3, kStacked = 4, kOverlap = 5, kVertical = 6, kStep = 7,
                     kSymbols = 8, kMid = 9, kFan = 10, kDots = 11, kSpike = 12;
}  // namespace graphstyle

// Smallest and largest drawable value of the set (stacked bars: the
// smallest negative and largest positive sum of an entry); false and 0, 0
// when there is none.
bool ComputeSeriesSetRange(const GraphSeriesSet& set, double& minimum, double& maximum);
// Both ranges of an x-y set; with the bar flag the horizontal range is
// widened by half a slot on each side. True only when both were found.
bool ComputeScatterSetRanges(const GraphSeriesSet& set, double& xMinimum, double& xMaximum, double& yMinimum,
                             double& yMaximum, bool bars);
