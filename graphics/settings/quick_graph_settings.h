#pragma once
// The settings of quick graphs (the data windows' and the data-file
// manager's own graphs), kept for the run: the four title texts, the
// time-series graph type and the scatter type. Their fonts are the
// header, subheader and axis-title roles of the graph settings, the
// representation (colours or patterns) its colour word.
#include <cstddef>
#include <string>

struct QuickGraphSettings {
  static constexpr std::size_t kLongestTitle = 80;
  // 0 Line, 1 Filled Line, 2 Bar, 3 Stacked Bar, 4 Overlapping Bar,
  // 5 High-Low-Close, 6 Step, 7 Symbols.
  static constexpr int kTimeSeriesTypes = 8;
  // 0 Dots, 1 Symbols, 2 Connected.
  static constexpr int kScatterTypes = 3;

  std::string header, subheader, bottom, left;
  int timeSeriesType = 0;
  int scatterType = 0;
};

QuickGraphSettings& QuickGraphs();
