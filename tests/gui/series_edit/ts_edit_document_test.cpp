// The series editor on the recording window system, used as a person
// would: keys in the edit line, the value commands, the rows each calendar
// folds its observations into, paste, value search, undo, the layout
// dialog and the folded grid that Copy writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/base_printer.h"
#include "gui/series_edit/data_edit_dialog.h"
#include "gui/series_edit/series_view_calls.h"
#include "gui/series_edit/ts_edit_document.h"
#include "gui/window_dialogs/value_find_dialog.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/gui/recording_app_test.h"
#include "tests/gui/series_edit/unsaved_series_edits.h"
#include "tests/support/alert_capture.h"

namespace {

using calendartest::MakeCalendar;
using calendartest::Monthly;
using calendartest::Quarterly;
using platform::RecordingDialogs;
using platform::RecordingEditBoxes;
using platform::WindowId;

// A series editor over values the test gives, editing in the edit line.
class TestSeriesEditor : public TSEditDocument {
 public:
  // EWindow and EDocument are virtual bases, so the most derived class has to construct them
  // itself; TSEditDocument's own initializers for them are not used here.
  TestSeriesEditor(WindowHost& host, std::vector<double> values)
      : EWindow(host), EDocument(host), TSEditDocument(host), values_(std::move(values)) {}
  // Copies without a bounds check, so the count given to SetSeries must make room for all of
  // values_. Open passes the size of the same vector.
  void LoadValues() override { std::copy(values_.begin(), values_.end(), Values()); }

 private:
  std::vector<double> values_;
};

class TSEditDocumentTest : public RecordingDocumentsTest {
 protected:
  // The name, calendar and count are set before LoadSeries, which needs the size to fill the
  // values. The constructor gets a copy of the vector, so its size can still be read afterwards.
  TestSeriesEditor* Open(std::vector<double> values, const CalendarScheme& calendar) {
    auto* d = new TestSeriesEditor(*app_, values);
    d->SetSeries("GDP", calendar, static_cast<int>(values.size()));
    d->LoadSeries();
    return Show(d);
  }
  // Brings the window to a settled state: pending messages are handled before and after the
  // resize, then it is painted. The fixed 700 by 400 size gives ClickEntry a known layout to aim
  // at.
  TestSeriesEditor* Show(TestSeriesEditor* d) {
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 700, 400);
    system_.Dispatch(false);
    system_.PaintPending(d->GetFrameWindow());
    return d;
  }
  RecordingEditBoxes& Boxes() { return system_.EditControls(); }
  // Reads the recorded control rather than the document, so it shows what a person would see,
  // typing not yet stored included.
  std::string EditText(TestSeriesEditor* d) { return Boxes().Get(d->EditLine().Box()).text; }
  // A key in the edit line, which has the keys while a value is edited.
  void Press(TestSeriesEditor* d, int key) { Boxes().PressKey(d->EditLine().Box(), key); }
  void TypeInto(TestSeriesEditor* d, const std::string& text) { Boxes().Type(d->EditLine().Box(), text); }
  static std::vector<double> Observations(TSEditDocument* d) {
    // Runs from FirstEntry, not 0, because prepended observations have negative numbers.
    std::vector<double> v;
    for (int e = d->FirstEntry(); e <= d->LastEntry(); ++e) v.push_back(d->Value(e));
    return v;
  }
  // The texts of a table row's cells.
  static std::vector<std::string> RowTexts(TSEditDocument* d, int row) {
    std::vector<std::string> texts;
    // The string is new for each column, so a cell without an observation comes out empty and not
    // with its neighbour's text.
    for (int column = 0; column < d->ObservationsPerRow(); ++column) {
      std::string text;
      CellInfo info;
      d->GetCellText(row, column, text, &info);
      texts.push_back(text);
    }
    return texts;
  }
  RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }
  // A click on the cell of an entry, with the modifier keys given.
  static void ClickEntry(TSEditDocument* d, int entry, int keys = 0) {
    int row = 0, column = 0;
    d->EntryToCell(entry, &row, &column);
    const ZoneRect& v = d->CellView();
    const int x = v.left + column * d->GetColumnWidth(column) + 5;
    const int y = v.top + (row - d->VViewScroll::Position()) * d->GetRowHeight() + 3;
    // The left button flag is set on the press and absent on the release, while the modifier keys
    // stay down through both.
    d->OnMouse(platform::kMouseDown, keys | platform::kMkLButton, x, y);
    d->OnMouse(platform::kMouseUp, keys, x, y);
  }
  // The application sets its own alert hook up: the capture comes after.
  void SetUp() override {
    RecordingDocumentsTest::SetUp();
    capture_ = std::make_unique<testsupport::AlertCapture>();
  }
  void TearDown() override {
    // The answers for unsaved edits must be in place before the base tears down, and the alert
    // capture goes last so that it still covers the tear-down.
    AnswerNoForUnsavedSeriesEdits(system_, app_->Documents());
    RecordingDocumentsTest::TearDown();
    capture_.reset();
  }
  static std::vector<std::string>& Alerts() { return testsupport::AlertCapture::Texts(); }

  std::unique_ptr<testsupport::AlertCapture> capture_;
};

