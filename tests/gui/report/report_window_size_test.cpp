// The size report windows open at, on the recording window system (texts
// measure 0.55 of the font's pixel size a character): wide enough for the
// widest line and tall enough for every row, within the frame's MDI area,
// never smaller than a window is made; it stays where it is made unless
// it would cross the area's edge.
// Columns are as wide as their widest text, heading included.
#include <gtest/gtest.h>

#include <string>

#include "core/report/spread_report.h"
#include "gui/report/report_document.h"
#include "platform/recording_window_system.h"
#include "tests/gui/recording_app_test.h"

namespace {

using platform::Rect;

class ReportWindowSizeTest : public RecordingDocumentsTest {
 protected:
  // The report's window, made and activated as OutputReport does; the
  // frame's place before the activation in *before.
  EReport* Open(const SPREADREPORT& report, Rect* before) {
    auto* d = new EReport(*app_, report);
    *before = system_.FrameRect(d->GetFrameWindow());
    d->Activate();
    system_.Dispatch(false);
    return d;
  }
  Rect Frame(EReport* d) { return system_.FrameRect(d->GetFrameWindow()); }
  Rect Client(EReport* d) { return system_.ClientRect(d->GetFrameWindow()); }
};

// A title line spanning the row, then rows of a label and a number.
void FillLines(SPREADREPORT& report, const std::string& title, int rows) {
  report.SetTitle("Sized");
  report.DefineColumn(0, 0, 'N', "Label", ReportAttribute::kHeaderCentred);
  report.DefineColumn(1, 0, 0, "Value", ReportAttribute::kHeaderCentred);
  report.AddText(0, 0, kCellSpans | kCellLeft, title.c_str(), kReportLast);
  for (int r = 1; r <= rows; ++r) {
    report.AddLabel(r, 0, kCellLeft, ("row" + std::to_string(r)).c_str());
    report.AddNumber(r, 1, kCellRight, r * 1.5);
  }
  report.FitColumn(SPREADREPORT::kAllColumns);
}

TEST_F(ReportWindowSizeTest, AWideLineWidensTheWindowToItsEndAndNoFurther) {
  const std::string line(80, 'x');
  SPREADREPORT_TEMP report(1);
  FillLines(report, line, 3);
  Rect before;
  EReport* d = Open(report, &before);
  // The line starts at the first column's left edge and keeps a cell's
  // margins: half a character on either side.
  EXPECT_EQ(Client(d).width, d->CharWidth() + d->TextWidth(line));
  EXPECT_GT(Frame(d).width, before.width);
  // Five short rows (title, heading and the three) need less than the
  // window has: its height stays.
  EXPECT_EQ(Frame(d).height, before.height);
  EXPECT_EQ(Frame(d).x, before.x);
  EXPECT_EQ(Frame(d).y, before.y);
}

TEST_F(ReportWindowSizeTest, AWindowTooBigForTheMdiAreaTakesTheWholeArea) {
  const Rect area = app_->GetMDIClientRect();
  ASSERT_GT(area.width, 1000);
  SPREADREPORT_TEMP report(1);
  FillLines(report, std::string(400, 'x'), 500);
  Rect before;
  EReport* d = Open(report, &before);
  EXPECT_EQ(Frame(d).width, area.width);
  EXPECT_EQ(Frame(d).height, area.height);
  // Moved back into the area.
  EXPECT_EQ(Frame(d).x, 0);
  EXPECT_EQ(Frame(d).y, 0);
}

TEST_F(ReportWindowSizeTest, AGrownWindowMovesBackInJustFarEnoughToShowWhole) {
  const Rect area = app_->GetMDIClientRect();
  SPREADREPORT_TEMP report(1);
  FillLines(report, std::string(150, 'x'), 3);
  auto* d = new EReport(*app_, report);
  const Rect made = Frame(d);
  // Made near the area's right edge, as a system may place it.
  system_.MoveWindow(d->GetFrameWindow(), {area.width - made.width, 40, made.width, made.height}, false);
  d->Activate();
  system_.Dispatch(false);
  EXPECT_GT(Frame(d).width, made.width);
  EXPECT_EQ(Frame(d).x + Frame(d).width, area.width);
  EXPECT_EQ(Frame(d).y, 40);
}

TEST_F(ReportWindowSizeTest, RowsGrowTheWindowUntilEveryOneShows) {
  SPREADREPORT_TEMP report(1);
  FillLines(report, "Title", 30);
  Rect before;
  EReport* d = Open(report, &before);
  // The heading row and 31 rows of one line each.
  EXPECT_EQ(Client(d).height, 32 * d->LineHeight());
  EXPECT_GT(Frame(d).height, before.height);
  EXPECT_LT(Frame(d).height, app_->GetMDIClientRect().height);
}

TEST_F(ReportWindowSizeTest, ATinyReportKeepsTheSizeAWindowIsMadeAt) {
  SPREADREPORT_TEMP report(1);
  report.SetTitle("Tiny");
  report.DefineColumn(0, 0, 0, "N", ReportAttribute::kHeaderCentred);
  report.AddInteger(0, 0, kCellRight, 7);
  report.FitColumn(SPREADREPORT::kAllColumns);
  Rect before;
  EReport* d = Open(report, &before);
  EXPECT_EQ(Frame(d), before);
}

TEST_F(ReportWindowSizeTest, AColumnIsAsWideAsItsHeadingOrItsWidestCell) {
  SPREADREPORT_TEMP report(1);
  report.SetTitle("Columns");
  report.DefineColumn(0, 0, 0, "A heading longer than its numbers", ReportAttribute::kHeaderCentred);
  report.DefineColumn(1, 0, 'N', "B", ReportAttribute::kHeaderCentred);
  report.DefineColumn(2, 0, 0, "C", ReportAttribute::kHeaderCentred);
  for (int r = 0; r < 3; ++r) {
    report.AddInteger(r, 0, kCellRight, r);
    report.AddLabel(r, 1, kCellLeft, std::string(12 + r, 'w').c_str());
    report.AddNumber(r, 2, kCellRight, -1234.5);
  }
  report.FitColumn(SPREADREPORT::kAllColumns);
  // A narrower designed width than the cells need: the cells win.
  report.DefineColumn(2, 2, 0, "C", ReportAttribute::kHeaderCentred);
  Rect before;
  EReport* d = Open(report, &before);
  EXPECT_EQ(d->GetColumnWidth(0), d->TextWidth("A heading longer than its numbers") + d->CharWidth());
  EXPECT_EQ(d->GetColumnWidth(1), d->TextWidth(std::string(14, 'w')) + d->CharWidth());
  EXPECT_EQ(d->GetColumnWidth(2), d->TextWidth("-1234.500000") + d->CharWidth());
  // The window holds the three columns side by side.
  EXPECT_EQ(Client(d).width, d->GetColumnWidth(0) + d->GetColumnWidth(1) + d->GetColumnWidth(2));
}

}  // namespace
