// Graphics/Scatter: every selected series against the window's X series,
// paired entry by entry on the X series' calendar.
#include <algorithm>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/calendar/calendar_conversion.h"
#include "core/text/na_value.h"
#include "datamanager/calendar_match.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/builder/quick_graph_titles.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/settings/quick_graph_settings.h"
#include "graphics/window/graph_content.h"
#include "core/messages/numbered_alert.h"

namespace {

constexpr std::size_t kMostScatterPairs = 100;
constexpr int kScatterLeftOut = 1985;
constexpr int kBottomOrLeft = 1;
// The horizontal axis's labels are only rounded by the range step.
constexpr int kVerticalLabels = 0, kHorizontalLabels = 1;
constexpr int kTicksOutside = 1;
constexpr int kNoZeroLine = 0;

// The values read for the graph go when the command ends, on every path.
struct ReleaseLoadsAtEnd {
  ZOLTFileDocument& window;
  ~ReleaseLoadsAtEnd() { window.ReleaseLoadedValues(); }
};

// A value axis rounded around low..high, its range labels written when
// the axis carries them at once.
struct ScatterAxis {
  AxisScale result;
  GraphAxisScale scale;
};

ScatterAxis RoundScatterAxis(GraphBuilder& b, double low, double high, int labelMode) {
  ScatterAxis axis;
  b.WriteScaledRangeLabels(low, high, axis.result, 3, 9, labelMode, kBottomOrLeft, kTicksOutside, 0, nullptr);
  axis.scale.Set(0, 1, low, high, false);
  return axis;
}

}  // namespace

void ZOLTDataAppl::ShowScatter(ZOLTFileDocument& window) {
  const int xItem = window.ScatterX();
  if (xItem < 1) {
    Requests().Alert("Select X Series First");
    return;
  }
  std::vector<int> selected = window.SelectedEntries();
  if (selected.empty()) return;
  if (selected.size() > kMostScatterPairs) {
    ShowNumberedAlert(kScatterLeftOut, static_cast<int>(selected.size() - kMostScatterPairs));
    selected.resize(kMostScatterPairs);
  }

  // Every range on the X series' calendar, where X covers 1..count; the
  // graph spans them all. A series of another frequency ends the command
  // before any window opens.
  const ReleaseLoadsAtEnd release{window};
  EDataDocument::ViewLoad xLoad;
  window.LoadSeriesForView(xItem, xLoad);
  // Kept apart: X may be among the selected series, whose loads read it again.
  const std::vector<double> xValues(xLoad.values, xLoad.values + xLoad.count);
  std::int32_t first = 1, last = xLoad.count;
  std::vector<EDataDocument::ViewLoad> loads(selected.size());
  std::vector<std::pair<int, int>> ranges(selected.size());
  for (std::size_t i = 0; i < selected.size(); ++i) {
    window.LoadSeriesForView(selected[i], loads[i]);
    int from = 1, to = loads[i].count;
    RequireSameFrequency(xLoad.calendar, loads[i].calendar);
    ShiftRangeToCalendar(xLoad.calendar, loads[i].calendar, from, to);
    ranges[i] = {from, to};
    if (to < from) continue;
    first = std::min<std::int32_t>(first, from);
    last = std::max<std::int32_t>(last, to);
  }

  // Graph entry e stands for calendar entry e + first - 1.
  const std::int32_t length = std::max<std::int32_t>(last - first + 1, 0);
  const auto copyAt = [&](const double* values, std::int32_t from, std::int32_t count) {
    std::vector<double> data(static_cast<std::size_t>(length) + 1, NAValue);
    for (std::int32_t k = 0; k < count; ++k) data[static_cast<std::size_t>(from - first + 1 + k)] = values[k];
    return data;
  };
  const std::vector<double> xData = copyAt(xValues.data(), 1, xLoad.count);
  std::vector<std::vector<double>> yData(selected.size());
  std::vector<GraphSeriesEntry> xEntries(selected.size()), yEntries(selected.size());
  for (std::size_t i = 0; i < selected.size(); ++i) {
    const auto [from, to] = ranges[i];
    yData[i] = copyAt(loads[i].values, from, to - from + 1);
    xEntries[i] = {xData.data(), 2 - first, xLoad.count - first + 1};
    yEntries[i] = {yData[i].data(), from - first + 1, to - first + 1};
  }
  const std::string title = xLoad.name + " x " + loads.back().name;

  GraphSeriesSet set;
  set.colour = TheGraphSettings()[GraphSettings::kColor] ? 1 : 0;
  set.count = static_cast<std::int32_t>(selected.size());
  set.first = 1;
  set.last = length;
  set.entries = xEntries.data();
  set.yEntries = yEntries.data();
  set.scatter = 1;
  set.style = std::clamp(QuickGraphs().scatterType, 0, QuickGraphSettings::kScatterTypes - 1) + 1;
  double xLow, xHigh, yLow, yHigh;
  if (!ComputeScatterSetRanges(set, xLow, xHigh, yLow, yHigh, false)) {
    Requests().Alert("No Data");
    return;
  }

  GraphContent* graph = OpenGraphWindow(0, title.c_str(), 0, 0);
  GraphBuilder& b = *graph->Builder();
  b.WriteDefaultMargins();
  WriteQuickGraphTitles(b);
  const ScatterAxis vertical = RoundScatterAxis(b, yLow, yHigh, kVerticalLabels);
  const ScatterAxis horizontal = RoundScatterAxis(b, xLow, xHigh, kHorizontalLabels);
  b.WriteNumericAxis(horizontal.result, kBottomOrLeft, kHorizontalLabels, kTicksOutside, kNoZeroLine,
                     &horizontal.scale, nullptr);
  b.WriteNumericAxis(vertical.result, kBottomOrLeft, kVerticalLabels, kTicksOutside, kNoZeroLine, &vertical.scale,
                     nullptr);
  b.AppendOpcode(graphop::kEnterPlotBox);
  b.WriteFrameRecord(GraphBuilder::kFullFrame);
  set.horizontal = horizontal.scale;
  set.vertical = vertical.scale;
  b.WriteScatterSeries(set);
  graph->FinishGraph();
}
