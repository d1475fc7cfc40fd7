// DATA reads every column of a comma-separated file as pandas does, when
// the file quotes every field (its quoted numbers are numbers) and when
// its headings are no names (blanks, digits first, quotes, line breaks):
// each such column arrives under a name made from its heading, and the
// names made are told once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

class DelimitedHeadingsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"csv", "pandas"})) GTEST_SKIP() << "no python3 with pandas";
  }
  std::string Python(const std::string& script) {
    return testsupport::RunPython("import csv, os\nos.chdir('" + folder_.path() + "')\n" + script);
  }
  ProgramFolder folder_;
};

// Monthly rows, every field quoted (as csv.QUOTE_ALL and many exports
// write them), headings that give no name.
constexpr const char* kWriteFile =
    "heads = ['date', 'cpi index', '1st', '5\" units', 'two\\nlines', 'ok']\n"
    "rows = [['2001-%02d-01' % (m + 1), '%.4f' % (100 + m * 1.37), str(7 - 2 * m), '%.6g' % (2.5e-3 * (m + 1)),\n"
    "         'NA' if m == 2 else '%.2f' % (-m * 0.75), '%d' % (1000 * m)] for m in range(4)]\n"
    "with open('q.csv', 'w', newline='') as f:\n"
    "    w = csv.writer(f, quoting=csv.QUOTE_ALL)\n"
    "    w.writerow(heads)\n"
    "    w.writerows(rows)\n";

TEST_F(DelimitedHeadingsTest, QuotedNumbersAndHeadingsThatAreNoNamesArriveAsPandasReadsThem) {
  Python(kWriteFile);
  const std::vector<double> want = testsupport::ParseNumbers(Python(
      "import pandas\n"
      "d = pandas.read_csv('q.csv')\n"
      "print(len(d.columns))\n"
      "for c in d.columns[1:]: print(' '.join(repr(float(v)) for v in d[c]))\n"));
  ASSERT_EQ(want.size(), 1u + 5 * 4);
  ASSERT_EQ(want[0], 6);
  const char* names[] = {"CPI_INDEX", "X1ST", "X5_UNITS", "TWO_LINES", "OK"};
  std::string program = "CALENDAR(M) 2001 1\nALLOCATE 4\nOPEN DATA q.csv\nDATA(FORMAT=CDF,ORG=COL)\n";
  for (const char* name : names)
    program += std::string("DO t=1,4\n  DISPLAY \"v\" *.########## ") + name + "(t)\nEND DO\n";
  // A heading's whole text still asks for its column.
  program += "DATA(FORMAT=CDF,ORG=COL) / U<<\"cpi index\" V<<\"1st\"\nDISPLAY \"u\" *.#### U(4) V(4)\n";
  const ProgramResult r = folder_.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "v"), std::vector<double>(want.begin() + 1, want.end()), 1e-12, 0, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "u"), {want[1 + 3], want[1 + 4 + 3]}, 1e-12, 0, r.output);
  // The names made, told once, the heading over lines on one line.
  EXPECT_NE(r.output.find("## 3460 Headings that are no series name give their columns names made from them"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("cpi index (column 2) as CPI_INDEX, 1st (column 3) as X1ST, "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" units (column 4) as X5_UNITS, two lines (column 5) as TWO_LINES;"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("## 113"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 3170"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 1809"), std::string::npos) << r.output;
}

}  // namespace
