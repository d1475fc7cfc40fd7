// EDI's windows on the recording back end, beside a language session on
// the same thread: the "Edit Series" dialog over the file's series, the
// creation question and date dialog of a new series, the window's title,
// values loaded from the file, saved into the record and written by SAV
// (read back by an independent reader of the file layout), a new series
// closed unsaved leaving nothing, and QUI closing the file's windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "dataio/dedit_file.h"
#include "gui/dedit/dedit_edit_document.h"
#include "gui/dedit/dedit_windows.h"
#include "gui/dedit/edit_series_dialog.h"
#include "gui/window_dialogs/date_dialog.h"
#include "instructions/dataio/dataio_instructions.h"
#include "language/interpreter/run_state.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "platform/key_codes.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/gui/variables/language_session.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/zol_fixture.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;

// The program's own wait, counted.
int deditWaitsEntered = 0;
void DeditTestEnterWait() {
  ++deditWaitsEntered;
  ChangeInteractiveWait(1);
}

class DeditEditWindowTest : public LanguageSessionDocumentsTest {
 protected:
  void SetUp() override {
    LanguageSessionDocumentsTest::SetUp();
    RegisterDataioInstructions();
    CurrentUnitSettings().defaultFolder = dir.path();
    WorkspaceCalendar() = calendartest::Quarterly(1990, 1);
    InstallDeditWindows(*workbench_, DeditTestEnterWait);
    deditWaitsEntered = 0;
  }
  void TearDown() override {
    // Windows close before the file they show goes.
    workbench_->Documents().CloseDocuments(nullptr, 0);
    DiscardDedit();
    RemoveDeditWindows();
    RunState().interactiveFlag = 0;
    RunState().interactiveWaitCount.store(0);
    LanguageSessionDocumentsTest::TearDown();
  }

  std::vector<DeditEditDocument*> Windows() {
    std::vector<DeditEditDocument*> found;
    for (EDocument* d = workbench_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (auto* w = dynamic_cast<DeditEditDocument*>(d)) found.push_back(w);
    return found;
  }
  // Lines run as a person at the workbench runs them: windows may open.
  std::string RunShown(const std::string& text) {
    CurrentUnitSettings().interactive = true;
    const std::string printed = RunLines(text);
    CurrentUnitSettings().interactive = false;
    return printed;
  }
  std::string Title(EDocument* d) { return system_.Get(d->GetFrameWindow()).title; }
  // The window laid out and painted, as it is once shown.
  void Show(DeditEditDocument* d) {
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 700, 400);
    system_.Dispatch(false);
    system_.PaintPending(d->GetFrameWindow());
  }
  // The date dialog of a new series: quarterly from 1990:1.
  void AcceptDates(std::vector<std::string>* titles = nullptr) {
    system_.RecordedDialogs().ScriptModal([titles](RecordingDialogs& r, WindowId w) {
      if (titles) titles->push_back(r.Get(w).title);
      r.Press(w, platform::DialogControlId(DateDialogClass::kFirstStandard + DateDialogClass::kQuarterly));
      r.Type(w, platform::DialogControlId(DateDialogClass::kYear), "1990");
      r.Type(w, platform::DialogControlId(DateDialogClass::kPeriod), "1");
      r.Press(w, 1);
    });
  }
  void TypeValue(DeditEditDocument* d, const std::string& text) {
    system_.EditControls().Type(d->EditLine().Box(), text);
  }
  // A workspace series with values from entry 1.
  static void MakeSeries(const char* name, const std::vector<double>& values) {
    auto* s = static_cast<SERIES*>(FindOrCreateVariable(name, typeid_::kSeriesReal));
    const int last = static_cast<int>(values.size());
    auto* data = reinterpret_cast<double*>(s->PrepareForWrite({1, last}));
    for (int i = 0; i < last; ++i) data[1 + i] = values[static_cast<std::size_t>(i)];
  }
  // Every series of a file as the independent reader prints it.
  std::string CheckFile(const std::string& name) {
    return testsupport::RunPython("import sys\nsys.argv = ['zol_check', '" + dir.path() + "/" + name + "']\n" +
                                  testsupport::ZolCheckScript());
  }

  testsupport::AlertCapture alerts_;
};

