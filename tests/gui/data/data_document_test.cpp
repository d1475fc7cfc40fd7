// Series-list data windows on the recording window system: the lines and
// the heading, the layout's filters and sort orders, type-ahead, the
// refresh at the notice after a command, the edits with their undo steps
// (Delete, replacing an entry, Y2K Update, Series Redate, the series
// dropped on a window), Copy Names Only, Find, the menus, and Import and
// Export through the readers and writers, read back with pandas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/messages/message_file.h"
#include "core/text/na_value.h"
#include "dataio/format_registry.h"
#include "gui/framework/alert_errors.h"
#include "gui/framework/command_ids.h"
#include "gui/data/data_document.h"
#include "gui/data/data_drop.h"
#include "gui/data/data_layout_dialog.h"
#include "gui/data/series_filter.h"
#include "gui/import/get_name_dialog.h"
#include "gui/import/import_dialog_template.h"
#include "gui/window_dialogs/date_dialog.h"
#include "gui/window_dialogs/value_find_dialog.h"
#include "platform/key_codes.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scripted_requests.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

// Drives series-list windows through their public calls and checks the rows, entry states, undo
// labels, dialogs and files that result. OpenABC fills a window with three series, and Show
// activates, refreshes and paints it. Edits change the entries at once, but the rows follow at a
// refresh, so tests refresh before they read Names for the new list. Entries are numbered from 1
// in order of addition while rows count from 0, and RowEntry turns a row into its entry number.
// Dialog scripts are queued before the call that opens the dialog, because that call returns after
// the dialog has closed.
CalendarScheme DataTestCalendar(int scheme, int periods, int year, int period) {
  CalendarScheme c;
  c.scheme = static_cast<std::int16_t>(scheme);
  c.periods = periods;
  c.startYear = static_cast<std::int16_t>(year);
  c.startPeriod = static_cast<std::int16_t>(period);
  return c;
}

// A name or comment too long for its field is cut by snprintf and still ends in a NUL. Without a
// comment the entry keeps its default comment count and text.
SeriesListEntry DataTestEntry(const char* name, const CalendarScheme& dates, int observations,
                              const char* comment = nullptr) {
  SeriesListEntry e;
  std::snprintf(e.name, sizeof e.name, "%s", name);
  e.dates = dates;
  e.observations = observations;
  if (comment) {
    e.commentCount = 1;
    std::snprintf(e.comment1, sizeof e.comment1, "%s", comment);
  }
  return e;
}

// A data window that keeps the lines OpenLine opened and the observation
// Find gave them.
class TestDataDocument : public EDataDocument {
 public:
  // EWindow and EDocument are virtual bases, so this most derived class has to construct them
  // itself; the initialisers for them in EDataDocument are not used.
  explicit TestDataDocument(WindowHost& host) : EWindow(host), EDocument(host), EDataDocument(host, nullptr) {
    SetTitleFromPath("Series");
  }
  // Records a pair of entry number and observation instead of opening an editor, so Find can be
  // checked by what it would have opened.
  void OpenLine(int line) override { opened.push_back({RowEntry(line), FoundObservation()}); }
  std::vector<std::pair<int, int>> opened;
};

