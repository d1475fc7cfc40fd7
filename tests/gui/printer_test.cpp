// The printer on the recording back end: page selection and footers, text
// blocks with their line ends and form feeds, decimal alignment, fitting
// a table by size and orientation, tab stops, and the Print dialog with
// the abort box whose Cancel stops the document at the next line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/printing/appl_printer.h"
#include "graphics/printing/application_printer.h"
#include "gui/printer/fit_table.h"
#include "gui/printer/print_page_dialog.h"
#include "graphics/printing/print_text_block.h"
#include "gui/printer/printer_box.h"
#include "graphics/printing/printer_job.h"
#include "graphics/printing/printer_state.h"
#include "platform/common_dialogs.h"
#include "platform/gui_calls.h"
#include "platform/painter/recording_painter.h"
#include "platform/recording_printing.h"
#include "platform/recording_window_system.h"
#include "tests/support/frame_host.h"
#include "gui/printer/window_printer_dialogs.h"

namespace {

// A4 at 600 dots an inch, as the recording printer makes it: 210 and
// 297 mm are 4961 by 7016 dots; text keeps half an inch (300 dots) off
// each edge. The recording measure makes a character 0.55 and a line 1.15
// of the font's pixel size: 9 points are 75 pixels.
constexpr double kSheetWidth = 4961, kSheetHeight = 7016, kHalfInch = 300;
constexpr double kBodyPixels = 9.0 * 600 / 72;
constexpr double kLineHeight = 1.15 * kBodyPixels;
constexpr double kCharWidth = 0.55 * kBodyPixels;

std::vector<std::string> Texts(const std::vector<RecordedDrawing>& page) {
  std::vector<std::string> texts;
  for (const RecordedDrawing& d : page)
    if (d.kind == RecordedDrawing::kText) texts.push_back(d.text);
  return texts;
}

const RecordedDrawing* FindText(const std::vector<RecordedDrawing>& page, const std::string& text) {
  for (const RecordedDrawing& d : page)
    if (d.kind == RecordedDrawing::kText && d.text == text) return &d;
  return nullptr;
}

class PrinterTest : public testing::Test {
 protected:
  void SetUp() override {
    SharedPrinterState& state = PrinterState();
    state.settings = {};
    state.printerChosen = state.paperChosen = false;
    SetPrinterDialogHost(nullptr);
    state.findPrinters = [this](PrinterAccess& access, std::string&) {
      access = {&printing_, &measurer_};
      return true;
    };
  }
  void TearDown() override { PrinterState().findPrinters = nullptr; }

  const platform::RecordingPrinting::Job& LastJob() const { return printing_.Jobs().back(); }

  platform::RecordingPrinting printing_;
  ProportionalTextMeasurer measurer_;
  ApplPrinter printer_;
};

class PageJob : public EPrinterJob {
 public:
  explicit PageJob(int pages) : pages_(pages) {}
  int PrintBody() override {
    BasePrinter& p = *Printer();
    if (!p.BeginDocument("five pages", 0)) return 0;
    for (int i = 1; i <= pages_; ++i) PrintTextBlock(p, "body of page " + std::to_string(i) + "\f");
    return p.FinishDocument();
  }

