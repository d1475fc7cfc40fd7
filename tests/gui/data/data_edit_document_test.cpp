// Editing a data window's series on the recording window system: the
// series editor opened on a line, its Save writing back as one undo step,
// a new series named at its first Save, Series Rename with its name check,
// and Find opening the editor at the observation it found.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "gui/data/data_document.h"
#include "gui/data/data_edit_document.h"
#include "gui/data/rename_dialog.h"
#include "platform/key_codes.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/alert_capture.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

// Control ids of the rename dialog and of the value-find dialog's field.
constexpr int kDataEditRenameName = platform::DialogControlId(kRenameName);
constexpr int kDataEditRenameComment1 = platform::DialogControlId(kRenameComment1);
constexpr int kDataEditRenameComment2 = platform::DialogControlId(kRenameComment2);
constexpr int kDataEditFindValue = 1004;

CalendarScheme DataEditMonthly(int year, int period) {
  CalendarScheme c;
  c.scheme = static_cast<std::int16_t>(kSchemePeriodsPerYear);
  c.periods = 12;
  c.startYear = static_cast<std::int16_t>(year);
  c.startPeriod = static_cast<std::int16_t>(period);
  return c;
}

class DataEditTestWindow : public EDataDocument {
 public:
  explicit DataEditTestWindow(WindowHost& host) : EWindow(host), EDocument(host), EDataDocument(host, nullptr) {
    SetTitleFromPath("Series");
  }
};

class DataEditDocumentTest : public RecordingDocumentsTest {
 protected:
  // A: monthly from 1995:1, 1 2 3.25 4 ... 12, "Gross Domestic Product";
  // B: monthly from 2000:1, 10 20 30.
  DataEditTestWindow* OpenAB() {
    auto* d = new DataEditTestWindow(*app_);
    std::vector<double> a(12);
    for (int i = 0; i < 12; ++i) a[static_cast<std::size_t>(i)] = i + 1;
    a[2] = 3.25;
    Add(d, "A", DataEditMonthly(1995, 1), a, "Gross Domestic Product");
    Add(d, "B", DataEditMonthly(2000, 1), {10, 20, 30}, nullptr);
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 600, 300);
    d->SetModified();
    app_->RefreshAfterCommand();
    return d;
  }
  static void Add(DataEditTestWindow* d, const char* name, const CalendarScheme& dates,
                  const std::vector<double>& values, const char* comment) {
    SeriesListEntry e;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.dates = dates;
    e.observations = static_cast<int>(values.size());
    if (comment) {
      e.commentCount = 1;
      std::snprintf(e.comment1, sizeof e.comment1, "%s", comment);
    }
    double* buffer = d->NewValueBuffer(e.observations);
    std::copy(values.begin(), values.end(), buffer);
    d->InsertEntry(e, 0, 0, buffer);
  }
  static std::vector<double> EntryValues(EDataDocument* d, int item) {
    std::vector<double> v(static_cast<std::size_t>(d->EntryObservations(item)));
    d->ReadSeriesValues(item, v.data(), static_cast<int>(v.size()));
    return v;
  }
  static void Select(EDataDocument* d, int item) {
    for (int row = 0; row < d->Items().Count(); ++row)
      if (d->RowEntry(row) == item) d->Items().SelectOnly(row);
  }
  // The editor the window opened last: the active document.
  DataEditDocument* Editor() {
    auto* editor = dynamic_cast<DataEditDocument*>(app_->Documents().GetActiveDocument());
    if (editor) {
      system_.Dispatch(false);
      system_.Resize(editor->GetFrameWindow(), 700, 400);
      system_.PaintPending(editor->GetFrameWindow());
    }
    return editor;
  }
  // Types a value into the editor's line at the current entry, as Enter.
  void TypeValue(DataEditDocument* e, const std::string& text) {
    platform::RecordingEditBoxes& boxes = system_.EditControls();
    boxes.Type(e->EditLine().Box(), text);
    boxes.PressKey(e->EditLine().Box(), platform::kVkReturn);
  }
  std::string EditText(DataEditDocument* e) { return system_.EditControls().Get(e->EditLine().Box()).text; }
  static std::string UndoLabel(EDataDocument* d) {
    std::string label;
    d->GetUndoLabel(label);
    return label;
  }
};

