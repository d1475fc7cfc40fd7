// Series of different ranges written in rows (the default organization of
// COPY and PRTSER) stand at their own dates: every row runs over the dates
// of all the series, with missing values where a series has none. Read
// back by independent readers (pandas, openpyxl, xlrd, an HTML parser,
// LibreOffice for WKS) in every table format, and by DATA in rows and in
// columns; the shorter series first, so that a longer one after it would
// run past a date row cut to the first.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace copy_rows_ranges {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

// Quarterly from 2000:1, entries 1 to 12: B = 100 + t on 3-6, A = t on
// 2-8, C = 200 + t on 5-12; written in that order.
constexpr const char* kSeries =
    "CALENDAR(Q) 2000:1\nALLOCATE 12\n"
    "SET B 2000:3 2001:2 = 100+t\nSET A 2000:2 2001:4 = t\nSET C 2001:1 2002:4 = 200+t\n";

double Expected(char series, int t) {
  switch (series) {
    case 'A':
      return t >= 2 && t <= 8 ? t : std::nan("");
    case 'B':
      return t >= 3 && t <= 6 ? 100 + t : std::nan("");
    default:
      return t >= 5 ? 200 + t : std::nan("");
  }
}

// The lines that print A, B and C at every entry, tagged v.
std::string Shown() {
  std::string shown;
  for (char s : {'A', 'B', 'C'}) {
    shown += "DISPLAY \"v\"";
    for (int t = 1; t <= 12; ++t)
      shown +=
          std::string(" ") + s + "(" + std::to_string(2000 + (t - 1) / 4) + ":" + std::to_string((t - 1) % 4 + 1) + ")";
    shown += "\n";
  }
  return shown;
}

struct Written {
  const char* format;
  const char* file;
};
const Written kWritten[] = {{"CDF", "r.csv"}, {"PRN", "r.prn"}, {"TSD", "r.tsd"}, {"XLS", "r.xls"}, {"XLSX", "r.xlsx"},
                            {"WKS", "r.wk1"}, {"DIF", "r.dif"}, {"HTM", "r.htm"}, {"TEX", "r.tex"}, {"FREE", "r.txt"}};

