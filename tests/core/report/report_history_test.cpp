// Where a finished report goes without windows, and the history of the
// last 15 reports: an untitled report printed to the unit Output with one
// empty line after it, a titled one printed when no window shows it, both
// kept in the history, whose locked copies outlive END.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/unit.h"
#include "core/memory/ememory.h"
#include "core/report/output_report.h"
#include "core/report/report_history.h"
#include "core/report/spread_report.h"
#include "tests/core/io/unit_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class ReportHistoryTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    TheReportHistory().Clear();
  }
  void TearDown() override {
    TheReportHistory().Clear();
    UnitTest::TearDown();
  }
  // A one-cell report titled `title` holding `value`.
  static SPREADREPORT* MakeReport(const std::string& title, int value) {
    SPREADREPORT* report = CreateReport(kPoolPermanent, 1);
    report->SetTitle(title.c_str());
    report->AddInteger(0, 0, kCellRight, value);
    return report;
  }
  // The unit Output writing a new file.
  UNIT* OutputToFile() {
    AssignUnit("OUTPUT", PathOf("out.txt"), unitmode::kWrite | unitmode::kCreate);
    return UnitTable::OpenUnit("OUTPUT", unitmode::kWrite | unitmode::kCreate, 0);
  }
  static int HistoryValue(int index) {
    int value = -1;
    TheReportHistory().WithEntry(index, [&](const SPREADREPORT* report) {
      ReportCell cell;
      if (report && report->GetCell(0, 0, cell)) value = cell.integer;
    });
    return value;
  }
};

TEST_F(ReportHistoryTest, AnUntitledReportPrintsToOutputWithOneEmptyLineAndEntersTheHistory) {
  UNIT* output = OutputToFile();
  ASSERT_NE(output, nullptr);
  // Titled, with no window to show it (a batch run): printed, no empty line.
  for (const char* title : {static_cast<const char*>(nullptr), "", "Titled"}) {
    SPREADREPORT* report = MakeReport("T", 7);
    OutputReport(report, title);
    delete report;
  }
  output->Close();
  EXPECT_EQ(testsupport::ReadFile(PathOf("out.txt")), "\n7\n\n7\n\n7\n");
  // The empty lines went to the current output.
  EXPECT_EQ(sink.All(), "\n\n");
  EXPECT_EQ(TheReportHistory().Count(), 3);
}

TEST_F(ReportHistoryTest, WithoutAnOutputUnitTheReportIsError1804AfterEnteringTheHistory) {
  SPREADREPORT* report = MakeReport("T", 1);
  EXPECT_EQ(RaisedNumber([&] { OutputReport(report, nullptr); }), 1804);
  delete report;
  EXPECT_EQ(TheReportHistory().Count(), 1);
}

TEST_F(ReportHistoryTest, SixteenReportsLeaveTheLastFifteenWhichOutliveEnd) {
  EXPECT_EQ(TheReportHistory().NewestIndex(), -1);
  for (int n = 1; n <= 16; ++n) {
    SPREADREPORT* report = MakeReport("R" + std::to_string(n), n);
    AddReportToHistory(*report);
    delete report;
  }
  // END releases every permanent block that is not locked.
  MemFreePermAll(0);
  ASSERT_EQ(TheReportHistory().Count(), ReportHistory::kCapacity);
  EXPECT_EQ(TheReportHistory().NewestIndex(), 14);
  const std::vector<std::string> titles = TheReportHistory().Titles();
  EXPECT_EQ(titles.front(), "R2");
  EXPECT_EQ(titles.back(), "R16");
  for (int index = 0; index < ReportHistory::kCapacity; ++index) EXPECT_EQ(HistoryValue(index), index + 2);
  EXPECT_EQ(HistoryValue(15), -1);  // no entry
}

}  // namespace