class DataDocumentTest : public RecordingDocumentsTest {
 protected:
  // A: monthly from 1995:1, 12 values 1..12, "Gross Domestic Product";
  // B: quarterly from 1990:1, 4 values, "domestic gross"; C: no values.
  TestDataDocument* OpenABC() {
    auto* d = new TestDataDocument(*app_);
    std::vector<double> a(12), b = {10, 20, 30, 40};
    for (int i = 0; i < 12; ++i) a[static_cast<std::size_t>(i)] = i + 1;
    Add(d, DataTestEntry("A", DataTestCalendar(kSchemePeriodsPerYear, 12, 1995, 1), 12, "Gross Domestic Product"), a);
    Add(d, DataTestEntry("B", DataTestCalendar(kSchemePeriodsPerYear, 4, 1990, 1), 4, "domestic gross"), b);
    Add(d, DataTestEntry("C", DataTestCalendar(kSchemePeriodsPerYear, 1, 2000, 1), 0), {});
    Show(d);
    return d;
  }
  // The buffer is sized by the entry's observation count, not by the values passed. There may be
  // fewer values, even none, and the remaining cells stay as NewValueBuffer left them; there must
  // not be more, since the loop does not check. The return value is that of InsertEntry.
  static int Add(TestDataDocument* d, const SeriesListEntry& e, const std::vector<double>& values) {
    double* buffer = d->NewValueBuffer(e.observations);
    for (std::size_t i = 0; i < values.size(); ++i) buffer[i] = values[i];
    return d->InsertEntry(e, 0, 0, buffer);
  }
  // Series inserted before this call are in the rows when it returns. Those added later, as in the
  // filter and sort tests, need another refresh by the test itself.
  void Show(TestDataDocument* d) {
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 600, 300);
    d->SetModified();
    app_->RefreshAfterCommand();
    system_.PaintPending(d->GetFrameWindow());
  }
  // Walks the rows and not the entries, so the result has the order shown, and series that are
  // filtered out or deleted are missing from it.
  static std::vector<std::string> Names(TestDataDocument* d) {
    std::vector<std::string> names;
    for (int row = 0; row < d->Items().Count(); ++row) names.emplace_back(d->EntryName(d->RowEntry(row)));
    return names;
  }
  static std::string Line(TestDataDocument* d, int row) {
    std::string text;
    int selected = 0;
    d->GetItemText(row, text, &selected);
    return text;
  }
  // The old selection is cleared first, so exactly the named rows end up selected. A name that is
  // not among the rows selects nothing and gives no failure here.
  static void SelectNamed(TestDataDocument* d, std::initializer_list<const char*> names) {
    d->Items().SelectAll(0);
    for (const char* name : names)
      for (int row = 0; row < d->Items().Count(); ++row)
        if (std::string(d->EntryName(d->RowEntry(row))) == name) d->Items().SelectRange(row, row, 1);
  }
  // The record holds a flag for the ids that were switched; an id without a record counts as
  // enabled, and only a recorded true makes it disabled.
  bool Enabled(int id) {
    const auto& disabled = system_.Get(app_->Frame()).disabled;
    const auto it = disabled.find(id);
    return it == disabled.end() || !it->second;
  }
  testsupport::TempDir dir_;
};

TEST_F(DataDocumentTest, LinesShowTheColumnsAndNoDataForASeriesWithoutValues) {
  TestDataDocument* d = OpenABC();
  std::string title;
  d->GetTitleText(title);
  EXPECT_EQ(title, "Name\tObs\tF\tDates\tComments");
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Line(d, 0), "A\t12\tM\t1995:01  1995:12\tGross Domestic Product");
  EXPECT_EQ(Line(d, 1), "B\t4\tQ\t1990:01  1990:04\tdomestic gross");
  // With no observations there is no last date to show, so the range gives way to the words, and
  // the closing tab still leaves the empty comments column in place.
  EXPECT_EQ(Line(d, 2), "C\t0\tA\tNo Data\t");
}

TEST_F(DataDocumentTest, CommentFilterWordsAndQuotedPhrases) {
  char program[kLayoutProgramSize];
  CompileCommentFilter("\"ab cd\" ef 'x\"y'", program, sizeof program);
  // A word becomes a byte 1, its text and a NUL. The 16 bytes compared are 7 for the quoted
  // phrase, 4 for ef and 5 for the last word, whose single quotes let it hold a double quote.
  EXPECT_EQ(std::string(program, 16), std::string("\1ab cd\0\1ef\0\1x\"y\0\0", 16));
  // Words that do not fit are left out; the program still ends.
  std::string many;
  // At three bytes a word, these 127 words would need 381 bytes, far beyond the 64 allowed below.
  // 21 words would take 63 bytes and leave one for the closing NUL.
  for (int i = 0; i < 127; ++i) many += "a ";
  CompileCommentFilter(many.c_str(), program, 64);
  EXPECT_EQ(program[63 - 1], '\0');
  // A program without words matches no comment. This is why the case of a ticked comment filter
  // without words, in the next test, lists no series.
  EXPECT_EQ(RunCommentProgram("", "anything"), 0);
}