TEST_F(TSEditDocumentTest, ANewSeriesHasOneMissingObservationThatRightExtendsAndLeftPrepends) {
  auto* d = new TestSeriesEditor(*app_, {});
  // The script is registered first because the dialog is modal: it runs inside NameNewSeries,
  // which does not return until the dialog ends.
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "New Series Date");
    r.PressEnter(w);
  });
  ASSERT_EQ(d->NameNewSeries(nullptr), 1);
  // A rfind limited to position 0 tests for a prefix; what follows NewEdit in the name is left
  // open.
  EXPECT_EQ(d->SeriesName().rfind("NewEdit", 0), 0u) << d->SeriesName();
  d->LoadSeries();
  Show(d);
  EXPECT_EQ(d->ObservationCount(), 1);
  EXPECT_TRUE(IsNA(d->Value(0)));
  EXPECT_EQ(EditText(d), "NA");
  EXPECT_NE(d->ComposeTitle().find("Series Edit: NewEdit"), std::string::npos) << d->ComposeTitle();

  // Right on the last observation appends a missing one and moves to it, which by itself marks the
  // series as modified.
  Press(d, platform::kVkRight);
  EXPECT_EQ(d->ObservationCount(), 2);
  EXPECT_EQ(d->CurrentEntry(), 1);
  EXPECT_TRUE(d->IsModified());

  // Left on the first puts one before it; the others keep their numbers.
  TypeInto(d, "7");
  // Return stores the typed text without leaving the entry.
  Press(d, platform::kVkReturn);
  EXPECT_EQ(d->Value(1), 7);
  d->MoveTo(0, 0);
  // The new observation becomes entry -1, so the 7 is still entry 1 and the count goes from 2 to
  // 3.
  Press(d, platform::kVkLeft);
  EXPECT_EQ(d->FirstEntry(), -1);
  EXPECT_EQ(d->CurrentEntry(), -1);
  EXPECT_EQ(d->ObservationCount(), 3);
  EXPECT_EQ(d->Value(1), 7);
  EXPECT_TRUE(IsNA(d->Value(-1)));

  // Undo takes the steps back in turn: the prepended one, the typed 7.
  d->Undo();
  EXPECT_EQ(d->FirstEntry(), 0);
  EXPECT_EQ(d->Value(1), 7);
  d->Undo();
  EXPECT_TRUE(IsNA(d->Value(1)));
  // The third undo takes back the append made by Right, the first step of all; the redo after it
  // brings that one step back.
  d->Undo();
  EXPECT_EQ(d->ObservationCount(), 1);
  d->Redo();
  EXPECT_EQ(d->ObservationCount(), 2);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(TSEditDocumentTest, ManyPrependsNeverWriteBeforeTheBlockAndKeepEveryValue) {
  TestSeriesEditor* d = Open({1, 2, 3}, Quarterly(2000, 1));
  for (int i = 0; i < 1000; ++i) {
    d->MoveTo(d->FirstEntry(), 0);
    // The second argument 1 lets the move go one past the start and create the entry there; the
    // moves to existing entries pass 0.
    d->MoveTo(d->FirstEntry() - 1, 1);
  }
  EXPECT_EQ(d->FirstEntry(), -1000);
  // The 3 values given and 1000 prepended ones; entries 0 to 2 keep their numbers and values
  // throughout.
  EXPECT_EQ(d->ObservationCount(), 1003);
  EXPECT_EQ(d->Value(0), 1);
  EXPECT_EQ(d->Value(2), 3);
  EXPECT_TRUE(IsNA(d->Value(-1000)));
  EXPECT_LE(d->Capacity(), 4 * 1003) << "the block grows by half, not without bound";
}

