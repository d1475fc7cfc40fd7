// The data editor over the language's series table: new editors numbered
// in turn, an existing series opened at its first defined entry's date and
// saved back there, the rename dialog of a first save with its name
// checks, and the saves that are refused (a name of another type, a run
// in progress, observations before the workspace's entry 1).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "gui/series_edit/edit_name_dialog.h"
#include "gui/series_edit/zolt_ts_edit_document.h"
#include "gui/window_dialogs/properties_dialog.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/gui/series_edit/unsaved_series_edits.h"
#include "tests/gui/variables/language_session.h"
#include "tests/support/alert_capture.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

class DataEditorTest : public LanguageSessionDocumentsTest {
 protected:
  void SetUp() override {
    LanguageSessionDocumentsTest::SetUp();
    NewSeriesCounter() = 0;
    // Over the session's requests, which the session installs.
    alerts_.emplace();
  }
  void TearDown() override {
    AnswerNoForUnsavedSeriesEdits(system_, workbench_->Documents());
    alerts_.reset();
    LanguageSessionDocumentsTest::TearDown();
  }
  // An editor as the series window or the menu opens one.
  ZOLTTSEditDocument* OpenEditor(int seriesNumber, EDocument* owner = nullptr) {
    auto* d = new ZOLTTSEditDocument(*workbench_, owner);
    if (!d->Load(seriesNumber)) {
      d->CloseWithoutPrompt();
      return nullptr;
    }
    d->LoadSeries();
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 700, 400);
    system_.Dispatch(false);
    system_.PaintPending(d->GetFrameWindow());
    return d;
  }
  std::string Title(EDocument* d) { return system_.Get(d->GetFrameWindow()).title; }
  // The rename dialog answered with a name (OK), or cancelled.
  void AnswerName(const std::string& name) {
    system_.RecordedDialogs().ScriptModal([name](RecordingDialogs& r, WindowId w) {
      EXPECT_EQ(r.Get(w).title, "Rename");
      r.Type(w, platform::DialogControlId(EditNameDialogClass::kName), name);
      r.Press(w, EditNameDialogClass::kOk);
    });
  }
  void CancelName() {
    system_.RecordedDialogs().ScriptModal(
        [](RecordingDialogs& r, WindowId w) { r.Press(w, EditNameDialogClass::kCancel); });
  }
  // A SERIES[REAL] variable with values on the entries given.
  static SERIES* MakeSeries(const char* name, int first, const std::vector<double>& values) {
    auto* s = static_cast<SERIES*>(FindOrCreateVariable(name, typeid_::kSeriesReal));
    const int last = first + static_cast<int>(values.size()) - 1;
    auto* data = reinterpret_cast<double*>(s->PrepareForWrite({first, last}));
    for (int i = 0; i < static_cast<int>(values.size()); ++i) data[first + i] = values[i];
    return s;
  }
  static SERIES* SeriesNamed(const char* name) {
    SymbolEntry e{};
    if (!LookupSymbol(name, &e, symbolscope::kGlobal) || e.typeId != typeid_::kSeriesReal) return nullptr;
    return static_cast<SERIES*>(e.object);
  }
  static std::vector<double> Stored(SERIES* s, int first, int last) {
    std::vector<double> v;
    for (int t = first; t <= last; ++t) v.push_back(s->StoredValue(t));
    return v;
  }

  std::optional<testsupport::AlertCapture> alerts_;
};