TEST_F(DataDocumentTest, TheLayoutsFiltersPickTheSeries) {
  TestDataDocument* d = OpenABC();
  // Weekly series: one day a week (scheme 3) and every seven days (4).
  CalendarScheme weekly3 = DataTestCalendar(kSchemeDaysPerWeek, 1, 2000, 1);
  weekly3.SetStartDate({2000, 1, 3, 0});
  CalendarScheme weekly4 = DataTestCalendar(kSchemeEveryNDays, 7, 2000, 1);
  weekly4.SetStartDate({2000, 1, 3, 0});
  Add(d, DataTestEntry("W3", weekly3, 5), {});
  Add(d, DataTestEntry("W4", weekly4, 5), {});
  struct Case {
    const char* what;
    void (*set)(SeriesListLayout&);
    std::vector<std::string> shown;
  };
  // The phrase is found without regard to case but has to stand in its order, so it picks A and
  // not B, whose comment reads "domestic gross"; as two separate words it picks both. C has no
  // values and still passes the end year filter with its calendar's year 2000.
  const Case cases[] = {
      {"names A*", [](SeriesListLayout& l) { l.nameFilterOn = 1, std::strcpy(l.namePattern, "A*"); }, {"A"}},
      {"quoted phrase", [](SeriesListLayout& l) { l.commentFilterOn = 1, std::strcpy(l.commentText, "\"gross domestic\""); },
       {"A"}},
      {"two words", [](SeriesListLayout& l) { l.commentFilterOn = 1, std::strcpy(l.commentText, "gross domestic"); },
       {"A", "B"}},
      {"ticked, no words", [](SeriesListLayout& l) { l.commentFilterOn = 1; }, {}},
      {"weekly",
       [](SeriesListLayout& l) {
         // Asking for one day a week also finds the calendar that steps every seven days, so W4 is
         // listed although its scheme differs from the one set here.
         l.frequencyFilterOn = 1, l.frequency.scheme = kSchemeDaysPerWeek, l.frequency.periods = 1;
       },
       {"W3", "W4"}},
      {"monthly",
       [](SeriesListLayout& l) {
         l.frequencyFilterOn = 1, l.frequency.scheme = kSchemePeriodsPerYear, l.frequency.periods = 12;
       },
       {"A"}},
      {"start year <= 1994", [](SeriesListLayout& l) { l.startYearFilterOn = 1, l.startYearBound = 1994; }, {"B"}},
      {"end year >= 2000", [](SeriesListLayout& l) { l.endYearFilterOn = 1, l.endYearBound = 2000; },
       {"C", "W3", "W4"}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh layout; otherwise the filters of the cases before it would
    // still be on and narrow the list further.
    d->Layout() = SeriesListLayout();
    c.set(d->Layout());
    // The layout is changed in place, so ApplyLayout has to take it in before RefreshRows builds
    // the rows from it.
    d->ApplyLayout();
    d->RefreshRows();
    EXPECT_EQ(Names(d), c.shown) << c.what;
  }
}

TEST_F(DataDocumentTest, SortOrdersAndTypeAheadOnlyWhenSortedByName) {
  TestDataDocument* d = OpenABC();
  // AB is added last and so gets entry number 4, which makes the order of addition differ from the
  // order by name in the checks below.
  Add(d, DataTestEntry("AB", DataTestCalendar(kSchemePeriodsPerYear, 4, 1990, 1), 0, "Alpha"), {});
  d->RefreshRows();
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A", "B", "C", "AB"}));  // order of addition
  // Not sorted by name: a typed letter is not the list's.
  EXPECT_EQ(d->OnKey(EEventZone::kCharMessage, 'c', 0), 0);
  EXPECT_EQ(d->VViewScroll::Focus(), 0);
  struct Case {
    int order;
    std::vector<std::string> names;
  };
  // Equal frequencies fall back to the name: AB and B are both quarterly, and AB comes first
  // though it was added later. Comments compare with capitals before small letters, so "Gross"
  // precedes "domestic", and the empty comment of C comes first.
  const Case cases[] = {{kSortByName, {"A", "AB", "B", "C"}},
                        {kSortByFrequency, {"C", "A", "AB", "B"}},  // A(nnual), M, Q, Q
                        {kSortByComments, {"C", "AB", "A", "B"}}};  // "", "Alpha", "Gross...", "domestic..."
  for (const Case& c : cases) {
    d->Layout().sortOrder = c.order;
    d->RefreshRows();
    EXPECT_EQ(Names(d), c.names) << c.order;
  }
  d->Layout().sortOrder = kSortByName;
  d->RefreshRows();
  // The rows are now A, AB, B, C, so a typed b moves the focus to row 2, and the result 1 tells
  // that the key was used.
  EXPECT_EQ(d->OnKey(EEventZone::kCharMessage, 'b', 0), 1);
  EXPECT_EQ(d->VViewScroll::Focus(), 2);
  // Typed letters gather into a prefix, so the b has to be dropped before a new one starts. Then a
  // and b together lead to AB in row 1, and Backspace shortens the prefix to a, which leads back
  // to row 0.
  d->ResetKeyBuffer();
  EXPECT_EQ(d->OnKey(EEventZone::kCharMessage, 'a', 0), 1);
  EXPECT_EQ(d->OnKey(EEventZone::kCharMessage, 'b', 0), 1);
  EXPECT_EQ(d->VViewScroll::Focus(), 1);
  EXPECT_EQ(d->OnKey(EEventZone::kKeyDownMessage, platform::kVkBack, 1), 1);
  EXPECT_EQ(d->VViewScroll::Focus(), 0);
}

TEST_F(DataDocumentTest, ADeletedSeriesComesBackWithItsNumberAtTheNoticeAfterUndo) {
  TestDataDocument* d = OpenABC();
  SelectNamed(d, {"B"});
  d->Delete();
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A", "B", "C"}));  // until the notice
  app_->RefreshAfterCommand();
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A", "C"}));
  std::string label;
  ASSERT_TRUE(d->GetUndoLabel(label));
  EXPECT_EQ(label, "Deletion");
  d->Undo();
  app_->RefreshAfterCommand();
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A", "B", "C"}));
  // The series returns under its old entry number 2, not as a new entry at the end, so numbers
  // held elsewhere still mean the same series.
  EXPECT_EQ(d->RowEntry(1), 2);
  EXPECT_EQ(d->Entry(2)->state, 0);
}

TEST_F(DataDocumentTest, AddingASeriesOfAnExistingNameReplacesItAndOneUndoRestoresIt) {
  TestDataDocument* d = OpenABC();
  // The small letter is deliberate in effect: names are matched without regard to case, so this
  // entry replaces A and the call below returns its number 1.
  SeriesListEntry a = DataTestEntry("a", DataTestCalendar(kSchemePeriodsPerYear, 4, 2001, 2), 3, "new");
  const double values[] = {7, 8, 9};
  // The replacement changes both the header and the values. Between BeginStep and EndStep they
  // count as one step, so the single Undo below brings back the 12 observations and the old
  // comment together.
  d->BeginStep("Series Edit");
  EXPECT_EQ(d->AddSeriesEntry(a, values), 1);
  d->EndStep();
  EXPECT_EQ(d->EntryCount(), 3);
  EXPECT_EQ(d->Entry(1)->state, kEntryHeaderChanged | kEntryValuesChanged);
  EXPECT_EQ(d->EntryObservations(1), 3);
  EXPECT_EQ(d->Entry(1)->newValues[2], 9);
  EXPECT_EQ(d->GetTextFlag(), 1);
  d->Undo();
  EXPECT_EQ(d->Entry(1)->state, 0);
  EXPECT_EQ(d->EntryObservations(1), 12);
  EXPECT_STREQ(d->EntryComment(1, 0), "Gross Domestic Product");
  // A new name is appended as a new entry, which Undo deletes again.
  d->BeginStep("Series Edit");
  EXPECT_EQ(d->AddSeriesEntry(DataTestEntry("D", a.dates, 0), nullptr), 4);
  d->EndStep();
  EXPECT_EQ(d->Entry(4)->state, kEntryNew);
  d->Undo();
  // Undo marks the entry as deleted and keeps its place in the list, so Redo can bring it back
  // under the same number 4.
  EXPECT_EQ(d->Entry(4)->state, kEntryDeleted);
  d->Redo();
  EXPECT_EQ(d->Entry(4)->state, kEntryNew);
}

TEST_F(DataDocumentTest, Y2KUpdateMovesTwoDigitYearsAndRedateGivesTheChosenCalendar) {
  auto* d = new TestDataDocument(*app_);
  // The year 95 has two digits and becomes 1995. The year 2001 is left alone, and so is the
  // undated series, whose start year 5 is small but is no date.
  Add(d, DataTestEntry("OLD", DataTestCalendar(kSchemePeriodsPerYear, 4, 95, 1), 2), {1, 2});
  Add(d, DataTestEntry("NEW", DataTestCalendar(kSchemePeriodsPerYear, 4, 2001, 1), 2), {1, 2});
  Add(d, DataTestEntry("UND", DataTestCalendar(kSchemeUndated, 1, 5, 1), 2), {1, 2});
  Show(d);
  d->SelectAll();
  d->Y2KUpdate();
  EXPECT_EQ(d->EntryCalendar(1)->EntryToText(1, true), "1995:01");
  EXPECT_EQ(d->EntryCalendar(2)->EntryToText(1, true), "2001:01");
  // Only the header flag is set, because the update moves the calendar and leaves the values as
  // they are.
  EXPECT_EQ(d->Entry(1)->state, kEntryHeaderChanged);
  EXPECT_EQ(d->Entry(2)->state, 0);
  EXPECT_EQ(d->Entry(3)->state, 0);
  d->Undo();
  EXPECT_EQ(d->EntryCalendar(1)->startYear, 95);

  // Series Redate: the date dialog from the first selected series'
  // calendar; its answer dates every selected series.
  SelectNamed(d, {"OLD", "NEW"});
  std::string title;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    title = r.Get(w).title;
    // Monthly from 1980:3 gives both series a calendar that differs from their quarterly ones in
    // frequency as well as in start.
    r.Press(w, platform::DialogControlId(DateDialogClass::kFirstStandard + DateDialogClass::kMonthly));
    r.Type(w, platform::DialogControlId(DateDialogClass::kYear), "1980");
    r.Type(w, platform::DialogControlId(DateDialogClass::kPeriod), "3");
    r.Press(w, 1);
  });
  d->RedateSeries();
  EXPECT_EQ(d->EntryCalendar(1)->EntryToText(1, true), "1980:03");
  // The second observation is looked at here: one month after 1980:03 is 1980:04. This shows that
  // the second selected series got the monthly calendar too, and the next check that it kept its
  // two values.
  EXPECT_EQ(d->EntryCalendar(2)->EntryToText(2, true), "1980:04");
  EXPECT_EQ(d->EntryObservations(2), 2);
  std::string label;
  d->GetUndoLabel(label);
  EXPECT_EQ(label, "Series Redate");
}

