// Report and spreadsheet windows on the recording window system: the
// copy of a report and its title, the grid drawn, Report Formatting,
// Paste of a clipboard table, Copy, Export Report read back by pandas,
// Import Data of an xlsx workbook (made by openpyxl) and of a CSV file
// through the data import dialog, the menus, the context menu and the
// toolbar.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/messages/message_file.h"
#include "core/report/spread_report.h"
#include "gui/framework/command_ids.h"
#include "graphics/printing/appl_printer.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/printer_state.h"
#include "gui/report/report_document.h"
#include "gui/import/data_import_dialog.h"
#include "gui/window_dialogs/report_format_dialog.h"
#include "platform/recording_window_system.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "gui/printer/window_printer_dialogs.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;
using D = DataImportDialogClass;

// Rows r0 .. r9: a label, the integer r and the real r * 1.25 + 0.123456,
// under the headings Name, Count and Value.
void FillSample(SPREADREPORT& report) {
  report.SetTitle("Sample Statistics");
  report.DefineColumn(0, 0, 'N', "Name", ReportAttribute::kHeaderCentred);
  report.DefineColumn(1, 0, 0, "Count", ReportAttribute::kHeaderCentred);
  report.DefineColumn(2, 0, 0, "Value", ReportAttribute::kHeaderCentred);
  for (int r = 0; r < 10; ++r) {
    report.AddLabel(r, 0, kCellLeft, ("r" + std::to_string(r)).c_str());
    report.AddInteger(r, 1, kCellRight, r);
    // The added 0.123456 fills all six decimals of the display text. Row 3 gives 3.75 + 0.123456 =
    // 3.873456, and row 9 gives 11.373456, the widest text of the column with nine characters.
    report.AddNumber(r, 2, kCellRight, r * 1.25 + 0.123456);
  }
  report.FitColumn(SPREADREPORT::kAllColumns);
}

// The display text of a grid cell; "" for none.
std::string Shown(const SPREADREPORT& grid, int row, int column) {
  // Zeroed first, so that a position for which FormatCell writes no text comes back as "". Its
  // return value is not looked at.
  char text[SPREADREPORT::kDisplayBytes] = {};
  double value = 0;
  CellDisplay display;
  std::int32_t kind = 0;
  grid.FormatCell(row, column, text, value, display, kind);
  return text;
}

// Opens documents at a fixed size on the recording window system and scripts the dialogs they
// raise. The tests create documents with new and do not delete them; the base fixture closes them
// in TearDown while the application still exists.
class ReportWindowTest : public RecordingDocumentsTest {
 protected:
  template <class Document>
  Document* Show(Document* d) {
    // Painting comes last, after the events of the activation and the resize. It uses up the
    // pending paint, so a later PaintPending returns only what the test itself has invalidated.
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 600, 400);
    system_.PaintPending(d->GetFrameWindow());
    return d;
  }
  EReport* OpenSample() {
    SPREADREPORT_TEMP report(1);
    FillSample(report);
    // The report is a local that ends with this method, so the window can work only because it
    // holds its own copy.
    return Show(new EReport(*app_, report));
  }
  bool Enabled(int id) {
    const auto& disabled = system_.Get(app_->Frame()).disabled;
    const auto it = disabled.find(id);
    // An id that was never switched has no entry and counts as enabled; only a stored true means
    // disabled.
    return it == disabled.end() || !it->second;
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    // Collects the boxes since the start of the test, not since the last call, so a later check in
    // the same test sees the earlier alerts too.
    for (const auto& box : system_.Boxes()) texts.push_back(box.text);
    return texts;
  }
  void ScriptFile(const std::string& path, int typeIndex) {
    // Only queues the answer, so it must be called before the command that opens the file dialog.
    // typeIndex counts the dialog's file types from 0.
    platform::FileDialogAnswer answer;
    answer.cancelled = false;
    answer.paths = {path};
    answer.filterIndex = typeIndex;
    system_.Dialogs().Script(answer);
  }
  RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }

  testsupport::TempDir dir_;
};

