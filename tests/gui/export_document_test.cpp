// Exportable table documents on the recording back end: export to files
// read back by Python's csv and openpyxl, spans mapped to the exported
// columns, the Save dialog's formats and "Selection Only?", copies onto
// the clipboard (a busy one shows the alert), the program marked busy
// while an export runs, files replaced only when whole, and printing with
// the title and page number heading every page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/io/durable_file.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "graphics/printing/appl_printer.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/printer_state.h"
#include "platform/recording_window_system.h"
#include "tests/gui/export_grid_document.h"
#include "tests/support/alert_capture.h"
#include "tests/support/frame_host.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "gui/printer/window_printer_dialogs.h"

namespace {

using Cell = ExportGridDocument::Cell;
using testsupport::ReadFile;

// A host that keeps the run state as the workbench does.
class ExportTestHost : public testsupport::FrameHost {
 public:
  using FrameHost::FrameHost;
  int SwapRunState(int state) override {
    const int before = runState;
    runState = state;
    return before;
  }
  bool IsBusy() const override { return runState == 1; }
  int runState = 0;
};

// The 3 by 4 table of the checks: column 1 ("Hidden") is never exported;
// the real of the last row is missing.
std::vector<std::vector<Cell>> ExportTestRows() {
  return {
      {Cell{kExportText, "alpha"}, Cell{kExportText, "h0"}, Cell{kExportReal, "", 1.5}, Cell{kExportInteger, "", 7}},
      {Cell{kExportText, "bravo, comma"}, Cell{kExportText, "h1"}, Cell{kExportReal, "", -2.25},
       Cell{kExportInteger, "", -3}},
      {Cell{kExportText, "charlie"}, Cell{kExportText, "h2"}, Cell{kExportReal, "", NAValue},
       Cell{kExportInteger, "", 12}},
  };
}

class ExportDocumentTest : public testing::Test {
 protected:
  ExportGridDocument* MakeDocument(std::vector<std::vector<Cell>> rows = ExportTestRows()) {
    return new ExportGridDocument(host_, "Results", {"Name", "Hidden", "Real", "Count"}, std::move(rows), 1);
  }
  // The export into a file of the folder; the numbered error that stopped
  // it, or 0.
  int ExportInto(ExportGridDocument& document, int code, int selectionOnly, const std::string& path) {
    try {
      EXPECT_EQ(document.ExportToFile(code, selectionOnly, path), 1);
      return 0;
    } catch (const InterruptException&) {
      return LastMessageNumber();
    }
  }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  platform::RecordingWindowSystem system_;
  ExportTestHost host_{system_, "Export"};
  testsupport::TempDir dir_;
};

// Python's readers print one list of cell values a line, numbers as
// Python's floats.
constexpr const char* kDelimitedRows = R"(
import csv, sys
def value(x):
    try: return float(x)
    except ValueError: return x
for row in csv.reader(sys.stdin, delimiter=sys.argv[1]): print(repr([value(x) for x in row]))
)";
constexpr const char* kXlsxRows = R"(
import openpyxl, sys
sheet = openpyxl.load_workbook(sys.argv[1]).active
for row in sheet.iter_rows(values_only=True): print(repr([float(x) if isinstance(x, int) else x for x in row]))
)";

std::string PythonWithArgument(const std::string& script, const std::string& argument, const std::string& input = "") {
  return testsupport::RunPython("import sys; sys.argv = ['', '" + argument + "']\n" + script, input);
}
// xlrd reads the BIFF bytes given on standard input (hex); a missing
// value is the error cell #N/A.
constexpr const char* kBiffRows = R"(
import io, sys, xlrd
book = xlrd.open_workbook(file_contents=bytes.fromhex(sys.stdin.read()), logfile=io.StringIO())
def value(c):
    return xlrd.error_text_from_code[c.value] if c.ctype == xlrd.XL_CELL_ERROR else c.value
sheet = book.sheet_by_index(0)
for r in range(sheet.nrows): print(repr([value(c) for c in sheet.row(r)]))
)";

std::string CsvRows(const std::string& text) { return PythonWithArgument(kDelimitedRows, ",", text); }
std::string TabRows(const std::string& text) { return PythonWithArgument(kDelimitedRows, "\t", text); }
std::string XlsxRows(const std::string& path) { return PythonWithArgument(kXlsxRows, path); }

