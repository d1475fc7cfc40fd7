// DATA places each row of a table at the date its first column writes,
// in every common written form of quarters, months, years, days and
// weeks, in comma-separated text (fields bare or all quoted) and in xlsx
// text cells, with rows missing and a late first row: each value where
// pandas puts it. A first column that holds no dates (codes, ids, quoted
// numbers) keeps the file's order, as pandas reads it, and is said to.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

class FirstColumnDatesTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"csv", "pandas", "openpyxl"})) GTEST_SKIP() << "no python3 with pandas and openpyxl";
  }
  std::string Python(const std::string& script) {
    return testsupport::RunPython("import csv, os\nimport pandas as pd\nos.chdir('" + folder_.path() + "')\n" + script);
  }
  ProgramFolder folder_;
};

// The cases: each form of a frequency's dates, written by a pattern from
// the period (pandas' strftime, %q the quarter), x fields bare or all
// quoted, or xlsx; a row left out or not; the first row at the
// workspace's start or two periods later. The expected value of each of
// the workspace's entries is the row pandas dates to it: the written
// text parsed back by pandas where pandas reads that form (checked
// against the period written), else the period written. One line a case:
// the calendar, the file, the format, and the twelve values.
constexpr const char* kMakeCases = R"(
import openpyxl
forms = [
  # frequency, CALENDAR, pandas frequency, pattern, how pandas reads it back (format, or 'period'), a number
  ('Q', 'CALENDAR(Q) 1970 1', 'Q', '%YQ%q', 'period', False),
  ('Q', 'CALENDAR(Q) 1970 1', 'Q', '%Y:%q', None, False),
  ('Q', 'CALENDAR(Q) 1970 1', 'Q', '%Y-Q%q', 'period', False),
  ('Q', 'CALENDAR(Q) 1970 1', 'Q', '%Y Q%q', None, False),
  ('Q', 'CALENDAR(Q) 1970 1', 'Q', 'Q%q %Y', None, False),
  ('Q', 'CALENDAR(Q) 1970 1', 'Q', '%Y-q%q', 'period', False),
  ('Q', 'CALENDAR(Q) 1970 1', 'Q', '%Y/Q%q', None, False),
  ('Q', 'CALENDAR(Q) 1970 1', 'Q', 'start:%Y-%m-%d', '%Y-%m-%d', False),
  ('M', 'CALENDAR(M) 2020 1', 'M', '%Y-%m', '%Y-%m', False),
  ('M', 'CALENDAR(M) 2020 1', 'M', '%YM%m', None, False),
  ('M', 'CALENDAR(M) 2020 1', 'M', '%b %Y', '%b %Y', False),
  ('M', 'CALENDAR(M) 2020 1', 'M', '%B %Y', '%B %Y', False),
  ('M', 'CALENDAR(M) 2020 1', 'M', '%Y-%b', '%Y-%b', False),
  ('M', 'CALENDAR(M) 2020 1', 'M', '%Y.%m', '%Y.%m', True),
  ('M', 'CALENDAR(M) 2020 1', 'M', '%Y%m', '%Y%m', True),
  ('M', 'CALENDAR(M) 2020 1', 'M', 'start:%Y-%m-%d', '%Y-%m-%d', False),
  ('A', 'CALENDAR(A) 1995', 'A', '%Y', '%Y', True),
  ('D', 'CALENDAR(7) 2020 1 6', 'D', '%Y-%m-%d', '%Y-%m-%d', False),
  ('W', 'CALENDAR(W) 2020 1 6', 'D', '%Y-%m-%d', '%Y-%m-%d', False),
]
starts = {'Q': pd.Period('1970Q1', 'Q'), 'M': pd.Period('2020-01', 'M'), 'A': pd.Period('1995', 'A'),
          'D': pd.Period('2020-01-06', 'D'), 'W': pd.Period('2020-01-06', 'D')}
