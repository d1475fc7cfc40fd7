// The program's printer on the Qt back end, offscreen, printing into PDF
// files that poppler's tools then read as a person's viewer would: A4
// pages, the text half an inch (36 points) from the paper's edge, and only
// the pages chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/printing/appl_printer.h"
#include "graphics/printing/print_text_block.h"
#include "graphics/printing/printer_job.h"
#include "graphics/printing/printer_state.h"
#include "platform/printing.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::CommandOutput;
using testsupport::PdfInfo;
using testsupport::PdfInfoField;

// The xMin and yMin of the first word of a page in pdftotext's -bbox
// report, in points from the page's top left.
bool FirstWordBox(const std::string& pdf, int page, std::string& word, double& xMin, double& yMin) {
  const std::string html = CommandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                  " '" + pdf + "' - 2>&1");
  const std::size_t at = html.find("<word ");
  if (at == std::string::npos) return false;
  auto attribute = [&](const char* name) {
    const std::size_t a = html.find(std::string(name) + "=\"", at);
    return std::atof(html.c_str() + a + std::strlen(name) + 2);
  };
  xMin = attribute("xMin");
  yMin = attribute("yMin");
  const std::size_t open = html.find('>', at) + 1;
  word = html.substr(open, html.find('<', open) - open);
  return true;
}

class QtPrinterPdf : public OffscreenQtTest {
 protected:
  void SetUp() override {
    ASSERT_NE(system_, nullptr);
    PrintIntoFile(pdf_);
  }
  void TearDown() override { StopPrintingIntoFile(); }

  testsupport::TempDir dir_;
  std::string pdf_ = dir_.path() + "/printed.pdf";
  ApplPrinter printer_;
};

TEST_F(QtPrinterPdf, ThreeA4PagesWithTheTextHalfAnInchFromTheEdge) {
  ASSERT_EQ(printer_.BeginDocument("Three pages", 0), 1) << printer_.LastError();
  PrintTextBlock(printer_, "Alpha first line\nsecond line\fBeta\fGamma\n");
  ASSERT_EQ(printer_.FinishDocument(), 1) << printer_.LastError();

  const std::string info = PdfInfo(pdf_);
  EXPECT_EQ(PdfInfoField(info, "Pages"), "3") << info;
  EXPECT_EQ(PdfInfoField(info, "Page size"), "595 x 842 pts (A4)") << info;
  const char* firsts[] = {"Alpha", "Beta", "Gamma"};
  for (int page = 1; page <= 3; ++page) {
    std::string word;
    double x = 0, y = 0;
    ASSERT_TRUE(FirstWordBox(pdf_, page, word, x, y)) << page;
    EXPECT_EQ(word, firsts[page - 1]);
    // The glyph's box starts at the line's left edge, give or take its
    // side bearing; the line box's top is half an inch down.
    EXPECT_NEAR(x, 36, 1.0) << page;
    EXPECT_NEAR(y, 36, 3.0) << page;
  }
}

class NumberedPages : public EPrinterJob {
 public:
  int PrintBody() override {
    BasePrinter& p = *Printer();
    if (!p.BeginDocument("Numbered", 0)) return 0;
    for (int i = 1; i <= 4; ++i) PrintTextBlock(p, "Body" + std::to_string(i) + "\f");
    return p.FinishDocument();
  }
};

TEST_F(QtPrinterPdf, PagesTwoToThreeSelectedPrintTwoPages) {
  NumberedPages job;
  job.SetPrinter(&printer_);
  job.SetOptions(EPrinterJob::kOfferPageRanges);
  job.SetPageRange(2, 3);
  job.UseStandardFooter();
  job.SetDateTime("12/12/2026", "14:05");
  ASSERT_EQ(job.Run(), 1);
  EXPECT_EQ(PdfInfoField(PdfInfo(pdf_), "Pages"), "2");
  const std::string first = CommandOutput("pdftotext -layout -f 1 -l 1 '" + pdf_ + "' - 2>&1");
  const std::string second = CommandOutput("pdftotext -layout -f 2 -l 2 '" + pdf_ + "' - 2>&1");
  EXPECT_NE(first.find("Body2"), std::string::npos) << first;
  EXPECT_NE(first.find("Page 2 Printed by ZOLT. 12/12/2026 14:05."), std::string::npos) << first;
  EXPECT_NE(second.find("Body3"), std::string::npos) << second;
  EXPECT_NE(second.find("Page 3 Printed by ZOLT."), std::string::npos) << second;
}

}  // namespace