TEST_F(DataEditorTest, NewEditorsAreNumberedInTurnAndAFirstSaveAsksForAValidName) {
  ZOLTTSEditDocument* first = OpenEditor(ZOLTTSEditDocument::kNewSeries);
  ZOLTTSEditDocument* second = OpenEditor(ZOLTTSEditDocument::kNewSeries);
  EXPECT_EQ(Title(first), "Series Edit: NewSeries00");
  EXPECT_EQ(Title(second), "Series Edit: NewSeries01");
  EXPECT_EQ(first->SeriesNumber(), ZOLTTSEditDocument::kNewSeries);

  // Cancel: nothing stored, the editor still new.
  CancelName();
  EXPECT_EQ(first->Save(), 0);
  EXPECT_EQ(first->SeriesNumber(), ZOLTTSEditDocument::kNewSeries);

  // A name starting with a digit is refused in the dialog, which stays.
  std::vector<std::string> seen;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(EditNameDialogClass::kName), "1X");
    r.Press(w, EditNameDialogClass::kOk);
    seen.push_back(r.Get(w).ended ? "ended" : "open");
    const auto& name = r.GetControl(w, platform::DialogControlId(EditNameDialogClass::kName));
    seen.push_back(std::to_string(name.selStart) + "-" + std::to_string(name.selEnd));
    r.Type(w, platform::DialogControlId(EditNameDialogClass::kName), "fresh");
    r.Press(w, EditNameDialogClass::kOk);
  });
  // Nothing typed: one missing value at entry 1.
  EXPECT_EQ(first->Save(), 1);
  ASSERT_EQ(alerts_->Texts().size(), 1u);
  EXPECT_EQ(alerts_->Texts()[0], "Start Name with Letter");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "open");
  EXPECT_EQ(seen[1], "0-2");  // the refused name selected

  SERIES* fresh = SeriesNamed("FRESH");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(first->SeriesNumber(), SeriesNumber(fresh));
  EXPECT_EQ(Title(first), "Series Edit: FRESH");
  EXPECT_FALSE(first->IsModified());
  EXPECT_LE(fresh->storedFirst, 1);
  EXPECT_GE(fresh->storedLast, 1);
  EXPECT_TRUE(IsNA(fresh->StoredValue(1)));

  // Later saves write into the same series without asking.
  first->SetCurrentCell(0, 0, ETable::kMoveByUser);
  first->MoveTo(1, 1);  // a second observation after the first
  EXPECT_EQ(first->Save(), 1);
  EXPECT_EQ(SeriesNamed("FRESH"), fresh);
  EXPECT_EQ(fresh->storedLast >= 2, true);
}

TEST_F(DataEditorTest, AQuarterlySeriesOnEntriesFiveToNineOpensAtEntryFiveAndSavesBackThere) {
  WorkspaceCalendar() = calendartest::Quarterly(1990, 1);
  SERIES* q = MakeSeries("Q", 5, {1.5, 2.5, 3.5, 4.5, 5.5});
  ZOLTTSEditDocument* d = OpenEditor(SeriesNumber(q));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Title(d), "Series Edit: Q");
  EXPECT_EQ(d->LoadedRange().first, 5);
  EXPECT_EQ(d->LoadedRange().last, 9);
  ASSERT_EQ(d->ObservationCount(), 5);
  // The editor's entry 1 is entry 5 of a calendar starting 1990:1, 1991:1.
  EXPECT_EQ(d->Calendar().EntryToText(1, true), "1991:01");
  EXPECT_EQ(d->Calendar().EntryToText(5, true), "1992:01");
  // The first row is labelled with it.
  std::string label;
  int alignment = 0;
  d->GetRowTitle(0, label, &alignment);
  EXPECT_EQ(label, "1991:01");
  EXPECT_EQ(d->FirstWorkspaceEntry(), 5);

  // The third observation missing, one appended after the last.
  d->MoveTo(d->FirstEntry() + 2, 0);
  d->SetMissingValue();
  d->MoveTo(d->LastEntry() + 1, 1);
  EXPECT_EQ(d->Save(), 1);
  EXPECT_TRUE(alerts_->Texts().empty());
  const std::vector<double> stored = Stored(q, 4, 11);
  EXPECT_TRUE(IsNA(stored[0]));  // entry 4 untouched
  EXPECT_EQ(stored[1], 1.5);
  EXPECT_EQ(stored[2], 2.5);
  EXPECT_TRUE(IsNA(stored[3]));  // entry 7
  EXPECT_EQ(stored[4], 4.5);
  EXPECT_EQ(stored[5], 5.5);
  EXPECT_TRUE(IsNA(stored[6]));  // entry 10, the appended observation
  EXPECT_TRUE(IsNA(stored[7]));  // entry 11 never written
  EXPECT_EQ(q->storedLast >= 10, true);
}

