// The series window over a language session: the series of the table
// listed after the command that made them (never "Constant"), one window
// at most, the rebuild that waits for the end of a run, %SELSERIES from
// its selection, series dropped from another data window, the Data View
// and the covariance/correlation matrix against numpy, the menus and the
// editor a line opens. Series are made as SET makes them (a global
// SERIES[REAL] variable written over a range).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document_manager.h"
#include "gui/report/report_document.h"
#include "gui/series_edit/zolt_ts_edit_document.h"
#include "gui/series_list/series_window.h"
#include "gui/series_list/zolt_series_list.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "tests/gui/variables/language_session.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"

namespace {

// Fixture shared by the tests below. Set() fills the language's series table directly, Open()
// shows the window over it, and the static helpers read back what the window, the table or a
// report holds. A series made by Set() shows in an open window only after
// workbench_->RefreshAfterCommand(), so the tests call that between making series and looking at
// the list.
class SeriesWindowTest : public LanguageSessionDocumentsTest {
 protected:
  // The series window as View/Series Window opens it, laid out on screen.
  ZOLTSeriesList* Open() {
    ZOLTSeriesList* list = OpenSeriesWindow(*workbench_);
    // The window is sized and painted only after the pending events of its creation have been
    // dispatched.
    system_.Dispatch(false);
    system_.Resize(list->GetFrameWindow(), 700, 400);
    system_.PaintPending(list->GetFrameWindow());
    return list;
  }
  // A SERIES[REAL] variable made as SET makes it, with values on the
  // entries from `first`; the refresh after the command follows.
  void Set(const char* name, int first, const std::vector<double>& values) {
    auto* s = static_cast<SERIES*>(FindOrCreateVariable(name, typeid_::kSeriesReal));
    // The array from PrepareForWrite is indexed by entry number, not from 0: Set("Y", 5, ...) with
    // 16 values gives last = 20 and writes data[5] to data[20]. The range has to cover every value
    // written.
    const int last = first + static_cast<int>(values.size()) - 1;
    auto* data = reinterpret_cast<double*>(s->PrepareForWrite({first, last}));
    for (int i = 0; i < static_cast<int>(values.size()); ++i) data[first + i] = values[static_cast<std::size_t>(i)];
  }
  // The value at entry t is offset + scale * t, so it follows the entry number and not the
  // position in the vector: Ramp(5, 20, 1, 100) runs from 105 to 120.
  static std::vector<double> Ramp(int first, int last, double scale, double offset = 0) {
    std::vector<double> v;
    for (int t = first; t <= last; ++t) v.push_back(offset + scale * t);
    return v;
  }
  // Names in the order of the rows. A row is turned into its entry by RowEntry first, since
  // EntryName takes an entry and not a row.
  static std::vector<std::string> Names(ZOLTSeriesList* list) {
    std::vector<std::string> names;
    for (int row = 0; row < list->Items().Count(); ++row) names.emplace_back(list->EntryName(list->RowEntry(row)));
    return names;
  }
  static std::string Line(ZOLTSeriesList* list, int row) {
    std::string text;
    int selected = 0;
    list->GetItemText(row, text, &selected);
    return text;
  }
  // Replaces the selection: everything is cleared, then each matching row is added. The order of
  // `names` leaves no trace in the rows selected, and a name that is not listed is passed over
  // silently. Names are compared exactly, so they are given in the upper case of the table.
  static void SelectNamed(ZOLTSeriesList* list, std::initializer_list<const char*> names) {
    list->Items().SelectAll(0);
    for (const char* name : names)
      for (int row = 0; row < list->Items().Count(); ++row)
        if (std::string(list->EntryName(list->RowEntry(row))) == name) list->Items().SelectRange(row, row, 1);
  }
  static SERIES* SeriesNamed(const char* name) {
    SymbolEntry e{};
    // A name that is missing and a name of another type both give nullptr. The type check has to
    // come before the cast, as e.object is a SERIES only for this type.
    if (!LookupSymbol(name, &e, symbolscope::kGlobal) || e.typeId != typeid_::kSeriesReal) return nullptr;
    return static_cast<SERIES*>(e.object);
  }
  // The report windows open now, newest last.
  std::vector<EReport*> Reports() {
    std::vector<EReport*> reports;
    // Each report is inserted at the front, which reverses the order of the document chain and
    // lets the tests take the latest one with back().
    for (EDocument* d = workbench_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (auto* r = dynamic_cast<EReport*>(d)) reports.insert(reports.begin(), r);
    return reports;
  }
  std::string Title(EDocument* d) { return system_.Get(d->GetFrameWindow()).title; }
  bool Enabled(int id) {
    const auto& disabled = system_.Get(workbench_->OwnerFrame()).disabled;
    // A command without an entry in the map has not been greyed and counts as enabled. The answer
    // is as fresh as the last UpdateDocumentMenus().
    const auto it = disabled.find(id);
    return it == disabled.end() || !it->second;
  }
  struct Cell {
    std::string text;
    double value = 0;
    std::int32_t kind = CellDisplay::kEmpty;
  };
  // Reads one cell of a report the way it is displayed, with its text, number and kind together.
  // For a kReal cell the number is in `value`, so it can be compared without parsing the text.
  static Cell ReportCellAt(const SPREADREPORT& report, int row, int column) {
    Cell cell;
    char text[SPREADREPORT::kDisplayBytes] = {};
    CellDisplay display;
    report.FormatCell(row, column, text, cell.value, display, cell.kind);
    cell.text = text;
    return cell;
  }

  // Built anew with the fixture for each test, so the captured texts start empty and a test can
  // expect exactly one alert without clearing first.
  testsupport::AlertCapture alerts_;
};

TEST_F(SeriesWindowTest, ListsTheTablesSeriesButNeverConstantOnceTheCommandHasEnded) {
  ZOLTSeriesList* list = Open();
  EXPECT_EQ(Title(list), "List of Series");
  EXPECT_TRUE(Names(list).empty());
  Set("X", 1, Ramp(1, 10, 1));
  Set("Y", 5, Ramp(5, 20, 2));
  // Making a series only marks the list as out of date; its rows stay as they were until the
  // refresh.
  EXPECT_TRUE(list->RebuildPending());
  EXPECT_TRUE(Names(list).empty());
  workbench_->RefreshAfterCommand();
  EXPECT_FALSE(list->RebuildPending());
  ASSERT_EQ(Names(list), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(Line(list, 0), "X\t10\tU\t1  10\t");
  // The second field counts the entries from first to last: 5 to 20 is 20 - 5 + 1 = 16.
  EXPECT_EQ(Line(list, 1), "Y\t16\tU\t5  20\t");
  EXPECT_EQ(list->EntrySeriesNumber(list->RowEntry(1)), SeriesNumber(SeriesNamed("Y")));

  // During a run the window waits: the rebuild comes with the refresh
  // after it.
  workbench_->busy = true;
  Set("Z", 1, {1, 1, 1});
  // A refresh while busy leaves the rebuild pending instead of losing it, so the next refresh
  // after the run still brings in Z.
  workbench_->RefreshAfterCommand();
  EXPECT_TRUE(list->RebuildPending());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"X", "Y"}));
  workbench_->busy = false;
  workbench_->RefreshAfterCommand();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"X", "Y", "Z"}));

  // A second request activates the same window.
  EXPECT_EQ(OpenSeriesWindow(*workbench_), list);
  int windows = 0;
  for (EDocument* d = workbench_->Documents().FirstDocument(); d; d = d->NextDocument())
    windows += dynamic_cast<ZOLTSeriesList*>(d) ? 1 : 0;
  EXPECT_EQ(windows, 1);
  // Closing clears Current(), so the next request makes a window again. That one lists the three
  // series at once, with no refresh after opening.
  list->CloseWithoutPrompt();
  EXPECT_EQ(ZOLTSeriesList::Current(), nullptr);
  ZOLTSeriesList* again = Open();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(Names(again), (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST_F(SeriesWindowTest, SelectedSeriesAreNumberedInListOrderForTheLanguage) {
  Set("X", 1, Ramp(1, 4, 1));
  Set("Y", 1, {1, 4, 9, 16});
  Set("W", 1, {1, 1, 1, 1});
  workbench_->RefreshAfterCommand();
  ZOLTSeriesList* list = Open();
  // Selected as Y, X but expected as X, Y: the numbers follow the rows of the list, not the order
  // of selection.
  SelectNamed(list, {"Y", "X"});
  const std::vector<std::int32_t> expected = {SeriesNumber(SeriesNamed("X")), SeriesNumber(SeriesNamed("Y"))};
  EXPECT_EQ(SelectedSeriesNumbers(), expected);
  EXPECT_EQ(NthSelectedSeriesRow(0), 0);
  EXPECT_EQ(NthSelectedSeriesRow(1), 1);
  // Two rows are selected, so index 2 is past the last one and gives -1.
  EXPECT_EQ(NthSelectedSeriesRow(2), -1);

  const std::string said = RunLines("DECLARE VECTOR[INTEGER] v\nCOMPUTE v = %SELSERIES()\n");
  EXPECT_EQ(said.find("##"), std::string::npos) << said;
  SymbolEntry e{};
  ASSERT_TRUE(LookupSymbol("V", &e, symbolscope::kGlobal));
  const auto* v = static_cast<const MATRIX*>(e.object);
  ASSERT_EQ(v->Rows(), 2);
  // The vector is declared with INTEGER elements, so its data is read as 32-bit integers. The row
  // count asserted above is what makes reading two of them valid.
  const auto* values = static_cast<const std::int32_t*>(v->Data());
  EXPECT_EQ(std::vector<std::int32_t>(values, values + 2), expected);

  // Without the window: no series (0 x 0, kept as an empty vector).
  list->CloseWithoutPrompt();
  // Requests() is asked as well as the language function, so both routes to the selection are seen
  // to be empty once the window is gone.
  EXPECT_TRUE(Requests().SelectedSeries().empty());
  RunLines("COMPUTE v = %SELSERIES()\n");
  ASSERT_TRUE(LookupSymbol("V", &e, symbolscope::kGlobal));
  EXPECT_EQ(static_cast<const MATRIX*>(e.object)->Rows(), 0);
}

TEST_F(SeriesWindowTest, DroppedSeriesReplaceTheirNamesakeFromEntryOneOrBecomeNewSeries) {
  Set("Y", 5, Ramp(5, 8, 1));
  RunLines("COMPUTE r = 1.5\n");
  workbench_->RefreshAfterCommand();
  ZOLTSeriesList* list = Open();
  // Taken before the drop, to show later that Y was written in place and not replaced by a series
  // with another number.
  const std::int32_t yNumber = SeriesNumber(SeriesNamed("Y"));

  // Another data window holds Y, NEWS and R.
  auto* source = new EDataDocument(*workbench_, nullptr);
  source->Activate();
  const std::vector<double> yValues = {7, 8, 9}, newValues = {1, NAValue, 3, 4};
  SeriesListEntry entry;
  std::snprintf(entry.name, sizeof entry.name, "Y");
  entry.observations = 3;
  source->AddSeriesEntry(entry, yValues.data());
  std::snprintf(entry.name, sizeof entry.name, "NEWS");
  entry.observations = 4;
  source->AddSeriesEntry(entry, newValues.data());
  std::snprintf(entry.name, sizeof entry.name, "R");
  // R is handed the array of Y with a count of 1, so it stands for the single value 7.
  entry.observations = 1;
  source->AddSeriesEntry(entry, yValues.data());
  source->RefreshRows();
  // Every row has to be selected here, because the drag carries the selected ones: three rows give
  // the three items counted below.
  source->Items().SelectAll(1);
  int format = 0;
  std::string buffer;
  ASSERT_EQ(source->BeginDragItems(&format, buffer), 1);
  std::vector<const void*> dragged;
  const void* item = nullptr;
  while (source->NextDragItem(&format, buffer, &item)) dragged.push_back(item);
  ASSERT_EQ(dragged.size(), 3u);

  // Both windows are converted to EDocument pointers before they are passed on, so AcceptsNotice
  // gets the address of the EDocument part and not that of the derived class.
  const EDocument* fromSource = source;
  const EDocument* fromList = list;
  // The list refuses a drop from itself, and one from another window while instructions run. The
  // same source is accepted as soon as busy is off again.
  EXPECT_EQ(list->AcceptsNotice(EDataDocument::kDragFormat, fromList), 0);
  workbench_->busy = true;
  EXPECT_EQ(list->AcceptsNotice(EDataDocument::kDragFormat, fromSource), 0);
  workbench_->busy = false;
  ASSERT_EQ(list->AcceptsNotice(EDataDocument::kDragFormat, fromSource), 1);
  // The order of a drop: acceptance, BeginNotice, one HandleNotice for each item, EndNotice. The
  // refresh afterwards is what puts the new series in the list.
  ASSERT_EQ(list->BeginNotice(EDataDocument::kDragFormat), 1);
  for (const void* d : dragged) list->HandleNotice(EDataDocument::kDragFormat, 0, 0, d);
  list->EndNotice();
  workbench_->RefreshAfterCommand();

  // Y keeps its number; entries 1-3 take the dropped values.
  SERIES* y = SeriesNamed("Y");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(SeriesNumber(y), yNumber);
  EXPECT_EQ(y->StoredValue(1), 7);
  EXPECT_EQ(y->StoredValue(3), 9);
  // Y held entries 5 to 8 and the drop wrote 1 to 3, so entry 4 lies in the gap and is missing,
  // while entry 8 keeps its old value of 8.
  EXPECT_TRUE(IsNA(y->StoredValue(4)));
  EXPECT_EQ(y->StoredValue(8), 8);
  // NEWS is a new global series, listed after the command.
  SERIES* fresh = SeriesNamed("NEWS");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->StoredValue(1), 1);
  EXPECT_TRUE(IsNA(fresh->StoredValue(2)));
  EXPECT_EQ(fresh->StoredValue(4), 4);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Y", "NEWS"}));
  // R is a REAL: refused with 101, still a REAL.
  ASSERT_EQ(alerts_.Texts().size(), 1u);
  EXPECT_NE(alerts_.Texts()[0].find("R"), std::string::npos);
  EXPECT_EQ(SeriesNamed("R"), nullptr);
  // The text is checked only for the name R; the number of the message is checked here.
  EXPECT_EQ(LastMessageNumber(), 101);
}

TEST_F(SeriesWindowTest, DataViewSpansEverySelectedSeriesAndRefusesAnEmptyOne) {
  Set("X", 1, Ramp(1, 10, 1));
  Set("Y", 5, Ramp(5, 20, 1, 100));
  // DECLARE gives a series without any observations. It is listed like the others, but has nothing
  // to show in a view.
  RunLines("DECLARE SERIES e\n");
  workbench_->RefreshAfterCommand();
  ZOLTSeriesList* list = Open();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"X", "Y", "E"}));
  SelectNamed(list, {"X", "Y"});
  list->DoDocumentCommand(command::kViewDataTable);
  ASSERT_EQ(Reports().size(), 1u);
  EReport* view = Reports().back();
  EXPECT_EQ(Title(view), "Data View");
  EXPECT_EQ(workbench_->Documents().GetActiveDocument(), view);
  const SPREADREPORT& grid = view->Report();
  std::int32_t rows = 0, columns = 0;
  grid.GetExtent(rows, columns);
  // X covers entries 1 to 10 and Y 5 to 20, so the rows run from entry 1 to 20; the columns are
  // the label and the two series.
  EXPECT_EQ(rows, 20);
  EXPECT_EQ(columns, 3);
  // For a kReal cell an empty `text` means that only the number is compared. For a kText cell the
  // text is compared and `value` is ignored.
  struct Expect {
    int row, column;
    const char* text;
    double value;
    std::int32_t kind;
  };
  // Row r holds entry r + 1. X ends at entry 10, so row 9 holds 10 and row 10 is empty; Y starts
  // at entry 5, so row 4 is its first value, 100 + 5 = 105.
  const Expect cells[] = {
      {0, 0, "1", 0, CellDisplay::kText},       {0, 1, "", 1, CellDisplay::kReal},
      {0, 2, "", 0, CellDisplay::kEmpty},       {9, 1, "", 10, CellDisplay::kReal},
      {10, 1, "", 0, CellDisplay::kEmpty},      {19, 1, "", 0, CellDisplay::kEmpty},
      {4, 2, "105", 105, CellDisplay::kReal},   {19, 2, "", 120, CellDisplay::kReal},
      {3, 1, "4", 4, CellDisplay::kReal},
      {19, 0, "20", 0, CellDisplay::kText},
  };
  for (const Expect& c : cells) {
    const Cell got = ReportCellAt(grid, c.row, c.column);
    EXPECT_EQ(got.kind, c.kind) << c.row << "," << c.column;
    if (c.kind == CellDisplay::kText) {
      EXPECT_EQ(got.text, c.text) << c.row;
    }
    if (c.kind == CellDisplay::kReal) {
      EXPECT_EQ(got.value, c.value) << c.row << "," << c.column;
      // Shown exactly, without decimals the values do not have.
      if (*c.text) {
        // Leading blanks are padding and are cut off before comparing.
        EXPECT_EQ(got.text.substr(got.text.find_first_not_of(' ')), c.text) << c.row;
      }
    }
  }

  // An empty series in the selection: nothing opens.
  SelectNamed(list, {"X", "E"});
  list->DoToolbarCommand(ZOLTSeriesList::kButtonDataView);
  // The count is still 1 from the view opened above, so the refused request added no report.
  EXPECT_EQ(Reports().size(), 1u);
  ASSERT_EQ(alerts_.Texts().size(), 1u);
  EXPECT_EQ(alerts_.Texts()[0], "No data to display");
  // Nothing selected: nothing at all.
  list->Items().SelectAll(0);
  list->DoToolbarCommand(ZOLTSeriesList::kButtonDataView);
  list->DoToolbarCommand(ZOLTSeriesList::kButtonCovariance);
  EXPECT_EQ(Reports().size(), 1u);
  EXPECT_EQ(alerts_.Texts().size(), 1u);
}