 private:
  int pages_;
};

TEST_F(PrinterTest, PagesTwoToThreeOfFiveArePrintedWithTheirOwnPageNumbers) {
  PageJob job(5);
  job.SetPrinter(&printer_);
  job.SetOptions(EPrinterJob::kOfferPageRanges);
  job.SetPageRange(2, 3);
  job.UseStandardFooter();
  job.SetDateTime("12/12/2026", "14:05");
  ASSERT_EQ(job.Run(), 1);

  const auto& printed = LastJob();
  EXPECT_EQ(printed.document, "five pages");
  EXPECT_TRUE(printed.ended);
  ASSERT_EQ(printed.pages.size(), 2u);
  EXPECT_EQ(Texts(printed.pages[0]),
            (std::vector<std::string>{"body of page 2", "Page 2 Printed by ZOLT. 12/12/2026 14:05."}));
  EXPECT_EQ(Texts(printed.pages[1]),
            (std::vector<std::string>{"body of page 3", "Page 3 Printed by ZOLT. 12/12/2026 14:05."}));

  // The footer stands at the text area's left and bottom, half an inch
  // from the paper's edges, in 8 points.
  const RecordedDrawing* footer = FindText(printed.pages[0], "Page 2 Printed by ZOLT. 12/12/2026 14:05.");
  ASSERT_NE(footer, nullptr);
  EXPECT_DOUBLE_EQ(footer->points[0].x, kHalfInch);
  EXPECT_DOUBLE_EQ(footer->points[0].y, kSheetHeight - kHalfInch - 1.15 * 8 * 600 / 72);
  EXPECT_DOUBLE_EQ(footer->font.pixelSize, 8.0 * 600 / 72);

  // Without ranges offered the list is not heeded: all five pages.
  PageJob all(5);
  all.SetPrinter(&printer_);
  all.SetPageRange(2, 3);
  ASSERT_EQ(all.Run(), 1);
  EXPECT_EQ(LastJob().pages.size(), 5u);
}

TEST(PrinterJob, PageSelectionListsSinglePagesAndRanges) {
  struct Probe : EPrinterJob {
    int PrintBody() override { return 1; }
  } job;
  job.SetOptions(EPrinterJob::kOfferPageRanges);
  EXPECT_TRUE(job.IsPageSelected());  // no list: every page
  job.SetPageRange(2, 3);
  job.SetPageRange(7, 7);
  EXPECT_EQ(job.PageSelection(), (std::vector<int>{2, -32000, 3, -32001, 7, -32000, 7, -32001}));
  const struct {
    int page;
    bool selected;
  } cases[] = {{1, false}, {2, true}, {3, true}, {4, false}, {7, true}, {8, false}};
  for (const auto& c : cases) {
    job.SetPageNumber(c.page);
    EXPECT_EQ(job.IsPageSelected(), c.selected) << c.page;
  }
  job.SetOptions(EPrinterJob::kOfferNothing | EPrinterJob::kOfferPageRanges);
  EXPECT_FALSE(job.OffersPageRanges());
  job.SetPageNumber(1);
  EXPECT_TRUE(job.IsPageSelected());

  // The lists of the page-list dialog: "1, 3-" runs from 3 to the end;
  // All Pages leaves no page in the list.
  job.SetOptions(EPrinterJob::kOfferPageRanges);
  job.SetPageSelection({1, 3, EPrinterJob::kRangeTo, EPrinterJob::kListEnd});
  const auto selected = [&job](int page) {
    job.SetPageNumber(page);
    return job.IsPageSelected();
  };
  EXPECT_EQ((std::vector<bool>{selected(1), selected(2), selected(3), selected(40)}),
            (std::vector<bool>{true, false, true, true}));
  job.SetPageSelection({EPrinterJob::kListEnd});
  EXPECT_TRUE(selected(5));
}

TEST_F(PrinterTest, CarriageReturnLineFeedEndsOneLineAndFormFeedThePage) {
  ASSERT_EQ(printer_.BeginDocument("block", 0), 1);
  PrintTextBlock(printer_, "a\r\nb\fc");
  ASSERT_EQ(printer_.FinishDocument(), 1);
  const auto& pages = LastJob().pages;
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Texts(pages[0]), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Texts(pages[1]), (std::vector<std::string>{"c"}));
  // Half an inch from the paper's edges, one line of the body font apart,
  // in Courier New at 9 points.
  const RecordedDrawing* a = FindText(pages[0], "a");
  const RecordedDrawing* b = FindText(pages[0], "b");
  EXPECT_DOUBLE_EQ(a->points[0].x, kHalfInch);
  EXPECT_DOUBLE_EQ(a->points[0].y, kHalfInch);
  EXPECT_DOUBLE_EQ(b->points[0].y, kHalfInch + kLineHeight);
  EXPECT_EQ(a->font.face, "Courier New");
  EXPECT_DOUBLE_EQ(a->font.pixelSize, kBodyPixels);
  EXPECT_DOUBLE_EQ(FindText(pages[1], "c")->points[0].y, kHalfInch);
  // The page holds as many lines as fit between the margins.
  EXPECT_EQ(printer_.LinesPerPage(), static_cast<int>((kSheetHeight - 2 * kHalfInch) / kLineHeight));
}

