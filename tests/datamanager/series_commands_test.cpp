// The data manager's Series commands Edit, Print Series and Form Panel on
// the recording window system, over the native file of
// series_commands_fixture.h: monthly C, A and B, quarterly Q.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "datamanager/data_manager_commands.h"
#include "gui/framework/command_ids.h"
#include "gui/data/data_edit_document.h"
#include "graphics/printing/printer_state.h"
#include "gui/window_dialogs/panel_dialog.h"
#include "platform/painter/recording_painter.h"
#include "tests/datamanager/data_manager_fixture.h"
#include "tests/datamanager/series_commands_fixture.h"

namespace {

using namespace datacommand;
using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;

// Sends the Series commands to the application with scripted dialog answers, then checks the
// stored series, their calendars, the undo label, the alerts and the recorded print jobs. The
// fixture writes and opens the native file; a test selects series by name, scripts the dialog it
// expects and only then sends the command, as the script runs while the command is at work. The
// print tests add a printer lookup of their own and take it away again. Expected values follow
// from series that count up by one: A from 1, B from 1001, C from 2001.
class SeriesCommandsTest : public DataManagerTest {
 protected:
  void SetUp() override {
    DataManagerTest::SetUp();
    if (!testsupport::PythonHas({"struct"})) GTEST_SKIP() << "no python3";
    WriteSeriesCommandsFile(folder_.path());
    ASSERT_EQ(app_->OpenDocumentFile(folder_.path() + "/series.zol", 101, 1), 1);
    ASSERT_EQ(Current()->Items().Count(), 4);
  }
  // Selects the series of those names.
  void SelectSeries(std::initializer_list<const char*> names) {
    ZOLTFileDocument* w = Current();
    // Clears the old selection first, so an empty list of names leaves nothing selected. Panel
    // blocks later follow the order of the rows, not that of the names: {"A", "C"} still puts C
    // first.
    w->Items().SelectAll(0);
    for (int row = 0; row < w->Items().Count(); ++row)
      for (const char* name : names)
        if (std::string(w->EntryName(w->RowEntry(row))) == name) w->Items().SelectRange(row, row, 1);
  }
  const CalendarScheme& Dates(const char* name) { return *Current()->EntryCalendar(Current()->FindSeriesByName(name)); }
  std::string UndoLabel() {
    std::string label;
    Current()->GetUndoLabel(label);
    return label;
  }
  // Runs Form Panel with the box set as asked, the dates left as shown,
  // and the result name; the dialog's dates are returned.
  std::pair<std::string, std::string> FormPanelAs(const char* result, bool balanced, bool* wasChecked = nullptr) {
    std::pair<std::string, std::string> shown;
    // The script is handed over before the command and runs inside it, while this function's
    // locals are still alive. If it never runs, the two dates stay empty and the caller's
    // comparison fails.
    system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      EXPECT_EQ(r.Get(w).title, "Series-Form Panel");
      using Panel = PanelDialogClass;
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kIndividuals)).text, "2");
      const auto& box = r.GetControl(w, platform::DialogControlId(Panel::kBalanced));
      if (wasChecked) *wasChecked = box.checked;
      // Pressing toggles the box, so it is pressed only when its state differs from the one asked.
      if (box.enabled && box.checked != balanced) r.Press(w, platform::DialogControlId(Panel::kBalanced));
      // The dates are read after the press because they follow the box: A and B show 1995:01 to
      // 1999:12 with it on and 1990:01 to 2004:12 with it off.
      shown = {r.GetControl(w, platform::DialogControlId(Panel::kFirst)).text, r.GetControl(w, platform::DialogControlId(Panel::kLast)).text};
      r.Type(w, platform::DialogControlId(Panel::kResult), result);
      r.PressEnter(w);
    });
    Command(kFormPanel);
    return shown;
  }
};

// i-th value of an expected block: the series' value or NA.
void SeriesCommandsExpectBlock(const std::vector<double>& got, std::size_t at, const std::vector<double>& want, const char* what) {
  // NaN equals nothing, itself included, so NA is tested with isnan and the other values exactly.
  // The index at + i is not checked, so callers assert the length of got first.
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (std::isnan(want[i]))
      EXPECT_TRUE(std::isnan(got[at + i])) << what << " " << i;
    else
      EXPECT_EQ(got[at + i], want[i]) << what << " " << i;
  }
}

std::vector<double> SeriesCommandsRun(double first, int count) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i);
  return v;
}

