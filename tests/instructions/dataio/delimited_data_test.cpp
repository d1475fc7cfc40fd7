// DATA and COPY with the delimited-text formats (PRN, CDF, TSD), run as
// programs in batch mode: Python's csv module writes the inputs and parses
// what COPY writes; converted values are checked against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// Quarterly GDP and CPI 1990Q1-1991Q4 with digits that show any rounding.
constexpr const char* kQuarterly =
    "gdp = ['%.6f' % (5803.078123 + 17.31 * i + 0.137 * i * i) for i in range(8)]\n"
    "cpi = ['%.9g' % (127.4 + 0.3719 * i) for i in range(8)]\n"
    "dates = ['%dQ%d' % (1990 + i // 4, i % 4 + 1) for i in range(8)]\n";

class DelimitedDataTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"csv", "numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  std::string Python(const std::string& script) {
    return testsupport::RunPython("import csv, os\nos.chdir('" + folder_.path() + "')\n" + script);
  }
  ProgramFolder folder_;
};

TEST_F(DelimitedDataTest, QuarterlyCsvWithDatesAndTheSameAsASpreadsheetExport) {
  Python(std::string(kQuarterly) +
         "with open('q.csv', 'w', newline='') as f:\n"
         "    w = csv.writer(f)\n"
         "    w.writerow(['date', 'gdp', 'cpi'])\n"
         "    w.writerows(zip(dates, gdp, cpi))\n"
         "with open('x.csv', 'w', newline='', encoding='utf-8-sig') as f:\n"
         "    w = csv.writer(f, lineterminator='\\r\\n')\n"
         "    w.writerow(['gdp', 'cpi'])\n"
         "    w.writerows(zip(gdp, cpi))\n");
  const std::vector<double> want = testsupport::ParseNumbers(
      Python(std::string(kQuarterly) + "print(' '.join(gdp))\nprint(' '.join(cpi))\n"));
  ASSERT_EQ(want.size(), 16u);
  for (const char* file : {"q.csv", "x.csv"}) {
    const ProgramResult r = folder_.Run(std::string("CALENDAR(Q) 1990 1\n"
                                                    "OPEN DATA ") + file + "\n"
                                        "DATA(FORMAT=CDF,ORG=COL,VERBOSE) 1 8 GDP CPI\n"
                                        "DO t=1,8\n"
                                        "  DISPLAY \"gdp\" *.########## gdp(t)\n"
                                        "  DISPLAY \"cpi\" *.########## cpi(t)\n"
                                        "END DO\n");
    ASSERT_EQ(r.status, 0) << file << r.output << r.errors;
    EXPECT_EQ(r.output.find("Spreadsheet file contains dates.") != std::string::npos, file == std::string("q.csv"))
        << r.output;
    ExpectAllNear(TaggedNumbers(r.output, "gdp"), std::vector<double>(want.begin(), want.begin() + 8), 0, 1e-10, r.output);
    ExpectAllNear(TaggedNumbers(r.output, "cpi"), std::vector<double>(want.begin() + 8, want.end()), 0, 1e-10, r.output);
  }
}