TEST_F(TSEditDocumentTest, TheOnlyObservationStaysAndRemovingTheLastMovesBack) {
  TestSeriesEditor* d = Open({4.5}, Quarterly(2000, 1));
  // Removing the only observation does nothing, so a series is never left empty by this command.
  d->RemoveValue();
  EXPECT_EQ(Observations(d), (std::vector<double>{4.5}));
  // Inserts a missing value at the current entry and shifts the rest up: 4.5 goes from entry 0 to
  // entry 1.
  d->InsertValue();
  EXPECT_EQ(d->ObservationCount(), 2);
  EXPECT_TRUE(IsNA(d->Value(0)));
  EXPECT_EQ(d->Value(1), 4.5);
  d->MoveTo(1, 0);
  d->RemoveValue();
  EXPECT_EQ(d->ObservationCount(), 1);
  EXPECT_EQ(d->CurrentEntry(), 0);
  // Entry 0 is missing already, yet setting it again is a step of its own. The two undos below
  // take back this step and the removal, which is why two observations are left and not one.
  d->SetMissingValue();
  EXPECT_TRUE(IsNA(d->Value(0)));
  std::string label;
  d->GetUndoLabel(label);
  EXPECT_EQ(label, "Edit");
  d->Undo();
  d->Undo();
  EXPECT_EQ(Observations(d).size(), 2u);
  EXPECT_EQ(d->Value(1), 4.5);
}

