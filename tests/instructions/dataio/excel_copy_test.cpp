// COPY(FORMAT=XLS) checked by an independent reader, python3-xlrd: one
// BIFF3 sheet with an empty corner, the series names, date labels or date
// cells, every number exact and #N/A where a value is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

class ExcelCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"xlrd", "numpy"})) GTEST_SKIP() << "no python3-xlrd";
  }
  ProgramFolder folder_;
};

// Monthly P and Q (Q missing at entry 3) by columns with dates: xlrd sees
// BIFF 3.0, the heading "", P, Q, the date labels, the exact values and
// the error #N/A (0x2A). A 5-day calendar's dates are date cells.
TEST_F(ExcelCopyTest, XlrdReadsTheSheetCOPYWrites) {
  const ProgramResult r = folder_.Run(
      "CALENDAR(M) 2000 1\nALLOCATE 6\nSET P = T*1.5\nSET Q = 1.0/(T+2)\nCOMPUTE Q(3) = %NA\n"
      "OPEN COPY m.xls\nCOPY(FORMAT=XLS,ORG=COL,DATES) / P Q\nCLOSE COPY\n"
      "CALENDAR(D) 1999 12 29\nALLOCATE 4\nSET A = 1.0/T\n"
      "OPEN COPY d.xls\nCOPY(FORMAT=XLS,ORG=COL,DATES) / A\nCLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> checks = testsupport::PythonInFolder(folder_, R"PY(
import xlrd, datetime
ok = []
b = xlrd.open_workbook("m.xls", encoding_override="cp1252")
s = b.sheet_by_index(0)
ok.append(b.biff_version == 30 and b.nsheets == 1 and s.nrows == 7 and s.ncols == 3)
ok.append([c.value for c in s.row(0)] == ["", "P", "Q"] and all(c.ctype == xlrd.XL_CELL_TEXT for c in s.row(0)))
ok.append([s.cell(t, 0).value for t in range(1, 7)] == ["2000:%02d" % t for t in range(1, 7)])
ok.append(all(s.cell(t, 1).ctype == xlrd.XL_CELL_NUMBER and s.cell(t, 1).value == t * 1.5 for t in range(1, 7)))
ok.append(all(s.cell(t, 2).ctype == xlrd.XL_CELL_NUMBER and s.cell(t, 2).value == 1.0 / (t + 2)
              for t in (1, 2, 4, 5, 6)))
ok.append(s.cell(3, 2).ctype == xlrd.XL_CELL_ERROR and s.cell(3, 2).value == 0x2A)
b = xlrd.open_workbook("d.xls", encoding_override="cp1252")
s = b.sheet_by_index(0)
days = [datetime.date(1999, 12, 29), datetime.date(1999, 12, 30), datetime.date(1999, 12, 31),
        datetime.date(2000, 1, 3)]
ok.append(all(s.cell(i + 1, 0).ctype == xlrd.XL_CELL_DATE and
              datetime.date(*xlrd.xldate_as_tuple(s.cell(i + 1, 0).value, b.datemode)[:3]) == d
              for i, d in enumerate(days)))
ok.append(all(s.cell(i + 1, 1).value == 1.0 / (i + 1) for i in range(4)))
print(*[int(x) for x in ok])
)PY");
  EXPECT_EQ(checks, std::vector<double>(8, 1.0));
}

}  // namespace