TEST_F(DeditEditWindowTest, ANewSeriesIsOfferedCreatedEditedSavedAndWrittenBySav) {
  RunLines("DEDIT(NEW) e.zol\n");
  // Without names: the dialog over a file without series.
  std::vector<std::string> rows;
  std::string caption;
  const auto typeName = [&](const std::string& name) {
    system_.RecordedDialogs().ScriptModal([&, name](RecordingDialogs& r, WindowId w) {
      caption = r.Get(w).title;
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(EditSeriesClass::kLabel)).text, "Series To Edit");
      DialogSelectList* list = dynamic_cast<EDialog*>(r.Get(w).handler)->AttachedList(EditSeriesClass::kList);
      ASSERT_NE(list, nullptr);
      rows.assign(static_cast<std::size_t>(list->List()->Count()), "");
      r.Type(w, platform::DialogControlId(EditSeriesClass::kName), name);
      r.Press(w, EditSeriesClass::kOk);
    });
  };
  typeName("news");
  system_.ScriptAnswer(BoxAnswer::kNo);
  RunShown("EDI\n");
  EXPECT_EQ(caption, "Edit Series");
  EXPECT_TRUE(rows.empty());
  ASSERT_FALSE(system_.Boxes().empty());
  EXPECT_EQ(system_.Boxes().back().text, "Series NEWS\nis not on File. Create?");
  EXPECT_EQ(system_.Boxes().back().defaultButton, BoxAnswer::kYes);
  EXPECT_TRUE(Windows().empty());
  EXPECT_EQ(CurrentDedit()->FindSeries("NEWS"), nullptr);

  // Yes, the dates, then the window; closed unsaved it leaves nothing.
  std::vector<std::string> dateTitles;
  system_.ScriptAnswer(BoxAnswer::kYes);
  AcceptDates(&dateTitles);
  RunShown("EDI NEWS\n");
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(dateTitles, std::vector<std::string>{"New Series Date"});
  EXPECT_EQ(Title(Windows()[0]), "Series Edit: NEWS from e.zol");
  EXPECT_NE(CurrentDedit()->FindSeries("NEWS"), nullptr);
  Windows()[0]->CloseWithoutPrompt();
  EXPECT_EQ(CurrentDedit()->FindSeries("NEWS"), nullptr);
  EXPECT_EQ(CurrentDedit()->LiveCount(), 0);

  // Three values typed, saved into the record, then written by SAV.
  system_.ScriptAnswer(BoxAnswer::kYes);
  AcceptDates();
  RunShown("EDI NEWS\n");
  ASSERT_EQ(Windows().size(), 1u);
  DeditEditDocument* d = Windows()[0];
  Show(d);
  const std::vector<std::string> typed = {"1.5", "2.5", "3.5"};
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (i > 0) {
      ASSERT_EQ(d->MoveTo(d->LastEntry() + 1, 1), 1);
    }
    TypeValue(d, typed[i]);
  }
  EXPECT_EQ(d->Save(), 1);
  EXPECT_FALSE(d->IsModified());
  EXPECT_TRUE(alerts_.Texts().empty()) << alerts_.Texts()[0];
  const DeditSeries* saved = CurrentDedit()->FindSeries("NEWS");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->count, 3);
  EXPECT_EQ(saved->dates.EntryToText(1, true), "1990:01");
  EXPECT_TRUE(saved->modified);
  d->CloseWithoutPrompt();
  RunLines("SAVE\n");
  // scheme|periods|start|count|comments: a quarterly series from 1990:1.
  const std::string file = CheckFile("e.zol");
  EXPECT_NE(file.find("file e.zol 1\n"), std::string::npos) << file;
  EXPECT_NE(file.find("series NEWS            |"), std::string::npos) << file;
  EXPECT_NE(file.find("|1990:1|3|0|||1.5 2.5 3.5\n"), std::string::npos) << file;
}

TEST_F(DeditEditWindowTest, AnExistingSeriesIsPickedFromTheListAndLoadsItsValuesFromTheFile) {
  MakeSeries("A", {1, 4, 9, 16});
  MakeSeries("B", {-1, -2, -3, -4});
  const std::string made = RunLines("DEDIT(NEW) f.zol\nINCLUDE a\nINCLUDE b\nSAVE\nQUIT\nDEDIT f.zol\n");
  ASSERT_NE(CurrentDedit(), nullptr) << made;
  ASSERT_NE(CurrentDedit()->FindSeries("B"), nullptr) << made;
  ASSERT_FALSE(CurrentDedit()->FindSeries("B")->inMemory);
  std::vector<std::string> rows;
  std::string picked;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    auto* dialog = dynamic_cast<EditSeriesClass*>(r.Get(w).handler);
    ASSERT_NE(dialog, nullptr);
    DialogSelectList* list = dialog->AttachedList(EditSeriesClass::kList);
    for (int i = 0; i < list->List()->Count(); ++i) {
      std::string text;
      list->FormatItem(list->List()->GetValue(i), text);
      rows.push_back(text);
    }
    // Down in the list picks the next name into the field, the dialog
    // staying open; Enter there takes it.
    list->List()->SelectOnly(0);
    r.Press(w, platform::DialogControlId(EditSeriesClass::kList));
    picked = r.GetControl(w, platform::DialogControlId(EditSeriesClass::kName)).text;
    EXPECT_FALSE(r.Get(w).ended);
    list->List()->SelectOnly(1);
    r.Press(w, EditSeriesClass::kOk);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(EditSeriesClass::kName)).text, "A");
  });
  RunShown("EDI\n");
  EXPECT_EQ(rows, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(picked, "A");
  ASSERT_EQ(Windows().size(), 1u);
  DeditEditDocument* d = Windows()[0];
  EXPECT_EQ(Title(d), "Series Edit: A from f.zol");
  ASSERT_EQ(d->ObservationCount(), 4);
  for (int e = 0; e < 4; ++e) EXPECT_EQ(d->Value(e), (e + 1.0) * (e + 1.0));

  d->CloseWithoutPrompt();

  // A double click on a row takes it at once.
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    auto* dialog = dynamic_cast<EditSeriesClass*>(r.Get(w).handler);
    DialogSelectList* list = dialog->AttachedList(EditSeriesClass::kList);
    const WindowId control = r.ControlWindow(w, platform::DialogControlId(EditSeriesClass::kList));
    const int y = list->ZonePointToClient(0, list->GetRowRect(1).top + list->GetRowHeight() / 2).y;
    for (const int action : {platform::kMouseDown, platform::kMouseUp, platform::kMouseDoubleClick}) {
      platform::WindowEvent e(platform::EventKind::kMouse, action);
      e.x = 10;
      e.y = y;
      system_.Inject(control, e);
    }
    EXPECT_TRUE(r.Get(w).ended);
  });
  RunShown("EDI\n");
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(Windows()[0]->SeriesName(), "B");
  Windows()[0]->CloseWithoutPrompt();

  // Several names: a bad one is shown and skipped, the others open.
  RunShown("EDI B 1X a A\n");
  EXPECT_EQ(alerts_.Texts(), std::vector<std::string>{"1X is not a valid name"});
  ASSERT_EQ(Windows().size(), 3u);
  std::vector<std::string> titles;
  for (DeditEditDocument* w : Windows()) titles.push_back(Title(w));
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Series Edit: B from f.zol"), 1);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Series Edit: A from f.zol"), 2);
  for (DeditEditDocument* w : Windows()) {
    if (w->SeriesName() != "B") continue;
    for (int e = 0; e < 4; ++e) EXPECT_EQ(w->Value(e), -(e + 1.0));
  }
}

