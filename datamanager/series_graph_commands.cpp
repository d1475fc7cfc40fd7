#include "datamanager/series_graph_commands.h"

#include <string>

#include "datamanager/data_manager_commands.h"
#include "datamanager/series_commands.h"
#include "datamanager/zolt_file_document.h"
#include "gui/data/data_edit_document.h"
#include "gui/numbered_alert.h"

namespace {

using namespace datacommand;

// A command whose dialog or graph comes later.
constexpr int kNotAvailableYetMessage = 1981;

void SeriesGraphRename(ZOLTFileDocument& w) { w.RenameSeries(); }
void SeriesGraphRedate(ZOLTFileDocument& w) { w.RedateSeries(); }
void SeriesGraphCreate(ZOLTFileDocument& w) { w.OpenSeriesEditor(DataEditDocument::kNewSeries, 0); }
void SeriesGraphFourDigits(ZOLTFileDocument& w) { w.Y2KUpdate(); }
void SeriesGraphStatistics(ZOLTFileDocument& w) { w.ShowDescriptiveStatistics(); }
void SeriesGraphTimeSeries(ZOLTFileDocument& w) { w.GraphSelectedSeries(); }
void SeriesGraphHistogram(ZOLTFileDocument& w) { w.HistogramOfSelection(); }
void SeriesGraphBoxPlot(ZOLTFileDocument& w) { w.BoxPlotOfSelection(); }

constexpr SeriesGraphItem kSeriesGraphItems[] = {
    {kRename, "&Rename...", SeriesGraphRename, false},
    {kChangeStartDate, "Change Start &Date...", SeriesGraphRedate, false},
    {kEditSeries, "&Edit", EditSeries, false},
    {kCreateSeries, "&Create...", SeriesGraphCreate, false},
    {kPrintSeries, "&Print Series", PrintSeries, false},
    {kCompactExpand, "C&ompact/Expand...", nullptr, false},
    {kFormPanel, "&Form Panel...", FormPanel, false},
    {kRedateFourDigits, "Redate to Four Digits", SeriesGraphFourDigits, false},
    {kBasicStatistics, "Basic Statistics", SeriesGraphStatistics, false},
    {kTransformations, "Transformations", nullptr, false},
    {kTimeSeriesGraph, "&Time Series", SeriesGraphTimeSeries, true},
    {kScatter, "&Scatter", nullptr, true},
    {kSetScatterX, "Set &X for Scatter", nullptr, true},
    {kFrequencyPlot, "&Frequency Plot", SeriesGraphHistogram, true},
    {kBoxPlot, "&Box Plot", SeriesGraphBoxPlot, true},
    {kSetLabels, "Set &Labels...", nullptr, true},
    {kSetTypes, "Set &Types...", nullptr, true},
};

std::string SeriesGraphCaption(const char* text) {
  std::string caption;
  for (const char* c = text; *c; ++c)
    if (*c != '&') caption.push_back(*c);
  if (caption.size() > 3 && caption.compare(caption.size() - 3, 3, "...") == 0) caption.resize(caption.size() - 3);
  return caption;
}

}  // namespace

std::span<const SeriesGraphItem> SeriesGraphItems() { return kSeriesGraphItems; }

const SeriesGraphItem* FindSeriesGraphItem(int id) {
  for (const SeriesGraphItem& item : kSeriesGraphItems)
    if (item.id == id) return &item;
  return nullptr;
}

void RunSeriesGraphItem(const SeriesGraphItem& item, ZOLTFileDocument* window) {
  if (item.id == kCompactExpand) return;
  if (!item.run) {
    ShowNumberedAlert(kNotAvailableYetMessage, SeriesGraphCaption(item.text).c_str());
    return;
  }
  if (window) item.run(*window);
}