TEST_F(PrinterTest, AnEmptyTextIsAnEmptyLineAndAFullPageBreaksByItself) {
  ASSERT_EQ(printer_.BeginDocument("lines", 0), 1);
  PrintTextBlock(printer_, "");
  PrintTextBlock(printer_, "second\n");
  const int perPage = printer_.LinesPerPage();
  for (int i = 2; i < perPage; ++i) PrintTextBlock(printer_, "more\n");
  PrintTextBlock(printer_, "overflow\n");
  ASSERT_EQ(printer_.FinishDocument(), 1);
  const auto& pages = LastJob().pages;
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_DOUBLE_EQ(FindText(pages[0], "second")->points[0].y, kHalfInch + kLineHeight);
  EXPECT_EQ(Texts(pages[1]), (std::vector<std::string>{"overflow"}));
}

TEST_F(PrinterTest, TwoDecimalsPutThePointsOfAColumnAtOneX) {
  ASSERT_EQ(printer_.BeginDocument("numbers", 0), 1);
  printer_.PrintFormattedLine("3.14", 8, ' ', BasePrinter::kAlignDecimal, 2);
  printer_.EndOfLine();
  printer_.PrintFormattedLine("12.5", 8, ' ', BasePrinter::kAlignDecimal, 2);
  printer_.EndOfLine();
  printer_.PrintFormattedLine("7", 8, ' ', BasePrinter::kAlignRight, 0);
  ASSERT_EQ(printer_.FinishDocument(), 1);
  const auto& page = LastJob().pages.at(0);
  // The point stands after the integer digits.
  const double point314 = FindText(page, "3.14")->points[0].x + 1 * kCharWidth;
  const double point125 = FindText(page, "12.5")->points[0].x + 2 * kCharWidth;
  EXPECT_NEAR(point314, point125, 1e-9);
  // ... where a field of 8 ends less the point and two decimals.
  EXPECT_NEAR(point314, kHalfInch + 8 * kCharWidth - 3 * kCharWidth, 1e-9);
  // Right alignment ends the text at the field's end.
  EXPECT_NEAR(FindText(page, "7")->points[0].x, kHalfInch + 7 * kCharWidth, 1e-9);
}

TEST_F(PrinterTest, TabsStopAt150And300DotsThenEvery150) {
  ASSERT_EQ(printer_.BeginDocument("tabs", 0), 1);
  PrintTextBlock(printer_, "a\tb\tc\td");
  ASSERT_EQ(printer_.FinishDocument(), 1);
  const auto& page = LastJob().pages.at(0);
  EXPECT_DOUBLE_EQ(FindText(page, "b")->points[0].x, kHalfInch + 150);
  EXPECT_DOUBLE_EQ(FindText(page, "c")->points[0].x, kHalfInch + 300);
  EXPECT_DOUBLE_EQ(FindText(page, "d")->points[0].x, kHalfInch + 450);
}

// Columns of '0' whose widths total `characters` of the face at its size:
// each column's width is its length plus one.
void SetColumns(BasePrinter& printer, int columns, int characters) {
  printer.ClearTabStops();
  for (int i = 0; i < columns; ++i) printer.AddTabStop(characters / columns - 1, 0, '0');
}

