/*
 * Connects the series editors' view and print calls to the functions the data windows use. Each
 * override passes the edited values on as the range 1..count, and InstallSeriesEditorViews
 * registers the one shared object that does so.
 */
#include "gui/data/series_editor_views.h"

#include "gui/data/data_statistics.h"
#include "gui/data/data_views.h"
#include "gui/data/series_print.h"
#include "graphics/printing/base_printer.h"
#include "gui/series_edit/series_view_calls.h"

namespace {

// The edited values are entries 1..count of the series' calendar.
class DataWindowSeriesViews : public SeriesViewCalls {
 public:
  // The leading :: is needed here and in the overrides below: inside the class the member hides
  // the free function of the same name.
  void DrawSeriesGraph(WindowHost&, const EditedSeries& s) override {
    ::DrawSeriesGraph(s.name.c_str(), s.values, 1, s.count, s.calendar);
  }
  void DrawFrequencyPlot(WindowHost&, const EditedSeries& s) override {
    ::DrawFrequencyPlot(1, s.count, s.values, s.name.c_str());
  }
  void DrawAutocorrelations(WindowHost&, const EditedSeries& s) override {
    ::DrawAutocorrelations(s.name.c_str(), s.values, 1, s.count);
  }
  void ShowSeriesStatistics(WindowHost& host, const EditedSeries& s) override {
    ::ShowSeriesStatistics(host, s.name.c_str(), s.values, 1, s.count);
  }
  // Without comment lines: the editor has none.
  int PrintSeriesPages(BasePrinter& printer, const EditedSeries& s) override {
    return PrintSeriesData(printer, s.values, 1, s.count, s.name.c_str(), s.calendar, "", "");
  }
};

}  // namespace

void InstallSeriesEditorViews() {
  // Static because its address is handed over: a local object would be gone on return.
  static DataWindowSeriesViews views;
  SetSeriesViewCalls(&views);
}