TEST_F(DataEditDocumentTest, SavingTheEditedLineReplacesTheEntryAndOneSeriesEditUndoRestoresIt) {
  DataEditTestWindow* d = OpenAB();
  d->OpenLine(0);
  DataEditDocument* e = Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->SeriesName(), "A");
  EXPECT_NE(e->ComposeTitle().find("from Series"), std::string::npos) << e->ComposeTitle();
  ASSERT_EQ(e->ObservationCount(), 12);
  EXPECT_EQ(e->Value(11), 12);
  // 3 becomes 7.5, and an observation put before the first makes the
  // saved series start a month earlier.
  ASSERT_TRUE(e->MoveTo(2, 0));
  TypeValue(e, "7.5");
  ASSERT_TRUE(e->MoveTo(-1, 1));
  TypeValue(e, "0.5");
  EXPECT_EQ(d->EntryObservations(1), 12);  // nothing changes before Save
  ASSERT_EQ(e->Save(), 1);
  EXPECT_FALSE(e->IsModified());
  std::vector<double> expected = {0.5, 1, 2, 7.5, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(EntryValues(d, 1), expected);
  EXPECT_EQ(d->Entry(1)->dates.startYear, 1994);
  EXPECT_EQ(d->Entry(1)->dates.startPeriod, 12);
  EXPECT_EQ(d->Entry(1)->state, kEntryHeaderChanged | kEntryValuesChanged);
  EXPECT_STREQ(d->EntryComment(1, 0), "Gross Domestic Product");
  EXPECT_EQ(d->EntryCount(), 2);
  EXPECT_EQ(UndoLabel(d), "Series Edit");
  d->Undo();
  expected = {1, 2, 3.25, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(EntryValues(d, 1), expected);
  EXPECT_EQ(d->Entry(1)->dates.startYear, 1995);
  EXPECT_EQ(d->Entry(1)->dates.startPeriod, 1);
  EXPECT_EQ(d->Entry(1)->state, 0);
  EXPECT_NE(UndoLabel(d), "Series Edit");
}

TEST_F(DataEditDocumentTest, ANewSeriesIsNamedAtItsFirstSaveAndAnExistingNameIsRefused) {
  testsupport::AlertCapture alerts;
  DataEditTestWindow* d = OpenAB();
  // Cancelling its dates opens nothing.
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) { r.Press(w, 2); });
  ASSERT_EQ(d->DoToolbarCommand(EDataDocument::kButtonNewSeries), 1);
  EXPECT_EQ(app_->Documents().GetActiveDocument(), d);
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) { r.PressEnter(w); });  // its dates
  ASSERT_EQ(d->DoToolbarCommand(EDataDocument::kButtonNewSeries), 1);
  DataEditDocument* e = Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->SeriesName().rfind("NewEdit", 0), 0u) << e->SeriesName();
  TypeValue(e, "42");
  // Cancel saves nothing and keeps the editor.
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) { r.Press(w, 2); });
  EXPECT_EQ(e->Save(), 0);
  EXPECT_EQ(d->EntryCount(), 2);
  std::vector<std::string> seen;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Rename");
    EXPECT_EQ(r.Text(w, kDataEditRenameName), "");
    r.Type(w, kDataEditRenameName, "b");
    r.Press(w, 1);  // refused: the dialog stays
    seen = alerts.Texts();
    r.Type(w, kDataEditRenameName, "news");
    r.Type(w, kDataEditRenameComment1, "made here");
    r.Press(w, 1);
  });
  ASSERT_EQ(e->Save(), 1);
  EXPECT_EQ(seen, std::vector<std::string>{"Series Already Exists"});
  ASSERT_EQ(d->EntryCount(), 3);
  EXPECT_STREQ(d->EntryName(3), "NEWS");
  EXPECT_STREQ(d->EntryComment(3, 0), "made here");
  EXPECT_EQ(d->Entry(3)->commentCount, 1);
  EXPECT_EQ(d->Entry(3)->state, kEntryNew);
  EXPECT_EQ(EntryValues(d, 3), std::vector<double>{42});
  EXPECT_EQ(e->SeriesName(), "NEWS");
  // A second Save replaces the series it added, without asking again.
  TypeValue(e, "43");
  ASSERT_EQ(e->Save(), 1);
  EXPECT_EQ(d->EntryCount(), 3);
  EXPECT_EQ(EntryValues(d, 3), std::vector<double>{43});
  app_->RefreshAfterCommand();
  EXPECT_EQ(d->Items().Count(), 3);
}