TEST_F(PrinterTest, AutomaticOrientationKeepsPortraitAtOnePointLessAndTurnsForMore) {
  // A character of s points is 0.55 * s * 600 / 72 dots; the text width
  // is 4361 dots upright and 6416 turned.
  const double perPoint = 0.55 * 600 / 72;
  struct Case {
    int characters;
    int size;
    int orientation;
  } cases[] = {
      {100, 9, kPrintPortrait},    // 100 x 9 x 4.58 = 4125 fits, 10 points do not
      {125, 10, kPrintLandscape},  // upright only 7 points (4010): turned, 10 fit (5729)
      {2000, 0, kPrintLandscape},  // nothing fits
  };
  for (const Case& c : cases) {
    SetColumns(printer_, 5, c.characters);
    int orientation = kPrintAutomatic;
    EXPECT_EQ(FitTableToPage(printer_, "Courier New", orientation, 10), c.size) << c.characters;
    EXPECT_EQ(orientation, c.orientation) << c.characters;
    if (c.size) {
      const double portraitWidth = kSheetWidth - 2 * kHalfInch, landscapeWidth = kSheetHeight - 2 * kHalfInch;
      const double width = c.orientation == kPrintPortrait ? portraitWidth : landscapeWidth;
      EXPECT_LE(c.characters * c.size * perPoint, width);
      if (c.size < 10) {
        EXPECT_GT(c.characters * (c.size + 1) * perPoint, width);
      }
    }
  }
  // A fixed orientation is kept.
  SetColumns(printer_, 5, 125);
  int portrait = kPrintPortrait;
  EXPECT_EQ(FitTableToPage(printer_, "Courier New", portrait, 10), 7);
  EXPECT_EQ(portrait, kPrintPortrait);
}

TEST_F(PrinterTest, HelveticaPrintsInArialAndRulesUseFourDotPens) {
  ASSERT_EQ(printer_.BeginDocument("fonts", 0), 1);
  printer_.SetFont("Helvetica", 10);
  printer_.Write("x");
  printer_.DrawRule('|', 0);
  printer_.DrawLineBetween(400, 900);
  ASSERT_EQ(printer_.FinishDocument(), 1);
  const auto& page = LastJob().pages.at(0);
  EXPECT_EQ(FindText(page, "x")->font.face, "Arial");
  std::vector<const RecordedDrawing*> strokes;
  for (const RecordedDrawing& d : page)
    if (d.kind == RecordedDrawing::kStroke) strokes.push_back(&d);
  ASSERT_EQ(strokes.size(), 2u);
  const double px = 10.0 * 600 / 72;
  // The bar at the middle of a character after "x", one line high.
  EXPECT_DOUBLE_EQ(strokes[0]->points[0].x, kHalfInch + 0.55 * px * 1.5);
  EXPECT_DOUBLE_EQ(strokes[0]->points[1].y - strokes[0]->points[0].y, 1.15 * px);
  EXPECT_DOUBLE_EQ(strokes[0]->pen.width, 4);
  // The line at mid-line between its two ends.
  EXPECT_DOUBLE_EQ(strokes[1]->points[0].x, 400);
  EXPECT_DOUBLE_EQ(strokes[1]->points[1].x, 900);
  EXPECT_DOUBLE_EQ(strokes[1]->points[0].y, kHalfInch + 1.15 * px / 2);
  EXPECT_DOUBLE_EQ(strokes[1]->pen.width, 4);
}

TEST_F(PrinterTest, WithoutAPrinterNothingStartsAndTheReasonIsKept) {
  printing_.SetPrinters({}, "");
  EXPECT_EQ(printer_.BeginDocument("none", 0), 0);
  EXPECT_EQ(printer_.LastError(), "no printer is installed");
  EXPECT_TRUE(printing_.Jobs().empty());
}

// Paper: the printer's own until a dialog chooses one; a file is A4.
TEST_F(PrinterTest, PaperIsTheDialogsElseThePrintersElseA4) {
  platform::PageSettings letter;
  letter.paper = "Letter";
  letter.widthMm = 215.9;
  letter.heightMm = 279.4;
  printing_.SetDefaultPaper(letter);
  struct Case {
    bool toFile, chosen;
    int width;  // dots
  } cases[] = {{false, false, 5100}, {true, false, 4961}, {false, true, 4961}};
  for (const Case& c : cases) {
    PrinterState().settings = {};
    if (c.toFile) PrinterState().settings.outputFile = "unused.pdf";
    PrinterState().paperChosen = c.chosen;
    ASSERT_EQ(printer_.OpenDevice(0), 1);
    EXPECT_EQ(printer_.Geometry().sheet.width, c.width);
    printer_.CloseDevice();
  }
  PrinterState().paperChosen = false;
}