TEST_F(DelimitedDataTest, BusinessDaysFillTheWeekdaysAndCompactToMonthlyMeans) {
  Python(
      "import datetime\n"
      "d = datetime.date(2000, 1, 3)\n"
      "rows = []\n"
      "while d <= datetime.date(2000, 3, 31):\n"
      "    if d.weekday() < 5: rows.append((d.isoformat(), '%.4f' % (100 + 0.37 * len(rows) + (len(rows) % 7) * 0.011)))\n"
      "    d += datetime.timedelta(days=1)\n"
      "with open('b.csv', 'w', newline='') as f:\n"
      "    w = csv.writer(f)\n"
      "    w.writerow(['day', 'v'])\n"
      "    w.writerows(rows)\n"
      );
  const std::vector<double> want = testsupport::ParseNumbers(Python(
      "rows = list(csv.reader(open('b.csv')))[1:]\n"
      "print(len(rows))\n"
      "print(' '.join(v for _, v in rows))\n"
      "import numpy as np\n"
      "for m in (1, 2, 3): print('%.12f' % np.mean([float(v) for s, v in rows if int(s[5:7]) == m]))\n"));
  ASSERT_EQ(want.size(), 1u + 65u + 3u);
  ASSERT_EQ(want[0], 65);
  const ProgramResult r = folder_.Run(
      "CALENDAR(D) 2000 1 3\n"
      "OPEN DATA b.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 65 V\n"
      "DO t=1,65\n"
      "  DISPLAY \"day\" *.###### v(t)\n"
      "END DO\n"
      "CALENDAR(M) 2000 1\n"
      "REWIND DATA\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 3 V\n"
      "DISPLAY \"month\" *.########## v(1) v(2) v(3)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "day"), std::vector<double>(want.begin() + 1, want.begin() + 66), 0, 1e-9, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "month"), std::vector<double>(want.begin() + 66, want.end()), 0, 1e-9, r.output);
}

TEST_F(DelimitedDataTest, QuarterlyDatesWrittenBackwardsReadInDateOrder) {
  Python(
      "rows = [('%dQ%d' % (1990 + i // 4, i % 4 + 1), str(i + 1)) for i in range(6)]\n"
      "with open('d.csv', 'w', newline='') as f:\n"
      "    w = csv.writer(f)\n"
      "    w.writerow(['date', 'x'])\n"
      "    w.writerows(reversed(rows))\n");
  const ProgramResult r = folder_.Run(
      "CALENDAR(Q) 1990 1\n"
      "OPEN DATA d.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 6 X\n"
      "DISPLAY \"x\" x(1) x(2) x(3) x(4) x(5) x(6)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "x"), {1, 2, 3, 4, 5, 6}, 0, 0, r.output);
}

TEST_F(DelimitedDataTest, StampsAndBlanksInsideFieldsLeaveTheColumnsUnshifted) {
  Python(
      "with open('s.csv', 'w', newline='') as f:\n"
      "    w = csv.writer(f)\n"
      "    w.writerow(['stamp', 'city', 'A', 'B'])\n"
      "    for i in range(5):\n"
      "        w.writerow(['2000-01-01 00:%02d' % i, 'New York', '%.3f' % (i + 0.5), str(10 * i)])\n");
  const ProgramResult r = folder_.Run(
      "OPEN DATA s.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 5 A B\n"
      "DISPLAY \"a\" a(1) a(2) a(3) a(4) a(5)\n"
      "DISPLAY \"b\" b(1) b(2) b(3) b(4) b(5)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "a"), {0.5, 1.5, 2.5, 3.5, 4.5}, 0, 0, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "b"), {0, 10, 20, 30, 40}, 0, 0, r.output);
}

// Past the loader's first piece, the label cells of columns that no
// series of the read takes are left out: the series read are unchanged, a
// word among them is still reported by its text, and a date column's bad
// cell too (the cells are then loaded again in full).
TEST_F(DelimitedDataTest, LabelColumnsNoSeriesTakesAreLeftOutOfLongFiles) {
  Python(
      "import datetime\n"
      "day = datetime.date(1800, 1, 1)\n"
      "with open('long.csv', 'w', newline='') as f, open('dated.csv', 'w', newline='') as g:\n"
      "    w, v = csv.writer(f), csv.writer(g)\n"
      "    w.writerow(['stamp', 'city', 'A', 'B'])\n"
      "    v.writerow(['date', 'city', 'A'])\n"
      "    for i in range(100000):\n"
      "        b = 'word' if i == 90000 else str(i % 97)\n"
      "        w.writerow(['2000-01-01 %05d' % i, 'York', '%.3f' % (i / 8), b])\n"
      "        d = 'oops' if i == 90000 else (day + datetime.timedelta(days=i)).isoformat()\n"
      "        v.writerow([d, 'York', str(i)])\n");
  const std::vector<double> want = testsupport::ParseNumbers(
      Python("print(sum(i / 8 for i in range(100000)), sum(i % 97 for i in range(100000) if i != 90000))\n"));
  const ProgramResult r = folder_.Run(
      "OPEN DATA long.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 100000 A B\n"
      "SST 1 100000 a>>sa %IF(%VALID(b),b,0)>>sb\n"
      "DISPLAY \"s\" *.### sa sb %VALID(b(90001)) b(100000)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "s"), {want.at(0), want.at(1), 0, 99999 % 97}, 0, 0, r.output);
  EXPECT_NE(r.output.find("Cell word in row 90002 of series B"), std::string::npos) << r.output;
  const ProgramResult dated = folder_.Run(
      "OPEN DATA dated.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 100000 A\n");
  EXPECT_NE(dated.status, 0);
  EXPECT_NE(dated.output.find("not oops (row 90002)"), std::string::npos) << dated.output;
}

TEST_F(DelimitedDataTest, CopyWritesCsvTsdAndPrnThatPythonReadsBack) {
  const ProgramResult r = folder_.Run(
      "CALENDAR(M) 1990 1\n"
      "SET x 1 3 = t\n"
      "SET y 1 3 = 2*t\n"
      "COMPUTE y(2) = %NA\n"
      "OPEN COPY c.csv\n"
      "COPY(FORMAT=CDF,ORG=COL,DATES) 1 3 X Y\n"
      "CLOSE COPY\n"
      "OPEN COPY p.csv\n"
      "COPY(FORMAT=CDF,ORG=COL,PICTURE=\"*.##\") 1 3 X Y\n"
      "CLOSE COPY\n"
      "OPEN COPY t.tsd\n"
      "COPY(FORMAT=TSD,ORG=COL,PICTURE=\"*.##\") 1 3 X Y\n"
      "CLOSE COPY\n"
      "OPEN COPY r.prn\n"
      "COPY(FORMAT=PRN,ORG=COL) 1 3 X Y\n"
      "CLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(folder_.Read("c.csv"),
            "\"\",\"X\",\"Y\"\n\"1990:01\",1.000000,2.000000\n\"1990:02\",2.000000,NA\n\"1990:03\",3.000000,6.000000\n");
  EXPECT_EQ(Python("print(list(csv.reader(open('c.csv'))))\n"),
            "[['', 'X', 'Y'], ['1990:01', '1.000000', '2.000000'], ['1990:02', '2.000000', 'NA'], "
            "['1990:03', '3.000000', '6.000000']]\n");
  EXPECT_EQ(folder_.Read("p.csv"), "\"X\",\"Y\"\n1.00,2.00\n2.00,NA\n3.00,6.00\n");
  EXPECT_EQ(Python("print(list(csv.reader(open('t.tsd'), delimiter='\\t')))\n"),
            "[['X', 'Y'], ['1.000000', '2.000000'], ['2.000000', 'NA'], ['3.000000', '6.000000']]\n");
  EXPECT_EQ(folder_.Read("r.prn"), "\"X\" \"Y\" \n1.000000 2.000000 \n2.000000      NA      \n3.000000 6.000000 \n");
}

// Every column arrives, as pandas reads it: a heading whose name (its
// first 16 characters, in any case) an earlier one gives is read under a
// name of its own, told with its column in warning 3350, and a request
// by its whole text still finds it. pandas reads the same files by
// position (renaming a repeated heading x.1).
TEST_F(DelimitedDataTest, RepeatedAndSixteenCharacterHeadingsEachArriveAsPandasReadsThem) {
  if (!testsupport::PythonHas({"pandas"})) GTEST_SKIP() << "no python3 with pandas";
  Python(
      "heads = ['x', 'y', 'X', 'x_2', 'growth_rate_of_gdp_real', 'growth_rate_of_gdp_nominal', 'x']\n"
      "with open('h.csv', 'w', newline='') as f:\n"
      "    w = csv.writer(f)\n"
      "    w.writerow(heads)\n"
      "    for i in range(4):\n"
      "        w.writerow(['%.2f' % (10 * j + i + 0.25 * j) for j in range(len(heads))])\n");
  const std::vector<double> want = testsupport::ParseNumbers(Python(
      "import pandas\n"
      "d = pandas.read_csv('h.csv')\n"
      "print(len(d.columns))\n"
      "for c in d.columns: print(' '.join(repr(v) for v in d[c]))\n"));
  ASSERT_EQ(want.size(), 1u + 7 * 4);
  const char* names[] = {"X", "Y", "X_3", "X_2", "GROWTH_RATE_OF_G", "GROWTH_RATE_OF_2", "X_4"};
  std::string program = "ALLOCATE 4\nOPEN DATA h.csv\nDATA(FORMAT=CDF,ORG=COL)\n";
  for (const char* name : names) program += std::string("DISPLAY \"v\" ") + name + "(1) " + name + "(2) " + name + "(3) " + name + "(4)\n";
  program += "DATA(FORMAT=CDF,ORG=COL) / gn<<\"growth_rate_of_gdp_nominal\" x2<<\"x_2\"\n"
             "DISPLAY \"w\" gn(1) gn(4) x2(1) x2(4)\n";
  const ProgramResult r = folder_.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "v"), std::vector<double>(want.begin() + 1, want.end()), 0, 0, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "w"), {want[1 + 5 * 4], want[1 + 5 * 4 + 3], want[1 + 3 * 4], want[1 + 3 * 4 + 3]},
                0, 0, r.output);
  EXPECT_NE(r.output.find("## 3350 "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("X (column 3) as X_3, growth_rate_of_gdp_nominal (column 6) as GROWTH_RATE_OF_2, x (column 7) "
                          "as X_4\n"),
            std::string::npos)
      << r.output;
}

// A quoted field over lines, as spreadsheets and Python's csv module write
// it (CR LF inside, doubled quotes, separators), is one field: the rows
// after it stay where they are, as pandas reads them. One that the file
// ends inside stops the read with error 2080 naming the line it begins on.
TEST_F(DelimitedDataTest, QuotedFieldsOverLinesLeaveTheRowsAsPandasReadsThem) {
  if (!testsupport::PythonHas({"pandas"})) GTEST_SKIP() << "no python3 with pandas";
  Python(
      "with open('q.csv', 'w', newline='') as f:\n"
      "    w = csv.writer(f, lineterminator='\\r\\n')\n"
      "    w.writerow(['id', 'note', 'v'])\n"
      "    for i in range(40):\n"
      "        note = 'line one\\r\\nsaid \"%d, then\"\\nend' % i if i % 3 == 1 else 'plain'\n"
      "        w.writerow([str(i + 1), note, '%.3f' % (i * 1.5 - 7)])\n"
      "open('open.csv', 'w').write('id,v\\n1,2\\n2,\"3\\n3,4\\n')\n");
  const std::vector<double> want = testsupport::ParseNumbers(Python(
      "import pandas\n"
      "d = pandas.read_csv('q.csv')\n"
      "print(len(d))\n"
      "print(' '.join(repr(v) for v in d['id']))\n"
      "print(' '.join(repr(v) for v in d['v']))\n"));
  ASSERT_EQ(want.size(), 81u);
  ASSERT_EQ(want[0], 40);
  std::string program = "ALLOCATE 40\nOPEN DATA q.csv\nDATA(FORMAT=CDF,ORG=COL) / ID V\n"
                        "DO t=1,40\n  DISPLAY \"id\" id(t)\nEND DO\nDO t=1,40\n  DISPLAY \"v\" v(t)\nEND DO\n"
                        "OPEN DATA open.csv\nDATA(FORMAT=CDF,ORG=COL)\n";
  const ProgramResult r = folder_.Run(program);
  EXPECT_EQ(r.status, 1) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "id"), std::vector<double>(want.begin() + 1, want.begin() + 41), 0, 0, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "v"), std::vector<double>(want.begin() + 41, want.end()), 0, 0, r.output);
  EXPECT_NE(r.output.find("## 2080 The double quote that opens a field on line 3 "), std::string::npos) << r.output;
  EXPECT_EQ(Python("import pandas\ntry:\n    pandas.read_csv('open.csv')\nexcept Exception as e:\n    print('refused')\n"),
            "refused\n");
}

