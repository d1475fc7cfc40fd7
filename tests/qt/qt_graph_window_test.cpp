// A graph window on the Qt back end, offscreen: printed through its Print
// command into a PDF file, which poppler's tools read as one page with the
// graph's texts, and painted into the window's own pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/window/graph_content.h"
#include "gui/graph/graph_document.h"
#include "graphics/printing/graph_print_controller.h"
#include "graphics/printing/appl_printer.h"
#include "graphics/printing/printer_state.h"
#include "gui/framework/windowed_application.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::CommandOutput;
using testsupport::PdfInfo;
using testsupport::PdfInfoField;

class GraphOffscreenApplication : public EWindowedApplication {
 public:
  GraphOffscreenApplication() : EWindowedApplication("Offscreen Graphs") {}
};

ApplPrinter* graphTestPrinter = nullptr;
bool PrintOnTestPrinter(GraphContent& graph, std::string& reason) {
  return PrintGraphPicture(*graphTestPrinter, *graph.Picture(), graph.Title(), reason);
}

class QtGraphWindowTest : public OffscreenFrameTest<GraphOffscreenApplication> {
 protected:
  void SetUp() override {
    OpenFrame({});
    // A workbench made earlier in the process leaves its PLOT writer.
    SetGraphPlotWriter(nullptr);
    PrintIntoFile(pdf_);
    graphTestPrinter = &printer_;
    SetGraphPrintFunction(PrintOnTestPrinter);
  }
  void TearDown() override {
    SetGraphPrintFunction(nullptr);
    StopPrintingIntoFile();
    app_->Documents().CloseDocuments(nullptr, 0);
    Process();
    CloseFrame();
    Process();
  }
  static void Process() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      system_->Dispatch(false);
    }
  }
  // GRAPH(WIDTH=6,HEIGHT=4,HEADER="Quarterly Sales") of a diagonal line.
  static void Graph() {
    GraphContent* doc = OpenGraphWindow(0, "Sales", 6, 4);
    GraphBuilder& b = *doc->Builder();
    b.WriteTitles("Quarterly Sales", nullptr, nullptr);
    b.SetThickLines();
    b.MoveTo(0.1, 0.1);
    b.LineTo(0.9, 0.9);
    b.StrokePath();
    doc->FinishGraph();
    Process();
  }

  testsupport::TempDir dir_;
  std::string pdf_ = dir_.path() + "/graph.pdf";
  ApplPrinter printer_;
};

TEST_F(QtGraphWindowTest, PrintGivesOnePageWithTheGraphsTexts) {
  Graph();
  auto* w = dynamic_cast<EGraphWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(w, nullptr);
  w->Print();
  Process();
  const std::string info = PdfInfo(pdf_);
  EXPECT_EQ(PdfInfoField(info, "Pages"), "1") << info;
  const std::string text = CommandOutput("pdftotext '" + pdf_ + "' -");
  EXPECT_NE(text.find("Quarterly Sales"), std::string::npos) << text;
  // The title sits half an inch (36 points) or more below the paper's
  // top, in the middle of the A4 page's width (595 points).
  const std::string boxes = CommandOutput("pdftotext -bbox '" + pdf_ + "' -");
  const std::size_t at = boxes.find("<word ");
  ASSERT_NE(at, std::string::npos) << boxes;
  auto attribute = [&](std::size_t from, const char* name) {
    return std::atof(boxes.c_str() + boxes.find(std::string(name) + "=\"", from) + std::strlen(name) + 2);
  };
  EXPECT_GE(attribute(at, "yMin"), 36.0) << boxes;
  const std::size_t second = boxes.find("<word ", at + 1);
  ASSERT_NE(second, std::string::npos) << boxes;
  EXPECT_NEAR((attribute(at, "xMin") + attribute(second, "xMax")) / 2, 595.0 / 2, 6) << boxes;
}

TEST_F(QtGraphWindowTest, TheWindowShowsTheGraphOnWhite) {
  Graph();
  auto* w = dynamic_cast<EGraphWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(w, nullptr);
  system_->SizeClient(w->GetFrameWindow(), 600, 400);
  Process();
  QWidget* top = QApplication::topLevelWidgets().isEmpty() ? nullptr : QApplication::topLevelWidgets().first();
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible()) top = t;
  ASSERT_NE(top, nullptr);
  const QImage shot = top->grab().toImage();
  const std::string png = dir_.path() + "/window.png";
  shot.save(QString::fromStdString(png));
  if (const char* keep = std::getenv("ZOLT_KEEP_SCREENSHOT")) shot.save(keep);
  // Dark pixels of the line and the title lie inside white.
  int dark = 0, white = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (qGray(p) < 64) ++dark;
      if (p == qRgb(255, 255, 255)) ++white;
    }
  EXPECT_GT(white, 600 * 400 / 2);
  EXPECT_GT(dark, 300);
}

}  // namespace