TEST_F(ReportWindowTest, ACopyKeepsItsReportsTitleAndNotTheReportsLaterChanges) {
  SPREADREPORT_TEMP report(1);
  FillSample(report);
  EReport* titled = Show(new EReport(*app_, report));
  // A name given to the constructor wins over the report's own title.
  EReport* named = Show(new EReport(*app_, report, "Trend Table"));
  EXPECT_EQ(titled->GetName(), "Sample Statistics");
  EXPECT_EQ(system_.Get(titled->GetFrameWindow()).title, "Sample Statistics");
  EXPECT_EQ(named->GetName(), "Trend Table");
  // Changes the source after both windows were made; a window sharing its cells would now show
  // "changed" instead of "r0".
  report.AddLabel(0, 0, kCellLeft, "changed");
  EXPECT_EQ(Shown(titled->Report(), 0, 0), "r0");
  EXPECT_EQ(std::string(titled->Report().Title()), "Sample Statistics");
  // An empty report window, as the data windows' statistics fill it.
  EReport* empty = Show(new EReport(*app_));
  // Starting at -1 makes sure that the zeros below were written by GetTableSize and are not just
  // the initial values.
  int rows = -1, columns = -1;
  empty->GetTableSize(&rows, &columns);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 0);
}

TEST_F(ReportWindowTest, TheGridIsDrawnUnderItsHeadingsInColumnsAsWideAsTheirTexts) {
  EReport* d = OpenSample();
  // Show has already painted the window, so without this the next PaintPending would have nothing
  // to draw and the list of texts would be empty.
  d->InvalidateAll();
  const std::vector<RecordedDrawing> drawings = system_.PaintPending(d->GetFrameWindow());
  std::vector<std::string> texts;
  int headingY = -1, firstRowY = -1;
  for (const RecordedDrawing& r : drawings) {
    if (r.kind != RecordedDrawing::kText) continue;
    texts.push_back(r.text);
    // Only the first point of a text is used. Comparing the heights of "Value" and "r0" is enough
    // to show that the headings stand above the rows.
    if (r.text == "Value") headingY = r.points[0].y;
    if (r.text == "r0") firstRowY = r.points[0].y;
  }
  for (const char* want : {"Name", "Count", "Value", "r0", "r9", "9", "11.373456"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
  EXPECT_GT(firstRowY, headingY);
  // A column holds its widest text with a character's margin, in the
  // window's font: the numbers' column is wider than the counts'.
  EXPECT_EQ(d->GetColumnWidth(2), d->RepeatedCharWidth(9, '0') + d->CharWidth());
  // The counts are single digits, so that column is set by its heading "Count", which is still
  // narrower than nine digits.
  EXPECT_GT(d->GetColumnWidth(2), d->GetColumnWidth(1));
  // Positions without a cell are not drawn.
  std::string text;
  CellInfo info;
  // Row 20 lies beyond the ten rows of the sample. Such a position is reported as covered, which
  // tells the drawing code to leave it out.
  EXPECT_EQ(d->GetCellText(20, 1, text, &info), kCellCovered);
  EXPECT_EQ(d->GetCellText(3, 2, text, &info), kCellText);
  EXPECT_EQ(text, "3.873456");
  // The cell was added with kCellRight, which is reported here as alignment 1.
  EXPECT_EQ(info.alignment, 1);
}

TEST_F(ReportWindowTest, ReportFormattingGivesTheBlocksRealCellsOneFormat) {
  EReport* d = OpenSample();
  // The selection takes in the labels and the integers as well, so the test also shows that a
  // number format reaches only the real cells.
  d->SelectAll();
  // The script runs while ChangeLayout has the dialog open, so it has to be queued before that
  // call. Capturing by reference works because the call is made in this same scope.
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // The block's formats propose no width and six decimals ("%lf").
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(ReportFormatDialogClass::kWidth)).text, "");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(ReportFormatDialogClass::kDecimals)).text, "");
    // The box is raised and answered inside PressEnter, so its answer must be waiting before the
    // key is pressed.
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // neither width nor decimals
    // Refused input leaves the dialog open, so the same dialog can be corrected and confirmed
    // again.
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, platform::DialogControlId(ReportFormatDialogClass::kWidth), "256");  // more than a number's text holds
    r.Type(w, platform::DialogControlId(ReportFormatDialogClass::kDecimals), "0");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);
    EXPECT_FALSE(r.Get(w).ended);
    // Clearing the width leaves the decimals at "0" from before. One of the two fields is enough,
    // so this Enter is accepted.
    r.Type(w, platform::DialogControlId(ReportFormatDialogClass::kWidth), "");
    r.PressEnter(w);
  });
  ASSERT_EQ(d->ChangeLayout(), 1);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Either Number Width or Decimal Width is Needed", "Value is too Large"}));
  std::string format;
  for (int row = 0; row < 10; ++row) {
    ASSERT_EQ(d->Grid().GetCellFormat(row, 2, format), 1);
    // With no width and zero decimals the format has nothing between the percent sign and the
    // point; 3.873456 is then rounded to "4".
    EXPECT_EQ(format, "%.0lf") << row;
  }
  EXPECT_EQ(Shown(d->Grid(), 3, 2), "4");  // 3.873456
  // Integers and labels keep what they were.
  EXPECT_EQ(Shown(d->Grid(), 3, 1), "3");
  EXPECT_EQ(Shown(d->Grid(), 3, 0), "r3");
  // The next run proposes the block's format; a wider one widens the
  // column (a column's width is a minimum: it never narrows).
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(ReportFormatDialogClass::kWidth)).text, "");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(ReportFormatDialogClass::kDecimals)).text, "0");
    r.Type(w, platform::DialogControlId(ReportFormatDialogClass::kWidth), "12");
    r.Type(w, platform::DialogControlId(ReportFormatDialogClass::kDecimals), "2");
    r.PressEnter(w);
  });
  ASSERT_EQ(d->ChangeLayout(), 1);
  // "3.87" has four characters, so a width of 12 puts eight blanks in front of it.
  EXPECT_EQ(Shown(d->Grid(), 3, 2), "        3.87");
  // The column grows from nine digits to twelve, plus the same margin of one character.
  EXPECT_EQ(d->GetColumnWidth(2), d->RepeatedCharWidth(12, '0') + d->CharWidth());
}