TEST_F(DataDocumentTest, SeriesDroppedOnAWindowAreOneStepAndReadBackWithinTheirCount) {
  TestDataDocument* source = OpenABC();
  SelectNamed(source, {"A", "B"});
  int format = 0;
  std::string buffer;
  ASSERT_EQ(source->BeginDragItems(&format, buffer), 1);
  EXPECT_EQ(format, 1030);
  std::vector<const SeriesListEntry*> dragged;
  // Starts as null and is passed in again at each call, which sets it to the next dragged entry
  // until the call returns 0.
  const void* item = nullptr;
  while (source->NextDragItem(&format, buffer, &item)) dragged.push_back(static_cast<const SeriesListEntry*>(item));
  ASSERT_EQ(dragged.size(), 2u);
  // Beginning the drag has the values loaded, so a receiver can read them through the entry; index
  // 3 is the fourth and last value of B.
  EXPECT_EQ(dragged[1]->loadedValues[3], 40);

  auto* target = new TestDataDocument(*app_);
  Show(target);
  EXPECT_EQ(target->AcceptsNotice(1030, source), 0);  // a plain window refuses drops
  // Since the window refuses the drop when asked, the test makes the calls of an accepted drop
  // itself: BeginNotice, then HandleNotice for each entry, then EndNotice. The step spans all of
  // them, which is why one Undo empties the list.
  ASSERT_EQ(target->BeginNotice(1030), 1);
  for (const SeriesListEntry* e : dragged) EXPECT_EQ(target->HandleNotice(1030, 0, 0, e), 1);
  target->EndNotice();
  app_->RefreshAfterCommand();
  EXPECT_EQ(Names(target), (std::vector<std::string>{"A", "B"}));
  std::string label;
  target->GetUndoLabel(label);
  EXPECT_EQ(label, "Additions");
  target->Undo();
  app_->RefreshAfterCommand();
  EXPECT_TRUE(Names(target).empty());

  // A window of another kind reads them as a series reader.
  DataDrop drop(dragged);
  SeriesHeader header;
  ASSERT_EQ(drop.NextSeries(header), 1);
  ASSERT_EQ(drop.ReadHeader(header), 1);
  EXPECT_STREQ(header.comments[0], "Gross Domestic Product");
  std::vector<double> got;
  while (drop.NextValue()) got.push_back(drop.Value());
  EXPECT_EQ(got.size(), 12u);
  EXPECT_EQ(got.back(), 12);
  ASSERT_EQ(drop.NextSeries(header), 1);
  drop.ReadHeader(header);
  got.clear();
  while (drop.NextValue()) got.push_back(drop.Value());
  EXPECT_EQ(got, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(drop.NextSeries(header), 0);
}

TEST_F(DataDocumentTest, CopyNamesOnlyPutsTheSelectedNamesOnTheClipboard) {
  TestDataDocument* d = OpenABC();
  d->CopySpecial();  // nothing selected: nothing copied
  std::string text;
  EXPECT_FALSE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  SelectNamed(d, {"A", "C"});
  d->CopySpecial();
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  // Each name is followed by a line end, the last one too, and the unselected B is left out.
  EXPECT_EQ(text, "A\nC\n");
}

TEST_F(DataDocumentTest, FindOpensTheFirstSeriesHoldingTheValueAtItsObservation) {
  testsupport::AlertCapture alerts;
  TestDataDocument* d = OpenABC();
  // Observations count from 1 and the buffer from 0, so this makes observation 2 of B missing, the
  // place the NA case expects.
  d->Entry(2)->newValues[1] = NAValue;
  struct Case {
    const char* typed;
    std::pair<int, int> opened;  // entry, observation; (0, 0): "Not Found"
  };
  // The comparison leaves room for rounding: 7.000000000001 finds the 7 in A, while 7.0001 is too
  // far away and finds nothing. A holds 1 to 12, so 30 is first met as the third value of B.
  const Case cases[] = {{"30", {2, 3}}, {"7.000000000001", {1, 7}}, {"7.0001", {0, 0}}, {"NA", {2, 2}}};
  for (const Case& c : cases) {
    d->opened.clear();
    alerts.Texts().clear();
    system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      r.Type(w, platform::DialogControlId(ValueFindDialogClass::kValueField), c.typed);
      r.Press(w, 1);
    });
    d->Find();
    if (c.opened.first == 0) {
      EXPECT_TRUE(d->opened.empty()) << c.typed;
      EXPECT_EQ(alerts.Texts(), (std::vector<std::string>{"Not Found"})) << c.typed;
      continue;
    }
    ASSERT_EQ(d->opened.size(), 1u) << c.typed;
    EXPECT_EQ(d->opened[0], c.opened) << c.typed;
    // Besides opening the series, Find moves the focus to its row and leaves it as the only
    // selected entry.
    EXPECT_EQ(d->RowEntry(d->VViewScroll::Focus()), c.opened.first) << c.typed;
    EXPECT_EQ(d->SelectedEntries(), std::vector<int>{c.opened.first}) << c.typed;
  }
}