TEST_F(DataEditorTest, AnUndatedSeriesKeepsItsEntryNumbers) {
  SERIES* u = MakeSeries("U", 12, {7.0, 8.0});
  ZOLTTSEditDocument* d = OpenEditor(SeriesNumber(u));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Calendar().base, 12);
  EXPECT_EQ(d->FirstWorkspaceEntry(), 12);
  // An observation put in front goes to entry 11.
  d->MoveTo(d->FirstEntry() - 1, 1);
  EXPECT_EQ(d->FirstWorkspaceEntry(), 11);
  EXPECT_EQ(d->Save(), 1);
  const std::vector<double> stored = Stored(u, 11, 13);
  EXPECT_TRUE(IsNA(stored[0]));
  EXPECT_EQ(stored[1], 7.0);
  EXPECT_EQ(stored[2], 8.0);
  EXPECT_LE(u->storedFirst, 11);
}

TEST_F(DataEditorTest, RefusedSavesRaiseTheirNumberedErrorAndDefineNothing) {
  WorkspaceCalendar() = calendartest::Quarterly(1990, 1);
  RunLines("COMPUTE x = 1.5\n");
  // Observations before entry 1: refused before any name is asked for.
  {
    ZOLTTSEditDocument* d = OpenEditor(ZOLTTSEditDocument::kNewSeries);
    d->MoveTo(d->FirstEntry() - 1, 1);
    EXPECT_LT(d->FirstWorkspaceEntry(), 1);
    EXPECT_EQ(d->Save(), 0);
    ASSERT_EQ(alerts_->Texts().size(), 1u);
    EXPECT_EQ(alerts_->Texts()[0].rfind("1952 ", 0), 0u) << alerts_->Texts()[0];
    EXPECT_EQ(d->SeriesNumber(), ZOLTTSEditDocument::kNewSeries);
    // The observation added is an edit: closed without saving it.
    system_.ScriptAnswer(platform::BoxAnswer::kNo);
    d->CloseWithoutPrompt();
    EXPECT_FALSE(workbench_->Documents().IsRegistered(d));
  }
  // A name of another type: 101, the REAL stays.
  {
    alerts_->Texts().clear();
    ZOLTTSEditDocument* d = OpenEditor(ZOLTTSEditDocument::kNewSeries);
    AnswerName("x");
    EXPECT_EQ(d->Save(), 0);
    ASSERT_EQ(alerts_->Texts().size(), 1u);
    EXPECT_EQ(alerts_->Texts()[0].rfind("101 ", 0), 0u) << alerts_->Texts()[0];
    SymbolEntry e{};
    ASSERT_TRUE(LookupSymbol("X", &e, symbolscope::kGlobal));
    EXPECT_EQ(e.typeId, typeid_::kReal);
    EXPECT_EQ(d->SeriesNumber(), ZOLTTSEditDocument::kNewSeries);
    d->CloseWithoutPrompt();
  }
  // Instructions run: 1951, no dialog.
  {
    alerts_->Texts().clear();
    ZOLTTSEditDocument* d = OpenEditor(ZOLTTSEditDocument::kNewSeries);
    workbench_->busy = true;
    EXPECT_EQ(d->Save(), 0);
    workbench_->busy = false;
    ASSERT_EQ(alerts_->Texts().size(), 1u);
    EXPECT_EQ(alerts_->Texts()[0].rfind("1951 ", 0), 0u) << alerts_->Texts()[0];
    d->CloseWithoutPrompt();
  }
  // A series released since it was opened: 1953, nothing written.
  {
    alerts_->Texts().clear();
    SERIES* gone = MakeSeries("GONE", 1, {1.0});
    ZOLTTSEditDocument* d = OpenEditor(SeriesNumber(gone));
    gone->Release();
    EXPECT_EQ(d->Save(), 0);
    ASSERT_EQ(alerts_->Texts().size(), 1u);
    EXPECT_EQ(alerts_->Texts()[0].rfind("1953 ", 0), 0u) << alerts_->Texts()[0];
    d->CloseWithoutPrompt();
  }
  // A number of no series opens nothing.
  EXPECT_EQ(OpenEditor(999), nullptr);
}