TEST_F(ReportWindowTest, ThreeLinesPastedAtRowFiveMoveRowsFiveOnDownByThree) {
  EReport* d = OpenSample();
  // The newline after the last line ends that line and does not start a fourth: ten rows and three
  // pasted ones make 13.
  ASSERT_TRUE(system_.SystemClipboard().Put({{platform::kTextFormat, "a\t1\t2.5\nb\t2\t3.5\nc\t3\t4.5\n"}}));
  // Paste inserts at the current cell, so this must be set first. Rows 0 to 4 stay, the block
  // takes rows 5 to 7, and the old row 5 becomes row 8.
  d->SetCurrentCell(5, 0, 0);
  d->Paste();
  int rows = 0, columns = 0;
  d->GetTableSize(&rows, &columns);
  EXPECT_EQ(rows, 13);
  EXPECT_EQ(columns, 3);
  const char* labels[] = {"r0", "r1", "r2", "r3", "r4", "a", "b", "c", "r5", "r6", "r7", "r8", "r9"};
  for (int row = 0; row < 13; ++row) EXPECT_EQ(Shown(d->Grid(), row, 0), labels[row]) << row;
  for (int row = 5; row < 8; ++row) {
    ReportCell count, value;
    d->Grid().GetCell(row, 1, count);
    d->Grid().GetCell(row, 2, value);
    // The kind of a pasted cell follows from its text: "1" becomes an integer and "2.5" a real. In
    // row 5 the count is 5 - 4 = 1 and the value 0 + 2.5.
    EXPECT_EQ(count.BaseKind(), kCellInteger) << row;
    EXPECT_EQ(count.integer, row - 4) << row;
    EXPECT_EQ(value.BaseKind(), kCellReal) << row;
    EXPECT_DOUBLE_EQ(value.real, row - 5 + 2.5) << row;
  }
  EXPECT_EQ(Shown(d->Grid(), 8, 1), "5");
  // From the current column on: pasted at column 1, the block starts there.
  ASSERT_TRUE(system_.SystemClipboard().Put({{platform::kTextFormat, "x\ty\n"}}));
  d->SetCurrentCell(0, 1, 0);
  d->Paste();
  // Whole rows are inserted even when the block starts further right. Column 0 of the new row is
  // therefore empty, and "r0" has moved down to row 1 with its row.
  EXPECT_EQ(Shown(d->Grid(), 0, 0), "");
  EXPECT_EQ(Shown(d->Grid(), 0, 1), "x");
  EXPECT_EQ(Shown(d->Grid(), 0, 2), "y");
  EXPECT_EQ(Shown(d->Grid(), 1, 0), "r0");
}

