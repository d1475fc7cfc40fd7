#include "datamanager/series_graph_commands.h"

#include <string>

#include "datamanager/data_manager_commands.h"
#include "datamanager/zolt_data_appl.h"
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
    {kEditSeries, "&Edit", nullptr, false},
    {kCreateSeries, "&Create...", SeriesGraphCreate, false},
    {kPrintSeries, "&Print Series", nullptr, false},
    {kCompactExpand, "C&ompact/Expand...", nullptr, false},
    {kFormPanel, "&Form Panel...", nullptr, false},
    {kRedateFourDigits, "Redate to Four Digits", SeriesGraphFourDigits, false},
    {kBasicStatistics, "Basic Statistics", SeriesGraphStatistics, false},
    {kTransformations, "Transformations", ZOLTDataAppl::ShowTransformations, false},
    {kTimeSeriesGraph, "&Time Series", SeriesGraphTimeSeries, true},
    {kScatter, "&Scatter", ZOLTDataAppl::ShowScatter, true},
    {kSetScatterX, "Set &X for Scatter", ZOLTDataAppl::SetScatterX, true},
    {kFrequencyPlot, "&Frequency Plot", SeriesGraphHistogram, true},
    {kBoxPlot, "&Box Plot", SeriesGraphBoxPlot, true},
    {kSetLabels, "Set &Labels...", nullptr, true, ZOLTDataAppl::SetGraphLabels},
    {kSetTypes, "Set &Types...", nullptr, true, ZOLTDataAppl::SetGraphTypes},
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

void RunSeriesGraphItem(const SeriesGraphItem& item, ZOLTFileDocument* window, WindowHost& host) {
  if (item.id == kCompactExpand) return;
  if (item.setting) {
    item.setting(host);
    return;
  }
  if (!item.run) {
    ShowNumberedAlert(kNotAvailableYetMessage, SeriesGraphCaption(item.text).c_str());
    return;
  }
  if (window) item.run(*window);
}
