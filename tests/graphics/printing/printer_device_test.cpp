// The PRINTER unit's device on a recording printer: documents and pages
// as the kinds of Put ask, lines that open a document of their own, and
// no printer at all.
#include "graphics/printing/printer_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/printing/appl_printer.h"
#include "graphics/printing/printer_state.h"
#include "platform/painter/recording_painter.h"
#include "platform/recording_printing.h"

namespace {

std::vector<std::string> PrinterUnitTexts(const std::vector<RecordedDrawing>& page) {
  std::vector<std::string> texts;
  for (const RecordedDrawing& d : page)
    if (d.kind == RecordedDrawing::kText) texts.push_back(d.text);
  return texts;
}

class PrinterDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    PrinterState().settings = {};
    PrinterState().dialogs = nullptr;
    PrinterState().findPrinters = [this](PrinterAccess& access, std::string&) {
      access = {&printing_, &measurer_};
      return true;
    };
  }
  void TearDown() override { PrinterState().findPrinters = nullptr; }

  platform::RecordingPrinting printing_;
  ProportionalTextMeasurer measurer_;
  ApplPrinter printer_;
};

TEST_F(PrinterDeviceTest, AFormFeedInALineMakesTwoPagesWithTheirFooters) {
  PRINTDEVICE device(printer_);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kDocumentStart, "Results"), 1);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kLine, "x\fy"), 1);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kDocumentEnd, ""), 1);
  ASSERT_EQ(printing_.Jobs().size(), 1u);
  const auto& job = printing_.Jobs().back();
  EXPECT_EQ(job.document, "Results");
  EXPECT_TRUE(job.ended);
  ASSERT_EQ(job.pages.size(), 2u);
  const std::vector<std::string> first = PrinterUnitTexts(job.pages[0]), second = PrinterUnitTexts(job.pages[1]);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], "x");
  EXPECT_EQ(first[1].rfind("Page 1 Printed by ZOLT. ", 0), 0u) << first[1];
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0], "y");
  EXPECT_EQ(second[1].rfind("Page 2 Printed by ZOLT. ", 0), 0u) << second[1];
}

TEST_F(PrinterDeviceTest, PageKindsAndLinesWithoutADocument) {
  PRINTDEVICE device(printer_);
  // Lines open a document; a page break and a new page between them; the
  // end of the run finishes it.
  EXPECT_EQ(device.Put(TEXTOUTPUT::kLine, "one\n"), 1);
  EXPECT_TRUE(device.DocumentOpen());
  EXPECT_EQ(device.Put(TEXTOUTPUT::kPageBreak, ""), 1);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kLine, "two\n"), 1);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kPageStart, ""), 1);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kLine, "three\n"), 1);
  EXPECT_EQ(device.Put(99, "ignored"), 1);
  EXPECT_EQ(device.FinishOpenDocument(), 1);
  EXPECT_FALSE(device.DocumentOpen());
  const auto& job = printing_.Jobs().back();
  EXPECT_EQ(job.document, "ZOLT");
  ASSERT_EQ(job.pages.size(), 3u);
  EXPECT_EQ(PrinterUnitTexts(job.pages[0]).front(), "one");
  EXPECT_EQ(PrinterUnitTexts(job.pages[1]).front(), "two");
  EXPECT_EQ(PrinterUnitTexts(job.pages[2]).front(), "three");
}

TEST_F(PrinterDeviceTest, WithoutAPrinterALineIsRefusedWithTheReason) {
  printing_.SetPrinters({}, "");
  PRINTDEVICE device(printer_);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kLine, "text\n"), 0);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kDocumentStart, "Results"), 0);
  EXPECT_EQ(printer_.LastError(), "no printer is installed");
  EXPECT_TRUE(printing_.Jobs().empty());
}

}  // namespace