// The whole table and its selection of rows 1-2 and model columns 0-2, as
// Python reads them back.
constexpr const char* kWholeTable =
    "['Name', 'Real', 'Count']\n"
    "['alpha', 1.5, 7.0]\n"
    "['bravo, comma', -2.25, -3.0]\n"
    "['charlie', 'NA', 12.0]\n";
constexpr const char* kSelectedRows = "['bravo, comma', -2.25, -3.0]\n['charlie', 'NA', 12.0]\n";

TEST_F(ExportDocumentTest, CsvAndXlsxExportsReadBackWithTheHiddenColumnLeftOut) {
  if (!testsupport::PythonHas({"openpyxl"})) GTEST_SKIP() << "python3-openpyxl is not installed";
  ExportGridDocument* document = MakeDocument();
  const std::string csv = dir_.path() + "/t.csv", xlsx = dir_.path() + "/t.xlsx";
  ASSERT_EQ(ExportInto(*document, 122, 0, csv), 0);
  ASSERT_EQ(ExportInto(*document, 126, 0, xlsx), 0);
  // A missing value is the writer's NA: the word in CSV, an empty cell in
  // a workbook.
  EXPECT_EQ(CsvRows(ReadFile(csv)), kWholeTable);
  EXPECT_EQ(XlsxRows(xlsx), std::string(kWholeTable).replace(std::string(kWholeTable).find("'NA'"), 4, "None"));

  // Without a header row the data start at row 0; the selection (rows 1-2,
  // model columns 0-2) keeps to its rows and exported columns.
  document->headerRow = 0;
  document->SelectCells(1, 0, 2, 2);
  ASSERT_EQ(ExportInto(*document, 122, 1, csv), 0);
  EXPECT_EQ(CsvRows(ReadFile(csv)), "['bravo, comma', -2.25]\n['charlie', 'NA']\n");
  ASSERT_EQ(ExportInto(*document, 126, 1, xlsx), 0);
  EXPECT_EQ(XlsxRows(xlsx), "['bravo, comma', -2.25]\n['charlie', None]\n");
}

// Span ends name model columns; the writer gets exported ones. Column 1 is
// skipped, so a span to column 2 covers exported columns 0-1, and the
// rest of the row stays the rest of the row (three columns).
TEST_F(ExportDocumentTest, SpanEndsAreMappedToExportedColumnsAndTheRestOfTheRowStays) {
  std::vector<std::vector<Cell>> rows = ExportTestRows();
  rows[0][0] = Cell{kExportText, "to column 2", 0, 2};
  rows[0][2] = Cell{};
  rows[1][0] = Cell{kExportText, "whole row", 0, ExportCellInfo::kRestOfRow};
  rows[1][2] = rows[1][3] = Cell{};
  rows[2][0] = Cell{kExportText, "own", 0, 0};
  ExportGridDocument* document = MakeDocument(rows);
  const std::string html = dir_.path() + "/t.html";
  ASSERT_EQ(ExportInto(*document, 129, 0, html), 0);
  const std::string text = ReadFile(html);
  EXPECT_NE(text.find("<TR><TD align=left colspan=2>to column 2<TD align=right>7</TR>"), std::string::npos) << text;
  EXPECT_NE(text.find("<TR><TD align=left colspan=3>whole row</TR>"), std::string::npos) << text;
  EXPECT_NE(text.find("<TR><TD align=left>own<TD align=left>NA<TD align=right>12</TR>"), std::string::npos)
      << text;
}

// Codes without a table writer (none at all, or a writer of series only)
// are error 1551, and the file there stays as it was, alone in its folder.
TEST_F(ExportDocumentTest, ACodeWithoutATableWriterIsError1551AndTheFileStays) {
  ExportGridDocument* document = MakeDocument();
  const std::string path = dir_.path() + "/kept.txt";
  for (const int code : {199, 101, 100}) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("old contents\n", file);
    std::fclose(file);
    EXPECT_EQ(ExportInto(*document, code, 0, path), 1551) << code;
    EXPECT_EQ(ReadFile(path), "old contents\n") << code;
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"kept.txt"}) << code;
    EXPECT_EQ(host_.runState, 0) << code;
  }
}