TEST_F(ReportWindowTest, AReportsCopyPastedIntoAnEmptySpreadsheetComesAsAWorksheetBlock) {
  EReport* source = OpenSample();
  source->Copy();  // "Wk1" first among the formats Paste takes
  // Paste could also succeed through plain text, so the worksheet format is checked here before it
  // is used.
  ASSERT_TRUE(system_.SystemClipboard().Has("Wk1"));
  ESpreadSheetDocument* d = Show(new ESpreadSheetDocument(*app_));
  d->Paste();
  int rows = 0, columns = 0;
  d->GetTableSize(&rows, &columns);
  ASSERT_EQ(rows, 11);  // the headings, then the rows
  ASSERT_EQ(columns, 3);
  EXPECT_EQ(Shown(d->Grid(), 0, 2), "Value");
  for (int row = 0; row < 10; ++row) {
    // The headings take row 0 of the spreadsheet, so each source row is found one row lower.
    EXPECT_EQ(Shown(d->Grid(), row + 1, 0), Shown(source->Grid(), row, 0)) << row;
    ReportCell count, value;
    d->Grid().GetCell(row + 1, 1, count);
    d->Grid().GetCell(row + 1, 2, value);
    // AsDouble compares only the number, leaving open whether the worksheet block brings a count
    // back as an integer or as a real.
    EXPECT_DOUBLE_EQ(count.AsDouble(), row) << row;
    EXPECT_DOUBLE_EQ(value.AsDouble(), row * 1.25 + 0.123456) << row;
  }
}

TEST_F(ReportWindowTest, CopyPutsTheTableAsTabSeparatedTextAndInTheOtherFormats) {
  EReport* d = OpenSample();
  d->Copy();
  std::string text;
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  std::istringstream lines(text);
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);) {
    // Accepts both line endings: getline splits at the newline, and a carriage return left at the
    // end is removed. Empty lines are skipped, so a final line break does not count as a row.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty()) got.push_back(l);
  }
  ASSERT_EQ(got.size(), 11u) << text;
  EXPECT_EQ(got[0], "Name\tCount\tValue");
  // Index 0 holds the headings, so row r3 is found at index 4.
  EXPECT_EQ(got[4], "r3\t3\t3.873456");
  for (const char* format : {"Csv", "DIF", "Wk1", "Biff3", "XML Spreadsheet", "Rich Text Format"})
    EXPECT_TRUE(system_.SystemClipboard().Has(format)) << format;

  // A plain spreadsheet window copies nothing.
  SPREADREPORT_TEMP report(1);
  FillSample(report);
  // A known text is put there first, so that a copy that does nothing can be told from one that
  // empties the clipboard.
  ASSERT_TRUE(system_.SystemClipboard().Put({{platform::kTextFormat, "before"}}));
  ESpreadSheetDocument* plain = Show(new ESpreadSheetDocument(*app_, report));
  // With everything selected, a missing selection cannot be the reason why nothing is copied.
  plain->SelectAll();
  plain->Copy();
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  EXPECT_EQ(text, "before");
}