TEST_F(DataDocumentTest, MenusFollowTheSelectionAndTheReadOnlyState) {
  TestDataDocument* d = OpenABC();
  d->UpdateDocumentMenus();
  const auto& texts = system_.Get(app_->Frame()).itemText;
  EXPECT_EQ(texts.at(command::kMerge), "Import...");
  EXPECT_EQ(texts.at(command::kCopySpecial), "Copy Names Only");
  EXPECT_EQ(texts.at(command::kChangeLayout), "Reset List...");
  // These commands work on selected series, so they are off while nothing is selected. Find
  // searches the whole list and stays on.
  for (int id : {command::kCut, command::kDelete, command::kCopySpecial, command::kViewStatistics})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(command::kFind));
  EXPECT_FALSE(Enabled(command::kSave));
  SelectNamed(d, {"B"});
  d->UpdateDocumentMenus();
  for (int id : {command::kCut, command::kDelete, command::kCopySpecial, command::kViewTimeSeriesGraph})
    EXPECT_TRUE(Enabled(id)) << id;
  d->SetReadOnly(1);
  d->UpdateDocumentMenus();
  EXPECT_FALSE(Enabled(command::kDelete));
  // Copying names changes nothing in the window, so the read-only state leaves it enabled while
  // Delete goes off.
  EXPECT_TRUE(Enabled(command::kCopySpecial));
  // The editing buttons follow the read-only state at activation.
  d->OnActivate();
  const ToolbarButtonSet* set = d->ButtonSet();
  ASSERT_NE(set, nullptr);
  // The button array has no count; an entry with a negative command id ends it.
  for (const ToolbarButton* b = set->buttons; b->commandId >= 0; ++b)
    if (b->commandId == EDataDocument::kButtonImport) {
      EXPECT_FALSE(b->state & ToolbarButton::kEnabled);
    }
}

