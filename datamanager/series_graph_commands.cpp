/*
 * Joins each Series and Graphics command id to its menu text and its action in one table. A
 * command is looked up by id and then run, either on the current data window or, for a setting, on
 * the host. The same table is read when the menu states are updated, so a new row is also greyed
 * there by default.
 */
#include "datamanager/series_graph_commands.h"

#include "datamanager/data_manager_commands.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "gui/data/data_edit_document.h"

namespace {

using namespace datacommand;

// These wrappers give the window's member functions the plain function type that the table's run
// field holds.
void SeriesGraphRename(ZOLTFileDocument& w) { w.RenameSeries(); }
void SeriesGraphRedate(ZOLTFileDocument& w) { w.RedateSeries(); }
void SeriesGraphCreate(ZOLTFileDocument& w) { w.OpenSeriesEditor(DataEditDocument::kNewSeries, 0); }
void SeriesGraphFourDigits(ZOLTFileDocument& w) { w.Y2KUpdate(); }
void SeriesGraphStatistics(ZOLTFileDocument& w) { w.ShowDescriptiveStatistics(); }
void SeriesGraphTimeSeries(ZOLTFileDocument& w) { w.GraphSelectedSeries(); }
void SeriesGraphHistogram(ZOLTFileDocument& w) { w.HistogramOfSelection(); }
void SeriesGraphBoxPlot(ZOLTFileDocument& w) { w.BoxPlotOfSelection(); }

// Rows that leave out the last field have a null setting and act through run; the two settings
// rows do the reverse.
constexpr SeriesGraphItem kSeriesGraphItems[] = {
    {kRename, "&Rename...", SeriesGraphRename, false},
    {kChangeStartDate, "Change Start &Date...", SeriesGraphRedate, false},
    {kEditSeries, "&Edit", ZOLTDataAppl::EditSeries, false},
    {kCreateSeries, "&Create...", SeriesGraphCreate, false},
    {kPrintSeries, "&Print Series", ZOLTDataAppl::PrintSeries, false},
    {kCompactExpand, "C&ompact/Expand...", nullptr, false},
    {kFormPanel, "&Form Panel...", ZOLTDataAppl::FormPanel, false},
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

}  // namespace

std::span<const SeriesGraphItem> SeriesGraphItems() { return kSeriesGraphItems; }

// The result points into the constant table, so it stays valid and is not to be freed.
const SeriesGraphItem* FindSeriesGraphItem(int id) {
  for (const SeriesGraphItem& item : kSeriesGraphItems)
    if (item.id == id) return &item;
  return nullptr;
}

void RunSeriesGraphItem(const SeriesGraphItem& item, ZOLTFileDocument* window, WindowHost& host) {
  // Tested before the window, since a setting also works when no data window is open.
  if (item.setting) {
    item.setting(host);
    return;
  }
  // Without a window, or for Compact/Expand with its null run, nothing happens.
  if (window && item.run) item.run(*window);
}