TEST_F(ReportWindowTest, ExportReportToCsvReadBackByPandasEqualsTheGrid) {
  // Reading back needs pandas, so the test is skipped where it is not installed instead of
  // failing.
  if (!testsupport::PythonHas({"pandas"})) GTEST_SKIP() << "python3-pandas is not installed";
  EReport* d = OpenSample();
  // The comma inside a label forces the export to quote it. Unquoted, row 4 would have one field
  // more than the headings and would not read back as the same label.
  d->Grid().AddLabel(4, 0, kCellLeft, "with, comma");
  const std::string path = dir_.path() + "/report.csv";
  ScriptFile(path, 0);  // the first export type: comma separated
  ASSERT_EQ(d->Export(), 1);
  EXPECT_EQ(system_.Dialogs().FileRequests().back().title, "Export Report");
  // The path reaches the script on standard input. Reading each column as strings keeps pandas
  // from changing the cells, and keep_default_na=False keeps an empty cell from becoming a missing
  // value. None of the sample's texts contains the bar used as separator.
  const std::string read = testsupport::RunPython(
      "import sys, pandas\n"
      "t = pandas.read_csv(sys.argv[1] if len(sys.argv) > 1 else sys.stdin.readline().strip(), dtype=str,"
      " keep_default_na=False)\n"
      "print('|'.join(t.columns))\n"
      "for row in t.itertuples(index=False):\n"
      "    print('|'.join(row))\n",
      path + "\n");
  std::istringstream lines(read);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "Name|Count|Value");
  for (int row = 0; row < 10; ++row) {
    ASSERT_TRUE(std::getline(lines, line)) << row;
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, '|');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 3u) << line;
    EXPECT_EQ(cells[0], Shown(d->Grid(), row, 0)) << row;
    EXPECT_EQ(std::stoi(cells[1]), row) << row;
    // The display text is rounded to six decimals, so a file with more digits may differ from it
    // by half a unit of the last one, 5e-7.
    EXPECT_NEAR(std::stod(cells[2]), std::stod(Shown(d->Grid(), row, 2)), 5e-7) << row;
  }
  // No line may follow the tenth row, so a repeated or empty row in the file would show here.
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST_F(ReportWindowTest, MenusContextMenuAndToolbarOfAReportWindow) {
  EReport* d = OpenSample();
  // The states and captions read below are those of the frame's shared menu, so they have to be
  // refreshed for this window first.
  d->UpdateDocumentMenus();
  for (int id : {command::kPrint, command::kExport, command::kMerge, command::kCopy, command::kCopySpecial,
                 command::kSelectAll, command::kChangeLayout, command::kClose})
    EXPECT_TRUE(Enabled(id)) << id;
  for (int id : {command::kSave, command::kSaveAs, command::kPaste, command::kCut, command::kDelete, command::kFind,
                 command::kFindNext, command::kReplace, command::kViewTimeSeriesGraph, command::kViewDataTable})
    EXPECT_FALSE(Enabled(id)) << id;
  const auto& texts = system_.Get(app_->Frame()).itemText;
  EXPECT_EQ(texts.at(command::kCopySpecial), "Copy as TeX");
  EXPECT_EQ(texts.at(command::kChangeLayout), "Change Layout");

  // A plain spreadsheet window pastes, a report window does not.
  SPREADREPORT_TEMP report(1);
  ESpreadSheetDocument* plain = Show(new ESpreadSheetDocument(*app_, report));
  plain->UpdateDocumentMenus();
  EXPECT_TRUE(Enabled(command::kPaste));
  EXPECT_FALSE(Enabled(command::kFind));

  // The menu's answer is queued before it is opened. What it contained is read from LastPopup
  // afterwards, and the entry with no caption and id 0 is the separator.
  system_.ScriptPopup(0);
  d->ShowContextMenu(10, 10);
  std::vector<std::pair<std::string, int>> entries;
  for (const platform::MenuEntry& e : system_.LastPopup()) entries.push_back({e.caption, e.id});
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"Copy", command::kCopy},
                                                               {"Copy->TeX", command::kCopySpecial},
                                                               {"Select All", command::kSelectAll},
                                                               {"", 0},
                                                               {"Print", command::kPrint},
                                                               {"Export", command::kExport},
                                                               {"Reformat", command::kChangeLayout}}));

  // Button 3 selects every cell, 5 copies the TeX table.
  EXPECT_EQ(d->DoToolbarCommand(EReport::kSelectAllButton), 1);
  EXPECT_EQ(d->SelectedRowCount(), 10);
  EXPECT_EQ(d->SelectedColumnCount(), 3);
  // The TeX table goes to the clipboard as plain text, so it is read back with the ordinary text
  // format.
  EXPECT_EQ(d->DoToolbarCommand(EReport::kTeXButton), 1);
  std::string tex;
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, tex));
  EXPECT_NE(tex.find("\\begin{tabular}"), std::string::npos) << tex;
  EXPECT_NE(tex.find("r3"), std::string::npos) << tex;
  // A number without a button does nothing and returns 0, where the buttons above returned 1.
  EXPECT_EQ(d->DoToolbarCommand(8), 0);
}

