// A data window's View commands: quick graphs and statistics of the
// selected series, and the printout of their values.
#include <algorithm>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "gui/data/data_document.h"
#include "gui/data/data_statistics.h"
#include "gui/data/data_views.h"
#include "gui/data/series_print.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/printer_job.h"

namespace {

// The list borrows the names, values and calendars from the loads. The loads must outlive it and
// must not be moved or resized while it is in use.
std::vector<ViewedSeries> ViewedList(const std::vector<EDataDocument::ViewLoad>& loads) {
  std::vector<ViewedSeries> list;
  for (const EDataDocument::ViewLoad& load : loads)
    list.push_back({load.name.c_str(), load.values, 1, load.count, &load.calendar});
  return list;
}

// The print job of the selected series: its body prints each one.
class SeriesPrintJob : public EPrinterJob {
 public:
  // The job keeps a reference to the window, so the window must last until the run has ended.
  explicit SeriesPrintJob(EDataDocument& window) : window_(window) {}
  int PrintBody() override;

 private:
  EDataDocument& window_;
};

// Run reaches this through the base class, and the pages themselves are printed by the document,
// which can load and release the values.
int SeriesPrintJob::PrintBody() { return window_.PrintSelectedSeriesPages(*Printer()); }

// Every selected series (or none when nothing is selected), in row order.
std::vector<EDataDocument::ViewLoad> LoadSelected(EDataDocument& window, const std::vector<int>& selected) {
  std::vector<EDataDocument::ViewLoad> loads(selected.size());
  for (std::size_t i = 0; i < selected.size(); ++i) window.LoadSeriesForView(selected[i], loads[i]);
  return loads;
}

// The first selected series for the views of one series; false without a
// selection.
bool LoadFirstSelected(EDataDocument& window, EDataDocument::ViewLoad& load) {
  const std::vector<int> selected = window.SelectedEntries();
  if (selected.empty()) return false;
  window.LoadSeriesForView(selected.front(), load);
  return true;
}

}  // namespace

// Name and calendar are copied into the load, but the values are a pointer to the entry's loaded
// data. That pointer serves until ReleaseLoadedValues, so the callers release after they have
// drawn or printed.
void EDataDocument::LoadSeriesForView(int item, ViewLoad& load) {
  load.name = EntryName(item);
  load.calendar = *EntryCalendar(item);
  // A negative count is taken as 0, which makes the range 1..0, an empty one.
  load.count = std::max(EntryObservations(item), 0);
  // The entry must be loaded before its loadedValues pointer is read on the next line.
  LoadSeries(item);
  load.values = Entry(item)->loadedValues;
}

int EDataDocument::DoViewCommand(int id) {
  switch (id) {
    case command::kViewTimeSeriesGraph: GraphSelectedSeries(); break;
    case command::kViewHistogram: HistogramOfSelection(); break;
    case command::kViewBoxPlot: BoxPlotOfSelection(); break;
    case command::kViewAutocorrelations: AutocorrelationsOfSelection(); break;
    case command::kViewStatistics: ShowDescriptiveStatistics(); break;
    // An id that is not a View command returns 0 at once, so the caller can tell that it was not
    // handled here.
    default: return 0;
  }
  // The graphs and reports keep what they show; the values read for them go.
  ReleaseLoadedValues();
  return 1;
}

void EDataDocument::GraphSelectedSeries() {
  const std::vector<int> selected = SelectedEntries();
  // The limit is told before any series is read.
  if (selected.empty() || !CanGraphTogether(selected.size())) return;
  // The temporary loads live until the whole statement ends, so the borrowed pointers hold during
  // the drawing. Keeping the list in a variable without the loads would leave it pointing at freed
  // names and calendars.
  GraphSeriesTogether(ViewedList(LoadSelected(*this, selected)));
}

void EDataDocument::HistogramOfSelection() {
  ViewLoad load;
  // A view of one series takes the first selected row and ignores the others; without a selection
  // nothing happens.
  if (LoadFirstSelected(*this, load)) DrawFrequencyPlot(1, load.count, load.values, load.name.c_str());
}

void EDataDocument::BoxPlotOfSelection() {
  const std::vector<int> selected = SelectedEntries();
  if (!selected.empty()) DrawBoxPlots(ViewedList(LoadSelected(*this, selected)));
}

void EDataDocument::AutocorrelationsOfSelection() {
  ViewLoad load;
  if (LoadFirstSelected(*this, load)) DrawAutocorrelations(load.name.c_str(), load.values, 1, load.count);
}

void EDataDocument::ShowDescriptiveStatistics() {
  const std::vector<int> selected = SelectedEntries();
  // The leading :: picks the free function that builds the report. Without it the name would mean
  // this member function, which takes no arguments.
  if (!selected.empty()) ::ShowDescriptiveStatistics(Host(), ViewedList(LoadSelected(*this, selected)));
}

int EDataDocument::PrintSelectedSeriesPages(BasePrinter& printer) {
  // A document that does not start returns before the progress display begins or a series is
  // loaded.
  if (!printer.BeginDocument("Data Series", 0)) return 0;
  const std::vector<int> selected = SelectedEntries();
  WindowRequests& requests = Requests();
  requests.ProgressBegin("Printing Data");
  requests.ProgressRange(0, static_cast<double>(selected.size()));
  int step = 0;
  for (const int item : selected) {
    ViewLoad load;
    LoadSeriesForView(item, load);
    // A zero result stops the remaining series, but the progress display, the loaded values and
    // the document are still closed below, and the result is still 1.
    if (!PrintSeriesData(printer, load.values, 1, load.count, load.name.c_str(), load.calendar, EntryComment(item, 0),
                         EntryComment(item, 1)))
      break;
    requests.ProgressStep(++step);
  }
  requests.ProgressEnd();
  // The values are released once after the loop, so the series printed so far stay loaded until
  // then.
  ReleaseLoadedValues();
  printer.FinishDocument();
  return 1;
}

int EDataDocument::PrintSelectedSeries() {
  BasePrinter* printer = ApplicationPrinter();
  // Without a printer or a selection no job is made and the result is 0.
  if (!printer || SelectedEntries().empty()) return 0;
  SeriesPrintJob job(*this);
  job.SetPrinter(printer);
  job.UseStandardFooter();
  const int ran = job.Run();
  // The job is a local object and the printer lasts longer, so the printer must let go of it
  // before this function returns.
  printer->SetJob(nullptr);
  return ran;
}