TEST_F(TSEditDocumentTest, RowsStartAtTheCalendarsNaturalBoundary) {
  struct Case {
    const char* name;
    CalendarScheme calendar;
    // A value of -1 means the row length is not fixed by the calendar; the test then checks that
    // the automatic length is requested.
    int perRow;
    int blanks;  // empty cells before the first observation
    const char* firstTitle;
  };
  // Each series starts in the column its date has within a natural period. From Q3 the cells of Q1
  // and Q2 stay empty and the row is titled 2000:01, not 2000:03. In a five-day week a Wednesday
  // start leaves Monday and Tuesday empty.
  const Case cases[] = {
      {"quarterly from Q3", Quarterly(2000, 3), 4, 2, "2000:01"},
      {"monthly from March", Monthly(2001, 3), 4, 2, "2001:01"},
      {"monthly from January", Monthly(2001, 1), 4, 0, "2001:01"},
      // 1 January 2020 was a Wednesday.
      {"5-day from a Wednesday", MakeCalendar(kSchemeDaysPerWeek, 5, 2020, 1, 1), 5, 2, nullptr},
      {"annual", MakeCalendar(kSchemePeriodsPerYear, 1, 1990, 1, 0), -1, 0, "1990:01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSeriesEditor* d = Open({1, 2, 3, 4, 5, 6, 7}, c.calendar);
    if (c.perRow > 0) {
      EXPECT_EQ(d->ObservationsPerRow(), c.perRow);
    } else {
      EXPECT_EQ(d->RequestedRowLength(), TSEditDocument::kAutomatic);
    }
    const std::vector<std::string> first = RowTexts(d, 0);
    for (int k = 0; k < c.blanks; ++k) EXPECT_EQ(first[k], "") << k;
    EXPECT_EQ(first[c.blanks], "1");
    int row = 0, column = 0;
    d->EntryToCell(0, &row, &column);
    // Entry 0 is the first observation, not the first cell, so its column equals the number of
    // blanks.
    EXPECT_EQ(column, c.blanks);
    std::string title;
    int alignment = 0;
    d->GetRowTitle(0, title, &alignment);
    // A null title skips the check, as in the five-day case.
    if (c.firstTitle) {
      EXPECT_EQ(title, c.firstTitle);
    }
    d->Close();
  }
}

TEST_F(TSEditDocumentTest, UpAndDownMoveByARowAndTheEditLineShowsTheValue) {
  TestSeriesEditor* d = Open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Quarterly(2000, 1));
  EXPECT_EQ(EditText(d), "1");
  Press(d, platform::kVkDown);
  EXPECT_EQ(d->CurrentEntry(), 4);
  EXPECT_EQ(EditText(d), "5");
  Press(d, platform::kVkDown);
  Press(d, platform::kVkDown);
  // The second Down reached entry 8. The third would go to 8 + 4 = 12, past the end, and stops at
  // the last entry, 9.
  EXPECT_EQ(d->CurrentEntry(), 9) << "kept within the series";
  Press(d, platform::kVkHome);
  EXPECT_EQ(d->CurrentEntry(), 0);
  EXPECT_EQ(d->CurrentRow(), 0);
  Press(d, platform::kVkEnd);
  EXPECT_EQ(d->CurrentEntry(), 9);
  EXPECT_EQ(d->CurrentRow(), 2);
  // Entry 9 is 2 * 4 + 1, hence row 2, column 1.
  EXPECT_EQ(d->CurrentColumn(), 1);
}

TEST_F(TSEditDocumentTest, ABadNumberIsRefusedAndKeepsTheEntry) {
  TestSeriesEditor* d = Open({1, 2, 3}, Quarterly(2000, 1));
  TypeInto(d, "1.2.3");
  // Leaving the entry tries to store its text first. As "1.2.3" is not a number, the move is
  // called off and the old value 1 stays.
  Press(d, platform::kVkRight);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Bad number"}));
  EXPECT_EQ(d->CurrentEntry(), 0);
  EXPECT_EQ(d->Value(0), 1);
  EXPECT_EQ(d->CloseWithoutPrompt(), 0) << "the window stays while its edit cannot be stored";
  // The missing form and a number are taken.
  Press(d, platform::kVkBack);
  // The single Backspace before this has to remove the whole refused text, or the letters would be
  // added to what was left of it. Lower case is taken for a missing value too.
  TypeInto(d, "na");
  Press(d, platform::kVkRight);
  EXPECT_TRUE(IsNA(d->Value(0)));
  TypeInto(d, "-12.5");
  // Unlike Right, Return stores and stays, so the current entry is still 1 below.
  Press(d, platform::kVkReturn);
  EXPECT_EQ(d->Value(1), -12.5);
  EXPECT_EQ(d->CurrentEntry(), 1);
  // Escape discards the typing.
  TypeInto(d, "99");
  // Puts back the text of the stored value, not an empty line.
  Press(d, platform::kVkEscape);
  EXPECT_EQ(EditText(d), "-12.5");
  EXPECT_EQ(d->Value(1), -12.5);
}