TEST_F(DataDocumentTest, TheLayoutDialogSetsTheFiltersAndTheSortOrder) {
  TestDataDocument* d = OpenABC();
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "List Which Series");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(DataDocDialogClass::kSortOrder)).selection, kSortByName);
    r.Type(w, platform::DialogControlId(DataDocDialogClass::kCommentText), "gross");  // ticks "Comments which include"
    r.Choose(w, platform::DialogControlId(DataDocDialogClass::kSortOrder), kSortByComments);
    r.Press(w, 1);
  });
  ASSERT_EQ(d->ChangeLayout(), 1);
  EXPECT_EQ(d->Layout().commentFilterOn, 1);
  app_->RefreshAfterCommand();
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A", "B"}));  // "Gross..." sorts before "domestic..."
  // A ticked year filter needs a year; Cancel leaves the layout.
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_TRUE(r.GetControl(w, 1006).checked);
    // The answer is queued first because pressing 1 raises a message box about the missing year.
    // The dialog stays open after it, so the press of 2 is what closes it, and ChangeLayout
    // returns 0.
    system_.ScriptAnswer(platform::BoxAnswer::kOk);
    r.Press(w, 1010);
    r.Press(w, 1);
    r.Press(w, 2);
  });
  EXPECT_EQ(d->ChangeLayout(), 0);
  EXPECT_EQ(d->Layout().startYearFilterOn, 0);
}