// Each reader gives the table as rows of cells (None for a missing value);
// each series' row is then checked value by value at the dates of the
// date row.
constexpr const char* kReadBack = R"PY(
import os, sys, subprocess, html.parser
import pandas as pd, openpyxl, xlrd
folder, office = sys.stdin.read().split()
os.chdir(folder)
dates = ['%d:%02d' % (2000 + (t - 1) // 4, (t - 1) % 4 + 1) for t in range(1, 13)]
def expected(name, t):
    if name == 'A': return float(t) if 2 <= t <= 8 else None
    if name == 'B': return 100.0 + t if 3 <= t <= 6 else None
    return 200.0 + t if t >= 5 else None
def value(v):
    if v is None: return None
    if isinstance(v, float) and v != v: return None
    s = str(v).strip()
    return None if s in ('', 'NA', '#N/A', 'nan') else float(s)
def check(name, table):
    # The date row gives each column's date; every series row is read at them.
    head = [str(c).strip() if c is not None else '' for c in table[0]]
    ok = [str(d) for d in head[1:]] == dates[1:] and len(table) == 4
    rows = {str(r[0]).strip(): r[1:] for r in table[1:]}
    for n in 'BAC':
        got = [value(v) for v in rows.get(n, [])]
        want = [expected(n, t) for t in range(2, 13)]
        ok = ok and got == want
    print(name, ok, '' if ok else table)
def frame(df):
    return [[None if (isinstance(v, float) and v != v) else v for v in r] for r in df.values.tolist()]
check('CDF', frame(pd.read_csv('r.csv', header=None, dtype=str, keep_default_na=False)))
check('PRTSER', frame(pd.read_csv('p.csv', header=None, dtype=str, keep_default_na=False)))
check('PRN', frame(pd.read_csv('r.prn', sep=r'\s+', header=None, dtype=str, keep_default_na=False)))
check('TSD', frame(pd.read_csv('r.tsd', sep='\t', header=None, dtype=str, keep_default_na=False)))
quiet = open(os.devnull, 'w')
sheet = xlrd.open_workbook('r.xls', logfile=quiet).sheet_by_index(0)
check('XLS', [[None if sheet.cell(r, c).ctype == xlrd.XL_CELL_ERROR else sheet.cell(r, c).value
               for c in range(sheet.ncols)] for r in range(sheet.nrows)])
check('XLSX', [list(r) for r in openpyxl.load_workbook('r.xlsx').active.iter_rows(values_only=True)])
# DIF: after the header's DATA, each tuple starts with -1,0 BOT; a cell is
# a pair of lines: 0,number V or 1,0 "text".
lines = open('r.dif').read().splitlines()
table, i = [], lines.index('DATA') + 3
while i + 1 < len(lines) and lines[i + 1] != 'EOD':
    kind, rest = lines[i].split(',', 1)
    if kind == '-1': table.append([])
    elif kind == '0': table[-1].append(float(rest))
    else: table[-1].append(lines[i + 1].strip('"'))
    i += 2
check('DIF', table)
class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.table = []; self.cell = None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.table.append([])
        if tag == 'td': self.table[-1].append(''); self.cell = True
    def handle_data(self, data):
        if self.cell and self.table and self.table[-1]: self.table[-1][-1] += data
parser = Cells(); parser.feed(open('r.htm').read())
check('HTM', parser.table)
tex = []
for line in open('r.tex').read().splitlines():
    if not line.endswith('\\\\'): continue
    tex.append([c.strip().rsplit('{', 1)[1].rstrip('}').strip() for c in line[:-2].split('&')])
check('TEX', tex)
# Free format in blocks of four values, each block after the date of its
# first value; a series' row starts a line.
free = open('r.txt').read().split()
starts = [k for k, w in enumerate(free) if w == '2000:02']
rows = [[w for w in free[s:(starts + [len(free)])[j + 1]] if ':' not in w] for j, s in enumerate(starts)]
blocks = [w for w in free if ':' in w]
ok = blocks == ['2000:02', '2001:02', '2002:02'] * 3
check('FREE', [[''] + dates[1:]] + [[n] + r for n, r in zip('BAC', rows)] if ok else [[]])
if office == '1':
    subprocess.run(['soffice', '-env:UserInstallation=file://' + folder + '/profile', '--headless',
                    '--convert-to', 'csv', '--outdir', 'wks', 'r.wk1'], check=True, capture_output=True, timeout=300)
    check('WKS', frame(pd.read_csv('wks/r.csv', header=None, dtype=str, keep_default_na=False)))
)PY";

TEST(CopyRowsRanges, EachValueStandsAtItsDateInEveryTableFormat) {
  if (!testsupport::PythonHas({"pandas", "openpyxl", "xlrd"})) GTEST_SKIP() << "no pandas, openpyxl or xlrd";
  ProgramFolder folder;
  std::string program = kSeries;
  for (const Written& w : kWritten)
    program += std::string("OPEN COPY ") + w.file + "\nCOPY(FORMAT=" + w.format + ",DATES) / B A C\nCLOSE COPY\n";
  // PRTSER writes series of the data file open for editing in rows too.
  program += "DEDIT(NEW) d.zol\nINCLUDE B\nINCLUDE A\nINCLUDE C\nOPEN COPY p.csv\nPRTSER(FORMAT=CDF) B A C\nCLOSE COPY\n";
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const bool office = std::system("command -v soffice >/dev/null 2>&1") == 0;
  const std::string read = testsupport::RunPython(kReadBack, folder.path() + " " + (office ? "1" : "0"));
  std::string want;
  for (const char* f : {"CDF", "PRTSER", "PRN", "TSD", "XLS", "XLSX", "DIF", "HTM", "TEX", "FREE"})
    want += std::string(f) + " True \n";
  if (office) want += "WKS True \n";
  EXPECT_EQ(read, want);
}

// COPY, then DATA, in rows and in columns, in every table format DATA
// reads: each series comes back over its own dates.
TEST(CopyRowsRanges, DataReadsEveryRowBackAtItsDates) {
  ProgramFolder folder;
  const char* const formats[] = {"CDF", "PRN", "TSD", "XLS", "XLSX", "WKS", "DIF"};
  // One program writes every file, a second one reads each into series
  // cleared before.
  std::string writing = kSeries, reading = "CALENDAR(Q) 2000:1\nALLOCATE 12\n";
  const char* const organizations[] = {"VAR", "COL"};
  for (const char* f : formats)
    for (const char* o : organizations) {
      const std::string file = std::string("r_") + f + "_" + o + ".dat";
      writing += "OPEN COPY " + file + "\nCOPY(FORMAT=" + f + ",ORG=" + o + ",DATES) / B A C\nCLOSE COPY\n";
      reading += "SET A = %NA\nSET B = %NA\nSET C = %NA\nOPEN DATA " + file + "\nDATA(FORMAT=" + f + ",ORG=" + o +
                 ") / B A C\nCLOSE DATA\n" + Shown();
    }
  const ProgramResult w = folder.Run(writing, "writing.zpf");
  ASSERT_EQ(w.status, 0) << w.output << w.errors;
  const ProgramResult r = folder.Run(reading, "reading.zpf");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  std::vector<double> want;
  for (std::size_t f = 0; f < std::size(formats) * std::size(organizations); ++f)
    for (char s : {'A', 'B', 'C'})
      for (int t = 1; t <= 12; ++t) want.push_back(Expected(s, t));
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(r.output, "v"), want, 0, 0, r.output);
}