TEST(ApplicationPrinter, TabStopsAreClearedAndTheFooterReserveKept) {
  ApplPrinter printer;
  SetApplicationPrinter(&printer);
  printer.AddTabStop(5, 0, ' ');
  ClearPrinterTabStops();
  EXPECT_EQ(printer.TabStopCount(), 0);
  SetFooterReserve();
  EXPECT_EQ(printer.FooterReserve(), 3);
  SetApplicationPrinter(nullptr);
  EXPECT_EQ(FormatDecimals("%10.3f"), 3);
  EXPECT_EQ(FormatDecimals("%d"), 0);
}

// The character printer: columns and lines of characters.
TEST(CharacterPrinter, LaysOutLinesAndFormattedFieldsInCharacters) {
  BasePrinter printer;
  ASSERT_EQ(printer.BeginDocument("chars", 0), 1);
  printer.PrintFormattedLine("ab", 5, ' ', BasePrinter::kAlignRight, 0);
  printer.PrintFormattedLine("c", 0, ' ', BasePrinter::kAlignLeft, 0);
  printer.EndOfLine();
  printer.PrintFormattedLine("x", 6, ' ', BasePrinter::kAlignLeaders, 0);
  printer.EndOfLine();
  printer.EjectPage();
  PrintTextBlock(printer, "next");
  ASSERT_EQ(printer.FinishDocument(), 1);
  EXPECT_EQ(printer.Text(), "   ab c\nx ....\fnext");
}

// The character printer asks for the pages in the page-list dialog: the
// list limits what prints, and its Cancel prints nothing.
TEST(CharacterPrinter, ThePageListChosenLimitsThePagesAndCancelPrintsNothing) {
  platform::RecordingWindowSystem system;
  testsupport::FrameHost bench(system, "Pages");
  SetPrinterDialogHost(&bench);
  platform::RecordingDialogs& dialogs = system.RecordedDialogs();
  BasePrinter printer;
  PageJob job(5);
  job.SetPrinter(&printer);
  job.SetOptions(EPrinterJob::kOfferPageRanges);
  dialogs.ScriptModal([](platform::RecordingDialogs& r, platform::WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Print Pages");
    r.Type(w, platform::DialogControlId(PrintPageDialogClass::kPageList), "2-3");
    r.PressEnter(w);
  });
  ASSERT_EQ(job.Run(), 1);
  EXPECT_EQ(printer.Text(), "body of page 2\fbody of page 3");

  BasePrinter cancelled;
  PageJob refused(5);
  refused.SetPrinter(&cancelled);
  refused.SetOptions(EPrinterJob::kOfferPageRanges);
  dialogs.ScriptModal([](platform::RecordingDialogs& r, platform::WindowId w) {
    r.Type(w, platform::DialogControlId(PrintPageDialogClass::kPageList), "1");
    r.Press(w, platform::kCancelId);
  });
  EXPECT_EQ(refused.Run(), 0);
  EXPECT_EQ(cancelled.Text(), "");
  EXPECT_EQ(cancelled.PageCounter(), 0);

  // A job that offers no page ranges prints every page without asking.
  BasePrinter every;
  PageJob all(2);
  all.SetPrinter(&every);
  EXPECT_EQ(all.Run(), 1);
  EXPECT_EQ(every.Text(), "body of page 1\fbody of page 2");
  SetPrinterDialogHost(nullptr);
}