TEST_F(TSEditDocumentTest, TheEditLineTakesAtMost255Characters) {
  TestSeriesEditor* d = Open({1}, Quarterly(2000, 1));
  TypeInto(d, std::string(300, '1'));
  EXPECT_EQ(EditText(d).size(), 255u);
  // None of the long text was stored, so the original value shows again.
  Press(d, platform::kVkEscape);
  EXPECT_EQ(EditText(d), "1");
}

TEST_F(TSEditDocumentTest, ATwoByThreePasteAtTheLastObservationAppendsFiveAndIsOneUndo) {
  TestSeriesEditor* d = Open({10, 20, 30}, Quarterly(2000, 1));
  system_.SystemClipboard().Put({{platform::kTextFormat, "1\t2\t3\r\n4\t5\t6\r\n"}});
  // The paste starts at the current entry and overwrites it: 30 gives way to 1, and the other five
  // values are appended, 3 + 5 = 8. The second clipboard row follows straight after the first
  // instead of going to the table row below.
  d->MoveTo(2, 0);
  d->Paste();
  EXPECT_EQ(Observations(d), (std::vector<double>{10, 20, 1, 2, 3, 4, 5, 6}));
  std::string label;
  d->GetUndoLabel(label);
  EXPECT_EQ(label, "Paste");
  d->Undo();
  EXPECT_EQ(Observations(d), (std::vector<double>{10, 20, 30}));
  // Overwriting and appending together make one step, so a single undo empties the history.
  EXPECT_FALSE(d->CanUndo());
  d->Redo();
  EXPECT_EQ(d->ObservationCount(), 8);
}

TEST_F(TSEditDocumentTest, FindMatchesWithinARelativeTolerance) {
  // Against 1, the first value is off by about 1e-6 and must not match, while the last is off by
  // about 1e-13 and must. A search with exact comparison would find neither.
  TestSeriesEditor* d = Open({1.000001, NAValue, 5, 1.0000000000001}, Quarterly(2000, 1));
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Data Value Find");
    r.Type(w, platform::DialogControlId(ValueFindDialogClass::kValueField), "1");
    r.PressEnter(w);
  });
  d->Find();
  EXPECT_EQ(d->CurrentEntry(), 3);
  // Six decimals show 1.000001 exactly.
  EXPECT_EQ(EditText(d), "1.000000");
  d->MoveTo(0, 0);
  // A missing value can be searched for like a number and matches the missing observation at entry
  // 1.
  EXPECT_EQ(d->FindValue(NAValue), 1);
  EXPECT_EQ(d->CurrentEntry(), 1);
  EXPECT_EQ(d->FindValue(7), 0);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Not found"}));
  // An argument of 1 goes to the largest value, 5 at entry 2, and 0 to the smallest. That is entry
  // 3, just below the 1.000001 at entry 0; the missing observation is passed over both times.
  EXPECT_EQ(d->GoToExtreme(1), 1);
  EXPECT_EQ(d->CurrentEntry(), 2);
  EXPECT_EQ(d->GoToExtreme(0), 1);
  EXPECT_EQ(d->CurrentEntry(), 3);
}