// A write that fails at any step (here: the first step of making the new
// file durable, or of the workbook's save) leaves the old file whole and no
// new file beside it; without a fault the old file is replaced.
TEST_F(ExportDocumentTest, AFailedWriteLeavesTheOldFileWhole) {
  ExportGridDocument* document = MakeDocument();
  for (const int code : {122, 123, 125, 126, 129}) {
    const std::string path = dir_.path() + "/out.dat";
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("old contents\n", file);
    std::fclose(file);
    FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
    // A workbook's parts meet the fault first, in the temporary folder.
    EXPECT_EQ(ExportInto(*document, code, 0, path), code == 126 ? 3260 : 1811) << code;
    FileFaults() = FileFaultPlan();
    EXPECT_EQ(ReadFile(path), "old contents\n") << code;
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"out.dat"}) << code;
    EXPECT_EQ(host_.runState, 0) << code;

    ASSERT_EQ(ExportInto(*document, code, 0, path), 0) << code;
    EXPECT_NE(ReadFile(path), "old contents\n") << code;
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"out.dat"}) << code;
    std::filesystem::remove(path);
  }
}

// The program is busy while the export writes, and not after it, also
// when the state was busy before (a copy while instructions run).
TEST_F(ExportDocumentTest, TheProgramIsBusyWhileTheExportRuns) {
  struct Watching : ExportGridDocument {
    explicit Watching(WindowHost& host)
        : EWindow(host), EDocument(host),
          ExportGridDocument(host, "Busy", {"A", "B"}, {{Cell{kExportReal, "", 1}, Cell{kExportReal, "", 2}}}, -1) {}
    void GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                       ExportCellInfo& info) override {
      busyInside = busyInside && Host().IsBusy();
      ExportGridDocument::GetExportCell(row, column, text, value, kind, info);
    }
    bool busyInside = true;
  };
  auto* document = new Watching(host_);
  for (const int before : {0, 1}) {
    host_.runState = before;
    ASSERT_EQ(ExportInto(*document, 123, 0, dir_.path() + "/busy.txt"), 0);
    EXPECT_TRUE(document->busyInside);
    EXPECT_EQ(host_.runState, before);
  }
}