TEST_F(ReportWindowTest, PrintPutsTheTitleTheHeadingsAndTheRowsOnThePage) {
  EReport* d = OpenSample();
  // The printer state is shared across tests. Settings and choices are reset so that the print
  // dialog is shown and its scripted answer decides the printer.
  SharedPrinterState& state = PrinterState();
  state.settings = {};
  state.printerChosen = state.paperChosen = false;
  SetPrinterDialogHost(app_.get());
  // Supplies the recording printers in place of the system's. The function captures the fixture,
  // so it must not stay installed after the test.
  state.findPrinters = [this](PrinterAccess& access, std::string&) {
    access = {&system_.Printers(), &system_.Measurer()};
    return true;
  };
  ApplPrinter printer;
  // Registers a pointer to a local object, which has to be taken back before the function returns.
  SetApplicationPrinter(&printer);
  platform::PrintDialogAnswer answer;
  answer.cancelled = false;
  answer.settings.printer = "Recording Printer";
  system_.Dialogs().Script(answer);
  d->Print();
  // The shared pointers and hooks are cleared before the first ASSERT. A failing ASSERT leaves the
  // function at once, and the next test would otherwise find pointers to destroyed objects.
  SetApplicationPrinter(nullptr);
  state.findPrinters = nullptr;
  SetPrinterDialogHost(nullptr);
  const auto& jobs = system_.Printers().Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].pages.size(), 1u);
  std::vector<std::string> texts;
  for (const RecordedDrawing& r : jobs[0].pages[0])
    if (r.kind == RecordedDrawing::kText) texts.push_back(r.text);
  // Guards the range below, which reads eight texts from the start of the list.
  ASSERT_GE(texts.size(), 8u);
  // Fixes the order on the page: title, page number, the three headings, then row 0 with its
  // label, 0 and 0 * 1.25 + 0.123456.
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 8),
            (std::vector<std::string>{"Sample Statistics", "Page 1", "Name", "Count", "Value", "r0", "0", "0.123456"}));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "11.373456"), texts.end());
}

// ---- Import Data