TEST_F(DataEditorTest, PropertiesShowDataEditorAndTheWindowTheSeriesCameFrom) {
  auto* owner = new ZOLTTSEditDocument(*workbench_, nullptr);
  owner->SetTitleFromPath("Series Window");
  SERIES* s = MakeSeries("S", 1, {1.0, 2.0});
  ZOLTTSEditDocument* d = OpenEditor(SeriesNumber(s), owner);
  EXPECT_EQ(Title(d), "Series Edit: S from Series Window");
  std::string name, description;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "File/Window Properties");
    name = r.GetControl(w, platform::DialogControlId(PropertiesDialogClass::kName)).text;
    description = r.GetControl(w, platform::DialogControlId(PropertiesDialogClass::kDescription)).text;
    r.Press(w, 1);
  });
  d->ShowProperties();
  EXPECT_EQ(name, "Series Window");
  EXPECT_EQ(description, "Data editor");
  d->UpdateDocumentMenus();
  const auto& disabled = system_.Get(workbench_->OwnerFrame()).disabled;
  const auto it = disabled.find(command::kProperties);
  EXPECT_TRUE(it == disabled.end() || !it->second);
}

// The dialog over a record: the fields it starts with, the comment count
// it leaves.
TEST_F(DataEditorTest, TheRenameDialogShowsAndKeepsTheCommentLines) {
  struct Case {
    int count;
    const char* shown1;
    const char* shown2;
    const char* typed1;
    const char* typed2;
    int countAfter;
  };
  const Case cases[] = {
      {0, "", "", "", "", 0},
      {1, "first", "", "first", "", 1},
      {2, "first", "second", "", "second", 2},
      {2, "first", "second", "only", "", 1},
  };
  for (const Case& c : cases) {
    NameAndComments record;
    std::snprintf(record.name, sizeof record.name, "%s", "OLD");
    record.commentCount = c.count;
    std::snprintf(record.comment1, sizeof record.comment1, "%s", "first");
    std::snprintf(record.comment2, sizeof record.comment2, "%s", "second");
    std::string name, shown1, shown2;
    system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      name = r.GetControl(w, platform::DialogControlId(EditNameDialogClass::kName)).text;
      shown1 = r.GetControl(w, platform::DialogControlId(EditNameDialogClass::kComment1)).text;
      shown2 = r.GetControl(w, platform::DialogControlId(EditNameDialogClass::kComment2)).text;
      EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(EditNameDialogClass::kName));
      r.Type(w, platform::DialogControlId(EditNameDialogClass::kName), "new_name");
      r.Type(w, platform::DialogControlId(EditNameDialogClass::kComment1), c.typed1);
      r.Type(w, platform::DialogControlId(EditNameDialogClass::kComment2), c.typed2);
      r.Press(w, EditNameDialogClass::kOk);
    });
    ASSERT_EQ(RunNameDialog(*workbench_, &record), 1);
    EXPECT_EQ(name, "OLD");
    EXPECT_EQ(shown1, c.shown1) << c.count;
    EXPECT_EQ(shown2, c.shown2) << c.count;
    EXPECT_STREQ(record.name, "NEW_NAME");
    EXPECT_EQ(record.commentCount, c.countAfter) << c.typed1 << "|" << c.typed2;
  }
}

