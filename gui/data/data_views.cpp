/*
 * Draws the quick graphs: series over time, histogram, box plots and autocorrelations. A drawing
 * function first prepares its data and range, then opens a window and writes records to its
 * builder: titles, the rounded value range, the horizontal axis, the value axis, the plot box and
 * the series, with FinishGraph last. That order matters, because the series are placed with the
 * scale that the rounding step sets up. Callers' values start at index 0 for entry first, while
 * most arrays built for a graph count entries from 1 and leave element 0 unused. The functions
 * that compute bins, box positions and correlations open no window and can be used without a
 * graph.
 */
#include "gui/data/data_views.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/app/window_requests.h"
#include "core/calendar/calendar_conversion.h"
#include "core/calendar/calendar_scheme.h"
#include "core/text/na_value.h"
#include "estimation/correlation/autocorrelations.h"
#include "estimation/statistics/moments.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/builder/quick_graph_titles.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/settings/quick_graph_settings.h"
#include "graphics/window/graph_content.h"
#include "core/messages/numbered_alert.h"
#include "language/interpreter/entry_range.h"

namespace {

constexpr int kCalendarMismatch = 1838;
constexpr std::size_t kLongestBoxLabel = 32;
// Axis sides: the bottom or left side, and the left and right scales of a
// plot split in two.
constexpr int kFirstSide = 1;
constexpr int kLowerScaleLeft = 257;
constexpr int kUpperScaleRight = 258;
constexpr int kTicksOutside = 1;
constexpr int kZeroLineSolid = 1;
// Horizontal axis labels inset as entry slots are, so bins meet their ticks.
constexpr int kInsetLabels = 2;
constexpr int kDateTicks = 1;
// Graph types 2-4 are bars; 3 (stacked) and 5 (high-low-close) draw several
// values per entry as one record.
constexpr int kLastGraphType = 7;

EntryRange ViewRange(std::int32_t first, std::int32_t last) {
  EntryRange range;
  range.first = first;
  range.last = last;
  return range;
}

// The window a quick graph is built in, its transform and title; with
// quickTitles the texts the labels dialog set, when there are any, stand
// in for the title.
GraphContent* OpenQuickGraph(const std::string& title, bool quickTitles = false) {
  // The window comes first because the builder belongs to it; margins and titles are written
  // before an axis is added.
  GraphContent* graph = OpenGraphWindow(0, title.c_str(), 0, 0);
  GraphBuilder& b = *graph->Builder();
  b.WriteDefaultMargins();
  if (quickTitles && HasQuickGraphTitles())
    WriteQuickGraphTitles(b);
  else
    b.WriteTitles(title.c_str(), nullptr, nullptr);
  return graph;
}

// A value axis rounded around low..high, placed between the plot
// fractions start and end; its range record is written at once, the axis
// itself by WriteQuickAxis once the horizontal axis is down.
struct QuickAxis {
  // The rounded division of the axis, filled when the range is written and read again when the
  // axis itself is written.
  AxisScale result;
  // Ties the data range to a part of the plot's height; the series drawn against this axis must be
  // given the same scale.
  GraphAxisScale scale;
  int sides = kFirstSide;
};

// The first half of a value axis. The caller keeps the result, writes the horizontal axis, and
// then passes it to WriteQuickAxis.
QuickAxis RoundQuickAxis(GraphBuilder& b, double low, double high, int sides, double start, double end) {
  QuickAxis axis;
  axis.sides = sides;
  b.WriteScaledRangeLabels(low, high, axis.result, 3, 9, 0, sides, kTicksOutside, 0, nullptr);
  // Start and end are fractions of the plot's height: 0 and 1 use all of it, 0 and 0.5 the lower
  // half.
  axis.scale.Set(start, end, low, high, false);
  return axis;
}

void WriteQuickAxis(GraphBuilder& b, const QuickAxis& axis) {
  b.WriteNumericAxis(axis.result, axis.sides, 0, kTicksOutside, kZeroLineSolid, &axis.scale, nullptr);
}

// Opens the plot area with its frame. The callers do this after the axes and before the first
// series.
void EnterPlot(GraphBuilder& b) {
  b.AppendOpcode(graphop::kEnterPlotBox);
  b.WriteFrameRecord(GraphBuilder::kFullFrame);
}

int ColourFlag() { return TheGraphSettings()[GraphSettings::kColor] ? 1 : 0; }

// A set of series over entries first..last, each entry's data indexed by
// entry.
GraphSeriesSet SeriesSet(const std::vector<GraphSeriesEntry>& entries, std::int32_t first, std::int32_t last,
                         int style, const GraphAxisScale& vertical) {
  GraphSeriesSet set;
  set.colour = ColourFlag();
  set.count = static_cast<std::int32_t>(entries.size());
  set.first = first;
  set.last = last;
  // The set points into the caller's vector without copying it, so the vector must outlive the set
  // and must not grow meanwhile.
  set.entries = entries.data();
  set.style = style;
  set.barLayout = 2;
  set.vertical = vertical;
  return set;
}

// Tells whether two calendars count time in the same steps. Their starting points are not
// compared, since the caller shifts the ranges afterwards.
bool CanShareTimeAxis(const CalendarScheme& a, const CalendarScheme& b) {
  // The panel kinds must agree, and the panel size matters only when there is a panel.
  if (a.panelKind != b.panelKind || (a.panelKind != kPanelNone && a.panelSize != b.panelSize)) return false;
  // Two undated calendars match whatever their other settings are.
  if (a.IsUndated() && b.IsUndated()) return true;
  return a.scheme == b.scheme && a.periods == b.periods;
}

int DrawTimeSeries(const std::string& title, const std::vector<ViewedSeries>& series) {
  // The first series sets the calendar for the whole graph, so the list must not be empty; both
  // callers see to that.
  const CalendarScheme& calendar = *series.front().calendar;
  // Each series' range on the first one's calendar; the graph spans them.
  std::vector<std::int32_t> firsts, lasts;
  // 0..-1 stands for no span yet. The first series with entries replaces it, and later ones widen
  // it.
  std::int32_t first = 0, last = -1;
  for (const ViewedSeries& s : series) {
    int from = s.first, to = s.last;
    // Compared by address: the first series is already on its own calendar and needs no check or
    // shift.
    if (&s != &series.front()) {
      if (!CanShareTimeAxis(calendar, *s.calendar)) {
        ShowNumberedAlert(kCalendarMismatch);
        return 0;
      }
      ShiftRangeToCalendar(calendar, *s.calendar, from, to);
    }
    // Stored before empty ranges are skipped, so that firsts and lasts keep the same index as the
    // series.
    firsts.push_back(from);
    lasts.push_back(to);
    if (to < from) continue;
    if (last < first) {
      first = from;
      last = to;
    } else {
      first = std::min<std::int32_t>(first, from);
      last = std::max<std::int32_t>(last, to);
    }
  }
  // Reached with no span when all the series are empty; the alert comes before a window is opened.
  if (last < first) {
    Requests().Alert("No Data");
    return 0;
  }
  const std::int32_t length = last - first + 1;

  // The values copied to graph entries 1..length.
  std::vector<std::vector<double>> data(series.size(), std::vector<double>(static_cast<std::size_t>(length) + 1, NAValue));
  std::vector<GraphSeriesEntry> entries(series.size());
  for (std::size_t i = 0; i < series.size(); ++i) {
    const ViewedSeries& s = series[i];
    // Moves a value from its own entry to its graph entry. If the graph starts at 1 and a series
    // 1..5 was shifted to 4..8, its entry 1 lands at 1 - 1 + 4 - 1 + 1 = 4. Places without a value
    // keep NA.
    for (std::int32_t e = s.first; e <= s.last; ++e)
      data[i][static_cast<std::size_t>(e - s.first + firsts[i] - first + 1)] = s.values[e - s.first];
    entries[i].data = data[i].data();
    entries[i].first = firsts[i] - first + 1;
    entries[i].last = lasts[i] - first + 1;
  }

  // The stored type is brought into 0..7 before use, and the style numbers are one higher, 1..8.
  const int type = std::clamp(QuickTimeSeriesGraphType(), 0, kLastGraphType);
  const int style = type + 1;
  // The vertical scale is still empty here, because the range has to be known before the axis can
  // be rounded. The real scale is put in after that.
  GraphSeriesSet set = SeriesSet(entries, 1, length, style, GraphAxisScale{});
  double low = 0, high = 0;
  ComputeSeriesSetRange(set, low, high);
  const bool bars = style == graphstyle::kBar || style == graphstyle::kStacked || style == graphstyle::kOverlap;
  // Bars are measured from zero, so values from 40 to 100 get a range of 0 to 100. A negative low
  // is kept.
  if (bars && low >= 0) low = 0;

  // Opened only after the checks have passed, so a calendar mismatch or empty data leaves no
  // window behind.
  GraphContent* graph = OpenQuickGraph(title, true);
  GraphBuilder& b = *graph->Builder();
  const QuickAxis axis = RoundQuickAxis(b, low, high, kFirstSide, 0, 1);
  // The axis takes the entries' own numbers: a panel's entries are
  // labelled by where they stand in it.
  b.WriteDateAxis(calendar, kDateTicks, first, last);
  WriteQuickAxis(b, axis);
  EnterPlot(b);
  // Now the set gets the scale of the axis just written, and the series line up with its labels.
  set.vertical = axis.scale;
  // Stacked bars and high-low-close take the bar record; the other styles, plain and overlapping
  // bars among them, go through WriteLineSeries.
  if (style == graphstyle::kStacked || style == graphstyle::kVertical) b.WriteBarSeries(set);
  else b.WriteLineSeries(set);
  graph->FinishGraph();
  return 1;
}

}  // namespace