// Two columns of a comma-separated file, imported twice through the
// scripted dialogs: two entries, not four; one Undo removes an import.
TEST_F(DataDocumentTest, ImportingTheSameFileTwiceReplacesItsSeries) {
  auto* d = new TestDataDocument(*app_);
  Show(d);
  const std::string path = dir_.Write("two.csv", "X,Y\n1,10\n2,20\n3,30\n");
  // Queues the file answer, the dialog script and the box answer anew for each import, and
  // refreshes after it so that the rows can be read.
  auto importOnce = [&] {
    system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 4});  // Comma separated
    system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      system_.ScriptAnswer(platform::BoxAnswer::kYes);  // no dates: correct
      r.Press(w, kImportOk);
    });
    EXPECT_EQ(d->Merge(), 1);
    app_->RefreshAfterCommand();
  };
  importOnce();
  EXPECT_EQ(Names(d), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(system_.Dialogs().FileRequests().back().title, "Import Data");
  // The values are loaded before they are read. Observation 3 of Y is 30, and observation 4, past
  // the end, reads as NA and not as an error.
  d->LoadSeries(2);
  EXPECT_EQ(d->GetSeriesValue(2, 3), 30);
  EXPECT_TRUE(IsNA(d->GetSeriesValue(2, 4)));
  importOnce();
  EXPECT_EQ(d->EntryCount(), 2);
  // The entry was new and not yet saved, so it keeps that flag and gains the two for changed
  // header and values. The first Undo takes back just these two; the second removes the import
  // itself.
  EXPECT_EQ(d->Entry(1)->state, kEntryNew | kEntryHeaderChanged | kEntryValuesChanged);
  d->Undo();
  EXPECT_EQ(d->Entry(1)->state, kEntryNew);
  d->Undo();
  app_->RefreshAfterCommand();
  EXPECT_TRUE(Names(d).empty());
}

// A column of dates in a file imported without dates: the target the
// import dialog gave the file's dates is set back to Undated by hand; the
// 40 cells of the date column are not numbers and read as NA, told in one
// alert (the first cell and how many more), not one alert a cell.
TEST_F(DataDocumentTest, ManyCellsReadAsNAAreToldInOneAlert) {
  auto* d = new TestDataDocument(*app_);
  Show(d);
  std::string text = "DATE,X\n";
  // Rows run by quarters from 1990:1 for i = 0 to 1999:4 for i = 39, where 39 / 4 gives 9 years
  // and 39 % 4 + 1 gives period 4.
  for (int i = 0; i < 40; ++i)
    text += std::to_string(1990 + i / 4) + ":" + std::to_string(i % 4 + 1) + "," + std::to_string(i) + "\n";
  const std::string path = dir_.Write("dated.csv", text);
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 4});  // Comma separated
  std::string targetShown;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    targetShown = r.GetControl(w, platform::DialogControlId(kImportTargetDates)).text;
    // This press opens the date dialog inside the import dialog. The second script, queued below,
    // answers it, and the press returns once that dialog has closed. The text shown for the dates
    // is read beforehand, while it still holds what the file suggested.
    r.Press(w, platform::DialogControlId(kImportSetTargetDates));
    system_.ScriptAnswer(platform::BoxAnswer::kYes);  // no dates: correct
    r.Press(w, kImportOk);
  });
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {  // the Target dates
    r.Press(w, platform::DialogControlId(DateDialogClass::kOtherRadio));
    r.Press(w, platform::DialogControlId(DateDialogClass::kFirstScheme + kSchemeUndated));
    r.PressEnter(w);
  });
  testsupport::AlertCapture alerts;
  // The alert's wording comes from this message file, so it has to be open while the import runs.
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  EXPECT_TRUE(RunShowingErrors([&] { EXPECT_EQ(d->Merge(), 1); }));
  CloseMessageFile();
  EXPECT_EQ(targetShown, "Quarterly Data From 1990:01");
  ASSERT_EQ(alerts.Texts().size(), 1u);
  // The message names row 2 because row 1 holds the labels. It names one cell and counts the rest:
  // 1 and 39 make the 40 rows of the file.
  EXPECT_NE(alerts.Texts()[0].find("Cell 1990:1 in row 2 of series DATE at 1 is not a number, nor are 39 other cells"),
            std::string::npos)
      << alerts.Texts()[0];
}

// A column without a label takes the name asked for it; Cancel in the
// name dialog stops the import.
TEST_F(DataDocumentTest, AColumnWithoutANameTakesTheNameAskedForIt) {
  auto* d = new TestDataDocument(*app_);
  Show(d);
  // The header line ends in a comma, so the second column exists but its label is empty.
  const std::string path = dir_.Write("unnamed.csv", "X,\n1,10\n2,20\n");
  int asked = 0;
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 4});  // Comma separated
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    system_.ScriptAnswer(platform::BoxAnswer::kYes);  // no dates: correct
    r.Press(w, kImportOk);
  });
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    ++asked;
    r.Type(w, platform::DialogControlId(kNameField), "zed");
    r.Press(w, kNameOk);
  });
  EXPECT_EQ(d->Merge(), 1);
  app_->RefreshAfterCommand();
  EXPECT_EQ(asked, 1);
  // The name typed as "zed" is listed in capitals.
  EXPECT_EQ(Names(d), (std::vector<std::string>{"X", "ZED"}));
  d->LoadSeries(2);
  EXPECT_EQ(d->GetSeriesValue(2, 2), 20);
}