class ImportDataTest : public ReportWindowTest {
 protected:
  // The sheets First (2 rows by 2 columns) and Second (4 by 3), made by openpyxl.
  std::string TwoSheetWorkbook() {
    const std::string path = dir_.path() + "/two.xlsx";
    // The workbook's active sheet is the one it starts with, so First stays in front of Second.
    // The sizes differ in both directions, 2 by 2 and 4 by 3, so a wrong sheet shows in either
    // count.
    testsupport::RunPython(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook()\n"
        "a = wb.active\n"
        "a.title = 'First'\n"
        "a.append(['x', 'y'])\n"
        "a.append([1, 2])\n"
        "b = wb.create_sheet('Second')\n"
        "b.append(['name', 'gdp', 'cpi'])\n"
        "b.append(['one', 1.5, 10])\n"
        "b.append(['two', 2.5, 20])\n"
        "b.append(['three', 3.5, 30])\n"
        "wb.save(sys.stdin.readline().strip())\n",
        path + "\n");
    return path;
  }
  static int Rows(ESpreadSheetDocument* d) {
    int rows = 0, columns = 0;
    d->GetTableSize(&rows, &columns);
    return rows;
  }
  static int Columns(ESpreadSheetDocument* d) {
    int rows = 0, columns = 0;
    d->GetTableSize(&rows, &columns);
    return columns;
  }
};

TEST_F(ImportDataTest, ChoosingTheSecondSheetRefillsTheGridAndSkippingARowAndAColumnTrimsIt) {
  if (!testsupport::PythonHas({"openpyxl"})) GTEST_SKIP() << "python3-openpyxl is not installed";
  const std::string path = TwoSheetWorkbook();
  EReport* d = OpenSample();
  ScriptFile(path, 3);  // Excel 2007
  // Kept outside the script because the dialog has closed by the time the names are compared.
  std::vector<std::string> sheets;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    const auto& sheet = r.GetControl(w, platform::DialogControlId(D::kSheet));
    EXPECT_TRUE(sheet.enabled);
    sheets = sheet.items;
    EXPECT_EQ(sheet.selection, 0);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kLastRow)).text, "2");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kLastColumn)).text, "2");
    EXPECT_EQ(Shown(d->Grid(), 0, 1), "y") << "the grid shows the first sheet";
    // Choosing a sheet refills the grid behind the dialog at once and sets the last row and column
    // to that sheet's size, here 4 and 3.
    r.Choose(w, platform::DialogControlId(D::kSheet), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kLastRow)).text, "4");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kLastColumn)).text, "3");
    EXPECT_EQ(Rows(d), 4);
    EXPECT_EQ(Columns(d), 3);
    EXPECT_EQ(Shown(d->Grid(), 0, 2), "cpi") << "the grid shows the second sheet";
    // The preview makes the dialog taller and follows the range.
    const int shortHeight = r.Get(w).client.height;
    r.Press(w, platform::DialogControlId(D::kPreviewButton));
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(D::kPreview)).shown);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kPreviewButton)).text, "Hide Preview");
    // The growth is checked as a ratio, so the pixel size does not matter: if the short dialog
    // counts as 140 units, the one with the preview must come to 270, give or take 2.
    EXPECT_NEAR(r.Get(w).client.height * 140.0 / shortHeight, 270.0, 2.0);
    r.Spin(w, platform::DialogControlId(D::kSkipRowsSpin), 1);
    r.Spin(w, platform::DialogControlId(D::kSkipColumnsSpin), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kSkipRows)).text, "1");
    // The field holds "1" from the spin button. The bad text replaces it, and the line after the
    // checks puts "1" back so that the import can be accepted.
    r.Type(w, platform::DialogControlId(D::kSkipColumns), "x");  // not a number: the preview goes
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(D::kPreview)).shown);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kPreviewButton)).text, "Show Preview");
    r.Type(w, platform::DialogControlId(D::kSkipColumns), "1");
    // Control 1 accepts the dialog, which is why Merge returns 1 below.
    r.Press(w, 1);
  });
  ASSERT_EQ(d->Merge(), 1);
  EXPECT_EQ(sheets, (std::vector<std::string>{"First", "Second"}));
  // Skipping one row and one column of the 4 by 3 sheet leaves 3 by 2. The headings and the names
  // are gone, so the first cell is 1.5 and the last is 30.
  ASSERT_EQ(Rows(d), 3);
  ASSERT_EQ(Columns(d), 2);
  EXPECT_EQ(Shown(d->Grid(), 0, 0), "1.5");
  EXPECT_EQ(Shown(d->Grid(), 2, 1), "30");
  // Importing replaces the cells but not the window's name.
  EXPECT_EQ(d->GetName(), "Sample Statistics");
}