TEST_F(SeriesWindowTest, CovarianceMatrixEqualsNumpyBelowAndCorrelationsAbove) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy is missing";
  // Y misses entry 6; Z starts later: the common entries are 3-10 but 6.
  std::vector<double> x, y, z;
  // X gets entries 1 to 10, Y 1 to 12 with a gap at 6, and Z 3 to 12. That leaves seven common
  // entries: 3, 4, 5, 7, 8, 9 and 10.
  for (int t = 1; t <= 12; ++t) {
    if (t <= 10) x.push_back(std::sin(t) + 0.1 * t);
    y.push_back(t == 6 ? NAValue : std::log(t) + 0.05 * t * t);
    if (t >= 3) z.push_back(std::cos(2.0 * t));
  }
  Set("X", 1, x);
  Set("Y", 1, y);
  Set("Z", 3, z);
  workbench_->RefreshAfterCommand();
  ZOLTSeriesList* list = Open();
  SelectNamed(list, {"X", "Y", "Z"});
  list->DoToolbarCommand(ZOLTSeriesList::kButtonCovariance);
  ASSERT_EQ(Reports().size(), 1u);
  EReport* report = Reports().back();
  EXPECT_EQ(Title(report), "Covariance\\Correlation Matrix");
  const SPREADREPORT& grid = report->Report();
  // The rows labelled X, Y, Z and their three numbers.
  std::vector<double> got;
  std::int32_t rows = 0, columns = 0;
  grid.GetExtent(rows, columns);
  // Rows are looked up by label, so titles or blank rows in the report do not matter. The numbers
  // come out in the order X, Y, Z, and a missing or repeated label shows as a count other than 9.
  for (const char* name : {"X", "Y", "Z"})
    for (int row = 0; row < rows; ++row)
      if (ReportCellAt(grid, row, 0).text == name)
        for (int column = 1; column <= 3; ++column) got.push_back(ReportCellAt(grid, row, column).value);
  ASSERT_EQ(got.size(), 9u);

  std::ostringstream data;
  // 17 significant digits carry a double through text unchanged; the default of 6 would swamp the
  // tolerance used below.
  data.precision(17);
  for (const char* name : {"X", "Y", "Z"}) {
    SERIES* s = SeriesNamed(name);
    // Only the common entries go to numpy, which would otherwise take the missing value of Y at
    // entry 6 as data.
    for (int t = 3; t <= 10; ++t)
      if (t != 6) data << s->StoredValue(t) << ' ';
    data << '\n';
  }
  // ddof=0 divides by the number of common entries, 7, and not by 6. Covariances are printed on
  // and below the diagonal and correlations above it, row by row, the same order as in `got`.
  const std::string want = testsupport::RunPython(
      "import sys, numpy as np\n"
      "a = np.array([[float(v) for v in l.split()] for l in sys.stdin.read().strip().split('\\n')])\n"
      "c = np.cov(a, ddof=0); r = np.corrcoef(a)\n"
      "print(' '.join(repr(c[i][j] if j <= i else r[i][j]) for i in range(3) for j in range(3)))\n",
      data.str());
  testsupport::ExpectAllNear(got, testsupport::ParseNumbers(want), 1e-12, 1e-14, "covariances and correlations");

  // No entry that every selected series holds.
  Set("P", 1, {1, 2});
  // P ends at entry 2 and Q starts at 5, so both hold data but share no entry. The alert differs
  // from the one for an empty series in the Data View.
  Set("Q", 5, {5, 6});
  workbench_->RefreshAfterCommand();
  SelectNamed(list, {"P", "Q"});
  list->DoDocumentCommand(command::kViewCovarianceMatrix);
  EXPECT_EQ(Reports().size(), 1u);
  ASSERT_EQ(alerts_.Texts().size(), 1u);
  EXPECT_EQ(alerts_.Texts()[0], "No data for calculation");
}