// An edited value is never dropped by a close: the title-bar button, File
// > Close (Ctrl+W), Close All and the close of every window on Exit each
// ask "Save Changes Before Close?"; Yes stores the values into the series,
// No drops them, Cancel keeps the window with its typing. A value typed
// and not yet entered counts as an edit.
TEST_F(DataEditorTest, EveryCloseGestureAsksAboutEditedValues) {
  WorkspaceCalendar() = calendartest::Quarterly(1990, 1);
  using platform::BoxAnswer;
  struct Gesture {
    const char* name;
    std::function<void(ZOLTTSEditDocument*)> close;
  };
  const std::vector<Gesture> gestures = {
      {"title bar", [this](ZOLTTSEditDocument* d) { system_.Inject(d->GetFrameWindow(), {platform::EventKind::kClose}); }},
      {"File > Close", [this](ZOLTTSEditDocument*) { workbench_->RunFrameCommand(command::kClose); }},
      {"Close All", [this](ZOLTTSEditDocument*) { workbench_->Documents().CloseDocuments(nullptr, 1); }},
      {"Exit", [this](ZOLTTSEditDocument*) { workbench_->Documents().CloseDocuments(nullptr, 0); }},
  };
  for (const Gesture& g : gestures) {
    for (const bool entered : {true, false}) {
      for (const BoxAnswer answer : {BoxAnswer::kCancel, BoxAnswer::kNo, BoxAnswer::kYes}) {
        SCOPED_TRACE(std::string(g.name) + (entered ? " entered " : " typed ") + std::to_string(static_cast<int>(answer)));
        SERIES* qv = MakeSeries("QV", 1, {841.47, 900.0});
        ZOLTTSEditDocument* d = OpenEditor(SeriesNumber(qv));
        ASSERT_NE(d, nullptr);
        system_.EditControls().Type(d->EditLine().Box(), "777.25");
        if (entered) system_.EditControls().PressKey(d->EditLine().Box(), platform::kVkReturn);
        const std::size_t boxes = system_.Boxes().size();
        system_.ScriptAnswer(answer);
        g.close(d);
        ASSERT_EQ(system_.Boxes().size(), boxes + 1);
        EXPECT_EQ(system_.Boxes().back().text, "Series Edit: QV\nSave Changes Before Close?");
        EXPECT_EQ(system_.Boxes().back().buttons, platform::BoxButtons::kYesNoCancel);
        const bool open = workbench_->Documents().IsRegistered(d);
        EXPECT_EQ(open, answer == BoxAnswer::kCancel);
        EXPECT_EQ(Stored(qv, 1, 2), (std::vector<double>{answer == BoxAnswer::kYes ? 777.25 : 841.47, 900.0}));
        if (!open) continue;
        // Kept whole: the edit is in the window and a later Save stores it.
        EXPECT_EQ(d->Value(0), 777.25);
        EXPECT_TRUE(d->IsModified());
        ASSERT_EQ(d->Save(), 1);
        EXPECT_EQ(Stored(qv, 1, 2), (std::vector<double>{777.25, 900.0}));
        // Saved, it closes without a question.
        g.close(d);
        EXPECT_EQ(system_.Boxes().size(), boxes + 1);
        EXPECT_FALSE(workbench_->Documents().IsRegistered(d));
      }
    }
  }
}

// A value that cannot be stored stops the close before any question: the
// window stays with the text, and the series as it was.
TEST_F(DataEditorTest, ATypedValueThatIsNoNumberKeepsTheWindow) {
  WorkspaceCalendar() = calendartest::Quarterly(1990, 1);
  SERIES* qv = MakeSeries("QV", 1, {841.47});
  ZOLTTSEditDocument* d = OpenEditor(SeriesNumber(qv));
  system_.EditControls().Type(d->EditLine().Box(), "7x");
  const std::size_t boxes = system_.Boxes().size();
  system_.Inject(d->GetFrameWindow(), {platform::EventKind::kClose});
  EXPECT_TRUE(workbench_->Documents().IsRegistered(d));
  EXPECT_EQ(system_.Boxes().size(), boxes);
  EXPECT_EQ(alerts_->Texts(), std::vector<std::string>{"Bad number"});
  EXPECT_EQ(system_.EditControls().Get(d->EditLine().Box()).text, "7x");
  EXPECT_EQ(Stored(qv, 1, 1), std::vector<double>{841.47});
  // A number typed over it is taken, and asked about.
  system_.EditControls().SelectEditText(d->EditLine().Box(), 0, 2);
  system_.EditControls().Type(d->EditLine().Box(), "841.47");
  system_.ScriptAnswer(platform::BoxAnswer::kNo);
  system_.Inject(d->GetFrameWindow(), {platform::EventKind::kClose});
  EXPECT_EQ(system_.Boxes().size(), boxes + 1);
  EXPECT_FALSE(workbench_->Documents().IsRegistered(d));
}

}  // namespace