TEST_F(DeditEditWindowTest, QuiClosesEveryWindowOfTheFileAndAModalWindowHoldsTheProgramWhileItIsOpen) {
  MakeSeries("A", {1, 2, 3});
  RunLines("DEDIT(NEW) g.zol\nINCLUDE a\nSAVE\n");
  // Opened as the program's thread asks for it (the wait itself is the
  // interpreter's: the workbench's worker test runs it).
  RunState().interactiveFlag = 1;
  DeditEditDocument* modal = OpenSeriesEditWindow(*workbench_, *CurrentDedit(), "A", true, DeditTestEnterWait);
  DeditEditDocument* plain = OpenSeriesEditWindow(*workbench_, *CurrentDedit(), "A", false, DeditTestEnterWait);
  ASSERT_NE(modal, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(deditWaitsEntered, 1);
  EXPECT_EQ(RunState().interactiveWaitCount.load(), 1);
  plain->CloseWithoutPrompt();
  EXPECT_EQ(RunState().interactiveWaitCount.load(), 1);
  modal->CloseWithoutPrompt();
  EXPECT_EQ(RunState().interactiveWaitCount.load(), 0);
  RunState().interactiveFlag = 0;

  system_.ScriptAnswer(BoxAnswer::kYes);
  AcceptDates();
  RunShown("EDI A NEWS\n");
  ASSERT_EQ(Windows().size(), 2u);
  // Edits never saved are dropped with the file, unasked.
  Windows()[0]->SetModified();
  const std::size_t boxes = system_.Boxes().size();
  RunLines("QUIT\n");
  EXPECT_TRUE(Windows().empty());
  EXPECT_EQ(system_.Boxes().size(), boxes);
  EXPECT_NE(RunLines("SAVE\n").find("## 1829"), std::string::npos);
  // Another DEDIT replacing the file closes its windows too.
  RunShown("DEDIT g.zol\nEDI A\n");
  ASSERT_EQ(Windows().size(), 1u);
  RunLines("DEDIT(NEW) g2.zol\n");
  EXPECT_TRUE(Windows().empty());
}

TEST_F(DeditEditWindowTest, SavingWhileTheProgramRunsIsRefusedWithItsNumberedError) {
  MakeSeries("A", {1, 2, 3});
  RunLines("DEDIT(NEW) h.zol\nINCLUDE a\n");
  RunShown("EDI A\n");
  ASSERT_EQ(Windows().size(), 1u);
  DeditEditDocument* d = Windows()[0];
  Show(d);
  TypeValue(d, "9");
  workbench_->busy = true;
  EXPECT_EQ(d->Save(), 0);
  ASSERT_EQ(alerts_.Texts().size(), 1u);
  EXPECT_EQ(alerts_.Texts()[0].rfind("1951 ", 0), 0u) << alerts_.Texts()[0];
  EXPECT_EQ(CurrentDedit()->LoadValues(*CurrentDedit()->FindSeries("A"))[0], 1.0);
  // Waiting for a modal window, the program leaves the file to it.
  ChangeInteractiveWait(1);
  EXPECT_EQ(d->Save(), 1);
  ChangeInteractiveWait(-1);
  workbench_->busy = false;
  EXPECT_EQ(CurrentDedit()->LoadValues(*CurrentDedit()->FindSeries("A"))[0], 9.0);
  EXPECT_TRUE(CurrentDedit()->modified);
}

}  // namespace