// A Print dialog on the recording window system: the range chosen
// becomes the job's, the abort box shows the document, and its Cancel
// stops the document at the next line.
class CancelledJob : public EPrinterJob {
 public:
  explicit CancelledJob(platform::RecordingWindowSystem& system) : system_(system) {}
  int PrintBody() override {
    BasePrinter& p = *Printer();
    if (!p.BeginDocument("Cancelled report", 0)) return 0;
    PrintTextBlock(p, "first\n");
    // The box shows what is printed, on which printer.
    platform::RecordingDialogs& dialogs = system_.RecordedDialogs();
    const platform::WindowId box = PrinterState().abortBox;
    EXPECT_EQ(dialogs.Text(box, kPrinterBoxDocument), "Cancelled report");
    EXPECT_EQ(dialogs.Text(box, kPrinterBoxPrinter), "Recording Printer");
    EXPECT_EQ(dialogs.Get(box).title, "Print");
    dialogs.Press(box, platform::kCancelId);
    EXPECT_TRUE(PrinterState().aborted);
    PrintTextBlock(p, "second\n");
    PrintTextBlock(p, "third\f");
    PrintTextBlock(p, "fourth\n");
    return p.FinishDocument();
  }

 private:
  platform::RecordingWindowSystem& system_;
};

TEST_F(PrinterTest, ThePrintDialogsRangeIsTheJobsAndCancelStopsTheDocument) {
  platform::RecordingWindowSystem system;
  testsupport::FrameHost bench(system, "Printing");
  SetPrinterDialogHost(&bench);
  platform::PrintDialogAnswer answer;
  answer.cancelled = false;
  answer.settings.printer = "Recording Printer";
  answer.settings.fromPage = 2;
  answer.settings.toPage = 3;
  system.Dialogs().Script(answer);
  CancelledJob job(system);
  job.SetPrinter(&printer_);
  job.SetOptions(EPrinterJob::kOfferPageRanges);
  EXPECT_EQ(job.Run(), 1);
  EXPECT_EQ(job.PageSelection(), (std::vector<int>{2, -32000, 3, -32001}));
  EXPECT_TRUE(system.Dialogs().AllAnswered());
  EXPECT_TRUE(system.Dialogs().PrintRequests().at(0).offerPageRange);
  // The document went no further than the Cancel: nothing was sent.
  const auto& jobs = system.Printers().Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs.back().aborted);
  EXPECT_TRUE(jobs.back().pages.empty());
  EXPECT_EQ(PrinterState().abortBox, platform::kNoWindow);

  // A cancelled Print dialog prints nothing.
  system.Dialogs().Script(platform::PrintDialogAnswer{});
  CancelledJob refused(system);
  refused.SetPrinter(&printer_);
  EXPECT_EQ(refused.Run(), 0);
  EXPECT_EQ(jobs.size(), 1u);
  SetPrinterDialogHost(nullptr);
}

// Page Setup (command 10011) keeps the paper chosen for the run; a
// cancelled one changes nothing.
TEST_F(PrinterTest, PageSetupKeepsThePaperChosen) {
  platform::RecordingWindowSystem system;
  testsupport::FrameHost bench(system, "Page setup");
  SetPrinterDialogHost(&bench);
  platform::PageSetupAnswer answer;
  answer.cancelled = false;
  answer.page = {"Letter", 215.9, 279.4, platform::Orientation::kLandscape, 0, 0, 0, 0};
  system.Dialogs().Script(answer);
  EXPECT_EQ(printer_.PageSetup(1), 1);
  EXPECT_EQ(PrinterState().settings.page, answer.page);
  EXPECT_TRUE(PrinterState().paperChosen);
  system.Dialogs().Script(platform::PageSetupAnswer{});
  EXPECT_EQ(printer_.PageSetup(1), 0);
  EXPECT_EQ(PrinterState().settings.page, answer.page);
  EXPECT_EQ(system.Dialogs().PageSetupRequests().size(), 2u);
  // Without show nothing is asked.
  EXPECT_EQ(printer_.PageSetup(0), 1);
  EXPECT_EQ(system.Dialogs().PageSetupRequests().size(), 2u);
  SetPrinterDialogHost(nullptr);
}

}  // namespace