TEST_F(SeriesCommandsTest, FormPanelStacksTheBalancedOrTheWholeRangeAndRemembersTheBox) {
  SelectSeries({"A", "B"});
  EXPECT_EQ(FormPanelAs("BAL", true), (std::pair<std::string, std::string>{"1995:01", "1999:12"}));
  std::vector<double> v = Values("BAL");
  ASSERT_EQ(v.size(), 120u);
  // A holds 1 in 1990:01, so 1995:01, 60 months on, holds 61. B starts in that month with 1001.
  SeriesCommandsExpectBlock(v, 0, SeriesCommandsRun(61, 60), "A");
  SeriesCommandsExpectBlock(v, 60, SeriesCommandsRun(1001, 60), "B");
  EXPECT_EQ(Dates("BAL").panelKind, kPanelIndividuals);
  EXPECT_EQ(Dates("BAL").panelSize, 60);
  EXPECT_EQ(Dates("BAL").startYear, 1995);
  EXPECT_EQ(UndoLabel(), "Form Panel");

  // The box is on again; off it takes every period.
  bool checked = false;
  SelectSeries({"A", "B"});
  EXPECT_EQ(FormPanelAs("FULL", false, &checked), (std::pair<std::string, std::string>{"1990:01", "2004:12"}));
  EXPECT_TRUE(checked);
  v = Values("FULL");
  ASSERT_EQ(v.size(), 360u);
  // The whole range is 180 months a series. A ends five years before it does and B starts five
  // years into it, hence 60 NAs at the end of the first block and at the start of the second.
  const std::vector<double> na(60, std::nan(""));
  SeriesCommandsExpectBlock(v, 0, SeriesCommandsRun(1, 120), "A");
  SeriesCommandsExpectBlock(v, 120, na, "after A");
  SeriesCommandsExpectBlock(v, 180, na, "before B");
  SeriesCommandsExpectBlock(v, 240, SeriesCommandsRun(1001, 120), "B");
  EXPECT_EQ(Dates("FULL").panelSize, 180);
  EXPECT_EQ(Dates("FULL").startYear, 1990);
  EXPECT_EQ(Dates("FULL").startPeriod, 1);

  // Off is remembered; Cancel changes nothing.
  const int entries = Current()->EntryCount();
  SelectSeries({"A", "B"});
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(PanelDialogClass::kBalanced)).checked);
    r.PressEscape(w);
  });
  Command(kFormPanel);
  EXPECT_EQ(Current()->EntryCount(), entries);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(SeriesCommandsTest, FormPanelOfSeriesThatNeverOverlapUsesTheWholeRange) {
  SelectSeries({"A", "C"});
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // A ends in 1999:12 and C starts in 2006:01, so no month has both and the box cannot be used.
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(PanelDialogClass::kBalanced)).enabled);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(PanelDialogClass::kBalanced)).checked);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(PanelDialogClass::kBalanced)).text, "No Balanced Samples Can be Constructed");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(PanelDialogClass::kFirst)).text, "1990:01");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(PanelDialogClass::kLast)).text, "2007:12");
    // Narrowed to 1999:1 .. 2006:12: the last year of A, the first of C.
    r.Type(w, platform::DialogControlId(PanelDialogClass::kFirst), "1999:01");
    r.Type(w, platform::DialogControlId(PanelDialogClass::kLast), "2006:12");
    r.Type(w, platform::DialogControlId(PanelDialogClass::kResult), "ac");
    r.PressEnter(w);
  });
  Command(kFormPanel);
  // C comes first in the list: its block is the first one.
  const std::vector<double> v = Values("AC");
  ASSERT_EQ(v.size(), 192u);
  SeriesCommandsExpectBlock(v, 0, std::vector<double>(84, std::nan("")), "before C");
  // Each block has the 96 months from 1999:01 to 2006:12. C starts 84 months in, so only its first
  // 12 values fall within the range.
  SeriesCommandsExpectBlock(v, 84, SeriesCommandsRun(2001, 12), "C");
  // Nine years of A come before 1999:01, so its value there is 9 * 12 + 1 = 109.
  SeriesCommandsExpectBlock(v, 96, SeriesCommandsRun(109, 12), "A");
  SeriesCommandsExpectBlock(v, 108, std::vector<double>(84, std::nan("")), "after A");
  EXPECT_EQ(Dates("AC").panelSize, 96);
  EXPECT_EQ(Dates("AC").startYear, 1999);
}