TEST_F(TSEditDocumentTest, TheLayoutDialogNeedsAWidthAndFixedDecimalsWidenTheColumns) {
  using Layout = DataEditDialogClass;
  TestSeriesEditor* d = Open({1.5, 123456.25, -3}, Quarterly(2000, 1));
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Data Editor Layout");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Layout::kRowLength)).text, "4");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Layout::kNumberWidth)).text, "15");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Layout::kDecimalWidth)).text, "");
    // The decimal width is empty as well, so clearing this field leaves neither width given. Enter
    // must then be refused, with the dialog still open and the focus on the field to fill in.
    r.Type(w, platform::DialogControlId(Layout::kNumberWidth), "");
    r.PressEnter(w);
    EXPECT_FALSE(r.Get(w).ended);
    EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(Layout::kNumberWidth));
    // The row length steps by the quarters: 4 up gives 8, down 4.
    r.Spin(w, platform::DialogControlId(Layout::kRowLengthSpin), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Layout::kRowLength)).text, "8");
    r.Spin(w, platform::DialogControlId(Layout::kRowLengthSpin), -1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Layout::kRowLength)).text, "4");
    // The first step up from an empty field gives 0, not 1, so it takes three steps to reach 2.
    r.Spin(w, platform::DialogControlId(Layout::kDecimalWidthSpin), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Layout::kDecimalWidth)).text, "0");
    r.Spin(w, platform::DialogControlId(Layout::kDecimalWidthSpin), 1);
    r.Spin(w, platform::DialogControlId(Layout::kDecimalWidthSpin), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Layout::kDecimalWidth)).text, "2");
    // The number width is still empty; the decimal width alone is enough for the dialog to accept.
    r.PressEnter(w);
  });
  EXPECT_EQ(d->ChangeLayout(), 1);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Either Number Width or Decimal Width is Needed"}));
  EXPECT_EQ(d->DecimalWidth(), 2);
  // Three observations leave the fourth cell of the quarterly row empty, and the two decimals
  // apply to whole numbers as well.
  EXPECT_EQ(RowTexts(d, 0), (std::vector<std::string>{"1.50", "123456.25", "-3.00", ""}));
  // The longest text, 123456.25, has nine characters.
  EXPECT_GE(d->ColumnChars(), 9);
}

TEST_F(TSEditDocumentTest, CopyWritesTheFoldedRowsOfTheSelection) {
  TestSeriesEditor* d = Open({1, 2, 3, 4, 5, 6}, Quarterly(2000, 3));
  // The six observations from Q3 take cells 2 to 7 of the grid, that is half of the first row and
  // the whole second row.
  d->SelectAll();
  d->Copy();
  std::string text;
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  // Lines end as the clipboard's texts do; Q3 leaves two cells empty.
  EXPECT_EQ(text, "\t\t1\t2\r\n3\t4\t5\t6\r\n");
}

TEST_F(TSEditDocumentTest, AClickMovesAndShiftClickExtendsTheSelectionThatCopyWrites) {
  TestSeriesEditor* d = Open({1, 2, 3, 4, 5, 6, 7, 8}, Quarterly(2000, 1));
  // Entry 5 holds the value 6, as entries count from 0.
  ClickEntry(d, 5);
  EXPECT_EQ(d->CurrentEntry(), 5);
  EXPECT_EQ(EditText(d), "6");
  // The selection runs from the entry of the plain click, 5, to the one clicked with Shift.
  ClickEntry(d, 6, platform::kMkShift);
  EXPECT_EQ(d->SelectedFirst(), 5);
  EXPECT_EQ(d->SelectedLast(), 6);
  // Within one row only the selected columns go.
  d->Copy();
  std::string text;
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  EXPECT_EQ(text, "6\t7\r\n");
  // A click without Shift drops the extended selection and leaves just the clicked entry selected.
  ClickEntry(d, 2);
  EXPECT_EQ(d->SelectedFirst(), 2);
  EXPECT_EQ(d->SelectedLast(), 2);
}

TEST_F(TSEditDocumentTest, ABrowseOnlyEditorShowsAndSearchesButChangesNothing) {
  auto* d = new TestSeriesEditor(*app_, {1, 2, 3});
  // Set before the series is loaded and the window shown; no edit box is made, which the check for
  // kNoWindow below relies on.
  d->SetReadOnly(1);
  d->SetSeries("GDP", Quarterly(2000, 1), 3);
  d->LoadSeries();
  Show(d);
  EXPECT_EQ(d->ComposeTitle(), "Series Edit: GDP (Browse Only)");
  EXPECT_EQ(d->EditLine().Box(), platform::kNoWindow);
  d->MoveTo(2, 0);
  // With no edit box to press keys in, the key goes to the document itself. On the last entry
  // Right would append an observation in an editable series.
  d->OnKey(EEventZone::kKeyDownMessage, platform::kVkRight, 1);
  d->InsertValue();
  d->RemoveValue();
  d->SetMissingValue();
  system_.SystemClipboard().Put({{platform::kTextFormat, "9\r\n"}});
  d->Paste();
  EXPECT_EQ(Observations(d), (std::vector<double>{1, 2, 3}));
  EXPECT_FALSE(d->IsModified());
  // The search starts from entry 2, the last, and does not wrap round to the 2 at entry 1. After
  // the move back to entry 0 it finds it.
  EXPECT_EQ(d->FindValue(2), 0) << "the search runs on from the current entry";
  d->MoveTo(0, 0);
  EXPECT_EQ(d->FindValue(2), 1);
  EXPECT_EQ(d->CurrentEntry(), 1);
}