// The selection exported as comma-separated text reads back equal in
// pandas; with nothing selected no file dialog is asked.
TEST_F(DataDocumentTest, TheSelectionExportedReadsBackEqualInPandas) {
  TestDataDocument* d = OpenABC();
  // Index 4 is observation 5, which has to come out as the nan between 4.0 and 6.0 in the line
  // expected at the end.
  d->Entry(1)->newValues[4] = NAValue;
  EXPECT_EQ(d->Export(), 0);
  EXPECT_TRUE(system_.Dialogs().FileRequests().empty());
  SelectNamed(d, {"A"});
  const std::string path = dir_.path() + "/a.csv";
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 4});  // Comma separated
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) { r.Press(w, 1); });
  ASSERT_EQ(d->Export(), 1);
  EXPECT_EQ(d->Entry(1)->loadedValues, nullptr);  // the values loaded for it are let go
  // The script takes the last column, because a column of dates may stand before it, and prints
  // its label, the row count and the values in a form that shows every digit needed to tell them
  // apart.
  const std::string script = dir_.Write("check.py",
                                        "import sys, pandas\n"
                                        "f = pandas.read_csv(sys.argv[1])\n"
                                        "print(list(f.columns)[-1], len(f), ' '.join(repr(v) for v in f.iloc[:, -1]))\n");
  const std::string out = dir_.path() + "/out.txt";
  // Python's output goes to a file that is read back below; a result other than 0 from the command
  // stops the test before that.
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + path + " > " + out).c_str()), 0);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "A 12 1.0 2.0 3.0 4.0 nan 6.0 7.0 8.0 9.0 10.0 11.0 12.0");
}

// An error while the second series is read (the user's break, injected
// at the reader's second progress step) closes the file and ends the step
// before it unwinds: the first series stays, and one Undo takes it away.
TEST_F(DataDocumentTest, AnErrorDuringImportKeepsTheSeriesReadAsOneStep) {
  // The file holds a monthly and a quarterly series of four values each, so the break can fall
  // between two complete series.
  const std::string path = dir_.Write("cut.prt",
                                      "\n A\n Monthly Data From 1995:01 To 1995:04\n\n"
                                      "===============================================================================\n"
                                      "   1995:01      1.00000000      2.00000000      3.00000000      4.00000000\n"
                                      "\n B\n Quarterly Data From 1990:01 To 1990:04\n\n"
                                      "===============================================================================\n"
                                      "   1990:01     10.00000000     20.00000000     30.00000000     40.00000000\n");
  auto* d = new TestDataDocument(*app_);
  Show(d);
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 9});  // portable text
  testsupport::ScriptedRequests breaking;
  // Steps below 2 pass, so A is read whole before the exception cuts off B.
  breaking.progressStep = [](double step) {
    if (step >= 2) throw InterruptException{1};
  };
  EXPECT_THROW(d->Merge(), InterruptException);
  app_->RefreshAfterCommand();
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A"}));
  std::string label;
  ASSERT_TRUE(d->GetUndoLabel(label));
  EXPECT_EQ(label, "Data import");
  // The step was closed: a change made outside any step joins it not.
  d->AddSeriesEntry(DataTestEntry("D", DataTestCalendar(kSchemeUndated, 1, 1, 1), 0), nullptr);
  // D was added outside a step and so left nothing to undo. This Undo therefore reaches back to
  // the import and removes A, and D remains.
  d->Undo();
  app_->RefreshAfterCommand();
  EXPECT_EQ(Names(d), (std::vector<std::string>{"D"}));
}

// A write that fails half-way (the user's break, injected at the
// writer's second progress step) leaves the file it would have replaced
// as it was, and nothing beside it.
TEST_F(DataDocumentTest, AnExportThatFailsLeavesTheOldFileWhole) {
  TestDataDocument* d = OpenABC();
  d->SelectAll();
  const std::string path = dir_.Write("old.csv", "old contents\n");
  testsupport::ScriptedRequests breaking;
  // The writer is let through its first step, so the failure comes when the export is under way
  // and not before it has begun.
  breaking.progressStep = [](double step) {
    if (step >= 2) throw InterruptException{1};
  };
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 4});  // Comma separated
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) { r.Press(w, 1); });
  EXPECT_THROW(d->Export(), InterruptException);
  std::ifstream in(path);
  std::stringstream whole;
  whole << in.rdbuf();
  EXPECT_EQ(whole.str(), "old contents\n");
  int files = 0;
  // Only old.csv was put into this folder, so a partly written file left behind would raise the
  // count to 2.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

}  // namespace
