// Series/Transformations: the first selected series and its square root,
// logarithm, inverse square root and inverse, each rescaled into a band
// of the graph so that their shapes can be compared.
#include <algorithm>
#include <vector>

#include "core/app/window_requests.h"
#include "core/text/na_value.h"
#include "datamanager/transform_value.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "estimation/statistics/moments.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/settings/quick_graph_settings.h"
#include "graphics/window/graph_content.h"
#include "language/interpreter/entry_range.h"

namespace {

constexpr int kCurves = 5;
constexpr const char* kCurveLabels[kCurves] = {"None", "Sqrt(x)", "Log(x)", "1/Sqrt(x)", "1/x"};
constexpr int kDateTicks = 1;
// Record 41's code: centred on its height, left-aligned from the point.
constexpr int kLabelCentredLeft = 13;
// The bands are r high, start r/2 apart and their labels 3/18 apart.
constexpr double kLabelSteps = 18;

// Smallest and largest valid value of data[1..count]; false when none.
bool CurveRange(const std::vector<double>& data, std::int32_t count, double& low, double& high) {
  EntryRange range;
  range.first = 1;
  range.last = count;
  return SeriesMinMax(data.data(), range, &low, &high) != 0;
}

}  // namespace

void ZOLTDataAppl::ShowTransformations(ZOLTFileDocument& window) {
  const std::vector<int> selected = window.SelectedEntries();
  if (selected.empty()) return;
  EDataDocument::ViewLoad load;
  window.LoadSeriesForView(selected.front(), load);
  const std::int32_t c = load.count;

  // Curve k over entries 1..c: the values, then transformation k of them.
  std::vector<std::vector<double>> curves(kCurves, std::vector<double>(static_cast<std::size_t>(c) + 1, NAValue));
  for (int k = 0; k < kCurves; ++k) {
    double* curve = curves[k].data();
    for (std::int32_t t = 1; t <= c; ++t) curve[t] = TransformValue(k, load.values[t - 1]);
  }
  window.ReleaseLoadedValues();

  double lo = 0, hi = 0;
  if (!CurveRange(curves[0], c, lo, hi)) {
    Requests().Alert("No Data");
    return;
  }
  // A constant series still gets its bands.
  const double r = hi > lo ? hi - lo : 1;
  // The labels stand beside the first value of the series.
  const std::vector<double>& values = curves[0];
  const double first = *std::find_if(values.begin() + 1, values.end(), [](double v) { return !IsNA(v); });
  const int q = static_cast<int>((first - lo) * 3 / (r / 2) + 0.5);

  // Each curve into its band: lo + k r/2 .. lo + k r/2 + r; a constant
  // curve (or one without a valid value) draws nothing.
  for (int k = 0; k < kCurves; ++k) {
    std::vector<double>& curve = curves[k];
    double low = 0, high = 0;
    const bool spans = CurveRange(curve, c, low, high) && high > low;
    const double bandStart = lo + k * r / 2;
    for (std::int32_t t = 1; t <= c; ++t) {
      double& v = curve[static_cast<std::size_t>(t)];
      if (!spans) v = NAValue;
      else if (!IsNA(v)) v = (v - low) * r / (high - low) + bandStart;
    }
  }

  GraphContent* graph = OpenGraphWindow(0, "Data Transformations", 0, 0);
  GraphBuilder& b = *graph->Builder();
  b.WriteDefaultMargins();
  b.WriteDateAxis(load.calendar, kDateTicks, 1, c);
  b.AppendOpcode(graphop::kEnterPlotBox);
  b.WriteFrameRecord(GraphBuilder::kFullFrame);
  for (int k = 0; k < kCurves; ++k)
    b.WritePlacedText(kCurveLabels[k], GraphBuilder::RoleFontSpec(GraphBuilder::kKey), kLabelCentredLeft, 0,
                      (q + 3 * k) / kLabelSteps);

  std::vector<GraphSeriesEntry> entries(kCurves);
  for (int k = 0; k < kCurves; ++k) entries[k] = {curves[k].data(), 1, c};
  GraphSeriesSet set;
  set.colour = TheGraphSettings()[GraphSettings::kColor] ? 1 : 0;
  set.count = kCurves;
  set.first = 1;
  set.last = c;
  set.entries = entries.data();
  set.style = std::clamp(QuickGraphs().timeSeriesType, 0, QuickGraphSettings::kTimeSeriesTypes - 1) + 1;
  set.vertical.Set(0, 1, lo, lo + 3 * r, false);
  // Stacked bars and high-low-close draw several values an entry.
  if (set.style == graphstyle::kStacked || set.style == graphstyle::kVertical) b.WriteBarSeries(set);
  else b.WriteLineSeries(set);
  graph->FinishGraph();
}