// Returns a reference to the setting itself, so a caller can change the type used by later graphs.
int& QuickTimeSeriesGraphType() { return QuickGraphs().timeSeriesType; }

// Shows the alert itself when there are too many series, so callers simply stop on false.
bool CanGraphTogether(std::size_t count) {
  if (count <= static_cast<std::size_t>(kMostGraphedSeries)) return true;
  Requests().Alert("Sorry.  I Can Graph At Most 9");
  return false;
}

int GraphSeriesTogether(const std::vector<ViewedSeries>& series) {
  if (series.empty() || !CanGraphTogether(series.size())) return 0;
  std::string title = std::string("Time:") + series.front().name;
  // Two dots after the first name show that more series follow, as in "Time:GDP..".
  if (series.size() > 1) title += "..";
  return DrawTimeSeries(title, series);
}

void DrawSeriesGraph(const char* name, const double* values, std::int32_t first, std::int32_t last,
                     const CalendarScheme& calendar) {
  ViewedSeries s;
  s.name = name;
  s.values = values;
  s.first = first;
  s.last = last;
  s.calendar = &calendar;
  // The one-series list and the calendar pointer are used during this call only, so the caller's
  // data need not last longer.
  DrawTimeSeries(std::string("Graph: ") + name, {s});
}

// Fills the bins and returns false when the range is empty or has no valid value; the bins are
// then left untouched.
bool ComputeFrequencyBins(const double* values, std::int32_t first, std::int32_t last, FrequencyBins& bins) {
  double low = 0, high = 0;
  const std::int32_t n = last - first + 1;
  if (n <= 0 || !SeriesMinMax(values, ViewRange(0, n - 1), &low, &high)) return false;
  // The target number of bins grows with the square root of the range's length, missing entries
  // included, and is at least 6. For n = 100, sqrt(140) is cut to 11 and Choose is given 11 and
  // 16; for n = 20 the 5 is raised to 6, with 9 as the second number.
  bins.d = std::max(6, static_cast<std::int32_t>(std::sqrt(1.4 * n)));
  bins.scale = AxisScale{};
  AxisScale::Choose(bins.scale, bins.d, 3 * bins.d / 2, 0, low, high);
  // Sized after Choose, which settles how many intervals there really are.
  bins.counts.assign(static_cast<std::size_t>(bins.scale.intervals), 0);
  bins.largest = AxisScale::Histogram(bins.scale, values, n, bins.counts.data());
  return true;
}

