// DATA and COPY with the native format, run as programs in batch mode:
// fixtures come from a Python writer of the file layout, files written by
// COPY are checked by a Python reader of it, and converted values against
// numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"
#include "tests/support/zol_fixture.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// Series for write_zol: quarterly GDP 1990:1-1991:4 and monthly CPI
// 1990:01-1991:12, with digits that show any rounding.
constexpr const char* kGdpCpi =
    "gdp = [5803.078 + 17.31 * i + 0.137 * i * i for i in range(8)]\n"
    "cpi = [127.4 + 0.3719 * i + (0.211 if i % 3 == 1 else -0.083) for i in range(24)]\n";

// Each test gets a fixture object of its own and with it a new folder, so files never pass from
// one test to another. Within a test the Python scripts and every Run share that folder, which is
// how one side reads what the other wrote.
class DataCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no test meets an empty result from a
    // missing Python and takes it for a wrong one.
    if (!testsupport::PythonHas({"struct", "numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  // Runs the Python text with write_zol defined, in the program's folder.
  std::string Python(const std::string& script) {
    // The chdir lets a script name a file as the program does, 'fx.zol' on both sides. Scripts
    // that go to RunPython directly do not get it and need the full path.
    return testsupport::RunPython(std::string(testsupport::kPythonZolWriter) + "import os\nos.chdir('" +
                                  folder_.path() + "')\n" + script);
  }
  ProgramResult Run(const std::string& program) {
    ProgramResult r = folder_.Run(program);
    last_ = r.output;
    return r;
  }
  // A difference in size ends this helper before it indexes past the shorter vector, but the
  // calling test goes on. A tolerance of 0 asks for equal values.
  static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      // NaN is near nothing, not even NaN, so a missing value that is wanted needs its own check.
      // A NaN that is not wanted still fails in EXPECT_NEAR.
      if (std::isnan(want[i])) {
        EXPECT_TRUE(std::isnan(got[i])) << i;
        continue;
      }
      EXPECT_NEAR(got[i], want[i], tolerance) << i;
    }
  }

  ProgramFolder folder_;
  std::string last_;
};

// The calendar is quarterly, so GDP comes over entry by entry while each three months of CPI
// become one average. The texts VERBOSE prints show which of the two ways each series took.
TEST_F(DataCopyTest, QuarterlyAndMonthlySeriesFromANativeFile) {
  Python(std::string(kGdpCpi) +
         "write_zol('fx.zol', [('GDP', 2, 4, 1990, 1, 1, 1, gdp), ('CPI', 2, 12, 1990, 1, 1, 1, cpi)])\n");
  const ProgramResult r = Run(
      "CALENDAR(Q) 1990 1\n"
      "OPEN DATA fx.zol\n"
      "DATA(FORMAT=ZOL,VERBOSE) 1 8 GDP CPI\n"
      "DO t=1,8\n"
      "  DISPLAY \"gdp\" *.########## gdp(t)\n"
      "  DISPLAY \"cpi\" *.########## cpi(t)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_NE(r.output.find("Processing GDP\nCopy with dates from Quarterly 1990:01 to Quarterly 1990:01\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Processing CPI\nCompact from Monthly 1990:01 to Quarterly 1990:01\n"), std::string::npos)
      << r.output;
  // Two lines of eight numbers: GDP as it is, then the 24 months as 8 rows of 3, averaged by row.
  // Both sides print ten decimals, so rounding parts them by about 1e-10 at most, inside the
  // tolerance of 1e-9.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import numpy as np\n" + std::string(kGdpCpi) +
      "print(' '.join('%.10f' % v for v in gdp))\n"
      "print(' '.join('%.10f' % v for v in np.asarray(cpi).reshape(8, 3).mean(axis=1)))\n"));
  ASSERT_EQ(want.size(), 16u);
  ExpectNear(TaggedNumbers(r.output, "gdp"), std::vector<double>(want.begin(), want.begin() + 8), 1e-9);
  ExpectNear(TaggedNumbers(r.output, "cpi"), std::vector<double>(want.begin() + 8, want.end()), 1e-9);
}