// The Save dialog lists the eleven formats, 122 first preselected, then
// the one used last; with nothing selected nothing is asked (a box nobody
// scripted would fail the test), with a selection "Selection Only?" is.
TEST_F(ExportDocumentTest, ExportWithDialogOffersElevenFormatsAndAsksSelectionOnlyOnlyWithASelection) {
  ExportGridDocument* document = MakeDocument();
  auto& dialogs = system_.Dialogs();
  const std::string path = dir_.path() + "/chosen.txt";

  dialogs.Script(platform::FileDialogAnswer{false, {path}, 1});  // Tab Delimited
  EXPECT_EQ(document->ExportWithDialog("Export Matrix"), 1);
  EXPECT_TRUE(system_.Boxes().empty());
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  const platform::FileDialogRequest& first = dialogs.FileRequests()[0];
  EXPECT_EQ(first.title, "Export Matrix");
  EXPECT_EQ(first.kind, platform::FileDialogRequest::kSave);
  std::vector<std::string> types;
  for (const auto& filter : first.filters) types.push_back(filter.description);
  EXPECT_EQ(types, (std::vector<std::string>{"Comma Separated(*.*)", "Tab Delimited(*.*)", "HTML Files(*.HTML,*.SHTML)",
                                             "Excel 3.0-2003 Files(*.XLS)", "Excel 2007 Files (*.XLSX)",
                                             "Lotus Files(*.W*)", "XML Spreadsheet Files (*.XML)", "TEX Files(*.TEX)",
                                             "dBase Files(*.DBF)", "DIF Files(*.DIF)", "RTF Files(*.RTF)"}));
  EXPECT_EQ(first.filterIndex, 0);
  EXPECT_EQ(TabRows(ReadFile(path)), kWholeTable);

  // A selection: Yes exports it alone, No the whole table; Tab Delimited
  // is preselected now.
  document->SelectCells(0, 0, 0, 3);
  for (const auto answer : {platform::BoxAnswer::kYes, platform::BoxAnswer::kNo}) {
    dialogs.Script(platform::FileDialogAnswer{false, {path}, 1});
    system_.ScriptAnswer(answer);
    EXPECT_EQ(document->ExportWithDialog("Export Matrix"), 1);
    EXPECT_EQ(dialogs.FileRequests().back().filterIndex, 1);
    ASSERT_FALSE(system_.Boxes().empty());
    EXPECT_EQ(system_.Boxes().back().text, "Selection Only?");
    EXPECT_EQ(system_.Boxes().back().title, "");
    EXPECT_EQ(system_.Boxes().back().owner, host_.OwnerFrame());
    EXPECT_EQ(ReadFile(path).find("bravo") == std::string::npos, answer == platform::BoxAnswer::kYes);
  }
  EXPECT_EQ(system_.Boxes().size(), 2u);

  // Cancel writes nothing and asks nothing more.
  std::filesystem::remove(path);
  dialogs.Script(platform::FileDialogAnswer{});
  EXPECT_EQ(document->ExportWithDialog("Export Matrix"), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(system_.Boxes().size(), 2u);
  EXPECT_TRUE(dialogs.AllAnswered());
}

// Copy puts the selection as tab-delimited text, Copy->TeX (the Edit
// menu's Copy Special) as a TeX table; Copy Special puts seven formats,
// each of the selection only. A clipboard another program holds shows the
// alert and keeps what it had.
TEST_F(ExportDocumentTest, CopiesPutTheSelectionOnlyAndABusyClipboardShowsTheAlert) {
  testsupport::AlertCapture alerts;
  ExportGridDocument* document = MakeDocument();
  document->SelectCells(1, 0, 2, 3);
  auto& clipboard = system_.SystemClipboard();
  std::string text;

  ASSERT_EQ(document->CopyToClipboard(EExportDocument::kCopyFormat), 1);
  ASSERT_TRUE(clipboard.Get(platform::kTextFormat, text));
  EXPECT_EQ(TabRows(text), std::string("['Name', 'Real', 'Count']\n") + kSelectedRows);
  EXPECT_FALSE(clipboard.Has("Csv"));

  document->CopySpecial();
  ASSERT_TRUE(clipboard.Get(platform::kTextFormat, text));
  EXPECT_NE(text.find("\\begin{tabular}"), std::string::npos) << text;
  EXPECT_NE(text.find("bravo"), std::string::npos) << text;
  EXPECT_EQ(text.find("alpha"), std::string::npos) << text;

  ASSERT_EQ(document->CopySpecialToClipboard(), 1);
  for (const char* format : {platform::kTextFormat, "DIF", "Csv", "Wk1", "Biff3", "XML Spreadsheet", "Rich Text Format"}) {
    std::string bytes;
    ASSERT_TRUE(clipboard.Get(format, bytes)) << format;
    EXPECT_NE(bytes.find("charlie"), std::string::npos) << format;
    EXPECT_EQ(bytes.find("alpha"), std::string::npos) << format;
    EXPECT_EQ(bytes.find("h1"), std::string::npos) << format;
  }
  ASSERT_TRUE(clipboard.Get("Csv", text));
  EXPECT_EQ(CsvRows(text), std::string("['Name', 'Real', 'Count']\n") + kSelectedRows);
  if (testsupport::PythonHas({"xlrd"})) {
    ASSERT_TRUE(clipboard.Get("Biff3", text));
    std::string hex;
    for (const unsigned char c : text) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    EXPECT_EQ(testsupport::RunPython(kBiffRows, hex),
              "['Name', 'Real', 'Count']\n['bravo, comma', -2.25, -3.0]\n['charlie', '#N/A', 12.0]\n");
  }
  EXPECT_TRUE(alerts.Texts().empty());
  EXPECT_EQ(host_.runState, 0);

  clipboard.SetBusy(true);
  EXPECT_EQ(document->CopyToClipboard(EExportDocument::kCopyFormat), 0);
  EXPECT_EQ(document->CopySpecialToClipboard(), 0);
  EXPECT_EQ(alerts.Texts(), (std::vector<std::string>(2, "ClipBoard is opened by the other application!")));
  clipboard.SetBusy(false);
  ASSERT_TRUE(clipboard.Get("Csv", text));
  EXPECT_NE(text.find("bravo"), std::string::npos);
  EXPECT_EQ(host_.runState, 0);
}

// A Lotus worksheet holds 65536 rows, a BIFF sheet 65535 rows and 255
// columns: Copy Special leaves out, without a word, each format whose
// sheet the selection (with its heading row) does not fit, and offers the
// others; their bytes are written only when read. The text holds every
// row.
TEST_F(ExportDocumentTest, CopySpecialLeavesOutTheFormatsThatCannotHoldTheSelection) {
  testsupport::AlertCapture alerts;
  const struct {
    int rows, columns;
    std::vector<std::string> left;  // the formats left out
  } cases[] = {
      {65534, 1, {}},
      {65535, 1, {"Biff3"}},
      {65536, 1, {"Biff3", "Wk1"}},
      {70000, 1, {"Biff3", "Wk1"}},
      {2, 255, {}},
      {2, 256, {"Biff3"}},
  };
  auto& clipboard = system_.SystemClipboard();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    std::vector<std::string> headings(static_cast<std::size_t>(c.columns + 1), "H");
    std::vector<std::vector<Cell>> rows(static_cast<std::size_t>(c.rows),
                                        std::vector<Cell>(headings.size(), Cell{kExportInteger, "", 7}));
    auto* document = new ExportGridDocument(host_, "Wide", headings, std::move(rows), -1);
    document->SelectCells(0, 0, c.rows - 1, c.columns - 1);
    ASSERT_EQ(document->CopySpecialToClipboard(), 1);
    EXPECT_EQ(system_.SystemClipboard().Rendered(), 0) << "nothing is written before it is read";
    for (const char* format : {platform::kTextFormat, "DIF", "Csv", "Wk1", "Biff3", "XML Spreadsheet", "Rich Text Format"}) {
      const bool left = std::find(c.left.begin(), c.left.end(), format) != c.left.end();
      EXPECT_EQ(clipboard.Has(format), !left) << format;
    }
    std::string text;
    ASSERT_TRUE(clipboard.Get(platform::kTextFormat, text));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.rows + 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '7'), static_cast<long>(c.rows) * c.columns);
    EXPECT_EQ(system_.SystemClipboard().Rendered(), 1);
    document->Close();
  }
  EXPECT_TRUE(alerts.Texts().empty());
  EXPECT_EQ(host_.runState, 0);
}