TEST_F(SeriesCommandsTest, FormPanelReplacesASeriesOfItsNameUntilUndoAndRefusesMixedFrequencies) {
  SelectSeries({"A", "B"});
  // The result carries the name of a selected series, so the command replaces one of its own
  // inputs and the file stays at four entries.
  FormPanelAs("B", true);
  EXPECT_EQ(Current()->Items().Count(), 4);
  EXPECT_EQ(Values("B").size(), 120u);
  EXPECT_EQ(Values("B")[0], 61);
  EXPECT_EQ(Dates("B").panelKind, kPanelIndividuals);
  Command(command::kUndo);
  EXPECT_EQ(Values("B"), SeriesCommandsRun(1001, 120));
  EXPECT_EQ(Dates("B").panelKind, kPanelNone);
  EXPECT_EQ(Dates("B").startYear, 1995);

  // Monthly with quarterly: the error, no dialog, nothing changed.
  SelectSeries({"A", "Q"});
  const std::string undo = UndoLabel();
  Command(kFormPanel);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].rfind("1838 ", 0), 0u) << Alerts()[0];
  EXPECT_EQ(Current()->EntryCount(), 4);
  // An unchanged label shows that the refused command left no step to undo.
  EXPECT_EQ(UndoLabel(), undo);
  // Without a selection nothing happens.
  SelectSeries({});
  Command(kFormPanel);
  EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(SeriesCommandsTest, EditOpensAnEditorForEachSelectedSeriesTheLastInFront) {
  ZOLTFileDocument* file = Current();
  SelectSeries({"A", "C", "Q"});
  Command(kEditSeries);
  std::vector<std::string> edited;
  // Walks the open documents; the cast passes over those that are not editors. The names are
  // sorted because the order of the document list is not under test.
  for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
    if (auto* editor = dynamic_cast<DataEditDocument*>(d)) edited.push_back(file->EntryName(editor->Item()));
  std::sort(edited.begin(), edited.end());
  EXPECT_EQ(edited, (std::vector<std::string>{"A", "C", "Q"}));
  auto* active = dynamic_cast<DataEditDocument*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(active, nullptr);
  EXPECT_STREQ(file->EntryName(active->Item()), "Q");
  EXPECT_TRUE(Alerts().empty());
}

class SeriesCommandsPrintTest : public SeriesCommandsTest {
 protected:
  void SetUp() override {
    SeriesCommandsTest::SetUp();
    // Replaces the printer lookup with the recording printers. The hook lives outside the fixture
    // but captures it, so it has to be cleared before the fixture is gone; TearDown does so, also
    // after a skip.
    PrinterState().findPrinters = [this](PrinterAccess& access, std::string&) {
      access = {&system_.Printers(), &system_.Measurer()};
      return true;
    };
  }
  void TearDown() override {
    PrinterState().findPrinters = nullptr;
    SeriesCommandsTest::TearDown();
  }
  void ScriptPrintDialog(bool ok) {
    platform::PrintDialogAnswer answer;
    answer.cancelled = !ok;
    answer.settings.printer = "Recording Printer";
    system_.Dialogs().Script(answer);
  }
};

TEST_F(SeriesCommandsPrintTest, PrintSeriesPrintsEachSelectedSeriesWithItsCommentsAndCancelPrintsNothing) {
  SelectSeries({"A", "B"});
  ScriptPrintDialog(true);
  Command(kPrintSeries);
  const auto& jobs = system_.Printers().Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].document, "Data Series");
  // The texts of the pages go into one flat list in drawing order, so a heading and the lines
  // drawn after it are neighbours. A text of blanks alone becomes empty, as npos + 1 is 0.
  std::vector<std::string> texts;
  for (const auto& page : jobs[0].pages)
    for (const RecordedDrawing& d : page)
      // Comment lines keep the blanks that pad them in the file.
      if (d.kind == RecordedDrawing::kText) texts.push_back(d.text.substr(0, d.text.find_last_not_of(' ') + 1));
  // Gives the position of the first match, or the size of the list when there is none; hence the
  // two assertions before the positions serve as indexes.
  auto at = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) - texts.begin();
  };
  const long a = at("Monthly Data From 1990:01 To 1999:12"), b = at("Monthly Data From 1995:01 To 2004:12");
  ASSERT_LT(a, static_cast<long>(texts.size()));
  ASSERT_LT(b, static_cast<long>(texts.size()));
  EXPECT_EQ(texts[a - 1], "A");
  EXPECT_EQ(texts[a + 1], "First series");
  EXPECT_EQ(texts[b - 1], "B");
  EXPECT_EQ(texts[b + 1], "Second series");
  EXPECT_EQ(texts[b + 2], "from 1995");
  EXPECT_LT(a, b);

  ScriptPrintDialog(false);
  Command(kPrintSeries);
  EXPECT_EQ(system_.Printers().Jobs().size(), 1u);
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace
