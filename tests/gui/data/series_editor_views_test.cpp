// The series editor's View commands and Print with the data windows' views
// installed, on the recording window system: each view opens its window on
// the edited series, and Print prints the series as a job of its own: the
// Print dialog first, the abort box naming the series while its pages go
// out, nothing at all after a Cancel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/report/report_cell.h"
#include "gui/framework/command_ids.h"
#include "gui/data/data_document.h"
#include "gui/data/series_editor_views.h"
#include "graphics/printing/appl_printer.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/base_printer.h"
#include "gui/printer/printer_box.h"
#include "graphics/printing/printer_state.h"
#include "gui/report/report_document.h"
#include "gui/series_edit/series_view_calls.h"
#include "gui/series_edit/ts_edit_document.h"
#include "tests/gui/recording_app_test.h"
#include "gui/printer/window_printer_dialogs.h"

namespace {

// A series list window for the tests. EWindow and EDocument are virtual bases, so this most
// derived class has to construct them itself, ahead of EDataDocument.
class EditorViewsWindow : public EDataDocument {
 public:
  explicit EditorViewsWindow(WindowHost& host) : EWindow(host), EDocument(host), EDataDocument(host, nullptr) {
    SetTitleFromPath("Series");
  }
};

// Runs each test with the data windows' views installed as the editor's view calls. They are
// installed once the base fixture is up and withdrawn before it is torn down, so that no view call
// stays registered after the test.
class SeriesEditorViewsTest : public RecordingDocumentsTest {
 protected:
  void SetUp() override {
    RecordingDocumentsTest::SetUp();
    InstallSeriesEditorViews();
  }
  void TearDown() override {
    SetSeriesViewCalls(nullptr);
    RecordingDocumentsTest::TearDown();
  }
  // GDP, quarterly from 2001:1: 1, 2, ..., 12; its editor is active.
  TSEditDocument* OpenEditor() {
    // The list window has to exist first, since it supplies the value buffer, takes the series and
    // opens the editor.
    auto* d = new EditorViewsWindow(*app_);
    CalendarScheme quarterly;
    quarterly.scheme = kSchemePeriodsPerYear;
    quarterly.periods = 4;
    quarterly.startYear = 2001;
    SeriesListEntry e;
    std::snprintf(e.name, sizeof e.name, "GDP");
    e.dates = quarterly;
    // Twelve quarters from 2001:01 end in 2003:04, the range that the printed headings must show.
    e.observations = 12;
    double* values = d->NewValueBuffer(e.observations);
    for (int t = 0; t < e.observations; ++t) values[t] = t + 1;
    d->InsertEntry(e, 0, 0, values);
    d->Activate();
    // Events are dispatched after each step: first so that the list is active before it opens the
    // editor, then so that the editor has become the active document when it is fetched below.
    system_.Dispatch(false);
    d->OpenSeriesEditor(1, 0);
    system_.Dispatch(false);
    // Gives null when the active document is not a series editor, so each test asserts the result
    // before using it.
    return dynamic_cast<TSEditDocument*>(app_->Documents().GetActiveDocument());
  }
  std::string ActiveName() { return app_->Documents().GetActiveDocument()->GetName(); }
};

TEST_F(SeriesEditorViewsTest, EachViewOpensItsWindowOnTheEditedSeries) {
  TSEditDocument* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  const struct {
    int command;
    const char* window;
  } cases[] = {
      {command::kViewTimeSeriesGraph, "Graph: GDP"},
      {command::kViewHistogram, "Frequency Plot: GDP"},
      {command::kViewAutocorrelations, "Autocorrelations of GDP"},
      {command::kViewStatistics, "Statistics: GDP"},
  };
  for (const auto& c : cases) {
    // The view opened in the round before has become the active document, so the editor is made
    // active again before its next command. The name checked afterwards then belongs to the window
    // this command opened.
    editor->Activate();
    system_.Dispatch(false);
    EXPECT_EQ(editor->DoDocumentCommand(c.command), 1) << c.window;
    EXPECT_EQ(ActiveName(), c.window);
  }
  // The statistics are those of 1..12: mean 6.5 beside its label.
  auto* report = dynamic_cast<EReport*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(report, nullptr);
  const int row = report->Report().FindRowByFirstCell("Sample Mean");
  ASSERT_NE(row, -1);
  ReportCell mean;
  ASSERT_TRUE(report->Report().GetCell(row, 1, mean));
  // An exact comparison is fine here: the sum 78 over 12 is 6.5, which a double holds without
  // rounding.
  EXPECT_EQ(mean.real, 6.5);
}

TEST_F(SeriesEditorViewsTest, PrintPrintsTheSeriesAsAJobNamedAfterIt) {
  TSEditDocument* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  BasePrinter printer;
  // The printer is a local object registered by address, so it is withdrawn as soon as the job is
  // done. Its text and page count are still read directly from it below.
  SetApplicationPrinter(&printer);
  editor->Print();
  SetApplicationPrinter(nullptr);
  const std::string& text = printer.Text();
  // The newlines around the name require it to stand on a line of its own, with the dates on the
  // very next line.
  EXPECT_NE(text.find("\nGDP\nQuarterly Data From 2001:01 To 2003:04\n"), std::string::npos) << text;
  // The heading contains no 12, so this finds the last value of the series.
  EXPECT_NE(text.find("12"), std::string::npos) << text;
  EXPECT_EQ(printer.PageCounter(), 1);
}

// The data windows' views, passed on; the printout notes what the abort
// box shows while it runs.
class AbortBoxWatch : public SeriesViewCalls {
 public:
  AbortBoxWatch(SeriesViewCalls& views, platform::RecordingDialogs& dialogs) : views_(views), dialogs_(dialogs) {}
  void DrawSeriesGraph(WindowHost& h, const EditedSeries& s) override { views_.DrawSeriesGraph(h, s); }
  void DrawFrequencyPlot(WindowHost& h, const EditedSeries& s) override { views_.DrawFrequencyPlot(h, s); }
  void DrawAutocorrelations(WindowHost& h, const EditedSeries& s) override { views_.DrawAutocorrelations(h, s); }
  void ShowSeriesStatistics(WindowHost& h, const EditedSeries& s) override { views_.ShowSeriesStatistics(h, s); }
  // This runs in the middle of a print job, the only time the abort box can be read. The texts are
  // noted before the pages are passed on; without a box, shown keeps what it had.
  int PrintSeriesPages(BasePrinter& printer, const EditedSeries& s) override {
    const platform::WindowId box = PrinterState().abortBox;
    if (box != platform::kNoWindow)
      shown = dialogs_.Get(box).title + ": " + dialogs_.Text(box, kPrinterBoxDocument) + " on " +
              dialogs_.Text(box, kPrinterBoxPrinter);
    return views_.PrintSeriesPages(printer, s);
  }
  std::string shown;

 private:
  SeriesViewCalls& views_;
  platform::RecordingDialogs& dialogs_;
};

TEST_F(SeriesEditorViewsTest, PrintAsksForThePrinterAndPrintsWhileTheAbortBoxNamesTheSeries) {
  TSEditDocument* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  SharedPrinterState& state = PrinterState();
  // The printer state is shared and may carry choices from an earlier job. Settings and both flags
  // are reset so that Print has to ask for the printer.
  state.settings = {};
  state.printerChosen = state.paperChosen = false;
  SetPrinterDialogHost(app_.get());
  // Hands the job the recording system's printers and text measurer. The lambda holds this
  // fixture's address, so it must be removed before the fixture goes.
  state.findPrinters = [this](PrinterAccess& access, std::string&) {
    access = {&system_.Printers(), &system_.Measurer()};
    return true;
  };
  ApplPrinter printer;
  SetApplicationPrinter(&printer);
  // The views installed in SetUp are fetched before the watch replaces them, because it passes
  // every call on to them.
  AbortBoxWatch watch(*GetSeriesViewCalls(), system_.RecordedDialogs());
  SetSeriesViewCalls(&watch);

  platform::PrintDialogAnswer answer;
  answer.cancelled = false;
  answer.settings.printer = "Recording Printer";
  // The answer is queued before Print, which asks for it while it runs.
  system_.Dialogs().Script(answer);
  editor->Print();
  EXPECT_EQ(system_.Dialogs().PrintRequests().size(), 1u);
  EXPECT_EQ(watch.shown, "Print: GDP on Recording Printer");
  EXPECT_EQ(state.abortBox, platform::kNoWindow) << "the abort box goes with the job";
  const auto& jobs = system_.Printers().Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].document, "GDP");
  EXPECT_TRUE(jobs[0].ended);
  ASSERT_EQ(jobs[0].pages.size(), 1u);
  std::string page;
  // The texts are joined with a bar in drawing order, so that the search below can require the
  // dates to come directly after the name.
  for (const RecordedDrawing& d : jobs[0].pages[0])
    if (d.kind == RecordedDrawing::kText) page += d.text + "|";
  // Name, dates, a year of four quarters a line, then the footer.
  EXPECT_NE(page.find("GDP|Quarterly Data From 2001:01 To 2003:04|"), std::string::npos) << page;
  EXPECT_NE(page.find("2003:01"), std::string::npos) << page;
  EXPECT_NE(page.find("12"), std::string::npos) << page;
  EXPECT_NE(page.find("Page 1 Printed by ZOLT."), std::string::npos) << page;

  // Cancel in the Print dialog prints nothing.
  system_.Dialogs().Script(platform::PrintDialogAnswer{});
  // Only the page printing fills shown. Once emptied, it stays empty unless the cancelled job
  // still gets as far as printing pages.
  watch.shown.clear();
  editor->Print();
  EXPECT_EQ(jobs.size(), 1u);
  EXPECT_EQ(watch.shown, "");

  // The watch and the printer are locals, and the lambda and the dialog host point at the fixture.
  // All four registrations are withdrawn before those objects are destroyed.
  SetSeriesViewCalls(nullptr);
  SetApplicationPrinter(nullptr);
  state.findPrinters = nullptr;
  SetPrinterDialogHost(nullptr);
}

}  // namespace