entries = 12
k = 0
for freq, calendar, pfreq, pattern, back, number in forms:
  step = 7 if freq == 'W' else 1
  for gap in (False, True):
    for late in (0, 2):
      periods = [starts[freq] + (late + i) * step for i in range(8)]
      if gap: del periods[3]
      def written(p):
        if pattern.startswith('start:'): return p.start_time.strftime(pattern[6:])
        return p.strftime(pattern)
      rows = [(written(p), 10.0 * (i + 1) + 0.25) for i, p in enumerate(periods)]
      # pandas reads the written dates back to the periods written.
      if back == 'period':
        got = [pd.Period(t, pfreq) for t, _ in rows]
      elif back:
        got = [pd.Timestamp(pd.to_datetime(t, format=back)).to_period(pfreq) for t, _ in rows]
      else:
        got = periods
      assert got == periods, (pattern, got, periods)
      at = {}
      for p, (_, x) in zip(got, rows):
        at[(p - starts[freq]).n // step] = x
      want = [at.get(e, float('nan')) for e in range(entries)]
      for style in ('bare', 'quoted', 'xlsx'):
        k += 1
        name = 'x%d' % k
        if style == 'xlsx':
          book = openpyxl.Workbook()
          sheet = book.active
          sheet.append(['date', name])
          for t, x in rows: sheet.append([float(t) if number and '.' in t else int(t) if number else t, x])
          book.save('c%d.xlsx' % k)
          fmt, path = 'XLSX', 'c%d.xlsx' % k
        else:
          path, fmt = 'c%d.csv' % k, 'CDF'
          with open(path, 'w', newline='') as f:
            w = csv.writer(f, quoting=csv.QUOTE_ALL if style == 'quoted' else csv.QUOTE_MINIMAL)
            w.writerow(['date', name])
            for t, x in rows: w.writerow([t, '%.2f' % x])
          # pandas reads the file's rows as they were written.
          d = pd.read_csv(path, dtype={'date': str})
          assert list(d['date']) == [t for t, _ in rows] and list(d[name]) == [x for _, x in rows]
        print('|'.join([calendar, path, fmt, name, pattern] + ['%r' % v for v in want]))
)";

struct Case {
  std::string calendar, path, format, name, pattern;
  std::vector<double> want;
};

std::vector<Case> ParseCases(const std::string& text) {
  std::vector<Case> cases;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> f;
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, '|')) f.push_back(part);
    if (f.size() < 6) continue;
    Case c{f[0], f[1], f[2], f[3], f[4], {}};
    for (std::size_t i = 5; i < f.size(); ++i) c.want.push_back(f[i] == "nan" ? std::nan("") : std::stod(f[i]));
    cases.push_back(c);
  }
  return cases;
}

