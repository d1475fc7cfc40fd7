// An exportable table document on the Qt back end, offscreen: Copy puts
// tab-delimited text on the system clipboard, Copy Special seven formats
// of the selection alone (read back through QClipboard, as another
// program would), and printing into a PDF file heads every page with the
// title and its page number, as pdftotext reads it.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "graphics/printing/appl_printer.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/printer_state.h"
#include "tests/gui/export_grid_document.h"
#include "tests/support/frame_host.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace {

using Cell = ExportGridDocument::Cell;

// Rows "name r" (r from 0), a hidden column, r + 0.25 and r * 10.
std::vector<std::vector<Cell>> QtExportRows(int rows) {
  std::vector<std::vector<Cell>> cells;
  for (int r = 0; r < rows; ++r)
    cells.push_back({Cell{kExportText, "name " + std::to_string(r)}, Cell{kExportText, "secret"},
                     Cell{kExportReal, "", r + 0.25}, Cell{kExportInteger, "", r * 10.0}});
  return cells;
}

class QtExportDocumentTest : public OffscreenQtTest {
 protected:
  void SetUp() override {
    ASSERT_NE(system_, nullptr);
    host_ = std::make_unique<testsupport::FrameHost>(*system_, "Export");
  }
  void TearDown() override { host_.reset(); }
  ExportGridDocument* MakeDocument(int rows) {
    return new ExportGridDocument(*host_, "Quarterly table", {"Name", "Hidden", "Value", "Count"},
                                  QtExportRows(rows), 1);
  }
  static std::string Mime(const char* type) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QByteArray bytes = data ? data->data(type) : QByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }

  std::unique_ptr<testsupport::FrameHost> host_;
};

// The lines of a text with CR LF or LF line ends.
std::vector<std::string> QtExportLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST_F(QtExportDocumentTest, CopyPutsTabDelimitedTextOfTheSelection) {
  ExportGridDocument* document = MakeDocument(5);
  document->SelectCells(1, 0, 2, 3);
  ASSERT_EQ(document->CopyToClipboard(EExportDocument::kCopyFormat), 1);
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  const std::vector<std::string> lines = QtExportLines(text);
  ASSERT_EQ(lines.size(), 3u) << text;
  EXPECT_EQ(lines[0], "Name\tValue\tCount");
  // Each line holds the row's name, its value and its count, tab apart.
  for (int r = 1; r <= 2; ++r) {
    const std::string& line = lines[static_cast<std::size_t>(r)];
    const std::size_t first = line.find('\t'), second = line.find('\t', first + 1);
    ASSERT_NE(second, std::string::npos) << line;
    EXPECT_EQ(line.substr(0, first), "name " + std::to_string(r));
    EXPECT_DOUBLE_EQ(std::stod(line.substr(first + 1, second - first - 1)), r + 0.25);
    EXPECT_EQ(std::stoi(line.substr(second + 1)), r * 10);
  }
}

TEST_F(QtExportDocumentTest, CopySpecialLeavesSevenFormatsOfTheSelectionOnly) {
  ExportGridDocument* document = MakeDocument(5);
  document->SelectCells(3, 0, 3, 3);
  ASSERT_EQ(document->CopySpecialToClipboard(), 1);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const char* types[] = {"text/plain",
                         "application/x-zolt-dif",
                         "application/x-zolt-csv",
                         "application/x-zolt-wk1",
                         "application/x-zolt-biff3",
                         "application/x-zolt-xml-spreadsheet",
                         "application/x-zolt-rich-text-format"};
  for (const char* type : types) {
    ASSERT_TRUE(data->hasFormat(type)) << type << " among " << data->formats().join(' ').toStdString();
    const std::string bytes = type == std::string("text/plain") ? data->text().toStdString() : Mime(type);
    EXPECT_NE(bytes.find("name 3"), std::string::npos) << type;
    for (const char* other : {"name 2", "name 4", "secret"}) EXPECT_EQ(bytes.find(other), std::string::npos) << type;
  }
}

// Printing into a PDF file: 120 rows need more than one page, and each
// page starts with the title, then "Page n" at the right.
TEST_F(QtExportDocumentTest, PrintingHeadsEachPageWithTheTitleAndItsPageNumber) {
  testsupport::TempDir dir;
  const std::string pdf = dir.path() + "/table.pdf";
  SharedPrinterState& state = PrinterState();
  state.settings = {};
  state.settings.outputFile = pdf;
  state.dialogs = nullptr;  // no dialog: the printer chosen (here the file)
  state.findPrinters = [](PrinterAccess& access, std::string&) {
    access = {&system_->Printers(), &system_->Measurer()};
    return true;
  };
  ApplPrinter printer;
  SetApplicationPrinter(&printer);
  ExportGridDocument* document = MakeDocument(120);
  document->Print();
  SetApplicationPrinter(nullptr);
  state.findPrinters = nullptr;
  state.settings = {};

  const int pages = std::stoi(testsupport::PdfInfoField(testsupport::PdfInfo(pdf), "Pages"));
  ASSERT_GE(pages, 2);
  for (int page = 1; page <= pages; ++page) {
    const std::string text = testsupport::CommandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                                        std::to_string(page) + " '" + pdf + "' - 2>&1");
    const std::vector<std::string> lines = QtExportLines(text);
    ASSERT_FALSE(lines.empty()) << page;
    // pdftotext's layout keeps the margin as blanks.
    const std::string first = lines.front().substr(lines.front().find_first_not_of(' '));
    EXPECT_EQ(first.rfind("Quarterly table", 0), 0u) << first;
    const std::string number = "Page " + std::to_string(page);
    EXPECT_EQ(first.substr(first.size() - std::min(first.size(), number.size())), number) << first;
    EXPECT_NE(text.find("Name"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
  }
  const std::string all = testsupport::CommandOutput("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(all.find("name 0"), std::string::npos);
  EXPECT_NE(all.find("name 119"), std::string::npos);
}

}  // namespace
