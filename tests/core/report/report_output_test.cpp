// A report as fixed-width text, and exported as tab-separated text read
// back by python's csv module, through file units and captured lines.
#include <gtest/gtest.h>

#include <string>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/report/report_table_writer.h"
#include "core/report/report_tab_copy.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "tests/core/io/unit_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

int makerUsed = 0;

class ReportOutput : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    report = CreateReport(kPoolPermanent, 1);
  }
  void TearDown() override {
    delete report;
    UnitTest::TearDown();
  }
  // A unit writing a new file in the test's folder.
  UNIT* FileUnit(const char* name, const std::string& file) {
    AssignUnit(name, PathOf(file), unitmode::kWrite | unitmode::kCreate);
    return UnitTable::OpenUnit(name, unitmode::kWrite | unitmode::kCreate, 0);
  }
  // Three columns, five rows: texts, integers, reals with NA, a spanning
  // total with a rule over it and a note with a rule under it.
  void FillMixed() {
    report->DefineColumn(0, 0, 'N', "Variable", 0);
    report->DefineColumn(1, 3, 0, "Lag", ReportAttribute::kHeaderRight);
    report->DefineColumn(2, 0, 0, "Estimate", ReportAttribute::kHeaderCentred | ReportAttribute::kHeaderRule);
    const char* names[] = {"Constant", "GDP", "Inflation rate"};
    const double values[] = {1.5, -2.25, NAValue};
    for (int r = 0; r < 3; ++r) {
      report->AddText(r, 0, kCellLeft, names[r], 0);
      report->AddInteger(r, 1, kCellRight, r == 2 ? 12 : r);
      report->AddNumber(r, 2, kCellDecimal, values[r]);
    }
    report->AddText(3, 0, kCellSpans | kCellLeft, "Total", 1);
    report->AddNumber(3, 2, kCellDecimal | kCellParentheses | kCellStar1 | kCellRuleOver, 10);
    report->AddLabel(4, 0, kCellSpans | kCellRuleUnder, "NA marks a missing value");
    report->SetColumnsFormat(2, 2, "%6.3lf");
  }
  SPREADREPORT* report = nullptr;
};

TEST_F(ReportOutput, MixedReportAsFixedWidthText) {
  FillMixed();
  UNIT* unit = FileUnit("REPORT", "report.txt");
  ASSERT_NE(unit, nullptr);
  report->PrintToUnit(unit);
  unit->Close();
  const std::string golden =
      testsupport::ReadFile(testsupport::SourceDir() + "/tests/core/report/golden/mixed_report.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(testsupport::ReadFile(PathOf("report.txt")), golden);
  EXPECT_TRUE(sink.lines.empty()) << "nothing went to the current output";
}

TEST_F(ReportOutput, WithoutHeadersTheFirstLineIsBlank) {
  report->AddNumber(0, 0, 0, 0.25);
  report->AddText(0, 1, kCellRight, "x", 1);
  report->PrintToUnit(&sink);
  EXPECT_EQ(sink.All(), "\n0.250000 x\n");
}

TEST_F(ReportOutput, SpanningFieldsAndDecimalPoints) {
  const std::int32_t widths[] = {5, 6, 7};
  for (std::int32_t c = 0; c < 3; ++c) report->DefineColumn(c, widths[c], 'N', nullptr, 8);
  report->AddText(0, 0, kCellSpans | kCellRight, "right", 2);
  report->AddText(1, 0, kCellSpans | kCellLeft, "left", 2);
  report->AddNumber(2, 2, kCellDecimal, 1.5);
  report->AddNumber(3, 2, kCellDecimal, 12.25);
  report->SetCellFormat(2, 2, "%.1lf");
  report->SetCellFormat(3, 2, "%.2lf");
  report->PrintToUnit(&sink);
  // Fields of 5 + 6 + 1 + 7 + 1 = 20 characters; the decimal part of
  // column 2 is 3 wide, so "1.5" gets one blank after it and both points
  // stand in the 18th place.
  EXPECT_EQ(sink.All(),
            "\n"
            "               right\n"
            "left\n"
            "                1.5\n"
            "               12.25\n");
}

TEST_F(ReportOutput, RulesAreNotDoubled) {
  report->AddInteger(0, 0, kCellRuleUnder, 1);
  report->AddInteger(1, 0, kCellRuleOver, 2);
  report->AddInteger(2, 0, kCellRuleOver, 3);
  report->SetMinimumWidth(0, 0, 1);
  report->PrintToUnit(&sink);
  // The rule over row 1 follows the rule under row 0 and is left out.
  EXPECT_EQ(sink.All(), "\n1\n**\n2\n**\n3\n");
}

TEST_F(ReportOutput, TabSeparatedExportReadsBackCellForCell) {
  if (!testsupport::PythonHas({"csv", "json"})) GTEST_SKIP() << "python3 missing";
  FillMixed();
  UNIT* unit = FileUnit("EXPORT", "report.tsv");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(report->Export(123, unit), 1);
  EXPECT_FALSE(unit->Device()->HasHandle()) << "the writer closes its unit";
  const std::string path = PathOf("report.tsv");
  const std::string rows = testsupport::RunPython(
      "import csv, json, sys\n"
      "with open(sys.stdin.readline().strip(), newline='') as f:\n"
      "    print(json.dumps(list(csv.reader(f, delimiter='\\t'))))\n",
      path + "\n");
  EXPECT_EQ(rows,
            "[[\"Variable\", \"Lag\", \"Estimate\"], "
            "[\"Constant\", \"0\", \" 1.500\"], "
            "[\"GDP\", \"1\", \"-2.250\"], "
            "[\"Inflation rate\", \"12\", \"\"], "
            "[\"Total\", \"\", \"(10.000)*\"], "
            "[\"NA marks a missing value\", \"\", \"\"]]\n");
}

TEST_F(ReportOutput, ExportWithoutAWriterWritesNothing) {
  FillMixed();
  EXPECT_EQ(report->Export(999, &sink), 0);
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(report->Export(141, &sink), 1) << "free text goes through the tab-delimited writer";
  EXPECT_EQ(sink.lines.size(), 6u) << "a heading row and five rows";
}

// The installed maker is asked first; a code it has no writer for falls
// back to the interim writers.
ReportTableWriter* OnlyFreeText(int code) {
  if (code != 141) return nullptr;
  ++makerUsed;
  return new ReportTabCopy;
}

TEST_F(ReportOutput, ExportAsksTheInstalledWriterMakerFirst) {
  FillMixed();
  const ReportWriterMaker saved = GetReportWriterMaker();
  SetReportWriterMaker(OnlyFreeText);
  makerUsed = 0;
  EXPECT_EQ(report->Export(141, &sink), 1);
  EXPECT_EQ(makerUsed, 1);
  EXPECT_EQ(report->Export(123, &sink), 1);
  EXPECT_EQ(makerUsed, 1);
  EXPECT_EQ(report->Export(999, &sink), 0);
  SetReportWriterMaker(saved);
  EXPECT_EQ(sink.lines.size(), 12u);
}

TEST_F(ReportOutput, RefusedExportLineIsAnError) {
  FillMixed();
  sink.accept = false;
  EXPECT_THROW(report->Export(123, &sink), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 1506);
}

}  // namespace