TEST_F(SeriesWindowTest, MenusGreyWhatTheWindowCannotDoAndALineOpensItsEditor) {
  Set("X", 3, Ramp(3, 6, 1));
  workbench_->RefreshAfterCommand();
  ZOLTSeriesList* list = Open();
  // The greyed state is computed by this call and does not follow the selection by itself, so it
  // is repeated after X is selected.
  list->UpdateDocumentMenus();
  for (int id : {command::kSaveAs, command::kSave, command::kCopy, command::kCut, command::kDelete,
                 command::kViewAutocorrelations, command::kViewStatistics, command::kViewCovarianceMatrix,
                 command::kViewDataTable})
    EXPECT_FALSE(Enabled(id)) << id;
  // Changing the layout needs no selected series, unlike the commands above.
  EXPECT_TRUE(Enabled(command::kChangeLayout));
  EXPECT_EQ(system_.Get(workbench_->OwnerFrame()).itemText.at(command::kChangeLayout), "Change Layout...");
  SelectNamed(list, {"X"});
  list->UpdateDocumentMenus();
  // Walks the command numbers from the first view to the last, so it relies on them being
  // consecutive. One selected series is enough for each, the covariance matrix included.
  for (int id = command::kViewAutocorrelations; id <= command::kViewDataTable; ++id) EXPECT_TRUE(Enabled(id)) << id;
  ToolbarButton* buttons = nullptr;
  const char* kind = nullptr;
  list->GetWindowKind(&buttons, &kind);
  EXPECT_STREQ(kind, "WorkingSeriesList");

  // The line opens the series in the data editor, owned by this window.
  list->OpenLine(0);
  // The editor is found as the active document, so this also shows that opening a line brings the
  // editor to the front. The cast gives nullptr if another kind of window is active.
  auto* editor = dynamic_cast<ZOLTTSEditDocument*>(workbench_->Documents().GetActiveDocument());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->SeriesNumber(), SeriesNumber(SeriesNamed("X")));
  EXPECT_EQ(Title(editor), "Series Edit: X from List of Series");
}

}  // namespace