// What Copy took is what a later paste gets: a cell changed after the
// copy, or the window closed, changes nothing on the clipboard.
TEST_F(ExportDocumentTest, TheClipboardKeepsTheSelectionAsItWasCopied) {
  std::vector<std::vector<Cell>> rows = {{Cell{kExportText, "first"}, Cell{}, Cell{kExportReal, "1.5", 1.5}, Cell{}},
                                         {Cell{kExportText, "second"}, Cell{}, Cell{kExportReal, "2.5", 2.5}, Cell{}}};
  ExportGridDocument* document = MakeDocument(rows);
  document->SelectCells(0, 0, 1, 2);
  ASSERT_EQ(document->CopySpecialToClipboard(), 1);
  document->SetCell(1, 2, Cell{kExportReal, "9.5", 9.5});
  std::string csv;
  ASSERT_TRUE(system_.SystemClipboard().Get("Csv", csv));
  EXPECT_EQ(CsvRows(csv), "['Name', 'Real']\n['first', 1.5]\n['second', 2.5]\n");
  ASSERT_EQ(document->CopyToClipboard(EExportDocument::kCopyFormat), 1);
  document->Close();
  std::string text;
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  EXPECT_EQ(TabRows(text), "['Name', 'Real']\n['first', 1.5]\n['second', 9.5]\n");
}

// Printing on the recording printer: every page starts with the title and
// "Page n" at the right edge, then the column headings; the hidden column
// is never printed, and Selection prints the selection alone.
class ExportPrintTest : public ExportDocumentTest {
 protected:
  void SetUp() override {
    SharedPrinterState& state = PrinterState();
    state.settings = {};
    state.printerChosen = state.paperChosen = false;
    SetPrinterDialogHost(&host_);
    state.findPrinters = [this](PrinterAccess& access, std::string&) {
      access = {&system_.Printers(), &system_.Measurer()};
      return true;
    };
    SetApplicationPrinter(&printer_);
  }
  void TearDown() override {
    SetApplicationPrinter(nullptr);
    PrinterState().findPrinters = nullptr;
    SetPrinterDialogHost(nullptr);
  }
  static std::vector<std::string> PageTexts(const std::vector<RecordedDrawing>& page) {
    std::vector<std::string> texts;
    for (const RecordedDrawing& d : page)
      if (d.kind == RecordedDrawing::kText) texts.push_back(d.text);
    return texts;
  }
  void ScriptPrint(bool selection) {
    platform::PrintDialogAnswer answer;
    answer.cancelled = false;
    answer.settings.printer = "Recording Printer";
    answer.settings.selectionOnly = selection;
    system_.Dialogs().Script(answer);
  }