// The views a data window offers, recording what they were given.
class RecordedSeriesViews : public SeriesViewCalls {
 public:
  void DrawSeriesGraph(WindowHost&, const EditedSeries& s) override { Take("graph", s); }
  void DrawFrequencyPlot(WindowHost&, const EditedSeries& s) override { Take("histogram", s); }
  void DrawAutocorrelations(WindowHost&, const EditedSeries& s) override { Take("autocorrelations", s); }
  void ShowSeriesStatistics(WindowHost&, const EditedSeries& s) override { Take("statistics", s); }
  int PrintSeriesPages(BasePrinter&, const EditedSeries& s) override {
    Take("print", s);
    return 1;
  }
  // Writes a call as one line: the view, the series name, the date of the calendar's first entry,
  // then the values as integers. The calendar counts its entries from 1, while the values are
  // indexed from 0.
  void Take(const char* view, const EditedSeries& s) {
    std::string line = std::string(view) + " " + s.name + " " + s.calendar.EntryToText(1, true);
    for (int i = 0; i < s.count; ++i) line += " " + std::to_string(static_cast<int>(s.values[i]));
    calls.push_back(line);
  }
  std::vector<std::string> calls;
};

TEST_F(TSEditDocumentTest, ViewsAndPrintGetTheEditedSeriesFromItsFirstObservation) {
  RecordedSeriesViews views;
  // The editor reaches the views through this pointer to a local object, so it is set back to null
  // before the test ends. The printer below is handled the same way.
  SetSeriesViewCalls(&views);
  TestSeriesEditor* d = Open({1, 2}, Quarterly(2000, 1));
  // Prepends an observation as entry -1, so a view that started at entry 0 would miss it.
  d->MoveTo(d->FirstEntry() - 1, 1);
  d->DoToolbarCommand(TSEditDocument::kButtonGraph);
  d->DoDocumentCommand(command::kViewHistogram);
  d->DoDocumentCommand(command::kViewAutocorrelations);
  d->DoToolbarCommand(TSEditDocument::kButtonStatistics);
  // The box plot command is answered with 1 but reaches none of the recorded views, so the count
  // below is five: graph, histogram, autocorrelations, statistics and print.
  EXPECT_EQ(d->DoDocumentCommand(command::kViewBoxPlot), 1);
  BasePrinter printer;
  SetApplicationPrinter(&printer);
  d->Print();
  SetApplicationPrinter(nullptr);
  SetSeriesViewCalls(nullptr);
  // The prepended observation comes first, dated a quarter before 2000:1.
  ASSERT_EQ(views.calls.size(), 5u);
  EXPECT_EQ(views.calls[0].substr(0, 19), "graph GDP 1999:04 -");
  EXPECT_EQ(views.calls[1].substr(0, 10), "histogram ");
  EXPECT_EQ(views.calls[3].substr(0, 11), "statistics ");
  EXPECT_EQ(views.calls[4].substr(0, 6), "print ");
  // Tests that the line ends in " 1 2", so the two original values come last, after the prepended
  // one.
  EXPECT_EQ(views.calls[4].rfind(" 1 2"), views.calls[4].size() - 4);
}

}  // namespace