int DrawFrequencyPlot(std::int32_t first, std::int32_t last, const double* values, const char* name) {
  FrequencyBins bins;
  // The bins are computed before the window is opened, so a series without data ends with the
  // alert alone.
  if (!ComputeFrequencyBins(values, first, last, bins)) {
    Requests().Alert("No Data");
    return 0;
  }
  const std::int32_t binCount = bins.scale.intervals;
  std::vector<double> counts(static_cast<std::size_t>(binCount) + 1, NAValue);
  // Bin i becomes graph entry i + 1.
  for (std::int32_t i = 0; i < binCount; ++i) counts[static_cast<std::size_t>(i) + 1] = bins.counts[static_cast<std::size_t>(i)];

  GraphContent* graph = OpenQuickGraph(std::string("Frequency Plot: ") + name);
  GraphBuilder& b = *graph->Builder();
  // The height axis starts at 0 and reaches the fullest bin.
  const QuickAxis axis = RoundQuickAxis(b, 0, bins.largest, kFirstSide, 0, 1);
  // The horizontal axis uses the same scale the values were counted with, so its marks are the
  // edges of the bins.
  b.WriteNumericAxis(bins.scale, kFirstSide, kInsetLabels, kTicksOutside, kZeroLineSolid, nullptr, nullptr);
  WriteQuickAxis(b, axis);
  EnterPlot(b);
  const std::vector<GraphSeriesEntry> entries = {{counts.data(), 1, binCount}};
  b.WriteLineSeries(SeriesSet(entries, 1, binCount, graphstyle::kBar, axis.scale));
  graph->FinishGraph();
  return 1;
}