TEST_F(FirstColumnDatesTest, EveryWrittenFormPlacesEachRowAtItsDateAsPandasDoes) {
  const std::vector<Case> cases = ParseCases(Python(kMakeCases));
  ASSERT_EQ(cases.size(), 19u * 4 * 3);
  std::string program;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const std::string tag = "c" + std::to_string(k) + ":";
    program += c.calendar + "\nALLOCATE 12\nOPEN DATA " + c.path + "\nDATA(FORMAT=" + c.format + ",ORG=COL) 1 12 " +
               c.name + "\nCLOSE DATA\nDO t=1,12\n  DISPLAY \"" + tag + "\" *.#### " + c.name + "(t)\nEND DO\n";
  }
  const ProgramResult r = folder_.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    ExpectAllNear(TaggedNumbers(r.output, "c" + std::to_string(k) + ":"), c.want, 1e-12, 0,
                  c.pattern + " in " + c.path);
  }
  // Every file's dates were read: none was placed in row order.
  EXPECT_EQ(r.output.find("## 3421"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 3291"), std::string::npos) << r.output;
}

// First columns that are no dates, in a dated workspace: the rows go to
// the entries in the file's order (as pandas reads them), every other
// column read, and warning 3421 says so; texts that look like dates but
// read in no form (weeks 2020-W05, two-digit years Jan-20) are told by
// 3291 instead.
TEST_F(FirstColumnDatesTest, FirstColumnsOfNoDatesKeepTheFilesOrderAndSaySo) {
  const std::string table = Python(R"(
cases = [
  ('codes', ['b7', 'a1', 'c3', 'a2'], csv.QUOTE_MINIMAL, '3421'),
  ('ids', ['3', '1', '2', '4'], csv.QUOTE_MINIMAL, '3421'),
  ('quoted ids', ['3', '1', '2', '4'], csv.QUOTE_ALL, '3421'),
  ('quoted years out of range', ['1003', '1001', '1002', '1004'], csv.QUOTE_ALL, '3421'),
  ('numbers not in date order', ['2003', '2001', '2002', '2004'], csv.QUOTE_MINIMAL, '3421'),
  ('weeks', ['2020-W05', '2020-W06', '2020-W07', '2020-W08'], csv.QUOTE_MINIMAL, '3291'),
  ('two-digit years', ['Jan-20', 'Feb-20', 'Mar-20', 'Apr-20'], csv.QUOTE_MINIMAL, '3291'),
]
for k, (what, first, quoting, told) in enumerate(cases):
  with open('n%d.csv' % k, 'w', newline='') as f:
    w = csv.writer(f, quoting=quoting)
    w.writerow(['id', 'price'])
    for i, t in enumerate(first): w.writerow([t, '%.2f' % (10.5 * (i + 1) + k)])
  d = pd.read_csv('n%d.csv' % k)
  print(told, ' '.join(repr(float(v)) for v in d['price']))
)");
  std::istringstream lines(table);
  std::string line;
  int k = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string told;
    words >> told;
    std::vector<double> want;
    for (double v; words >> v;) want.push_back(v);
    const std::string program = "CALENDAR(Q) 2001 1\nALLOCATE 4\nOPEN DATA n" + std::to_string(k) +
                                ".csv\nDATA(FORMAT=CDF,ORG=COL) / PRICE\nDO t=1,4\n  DISPLAY \"v\" *.#### PRICE(t)\nEND DO\n";
    const ProgramResult r = folder_.Run(program);
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    ExpectAllNear(TaggedNumbers(r.output, "v"), want, 1e-12, 0, "case " + std::to_string(k) + "\n" + r.output);
    EXPECT_NE(r.output.find("## " + told), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Spreadsheet file contains dates"), std::string::npos) << r.output;
    ++k;
  }
  EXPECT_EQ(k, 7);
}

// Every field quoted, as Python's csv.QUOTE_ALL writes: a first column of
// quoted numbers is a series of numbers in the file's order (not dates
// the rows are sorted by), and a first column of quoted dates dates the
// rows, each quoted value read as its number; both as pandas reads them.
TEST_F(FirstColumnDatesTest, QuotedFirstColumnsOfNumbersAndOfDatesReadAsPandasReadsThem) {
  const std::vector<double> want = testsupport::ParseNumbers(Python(R"(
with open('ids.csv', 'w', newline='') as f:
  w = csv.writer(f, quoting=csv.QUOTE_ALL)
  w.writerow(['id', 'price'])
  for i, p in [(3, 10.5), (1, 20.25), (7, 30.0), (2, 40.75)]: w.writerow([str(i), str(p)])
with open('dated.csv', 'w', newline='') as f:
  w = csv.writer(f, quoting=csv.QUOTE_ALL)
  w.writerow(['date', 'price'])
  for d, p in [('2001-04-01', 1.5), ('2001-01-01', 2.5), ('2001-10-01', 3.5)]: w.writerow([d, str(p)])
d = pd.read_csv('ids.csv')
print(' '.join(repr(float(v)) for v in list(d['id']) + list(d['price'])))
d = pd.read_csv('dated.csv', parse_dates=['date'])
at = {(t.to_period('Q') - pd.Period('2001Q1', 'Q')).n: v for t, v in zip(d['date'], d['price'])}
print(' '.join(repr(float(at.get(e, float('nan')))) for e in range(4)))
)"));
  ASSERT_EQ(want.size(), 12u);
  const ProgramResult r = folder_.Run(
      "ALLOCATE 4\nOPEN DATA ids.csv\nDATA(FORMAT=CDF,ORG=COL) / ID PRICE\nDO t=1,4\n  DISPLAY \"i\" *.#### ID(t) "
      "PRICE(t)\nEND DO\nCALENDAR(Q) 2001 1\nALLOCATE 4\nOPEN DATA dated.csv\nDATA(FORMAT=CDF,ORG=COL) / P<<\"price\"\n"
      "DO t=1,4\n  DISPLAY \"d\" *.#### P(t)\nEND DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  std::vector<double> got = TaggedNumbers(r.output, "i");
  ASSERT_EQ(got.size(), 8u) << r.output;
  // ID(t) PRICE(t) a line: as pandas' columns.
  std::vector<double> byColumn;
  for (int c = 0; c < 2; ++c)
    for (int t = 0; t < 4; ++t) byColumn.push_back(got[static_cast<std::size_t>(2 * t + c)]);
  ExpectAllNear(byColumn, std::vector<double>(want.begin(), want.begin() + 8), 1e-12, 0, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "d"), std::vector<double>(want.begin() + 8, want.end()), 1e-12, 0, r.output);
  EXPECT_EQ(r.output.find("## 1830"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 1878"), std::string::npos) << r.output;
}

// A wide file, a series a row under headings that are dates (years bare
// or quoted, quarter and month labels, ISO months), read across rows:
// each value at its heading's date, as pandas reads the headings, with a
// date left out or a late first date.
TEST_F(FirstColumnDatesTest, HeadingsThatAreDatesPlaceEachColumnAsPandasDoes) {
  const std::string table = Python(R"(
forms = [('CALENDAR(A) 1995', 'A', '1995', '%Y', csv.QUOTE_MINIMAL), ('CALENDAR(A) 1995', 'A', '1995', '%Y', csv.QUOTE_ALL),
         ('CALENDAR(Q) 1970 1', 'Q', '1970Q1', '%Y-Q%q', csv.QUOTE_MINIMAL), ('CALENDAR(Q) 1970 1', 'Q', '1970Q1', 'Q%q %Y', csv.QUOTE_MINIMAL),
         ('CALENDAR(M) 2020 1', 'M', '2020-01', '%b %Y', csv.QUOTE_MINIMAL), ('CALENDAR(M) 2020 1', 'M', '2020-01', '%Y-%m', csv.QUOTE_ALL)]
k = 0
for calendar, freq, first, pattern, quoting in forms:
  start = pd.Period(first, freq)
  for gap in (False, True):
    for late in (0, 2):
      periods = [start + late + i for i in range(6)]
      if gap: del periods[2]
      k += 1
      with open('w%d.csv' % k, 'w', newline='') as f:
        w = csv.writer(f, quoting=quoting)
        w.writerow(['country'] + [p.strftime(pattern) for p in periods])
        for r, who in enumerate(['us', 'uk']): w.writerow([who] + ['%.2f' % (100 * r + i + 1.5) for i in range(len(periods))])
      d = pd.read_csv('w%d.csv' % k, index_col=0)
      # pandas reads the headings back to the periods written.
      at = [pd.Period(pd.to_datetime(h, format=pattern), freq) if '%q' not in pattern else p for h, p in zip(d.columns, periods)]
      assert at == periods
      want = []
      for who in ('us', 'uk'):
        row = {(p - start).n: v for p, v in zip(at, d.loc[who])}
        want += [row.get(e, float('nan')) for e in range(10)]
      print(calendar + '|w%d.csv|' % k + ' '.join(repr(float(v)) for v in want))
)");
  std::istringstream lines(table);
  int cases = 0;
  for (std::string line; std::getline(lines, line); ++cases) {
    const std::size_t bar = line.find('|'), bar2 = line.find('|', bar + 1);
    const std::string calendar = line.substr(0, bar), path = line.substr(bar + 1, bar2 - bar - 1);
    const std::vector<double> want = testsupport::ParseNumbers(line.substr(bar2 + 1));
    const ProgramResult r = folder_.Run(calendar + "\nALLOCATE 10\nOPEN DATA " + path +
                                        "\nDATA(FORMAT=CDF,ORG=ROW) 1 10 US UK\nDO t=1,10\n  DISPLAY \"u\" *.#### US(t)\n"
                                        "END DO\nDO t=1,10\n  DISPLAY \"k\" *.#### UK(t)\nEND DO\n");
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    ExpectAllNear(TaggedNumbers(r.output, {"u", "k"}), want, 1e-12, 0, line + "\n" + r.output);
    EXPECT_EQ(r.output.find("## 3421"), std::string::npos) << r.output;
  }
  EXPECT_EQ(cases, 24);
}

}  // namespace