  ApplPrinter printer_;
};

TEST_F(ExportPrintTest, EveryPageIsHeadedByTheTitleThePageNumberAndTheHeadings) {
  std::vector<std::vector<Cell>> rows;
  for (int r = 0; r < 150; ++r)
    rows.push_back({Cell{kExportText, "row " + std::to_string(r)}, Cell{kExportText, "hidden"},
                    Cell{kExportReal, "", r + 0.5}, Cell{kExportInteger, "", double(r)}});
  ExportGridDocument* document = MakeDocument(rows);
  ScriptPrint(false);
  document->Print();
  const auto& jobs = system_.Printers().Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_FALSE(system_.Dialogs().PrintRequests().at(0).offerSelection);
  EXPECT_TRUE(system_.Dialogs().PrintRequests().at(0).offerPageRange);
  const auto& pages = jobs.back().pages;
  ASSERT_GE(pages.size(), 2u);
  int printedRows = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> texts = PageTexts(pages[p]);
    ASSERT_GE(texts.size(), 5u);
    const std::string number = "Page " + std::to_string(p + 1);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
              (std::vector<std::string>{"Results", number, "Name", "Real", "Count"}))
        << "page " << p + 1;
    // The page number ends at the right edge of the text area.
    for (const RecordedDrawing& d : pages[p])
      if (d.kind == RecordedDrawing::kText && d.text == number) {
        const platform::PageGeometry& g = printer_.Geometry();
        const double rightEdge = g.sheet.x + g.sheet.width - g.dotsPerInchX / 2.0;
        EXPECT_NEAR(d.points[0].x + system_.Measurer().Measure(d.font, d.text).width, rightEdge, 1.0);
        EXPECT_EQ(d.font.face, "Arial");  // Helvetica, as printers have it
      }
    // Numbered once: the footer, below the rows, says only who printed it.
    const auto numbered = [](const std::string& t) { return t.find("Page ") != std::string::npos; };
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), numbered), 1) << "page " << p + 1;
    EXPECT_EQ(texts.back().rfind("Printed by ZOLT. ", 0), 0u) << texts.back();
    for (const std::string& t : texts) {
      EXPECT_NE(t, "hidden");
      if (t.rfind("row ", 0) == 0) ++printedRows;
    }
  }
  EXPECT_EQ(printedRows, 150);
  EXPECT_GT(document->PrintFontSize(), 0);
  EXPECT_LE(document->PrintFontSize(), 12);

  // With a selection the dialog offers it, and choosing it prints it alone.
  document->SelectCells(3, 0, 4, 2);
  ScriptPrint(true);
  document->Print();
  EXPECT_TRUE(system_.Dialogs().PrintRequests().at(1).offerSelection);
  ASSERT_EQ(jobs.size(), 2u);
  ASSERT_EQ(jobs.back().pages.size(), 1u);
  const std::vector<std::string> texts = PageTexts(jobs.back().pages[0]);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end() - 1),
            (std::vector<std::string>{"Results", "Page 1", "Name", "Real", "row 3", "3.50", "row 4", "4.50"}));

  // A cancelled Print dialog prints nothing.
  system_.Dialogs().Script(platform::PrintDialogAnswer{});
  document->Print();
  EXPECT_EQ(jobs.size(), 2u);
}

// A title with a tab prints its first part at the left and its second
// before "Page n".
TEST_F(ExportPrintTest, ATitleWithATabPutsItsSecondPartBeforeThePageNumber) {
  struct Titled : ExportGridDocument {
    explicit Titled(WindowHost& host)
        : EWindow(host), EDocument(host), ExportGridDocument(host, "Tabbed", {"A"}, {{Cell{kExportReal, "", 1}}}, -1) {}
    std::string GetExportTitle() override { return "Left part\tRight part, "; }
  };
  auto* document = new Titled(host_);
  ScriptPrint(false);
  document->Print();
  const auto& jobs = system_.Printers().Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs.back().pages.size(), 1u);
  const std::vector<std::string> texts = PageTexts(jobs.back().pages[0]);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Left part");
  EXPECT_EQ(texts[1], "Right part, Page 1");
}

}  // namespace