TEST_F(DataEditDocumentTest, RenameRefusesADeletedSeriesNameAndTakesItsOwnNameInAnyCase) {
  testsupport::AlertCapture alerts;
  DataEditTestWindow* d = OpenAB();
  Select(d, 2);
  d->Delete();
  app_->RefreshAfterCommand();
  Select(d, 1);
  std::vector<std::string> seen;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Text(w, kDataEditRenameName), "A");
    EXPECT_EQ(r.Text(w, kDataEditRenameComment1), "Gross Domestic Product");
    r.Type(w, kDataEditRenameName, "b");  // the deleted series' name
    r.Press(w, 1);
    seen = alerts.Texts();
    r.Type(w, kDataEditRenameName, "a");
    r.Type(w, kDataEditRenameComment1, "");
    r.Type(w, kDataEditRenameComment2, "second line");
    r.Press(w, 1);
  });
  ASSERT_EQ(d->DoToolbarCommand(EDataDocument::kButtonRename), 1);
  EXPECT_EQ(seen, std::vector<std::string>{"Series Already Exists"});
  EXPECT_STREQ(d->EntryName(1), "A");
  EXPECT_EQ(d->Entry(1)->commentCount, 2);
  EXPECT_STREQ(d->Entry(1)->comment1, "");
  EXPECT_STREQ(d->Entry(1)->comment2, "second line");
  EXPECT_EQ(d->Entry(1)->state, kEntryHeaderChanged);
  EXPECT_EQ(d->GetTextFlag(), 1);
  EXPECT_EQ(UndoLabel(d), "Series Rename");
  d->Undo();
  EXPECT_EQ(d->Entry(1)->commentCount, 1);
  EXPECT_STREQ(d->EntryComment(1, 0), "Gross Domestic Product");
  // A new name is taken; a read-only window renames nothing.
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) {
    r.Type(w, kDataEditRenameName, "gdp");
    r.Press(w, 1);
  });
  d->RenameSeries();
  EXPECT_STREQ(d->EntryName(1), "GDP");
  d->SetReadOnly(1);
  EXPECT_EQ(d->DoToolbarCommand(EDataDocument::kButtonRename), 1);
  EXPECT_STREQ(d->EntryName(1), "GDP");
}

TEST_F(DataEditDocumentTest, FindOpensTheEditorAtTheObservationFound) {
  DataEditTestWindow* d = OpenAB();
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) {
    r.Type(w, kDataEditFindValue, "3.25");
    r.Press(w, 1);
  });
  d->Find();
  DataEditDocument* e = Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->SeriesName(), "A");
  EXPECT_EQ(e->CurrentEntry(), 2);
  EXPECT_EQ(EditText(e), "3.25");
  // A line opened otherwise starts at its first observation.
  d->OpenLine(1);
  e = Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->SeriesName(), "B");
  EXPECT_EQ(e->CurrentEntry(), 0);
  EXPECT_EQ(EditText(e), "10");
}

// A data window's series editor with an edit asks before it closes, by its
// title-bar button or as its data window closes: Yes writes the series
// into the window, No leaves the window's series, Cancel keeps the editor
// (and the data window it belongs to).
TEST_F(DataEditDocumentTest, ClosingAnEditedSeriesAsksAndYesWritesItIntoTheWindow) {
  using platform::BoxAnswer;
  for (const bool byOwner : {false, true}) {
    for (const BoxAnswer answer : {BoxAnswer::kCancel, BoxAnswer::kNo, BoxAnswer::kYes}) {
      SCOPED_TRACE(std::to_string(byOwner) + " " + std::to_string(static_cast<int>(answer)));
      DataEditTestWindow* d = OpenAB();
      d->OpenLine(1);
      DataEditDocument* e = Editor();
      ASSERT_NE(e, nullptr);
      ASSERT_EQ(e->SeriesName(), "B");
      const int item = e->Item();
      const std::string name = e->GetName();
      TypeValue(e, "777.25");
      const std::size_t asked = system_.Boxes().size();
      system_.ScriptAnswer(answer);
      if (byOwner) d->Close();
      else system_.Inject(e->GetFrameWindow(), {platform::EventKind::kClose});
      ASSERT_EQ(system_.Boxes().size(), asked + 1);
      EXPECT_EQ(system_.Boxes().back().text, name + "\nSave Changes Before Close?");
      const bool kept = answer == BoxAnswer::kCancel;
      EXPECT_EQ(app_->Documents().IsRegistered(e), kept);
      ASSERT_TRUE(app_->Documents().IsRegistered(d) || byOwner);
      if (app_->Documents().IsRegistered(d)) {
        EXPECT_EQ(EntryValues(d, item),
                  (std::vector<double>{answer == BoxAnswer::kYes ? 777.25 : 10.0, 20, 30}));
      }
      EXPECT_EQ(app_->Documents().IsRegistered(d), kept || !byOwner);
      if (kept) {
        EXPECT_EQ(e->Value(0), 777.25);
        // Asked again as everything closes.
        system_.ScriptAnswer(BoxAnswer::kNo);
      }
      app_->Documents().CloseDocuments(nullptr, 0);
      EXPECT_EQ(system_.Boxes().size(), asked + (kept ? 2 : 1));
    }
  }
}

}  // namespace