// Dated rows with gaps go to their own dates, as pandas places them
// (asfreq): the gaps are NA, nothing is spread into them or summed. Rows
// of a truly coarser or finer frequency are still converted, with a
// warning naming both frequencies: monthly rows into quarters are
// averaged (pandas resample mean), annual rows into quarters repeated in
// the quarters of their year (a year without a row stays NA). xlsx date
// cells read the same way (openpyxl writes
// them, pandas reads them back).
TEST_F(DelimitedDataTest, DatedRowsWithGapsGoToTheirDatesAsPandasPlacesThem) {
  if (!testsupport::PythonHas({"pandas", "openpyxl"})) GTEST_SKIP() << "no python3 with pandas and openpyxl";
  Python(
      "import datetime, openpyxl\n"
      "def write(name, rows):\n"
      "    with open(name, 'w', newline='') as f:\n"
      "        w = csv.writer(f)\n"
      "        w.writerow(['date', 'v'])\n"
      "        w.writerows(rows)\n"
      "weeks = [0, 1, 5, 6, 7, 9, 12, 13]\n"
      "write('weekly.csv', [((datetime.date(2020, 1, 6) + datetime.timedelta(weeks=k)).isoformat(), '%.2f' % (k * 1.5 + 1))"
      " for k in weeks])\n"
      "days = [0, 1, 2, 6, 9, 10, 30]\n"
      "write('daily.csv', [((datetime.date(2021, 3, 1) + datetime.timedelta(days=k)).isoformat(), str(k * 10 + 3))"
      " for k in days])\n"
      "months = [1, 2, 3, 4, 6, 7, 8, 9, 10, 11]\n"
      "write('monthly.csv', [('2019-%02d-01' % m, '%.1f' % (m * m / 3.0)) for m in months])\n"
      "write('annual.csv', [('%d-01-01' % y, str(y - 2000)) for y in (2001, 2002, 2004)])\n"
      "wb = openpyxl.Workbook()\n"
      "ws = wb.active\n"
      "ws.append(['date', 'v'])\n"
      "for serial, v in ((1, 10.0), (45292, 20.0), (45293, 30.0)):\n"
      "    ws.append([serial, v])\n"
      "    ws.cell(row=ws.max_row, column=1).number_format = 'yyyy-mm-dd'\n"
      "wb.save('serials.xlsx')\n");
  const std::vector<double> want = testsupport::ParseNumbers(Python(
      "import pandas\n"
      "def read(name):\n"
      "    return pandas.read_csv(name, parse_dates=['date']).set_index('date')['v']\n"
      "out = []\n"
      "out += list(read('weekly.csv').asfreq('W-MON'))\n"
      "out += list(read('daily.csv').asfreq('D'))\n"
      "out += list(read('monthly.csv').resample('QS').mean())\n"
      "a = read('annual.csv')\n"
      "a.index = a.index.to_period('Y')\n"
      "out += list(a.reindex(pandas.period_range('2001Q1', '2004Q4', freq='Q').asfreq('Y')))\n"
      "x = pandas.read_excel('serials.xlsx').set_index('date')['v']\n"
      "out += list(x.asfreq('D').reindex(pandas.date_range('2023-12-30', '2024-01-04')))\n"
      "print(' '.join(repr(float(v)) for v in out))\n"));
  ASSERT_EQ(want.size(), 14u + 31 + 4 + 16 + 6);
  // Each case into a series of its own (a series read again keeps its
  // entries past the new data's last).
  const auto read = [](const char* tag, const char* calendar, int n, const char* file, const char* format) {
    const std::string name = std::string("v") + tag;
    return std::string(calendar) + "\nALLOCATE " + std::to_string(n) + "\nOPEN DATA " + file + "\nDATA(FORMAT=" + format +
           ",ORG=COL) / " + name + "<<\"v\"\nDO t=1," + std::to_string(n) + "\n  DISPLAY \"" + tag + "\" *.########## " +
           name + "(t)\nEND DO\n";
  };
  const ProgramResult r = folder_.Run(read("w", "CALENDAR(W) 2020 1 6", 14, "weekly.csv", "CDF") +
                                      read("d", "CALENDAR(7) 2021 3 1", 31, "daily.csv", "CDF") +
                                      read("m", "CALENDAR(Q) 2019 1", 4, "monthly.csv", "CDF") +
                                      read("a", "CALENDAR(Q) 2001 1", 16, "annual.csv", "CDF") +
                                      read("x", "CALENDAR(7) 2023 12 30", 6, "serials.xlsx", "XLSX"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, {"w", "d", "m", "a", "x"}), want, 1e-10, 0, r.output);
  // Converted data say so; data placed by their dates do not.
  EXPECT_NE(r.output.find("## 3142 DATA compacts Monthly data to Quarterly by averaging"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("## 3351 DATA expands Annual data to Quarterly"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 3142 DATA compacts Monthly data to Quarterly"), r.output.rfind("## 3142 "));
  EXPECT_EQ(r.output.find("## 3351 "), r.output.rfind("## 3351 "));
  // The one row before the calendar is told as one.
  EXPECT_NE(r.output.find("## 3141 Not read: 1 observation of the data dated before the calendar's first entry 2023:12:30, "
                          "the first at 1900:01:01"),
            std::string::npos)
      << r.output;
}

}  // namespace

// Files wide enough and long enough (over 16 MB: the loader's blocks
// after the first are parsed straight into the table) read into series
// cell for cell as pandas reads them, COPY writing the series back for
// pandas to compare. Each has gaps (empty cells, NA, the MISSING code),
// a column of numbers with a few labels among them, and a short last
// line (the labels read as NA, as pandas is told to read them). a.csv:
// series a little longer than the file; a.csv again by
// position, its last column read into the first column's series as well
// (the later column's cells win); b.csv: lines that shorten as the file
// goes on, so that the rows outrun what the first blocks foretell.
TEST_F(DelimitedDataTest, LongWideFilesWithGapsArriveCellForCellAsPandasReadsThem) {
  if (!testsupport::PythonHas({"pandas", "numpy"})) GTEST_SKIP() << "no python3 with pandas";
  Python(
      "import numpy as np\n"
      "rng = np.random.default_rng(150)\n"
      "def write(name, head, parts, cols):\n"
      "    lines = [','.join('%s%d' % (head, j + 1) for j in range(cols))]\n"
      "    for fmt, rows in parts:\n"
      "        x = rng.normal(size=(rows, cols)) * 10.0 ** rng.integers(-3, 4, size=(rows, cols))\n"
      "        if fmt == 'digit': x = rng.integers(0, 10, size=(rows, cols))\n"
      "        for r in x: lines.append(['%d' % v if fmt == 'digit' else fmt % v for v in r])\n"
      "    n = len(lines) - 1\n"
      "    for text in ['', 'NA', '-999']:\n"
      "        for i, j in zip(rng.integers(1, n + 1, size=400), rng.integers(0, cols, size=400)): lines[i][j] = text\n"
      "    for i in (3, n // 3, n // 2, n - 5): lines[i][4] = 'abc'\n"
      "    lines[n] = lines[n][:cols - 20]\n"
      "    open(name, 'w').write('\\n'.join(l if k == 0 else ','.join(l) for k, l in enumerate(lines)) + '\\n')\n"
      "write('a.csv', 'V', [('%.15g', 12000)], 80)\n"
      "write('b.csv', 'W', [('%.15g', 5400), ('%.4f', 16000), ('digit', 20000)], 66)\n");
  std::string names;
  for (int j = 1; j <= 80; ++j) names += " V" + std::to_string(j) + (j % 20 == 0 ? " $\n" : "");
  std::string positions;
  for (int j = 1; j < 80; ++j) positions += " C" + std::to_string(j) + (j % 20 == 0 ? " $\n" : "");
  const ProgramResult r = folder_.Run(
      "ALLOCATE 12100\n"
      "OPEN DATA a.csv\n"
      "DATA(FORMAT=CDF,ORG=COL,MISSING=-999)\n"
      "OPEN COPY ao.csv\n"
      "COPY(FORMAT=CDF,ORG=COL) 1 12100" + names + "\n"
      "CLOSE COPY\nCLOSE DATA\n"
      "OPEN DATA a.csv\n"
      "DATA(FORMAT=CDF,ORG=COL,NOLABELS,TOP=2,MISSING=-999) 1 12000" + positions + " C1\n"
      "OPEN COPY co.csv\n"
      "COPY(FORMAT=CDF,ORG=COL) 1 12000" + positions + "\n"
      "CLOSE COPY\nCLOSE DATA\n"
      "OPEN DATA b.csv\n"
      "DATA(FORMAT=CDF,ORG=COL,MISSING=-999) 1 41400 W1 W2 W3 W4 W5 W6 W7 W8 W9 W66\n"
      "OPEN COPY bo.csv\n"
      "COPY(FORMAT=CDF,ORG=COL) 1 41400 W1 W2 W3 W4 W5 W6 W7 W8 W9 W66\n"
      "CLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_NE(r.output.find("## 3170 "), std::string::npos) << "the labels among numbers are told";
  EXPECT_EQ(Python("import numpy as np, pandas\n"
                   "def read(name, **k):\n"
                   "    return pandas.read_csv(name, float_precision='round_trip', **k).to_numpy(dtype=float)\n"
                   "def differ(got, want):\n"
                   "    if got.shape != want.shape: return 'shape %s %s' % (got.shape, want.shape)\n"
                   "    return int(np.sum(~((got == want) | (np.isnan(got) & np.isnan(want)))))\n"
                   "a = read('a.csv', na_values=['-999', 'abc'])\n"
                   "want = np.full((12100, 80), np.nan)\n"
                   "want[:12000] = a\n"
                   "print('a', differ(read('ao.csv'), want), np.isnan(a).sum() > 1100)\n"
                   "c = a[:, :79].copy()\n"
                   "c[:, 0] = a[:, 79]\n"
                   "print('c', differ(read('co.csv'), c))\n"
                   "b = read('b.csv', na_values=['-999', 'abc'])\n"
                   "print('b', differ(read('bo.csv'), b[:, list(range(9)) + [65]]), len(b))\n"),
            "a 0 True\nc 0\nb 0 41400\n");
}