// Formats of bare numbers carry no names or dates: COPY and DATA over the
// same range, in rows and in columns, give back every value, and the
// binary file holds the doubles alone (read by numpy).
TEST(CopyRowsRanges, BareNumbersComeBackOverTheRangeTheyWereWrittenFor) {
  struct Bare {
    const char* format;
    const char* organization;
    const char* file;
  } const bare[] = {
      {"BIN", "VAR", "r.bin"}, {"BIN", "COL", "c.bin"}, {"FREE", "VAR", "r.txt"}, {"FREE", "COL", "c.txt"}};
  std::string writing = kSeries, reading = "CALENDAR(Q) 2000:1\nALLOCATE 12\n";
  for (const Bare& b : bare) {
    writing += std::string("OPEN COPY ") + b.file + "\nCOPY(FORMAT=" + b.format + ",ORG=" + b.organization +
               ") 2000:1 2002:4 B A C\nCLOSE COPY\n";
    reading += std::string("SET A = %NA\nSET B = %NA\nSET C = %NA\nOPEN DATA ") + b.file + "\nDATA(FORMAT=" + b.format +
               ",ORG=" + b.organization + ") 2000:1 2002:4 B A C\nCLOSE DATA\n" + Shown();
  }
  ProgramFolder folder;
  const ProgramResult w = folder.Run(writing, "writing.zpf");
  ASSERT_EQ(w.status, 0) << w.output << w.errors;
  const ProgramResult r = folder.Run(reading, "reading.zpf");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  std::vector<double> want, file;
  for (std::size_t f = 0; f < std::size(bare); ++f)
    for (char s : {'A', 'B', 'C'})
      for (int t = 1; t <= 12; ++t) want.push_back(Expected(s, t));
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(r.output, "v"), want, 0, 0, r.output);
  // The files as numpy reads them, series by series in the order B A C.
  for (int k = 0; k < 2; ++k)
    for (char s : {'B', 'A', 'C'})
      for (int t = 1; t <= 12; ++t) file.push_back(Expected(s, t));
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no numpy";
  testsupport::ExpectAllNear(
      testsupport::PythonInFolder(folder,
                                  "rows = np.fromfile('r.bin', dtype='<f8')\n"
                                  "cols = np.fromfile('c.bin', dtype='<f8')\n"
                                  "assert rows.size == 36 and cols.size == 36\n"
                                  "for v in np.concatenate([rows, cols.reshape(12, 3).T.ravel()]):\n"
                                  "    print('nan' if np.isnan(v) else repr(float(v)))\n"),
      file, 0, 0, "binary files");
}

}  // namespace copy_rows_ranges
