#pragma once
// The quick graphs of the View menu of data windows and of the series
// editor: a time-series graph of up to nine series, a histogram, box
// plots and the autocorrelations of one series. Each graph is built into
// a graph window of its own (shown once the graph windows draw) and goes,
// like every finished graph, to the PLOT unit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/report/axis_scale.h"

struct CalendarScheme;

// One series as the views read it: its entries first..last of its own
// calendar, whose values are values[0..last - first] (NA values are
// skipped). The functions below take a series' values the same way.
struct ViewedSeries {
  const char* name = "";
  const double* values = nullptr;
  std::int32_t first = 1;
  std::int32_t last = 0;
  const CalendarScheme* calendar = nullptr;
};

// The time-series graph of the selection takes at most this many series.
inline constexpr int kMostGraphedSeries = 9;

// The process-wide time-series graph type of the quick graphs: 0 Line,
// 1 Filled Line, 2 Bar, 3 Stacked Bar, 4 Overlapping Bar,
// 5 High-Low-Close, 6 Step, 7 Symbols (the data-file manager sets it).
int& QuickTimeSeriesGraphType();

// False, after the alert "Sorry.  I Can Graph At Most 9", for more series
// than a time-series graph takes.
bool CanGraphTogether(std::size_t count);

// One graph "Time:NAME" ("Time:NAME.." for several) of the series over the
// union of their ranges on the first one's calendar. More than nine: the
// alert "Sorry.  I Can Graph At Most 9"; a series of another frequency or
// panel layout: alert 1838; no graph in either case. 1 when drawn.
int GraphSeriesTogether(const std::vector<ViewedSeries>& series);
// The same graph of one series, titled "Graph: NAME".
void DrawSeriesGraph(const char* name, const double* values, std::int32_t first, std::int32_t last,
                     const CalendarScheme& calendar);

// The histogram's bins: d = int(sqrt(1.4 n)), at least 6, with n the
// entries of the range; the scale's ticks (between d and 3d/2 intervals)
// bound the bins; a value on the last tick counts in the last bin.
struct FrequencyBins {
  std::int32_t d = 0;
  AxisScale scale;
  std::vector<std::int32_t> counts;  // one per bin
  std::int32_t largest = 0;
};
// False when the range holds no valid value.
bool ComputeFrequencyBins(const double* values, std::int32_t first, std::int32_t last, FrequencyBins& bins);
// "Frequency Plot: NAME"; without a valid value the alert "No Data" and no
// graph. 1 when drawn.
int DrawFrequencyPlot(std::int32_t first, std::int32_t last, const double* values, const char* name);

// The horizontal span of box i of c: slots of 1/c, inset by
// (1/c - 2/(c + 8))/2 below four boxes, else by a sixth of the slot.
void BoxPlotSpan(int i, int c, double& x0, double& x1);
// "Box Plot": one box per series (a series without valid values keeps its
// label and slot). Nothing for no series.
void DrawBoxPlots(const std::vector<ViewedSeries>& series);

// The autocorrelations graph's numbers: L = N / 6 lags below 180 entries,
// else 30; r(0..L) and the partial correlations with the mean removed,
// the usable count N' and the two-standard-error band b(1..L) of r.
struct AutocorrelationView {
  std::int32_t lags = 0;
  std::int32_t usable = 0;
  std::vector<double> acf, pacf;  // [0..lags], lag 0 is 1
  std::vector<double> band;       // [0..lags], band[0] unused (NA)
  double partialBand = 0;         // 2 sqrt(1 / N')
};
AutocorrelationView ComputeAutocorrelationView(const double* values, std::int32_t first, std::int32_t last);
// "Autocorrelations of NAME": the correlations in the lower half of the
// plot, the partial correlations in the upper half, each with its band.
void DrawAutocorrelations(const char* name, const double* values, std::int32_t first, std::int32_t last);