TEST_F(DataCopyTest, AnOpenRangeReadsEachSeriesToItsEndAndTheShortestSetsTheSample) {
  // X has 12 values and Y 5. The sample must end at 5, yet x(12) = 1.5 * 12 = 18 must be there
  // too: the shorter series sets the default range without cutting the longer one.
  Python(
      "write_zol('xy.zol', [('X', 0, 1, 1, 1, 1, 1, [1.5 * i for i in range(1, 13)]),\n"
      "                     ('Y', 0, 1, 1, 1, 1, 1, [-2.25 * i for i in range(1, 6)])])\n");
  const ProgramResult r = Run(
      "OPEN DATA xy.zol\n"
      "DATA(FORMAT=ZOL) * * X Y\n"
      "DISPLAY \"end\" %ALLOCEND()\n"
      "DISPLAY \"x\" x(1) x(12)\n"
      "DISPLAY \"y\" y(1) y(5)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectNear(TaggedNumbers(r.output, "end"), {5}, 0);
  ExpectNear(TaggedNumbers(r.output, "x"), {1.5, 18}, 0);
  ExpectNear(TaggedNumbers(r.output, "y"), {-2.25, -11.25}, 0);
}

TEST_F(DataCopyTest, RequestedNamesAttachedTextsAndSeriesNotOnTheFile) {
  Python(std::string(kGdpCpi) +
         "write_zol('fx.zol', [('GDP', 2, 4, 1990, 1, 1, 1, gdp), ('CPI', 2, 12, 1990, 1, 1, 1, cpi),\n"
         "                     ('GNP', 2, 4, 1990, 1, 1, 1, [1.0] * 8), ('A-B', 2, 4, 1990, 1, 1, 1, [2.0] * 8)])\n");
  // NOSUCH stands between two good names to show that a series not found is reported and the list
  // goes on to CPI. The quoted "gdp" is in small letters and still finds GDP. The last DATA names
  // no series, so it comes to A-B, which cannot be a series name; that too leaves the status at 0.
  const ProgramResult r = Run(
      "CALENDAR(Q) 1990 1\n"
      "OPEN DATA fx.zol\n"
      "DATA(FORMAT=ZOL) 1 4 GDP NOSUCH CPI\n"
      "DISPLAY \"read\" *.#### gdp(4) cpi(1)\n"
      "DATA(FORMAT=ZOL) 1 2 output<<\"gdp\" prices<<CPI\n"
      "DISPLAY \"named\" *.#### output(2) prices(2)\n"
      "DATA(FORMAT=ZOL,LIKE=\"G*\") 1 2\n"
      "DISPLAY \"like\" gnp(2)\n"
      "DATA(FORMAT=ZOL) 1 2\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_NE(r.output.find("## 1830 Series NOSUCH is not on the data source\n"), std::string::npos) << r.output;
  // In the order of the checks: gdp(4) is gdp[3], cpi(1) the mean of months 0 to 2, output(2) is
  // gdp[1] and prices(2) the mean of months 3 to 5. Program entries count from 1, Python's from 0.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      std::string(kGdpCpi) + "print('%.4f %.4f %.4f %.4f' % (gdp[3], sum(cpi[0:3]) / 3, gdp[1], sum(cpi[3:6]) / 3))\n"));
  ExpectNear(TaggedNumbers(r.output, "read"), {want[0], want[1]}, 1e-4);
  ExpectNear(TaggedNumbers(r.output, "named"), {want[2], want[3]}, 1e-4);
  ExpectNear(TaggedNumbers(r.output, "like"), {1.0}, 0);
  EXPECT_NE(r.output.find("## 113 A-B is not a valid series name\n"), std::string::npos) << r.output;
}

TEST_F(DataCopyTest, CopyWritesTheNativeLayoutAndDataReadsItBackUnchanged) {
  // x needs more than one data record and y has a missing value inside its range, so a single file
  // covers a chain of records, a later start and a stored NA.
  const ProgramResult r = Run(
      "CALENDAR(Q) 1990 1\n"
      "SET x 1 40 = t\n"
      "SET y 3 12 = 2*t\n"
      "COMPUTE y(6) = %NA\n"
      "OPEN COPY two.zol\n"
      "COPY(FORMAT=ZOL) * * x y\n"
      "OPEN DATA two.zol\n"
      "DATA(FORMAT=ZOL) 1 40 x2<<\"X\" y2<<\"Y\"\n"
      "DO t=1,40\n"
      "  DISPLAY \"x\" x(t) x2(t)\n"
      "  DISPLAY \"y\" %IF(t<=12,y(t),%NA) y2(t)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::string layout = testsupport::RunPython("PATH = '" + folder_.path() + "/two.zol'\n" +
                                                    testsupport::kPythonZolReader);
  std::string xs, ys;
  for (int t = 1; t <= 40; ++t) xs += " " + std::to_string(t);
  // The reader shows a missing value by its bits, here a quiet NaN, so the check covers the exact
  // pattern stored and not just that it is some NaN.
  for (int t = 3; t <= 12; ++t) ys += t == 6 ? " FFF8000000000000" : " " + std::to_string(2 * t);
  // Records are 256 bytes and hold 31 values each: the 40 values of x fill record 3 and put 9 in
  // record 4, while the 10 of y fit in record 6. Six records make 6 * 256 = 1536 bytes. Y starts
  // at 1990:3 because its first defined entry is 3.
  EXPECT_EQ(layout,
            "size 1536 tag ZOL4 count 2 inuse 6 first 2 last 5 free 0\n"
            "entry 2 [X               ] prev 0 next 5 data 3 scheme 2 periods 4 start 1990:1 n 40\n"
            "data 3 prev 0 next 4\n"
            "data 4 prev 3 next 0\n"
            "values" + xs + "\n"
            "entry 5 [Y               ] prev 2 next 0 data 6 scheme 2 periods 4 start 1990:3 n 10\n"
            "data 6 prev 0 next 0\n"
            "values" + ys + "\n");
  const std::vector<double> x = TaggedNumbers(r.output, "x"), y = TaggedNumbers(r.output, "y");
  ASSERT_EQ(x.size(), 80u);
  ASSERT_EQ(y.size(), 80u);
  for (int t = 1; t <= 40; ++t) {
    // Each DISPLAY gives a pair, the series written and the one read back, so entry t is at 2(t-1)
    // and the next place: t = 12 is at 22 and 23.
    const auto i = static_cast<std::size_t>(2 * (t - 1));
    EXPECT_EQ(x[i], t);
    EXPECT_EQ(x[i + 1], t);
    if (t >= 3 && t <= 12 && t != 6) {
      EXPECT_EQ(y[i], 2 * t) << t;
      EXPECT_EQ(y[i + 1], 2 * t) << t;
    } else {
      // Outside 3 to 12 the program shows %NA in place of y(t), so both halves of the pair are
      // missing there, as they are at entry 6.
      EXPECT_TRUE(std::isnan(y[i]) && std::isnan(y[i + 1])) << t;
    }
  }
}

// Series longer than the blocks of values a copy hands the writer, whose
// records do not end where a block ends: every value in its slot, NA where
// the series holds it, each record linked to the next.
TEST_F(DataCopyTest, CopyOfSeriesLongerThanABlockKeepsEveryValueInItsChain) {
  // The values are the entry numbers, negated in z, so a value in a wrong slot shows which one it
  // was. z starts at 5, which puts its values out of step with those of x, and each series has one
  // NA deep inside.
  const ProgramResult r = Run(
      "ALLOCATE 9000\n"
      "SET x = t\n"
      "SET x 4100 4100 = %NA\n"
      "SET z 5 8200 = %IF(t==5000, %NA, -t)\n"
      "OPEN COPY big.zol\n"
      "COPY(FORMAT=ZOL) * * x z\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // At 31 values a record, 9000 values take 291 records, the last holding 10, and 8196 take 265,
  // the last holding 12. The file is then 559 * 256 = 143104 bytes.
  std::istringstream layout(testsupport::RunPython("PATH = '" + folder_.path() + "/big.zol'\n" +
                                                   testsupport::kPythonZolReader));
  // x: 9000 values in records 3 to 293 after its entry 2; z: 8196 values
  // in records 295 to 559 after its entry 294.
  std::vector<std::string> want = {"size 143104 tag ZOL4 count 2 inuse 559 first 2 last 294 free 0"};
  // Builds the lines the reader prints for one series: its entry, its data records linked both
  // ways with 0 at each end, then its values. The previous entry is given as 0 or 2, which fits a
  // file of two series whose first entry is record 2.
  const auto chain = [&](int entry, int next, int first, int last, const std::string& head, int n,
                         const std::string& values) {
    want.push_back("entry " + std::to_string(entry) + " [" + head + "] prev " + std::to_string(entry == 2 ? 0 : 2) +
                   " next " + std::to_string(next) + " data " + std::to_string(first) + " n " + std::to_string(n));
    for (int k = first; k <= last; ++k)
      want.push_back("data " + std::to_string(k) + " prev " + std::to_string(k == first ? 0 : k - 1) + " next " +
                     std::to_string(k == last ? 0 : k + 1));
    want.push_back("values" + values);
  };
  std::string xs, zs;
  for (int t = 1; t <= 9000; ++t) xs += t == 4100 ? " FFF8000000000000" : " " + std::to_string(t);
  for (int t = 5; t <= 8200; ++t) zs += t == 5000 ? " FFF8000000000000" : " " + std::to_string(-t);
  chain(2, 294, 3, 293, "X               ", 9000, xs);
  chain(294, 0, 295, 559, "Z               ", 8196, zs);
  std::string line;
  // Going line by line stops at the first difference and prints that line, not a listing of
  // hundreds of records.
  for (const std::string& expected : want) {
    ASSERT_TRUE(std::getline(layout, line)) << expected;
    if (line.rfind("entry ", 0) == 0) {
      // The calendar fields sit between the data record and the count.
      const std::size_t scheme = line.find(" scheme "), count = line.rfind(" n ");
      // Cuts from " scheme " up to the last " n ", so that "data 3 scheme ... n 9000" becomes
      // "data 3 n 9000", the form chain builds.
      ASSERT_TRUE(scheme != std::string::npos && count != std::string::npos) << line;
      line.erase(scheme, count - scheme);
    }
    ASSERT_EQ(line, expected);
  }
  // A line left over would be a record or series that was not expected.
  EXPECT_FALSE(std::getline(layout, line)) << line;
}

// A native file keeps a series' start in 16 bits: a series may run past the
// year 32767, but one that starts there is refused before the file opens.
TEST_F(DataCopyTest, ANativeStartPastTheYear32767IsRefusedAndTheFileKept) {
  // Entry 1 is 32766:1 and entry 9, eight quarters on, is 32768:1. The first COPY starts at entry
  // 1 and runs past the limit, which is allowed; the second starts at entry 9 and is refused.
  const std::string setup = "CALENDAR(Q) 32766 1\nALLOCATE 12\nSET x = t\nOPEN COPY keep.zol\n";
  ProgramResult r = Run(setup + "COPY(FORMAT=ZOL) 1 12 x\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::string reader = "PATH = '" + folder_.path() + "/keep.zol'\n" + testsupport::kPythonZolReader;
  const std::string layout = testsupport::RunPython(reader);
  EXPECT_NE(layout.find("scheme 2 periods 4 start 32766:1 n 12"), std::string::npos) << layout;
  // Both runs open the same keep.zol, so comparing its bytes before and after shows whether the
  // refused COPY had already emptied or changed it.
  const std::string before = folder_.Read("keep.zol");
  r = Run(setup + "COPY(FORMAT=ZOL) 9 12 x\n");
  EXPECT_EQ(r.status, 1) << r.output << r.errors;
  EXPECT_NE(r.output.find("## 2000 A calendar cannot start at 32768:01"), std::string::npos) << r.output;
  EXPECT_EQ(folder_.Read("keep.zol"), before) << "the file is left as it was";
}

// Lines of the Python reader's listing that describe the directory entries.
std::string Entries(const std::string& layout) {
  // Each line is cut at its bracket, which drops the entry's own record number and keeps the name,
  // links and calendar. A last line without a newline is taken to the end of the text, and the
  // search then stops.
  std::string out;
  std::size_t at = 0;
  while ((at = layout.find("entry ", at)) != std::string::npos) {
    const std::size_t end = layout.find('\n', at);
    const std::string line = layout.substr(at, end - at);
    out += line.substr(line.find('[')) + "\n";
    at = end;
  }
  return out;
}

TEST_F(DataCopyTest, ACountLargerThanTheFileCanHoldIsADamagedFile) {
  // The observation count of the only series patched to 2^31 - 1.
  Python(
      "write_zol('bad.zol', [('X', 0, 1, 1, 1, 1, 1, [1.0, 2.0])])\n"
      "b = bytearray(open('bad.zol', 'rb').read())\n"
      "struct.pack_into('<i', b, 256 + 56, 2**31 - 1)\n"
      "open('bad.zol', 'wb').write(b)\n");
  // The entry of X is the second record, at byte 256, with its count 56 bytes in. The file holds
  // two values, so the count must be checked against the file's size, and the program must stop
  // with 1828.
  const ProgramResult r = Run("OPEN DATA bad.zol\nDATA(FORMAT=ZOL) * * X\n");
  EXPECT_EQ(r.status, 1) << r.output << r.errors;
  EXPECT_NE(r.output.find("## 1828 "), std::string::npos) << r.output;
}

TEST_F(DataCopyTest, CopyRangesComeFromTheSeriesOrFromAnExplicitSmpl) {
  // The same range is left open twice: without a SMPL each series goes out over its own entries, y
  // from 3 to 8; after SMPL 5 10 both go out over entries 5 to 10.
  const ProgramResult r = Run(
      "CALENDAR(Q) 1990 1\n"
      "ALLOCATE 20\n"
      "SET x = t\n"
      "SET y 3 8 = t\n"
      "OPEN COPY own.zol\n"
      "COPY(FORMAT=ZOL)\n"
      "OPEN COPY smpl.zol\n"
      "SMPL 5 10\n"
      "COPY(FORMAT=ZOL) * * x y\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const auto layout = [&](const char* file) {
    return testsupport::RunPython("PATH = '" + folder_.path() + "/" + file + "'\n" + testsupport::kPythonZolReader);
  };
  // Every series but the constant, each over its own defined entries.
  EXPECT_EQ(Entries(layout("own.zol")),
            "[X               ] prev 0 next 4 data 3 scheme 2 periods 4 start 1990:1 n 20\n"
            "[Y               ] prev 2 next 0 data 5 scheme 2 periods 4 start 1990:3 n 6\n");
  const std::string smpl = layout("smpl.zol");
  // Entry 5 of a quarterly calendar from 1990:1 is 1991:1, and both series have 6 entries although
  // y ends at 8.
  EXPECT_EQ(Entries(smpl),
            "[X               ] prev 0 next 4 data 3 scheme 2 periods 4 start 1991:1 n 6\n"
            "[Y               ] prev 2 next 0 data 5 scheme 2 periods 4 start 1991:1 n 6\n");
  // These are the values of y: entries 9 and 10 lie in the sample but past its end, so they are
  // written as missing rather than left off.
  EXPECT_NE(smpl.find("values 5 6 7 8 FFF8000000000000 FFF8000000000000\n"), std::string::npos) << smpl;
}

TEST_F(DataCopyTest, CompactionMethodsSelectedEntriesAndMissingCodes) {
  Python(std::string(kGdpCpi) +
         "cpi[4] = -99.0\n"
         "write_zol('fx.zol', [('CPI', 2, 12, 1990, 1, 1, 1, cpi)])\n");
  // SELECT=2 takes the second month of each quarter even with COMPACT=MAX given. In this data the
  // third month is the largest of its quarter, so a maximum taken instead would fail. The first
  // two checks leave out quarter 2, which holds the -99.
  const ProgramResult r = Run(
      "CALENDAR(Q) 1990 1\n"
      "OPEN DATA fx.zol\n"
      "DATA(FORMAT=ZOL,COMPACT=SUM) 1 8 CPI\n"
      "DISPLAY \"sum\" *.######## cpi(1) cpi(3)\n"
      "DATA(FORMAT=ZOL,COMPACT=MAX,SELECT=2) 1 8 CPI\n"
      "DISPLAY \"select\" *.######## cpi(1) cpi(3)\n"
      "DATA(FORMAT=ZOL,MISSING=-99) 1 8 CPI\n"
      "DISPLAY \"missing\" *.######## cpi(1) cpi(2) cpi(3)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // The order is the sums of quarters 1 and 3, their second months, the mean of quarter 1, and the
  // mean of quarter 2 without its middle month, cpi[4]. The mean of quarter 3 comes later from its
  // sum, want[1] / 3.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import numpy as np\n" + std::string(kGdpCpi) +
      "cpi[4] = -99.0\n"
      "q = np.asarray(cpi).reshape(8, 3)\n"
      "print('%.8f %.8f %.8f %.8f %.8f %.8f' % (q[0].sum(), q[2].sum(), q[0][1], q[2][1], q[0].mean(),\n"
      "                                       (q[1][0] + q[1][2]) / 2))\n"));
  ExpectNear(TaggedNumbers(r.output, "sum"), {want[0], want[1]}, 1e-8);
  ExpectNear(TaggedNumbers(r.output, "select"), {want[2], want[3]}, 1e-8);
  // The month given as missing is left out of its quarter's average.
  ExpectNear(TaggedNumbers(r.output, "missing"), {want[4], want[5], want[1] / 3}, 1e-8);
}

TEST_F(DataCopyTest, TitleLinesListsWithToAndDataInsideALoop) {
  // The lines after COPY(HEADER) are titles, one for each series in list order, and not
  // instructions. The loop reads the same file twice to show that a second DATA finds the series
  // again.
  const ProgramResult r = Run(
      "CALENDAR(M) 2000 1\n"
      "SET a 1 6 = t\n"
      "SET b 1 6 = 10*t\n"
      "SET c 2 5 = 100*t\n"
      "OPEN COPY abc.zol\n"
      "COPY(FORMAT=ZOL,HEADER) * * a TO c\n"
      "Title of A\n"
      "Title of B\n"
      "Title of C\n"
      "OPEN DATA abc.zol\n"
      "DO i=1,2\n"
      "  DATA(FORMAT=ZOL,VERBOSE) 1 6 c2<<\"C\"\n"
      "  DISPLAY \"c2\" c2(1) c2(2) c2(5) c2(6)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_NE(r.output.find("Processing C\n  Title of C\nCopy with dates from Monthly 2000:02 to Monthly 2000:01\n"),
            std::string::npos)
      << r.output;
  // Four numbers for each pass. C was written for entries 2 to 5 alone, so entries 1 and 6 of the
  // range asked for are missing.
  ExpectNear(TaggedNumbers(r.output, "c2"), {NAN, 200, 500, NAN, NAN, 200, 500, NAN}, 0);
  const std::string layout = testsupport::RunPython("PATH = '" + folder_.path() + "/abc.zol'\n" +
                                                    testsupport::kPythonZolReader);
  // The list names a and c but not b, so its entry shows that TO took in the series between them.
  EXPECT_NE(layout.find("[B               ]"), std::string::npos) << layout;
}

TEST_F(DataCopyTest, CaptureCopiesWhatReachesTheOutputUntilItIsTurnedOff) {
  const ProgramResult r = Run(
      "DISPLAY \"before\"\n"
      "CAP cap.txt\n"
      "DISPLAY \"captured\"\n"
      "OPEN LOG log.txt\n"
      "CHANGE OUTPUT LOG\n"
      "DISPLAY \"through the log\"\n"
      "CAP(OFF)\n"
      "DISPLAY \"after\"\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::string captured = folder_.Read("cap.txt");
  EXPECT_EQ(captured.find("before"), std::string::npos) << captured;
  // The newlines on both sides match the printed line; the instruction's own text, with the word
  // in quotes, would not match.
  EXPECT_NE(captured.find("\ncaptured\n"), std::string::npos) << captured;
  EXPECT_NE(captured.find("\nthrough the log\n"), std::string::npos) << captured;
  EXPECT_EQ(captured.find("\nafter\n"), std::string::npos) << captured;
  EXPECT_NE(folder_.Read("log.txt").find("\nthrough the log\n"), std::string::npos);
  // While OUTPUT goes to LOG the text reaches the log and the capture, but not the program's own
  // output file.
  EXPECT_EQ(r.output.find("through the log"), std::string::npos) << r.output;
}

TEST_F(DataCopyTest, OpenAppendsWritesWindowsToFilesAndOpensAtOnce) {
  folder_.Write("log.txt", "first line\n");
  // CLOSE NOSUCH comes last because its error stops the program with status 1; everything before
  // it has run by then.
  const ProgramResult r = Run(
      "OPEN(APPEND) L log.txt\n"
      "WRITE(UNIT=L) 7\n"
      "CLOSE L\n"
      "OPEN(WINDOW) W win.txt\n"
      "WRITE(UNIT=W) 8\n"
      "CLOSE W\n"
      "OPEN(IMMEDIATE,STATUS=s) P program.zpf\n"
      "DISPLAY \"status\" s\n"
      "CLOSE NOSUCH\n");
  EXPECT_EQ(r.status, 1) << r.output << r.errors;
  const std::string log = folder_.Read("log.txt");
  // rfind from position 0 tests the start of the text: the old line must still come first, with
  // the 7 added after it.
  EXPECT_EQ(log.rfind("first line\n", 0), 0u) << log;
  EXPECT_NE(log.find('7'), std::string::npos) << log;
  EXPECT_NE(folder_.Read("win.txt").find('8'), std::string::npos);
  ExpectNear(TaggedNumbers(r.output, "status"), {1}, 0);
  EXPECT_NE(r.output.find("## 1804 Unit NOSUCH does not exist\n"), std::string::npos) << r.output;
}

}  // namespace