// Gives the left and right edge of box i of c as fractions of the plot's width; c must be at least
// 1.
void BoxPlotSpan(int i, int c, double& x0, double& x1) {
  const double slot = 1.0 / c;
  // Fewer than four boxes get a width of 2 / (c + 8), so that they do not grow too wide; from four
  // on a box takes two thirds of its slot. For c = 2 the slot is 0.5 and the inset 0.15, so the
  // boxes run from 0.15 to 0.35 and from 0.65 to 0.85.
  const double inset = c < 4 ? (slot - 2.0 / (c + 8)) / 2 : slot / 6;
  x0 = i * slot + inset;
  x1 = i * slot + slot - inset;
}

void DrawBoxPlots(const std::vector<ViewedSeries>& series) {
  if (series.empty()) return;
  const int c = static_cast<int>(series.size());
  std::vector<std::vector<double>> sorted(series.size());
  double low = 0, high = 0;
  bool any = false;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const ViewedSeries& s = series[i];
    for (std::int32_t k = 0; k <= s.last - s.first; ++k)
      if (!IsNA(s.values[k])) sorted[i].push_back(s.values[k]);
    std::sort(sorted[i].begin(), sorted[i].end());
    if (sorted[i].empty()) continue;
    // The flag tells the first series with data from the later ones. Without it the starting 0
    // would be taken for a value, and data from 50 to 60 would be drawn from 0.
    low = any ? std::min(low, sorted[i].front()) : sorted[i].front();
    high = any ? std::max(high, sorted[i].back()) : sorted[i].back();
    any = true;
  }

  GraphContent* graph = OpenQuickGraph("Box Plot");
  GraphBuilder& b = *graph->Builder();
  // The range is widened before the axis is rounded from it, which leaves room for the caps at the
  // ends.
  GraphBuilder::WidenForBoxCaps(low, high);
  const QuickAxis axis = RoundQuickAxis(b, low, high, kFirstSide, 0, 1);
  b.WriteCategoryLabelsHeader(1, 3, 0, 1, c, c);
  // A series without data still gets its label, since the header has announced c of them. Long
  // names are cut to 32 characters.
  for (const ViewedSeries& s : series) b.WriteString(std::string(s.name).substr(0, kLongestBoxLabel));
  WriteQuickAxis(b, axis);
  EnterPlot(b);
  for (int i = 0; i < c; ++i) {
    const std::vector<double>& v = sorted[static_cast<std::size_t>(i)];
    // An empty series draws nothing but keeps its slot, so the later boxes stay above their own
    // labels.
    if (v.empty()) continue;
    double x0, x1;
    BoxPlotSpan(i, c, x0, x1);
    b.WriteBoxPlot(v.data(), static_cast<int>(v.size()), x0, x1, axis.scale);
  }
  graph->FinishGraph();
}