TEST_F(ImportDataTest, ACsvKeepsTheSheetListDisabledAndCancelKeepsTheGrid) {
  const std::string path = dir_.Write("data.csv", "a,b,c\n1,2,3\n4,5,6\n");
  EReport* d = OpenSample();
  ScriptFile(path, 0);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(D::kSheet)).enabled);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(D::kSheet)).items.empty());
    // The line with the names counts as a row like the others, so this file has three.
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kLastRow)).text, "3");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kLastColumn)).text, "3");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kSkipRows)).text, "0");
    // The grid already shows the file while the dialog is open, so cancelling has to bring the old
    // cells back and not merely stop.
    EXPECT_EQ(Shown(d->Grid(), 2, 2), "6");
    // The last row cannot go past the file's.
    r.Spin(w, platform::DialogControlId(D::kLastRowSpin), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(D::kLastRow)).text, "3");
    // Typing gets past the limit that held the spin button at 3, so the value is checked again on
    // Enter and refused with an alert.
    r.Type(w, platform::DialogControlId(D::kLastRow), "4");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);
    EXPECT_FALSE(r.Get(w).ended);
    r.PressEscape(w);
  });
  EXPECT_EQ(d->Merge(), 0);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Value is too Large"});
  // Ten rows again, not the file's three: Escape has undone the preview in the grid.
  EXPECT_EQ(Rows(d), 10);
  EXPECT_EQ(Shown(d->Grid(), 3, 0), "r3");

  // Keeping rows 2 to 3 and columns 1 to 2 of the file.
  ScriptFile(path, 0);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // Fields left alone keep their proposals, so the last row stays 3 and no column is skipped.
    // From the file this keeps 1, 2 and 4, 5.
    r.Type(w, platform::DialogControlId(D::kSkipRows), "1");
    r.Type(w, platform::DialogControlId(D::kLastColumn), "2");
    r.PressEnter(w);
  });
  ASSERT_EQ(d->Merge(), 1);
  EXPECT_EQ(Rows(d), 2);
  EXPECT_EQ(Columns(d), 2);
  EXPECT_EQ(Shown(d->Grid(), 0, 0), "1");
  EXPECT_EQ(Shown(d->Grid(), 1, 1), "5");

  // A file that is not text, chosen as comma separated: said, nothing read.
  ScriptFile(dir_.Write("binary.csv", std::string("\x01\x00\x02\x00\xff", 5)), 0);
  system_.ScriptAnswer(BoxAnswer::kOk);
  // The alert expected below starts with a message number, so the message file is opened for this
  // one call and closed right after it.
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  EXPECT_EQ(d->Merge(), 0);
  CloseMessageFile();
  // The first alert is still the one from the cancelled import, so the new one is at index 1.
  ASSERT_EQ(Alerts().size(), 2u);
  // rfind with position 0 matches only at the very start, so this checks the beginning of the
  // message and leaves the rest open.
  EXPECT_EQ(Alerts()[1].rfind("1943 Import Data: " + dir_.path() + "/binary.csv cannot be read as ", 0), 0u)
      << Alerts()[1];
  // The failed import leaves the 2 by 2 grid of the previous one as it was.
  EXPECT_EQ(Rows(d), 2);
  EXPECT_EQ(Shown(d->Grid(), 1, 1), "5");
}

}  // namespace
