// The View commands of a data window on the recording window system: each
// takes the selected series (the first one for the single-series views)
// and opens its graph or report window; nothing without a selection.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "gui/framework/command_ids.h"
#include "gui/data/data_document.h"
#include "gui/graph/graph_document.h"
#include "gui/report/report_document.h"
#include "graphics/window/graph_content.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/base_printer.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/alert_capture.h"

namespace {

class ViewCommandsWindow : public EDataDocument {
 public:
  // EWindow and EDocument are virtual bases, so the most derived class has to construct them
  // itself; the initializers that EDataDocument has for them are not used here.
  explicit ViewCommandsWindow(WindowHost& host) : EWindow(host), EDocument(host), EDataDocument(host, nullptr) {
    SetTitleFromPath("Series");
  }
};

class DataViewCommandsTest : public RecordingDocumentsTest {
 protected:
  // S1..S11: monthly from 1995:1, 24 values each, S11 without values.
  ViewCommandsWindow* OpenSeries() {
    auto* d = new ViewCommandsWindow(*app_);
    CalendarScheme monthly;
    monthly.scheme = kSchemePeriodsPerYear;
    monthly.periods = 12;
    // The start period keeps its default. The printing test expects the 24 values to run from
    // 1995:01 to 1996:12.
    monthly.startYear = 1995;
    for (int i = 1; i <= 11; ++i) {
      SeriesListEntry e;
      std::snprintf(e.name, sizeof e.name, "S%d", i);
      e.dates = monthly;
      // S11 still gets a buffer and an entry, but the fill loop runs zero times for it.
      e.observations = i == 11 ? 0 : 24;
      double* values = d->NewValueBuffer(e.observations);
      // Since 7 and 13 share no factor, the added part takes each value from 0 to 12 once in 13
      // observations. S1 starts 10, 17, 11, 18 and stays within 10 to 22.
      for (int t = 0; t < e.observations; ++t) values[t] = i * 10 + (t * 7 % 13);
      d->InsertEntry(e, 0, 0, values);
    }
    d->Activate();
    system_.Dispatch(false);
    d->SetModified();
    app_->RefreshAfterCommand();
    return d;
  }
  static void SelectRows(ViewCommandsWindow* d, std::initializer_list<int> rows) {
    // Clears the old selection first, because the ranges that follow add to it. Rows count from 0,
    // so row 0 is S1 and row 10 is S11; an empty list just clears.
    d->Items().SelectAll(0);
    for (int row : rows) d->Items().SelectRange(row, row, 1);
  }
  std::string ActiveName() { return app_->Documents().GetActiveDocument()->GetName(); }
};

TEST_F(DataViewCommandsTest, EachViewOpensItsWindowOnTheSelection) {
  ViewCommandsWindow* d = OpenSeries();
  struct Case {
    int command;
    std::vector<int> rows;
    const char* window;
  };
  // Rows {3, 0} expect S1, so "first" means first in the list, not first selected. The statistics
  // case has to stay last, as its table is examined after the loop.
  const Case cases[] = {
      {command::kViewTimeSeriesGraph, {0, 1}, "Time:S1.."},
      {command::kViewTimeSeriesGraph, {2}, "Time:S3"},
      {command::kViewHistogram, {3, 0}, "Frequency Plot: S1"},
      {command::kViewBoxPlot, {4, 5, 10}, "Box Plot"},
      {command::kViewAutocorrelations, {6}, "Autocorrelations of S7"},
      {command::kViewStatistics, {7, 10, 8}, "Descriptive Statistics"},
  };
  for (const Case& c : cases) {
    // The window opened by the previous case is active by now, so the data window is brought back
    // before the next command.
    d->Activate();
    SelectRows(d, {});
    // SelectRows takes an initializer list, which a vector cannot be passed as, so it only clears
    // here and the rows are added one by one.
    for (int row : c.rows) d->Items().SelectRange(row, row, 1);
    EXPECT_EQ(d->DoDocumentCommand(c.command), 1) << c.window;
    EXPECT_EQ(ActiveName(), c.window);
  }
  // The statistics table has a row for each selected series with values.
  auto* table = dynamic_cast<EReport*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(table, nullptr);
  // Rows 7, 10 and 8 were selected; the table follows list order and drops S11, which has no
  // values.
  EXPECT_EQ(table->Report().FindRowByFirstCell("S8"), 0);
  EXPECT_EQ(table->Report().FindRowByFirstCell("S9"), 1);
  EXPECT_EQ(table->Report().FindRowByFirstCell("S11"), -1);
  // The graph windows hold finished pictures.
  d->Activate();
  SelectRows(d, {0});
  EXPECT_EQ(d->DoToolbarCommand(EDataDocument::kButtonHistogram), 1);
  auto* graph = dynamic_cast<EGraphWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetName(), "Frequency Plot: S1");
  const auto* picture = dynamic_cast<const GraphContent*>(graph->Graph());
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->Loaded());
}

TEST_F(DataViewCommandsTest, TenSeriesAreTooManyAndNoSelectionDoesNothing) {
  ViewCommandsWindow* d = OpenSeries();
  testsupport::AlertCapture alerts;
  SelectRows(d, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The command counts as handled even when it is refused: it returns 1, raises the alert and
  // opens no window.
  EXPECT_EQ(d->DoToolbarCommand(EDataDocument::kButtonGraph), 1);
  EXPECT_EQ(testsupport::AlertCapture::Texts(), std::vector<std::string>{"Sorry.  I Can Graph At Most 9"});
  EXPECT_EQ(app_->Documents().GetActiveDocument(), d);
  SelectRows(d, {});
  // Walks the command ids as numbers, so it relies on the view commands lying in one run between
  // these two.
  for (int id = command::kViewTimeSeriesGraph; id <= command::kViewStatistics; ++id) {
    EXPECT_EQ(d->DoDocumentCommand(id), 1);
    EXPECT_EQ(app_->Documents().GetActiveDocument(), d) << id;
  }
  // Still just the alert for the ten series: an empty selection is passed over silently.
  EXPECT_EQ(testsupport::AlertCapture::Texts().size(), 1u);
  EXPECT_EQ(d->DoDocumentCommand(command::kViewCovarianceMatrix), 0);
}

TEST_F(DataViewCommandsTest, PrintingTheSelectionPutsEachSeriesOnPagesOfItsOwn) {
  ViewCommandsWindow* d = OpenSeries();
  BasePrinter printer;
  // The printer is a local, so the global pointer is cleared right after printing, ahead of the
  // ASSERT lines that could leave the test early.
  SetApplicationPrinter(&printer);
  SelectRows(d, {1, 10});
  EXPECT_EQ(d->PrintSelectedSeries(), 1);
  SetApplicationPrinter(nullptr);
  const std::string& text = printer.Text();
  const std::size_t s2 = text.find("\nS2\nMonthly Data From 1995:01 To 1996:12\n");
  // The line breaks on both sides make this match a heading line of its own.
  const std::size_t s11 = text.find("\nS11\n");
  ASSERT_NE(s2, std::string::npos) << text;
  ASSERT_NE(s11, std::string::npos) << text;
  EXPECT_NE(text.find('\f', s2), std::string::npos);
  EXPECT_LT(text.find('\f', s2), s11) << "the second series starts a new page";
  // One page for each series: S11 gets its page although it has no values.
  EXPECT_EQ(printer.PageCounter(), 2);
  SelectRows(d, {});
  EXPECT_EQ(d->PrintSelectedSeries(), 0);
}

}  // namespace