// Computes the correlations by lag with their bands, indexed by lag from 0. An empty range gives
// lag 0 alone and no bands.
AutocorrelationView ComputeAutocorrelationView(const double* values, std::int32_t first, std::int32_t last) {
  AutocorrelationView view;
  const std::int32_t n = std::max(last - first + 1, 0);
  // One lag for six entries, up to 30: 120 entries give 20 lags, 180 or more give 30, and fewer
  // than 6 give none beyond lag 0.
  view.lags = n < 180 ? n / 6 : 30;
  const auto size = static_cast<std::size_t>(view.lags) + 1;
  view.acf.assign(size, 0.0);
  view.pacf.assign(size, 0.0);
  view.band.assign(size, NAValue);
  if (n > 0) {
    SampleRange range;
    range.first = 0;
    range.last = n - 1;
    ComputeAutocorrelations(values, range, view.lags, 1, view.acf.data(), view.pacf.data(), nullptr, 0,
                            &view.usable);
  }
  // Without the covariance option lag 0 holds the variance; the graph
  // shows the correlation 1 there.
  view.acf[0] = view.pacf[0] = 1.0;
  // Without usable values the bands stay NA, which also avoids dividing by 0 below.
  if (view.usable <= 0) {
    view.partialBand = NAValue;
    return view;
  }
  const double N = view.usable;
  double squares = 0;
  for (std::int32_t k = 1; k <= view.lags; ++k) {
    // The band at lag k widens with the squared correlations of the lags before it, so its own
    // square is added afterwards. With N = 100 and a first correlation of 0.5, the band is 0.2 at
    // lag 1 and 2 * sqrt(1.5 / 100), about 0.245, at lag 2.
    view.band[static_cast<std::size_t>(k)] = 2.0 * std::sqrt((1.0 + 2.0 * squares) / N);
    squares += view.acf[static_cast<std::size_t>(k)] * view.acf[static_cast<std::size_t>(k)];
  }
  // The partial correlations have one band for all lags, 0.2 for N = 100.
  view.partialBand = 2.0 * std::sqrt(1.0 / N);
  return view;
}

void DrawAutocorrelations(const char* name, const double* values, std::int32_t first, std::int32_t last) {
  const AutocorrelationView view = ComputeAutocorrelationView(values, first, last);
  // Lag k is graph entry k + 1, labelled k on an undated axis.
  const std::int32_t entries = view.lags + 1;
  const auto size = static_cast<std::size_t>(entries) + 1;
  std::vector<double> acf(size, NAValue), pacf(size, NAValue);
  std::vector<double> upper(size, NAValue), lower(size, NAValue), partialUpper(size, NAValue),
      partialLower(size, NAValue);
  for (std::int32_t k = 0; k <= view.lags; ++k) {
    const auto e = static_cast<std::size_t>(k) + 1;
    acf[e] = view.acf[static_cast<std::size_t>(k)];
    pacf[e] = view.pacf[static_cast<std::size_t>(k)];
    // Lag 0 is 1 by definition, so it gets a bar but no band.
    if (k == 0) continue;
    upper[e] = view.band[static_cast<std::size_t>(k)];
    // NA is passed on as it is and not negated, so that it can still be recognised as missing.
    lower[e] = IsNA(upper[e]) ? NAValue : -upper[e];
    partialUpper[e] = view.partialBand;
    partialLower[e] = IsNA(view.partialBand) ? NAValue : -view.partialBand;
  }
  CalendarScheme lagAxis;
  // With a base of 0, entry 1 of this undated axis is labelled 0, which is its lag.
  lagAxis.base = 0;

  GraphContent* graph = OpenQuickGraph(std::string("Autocorrelations of ") + name);
  GraphBuilder& b = *graph->Builder();
  // Both scales run from -1 to 1. The autocorrelations take the lower half of the plot with the
  // scale on the left, the partial ones the upper half with the scale on the right.
  const QuickAxis lowerAxis = RoundQuickAxis(b, -1, 1, kLowerScaleLeft, 0, 0.5);
  const QuickAxis upperAxis = RoundQuickAxis(b, -1, 1, kUpperScaleRight, 0.5, 1);
  b.WriteDateAxis(lagAxis, kDateTicks, 1, entries);
  WriteQuickAxis(b, lowerAxis);
  WriteQuickAxis(b, upperAxis);
  EnterPlot(b);
  // The panels refer to the vectors and scales above without copying them, so those must stay in
  // place until the loop is done.
  const struct {
    const std::vector<double>& values;
    const std::vector<double>& upper;
    const std::vector<double>& lower;
    const GraphAxisScale& scale;
  } panels[] = {{acf, upper, lower, lowerAxis.scale}, {pacf, partialUpper, partialLower, upperAxis.scale}};
  // Bars are written first and the two band lines after them, against the scale of the panel's own
  // half.
  for (const auto& panel : panels) {
    const std::vector<GraphSeriesEntry> bars = {{panel.values.data(), 1, entries}};
    b.WriteLineSeries(SeriesSet(bars, 1, entries, graphstyle::kBar, panel.scale));
    const std::vector<GraphSeriesEntry> bands = {{panel.upper.data(), 1, entries}, {panel.lower.data(), 1, entries}};
    b.WriteLineSeries(SeriesSet(bands, 1, entries, graphstyle::kLine, panel.scale));
  }
  graph->FinishGraph();
}
