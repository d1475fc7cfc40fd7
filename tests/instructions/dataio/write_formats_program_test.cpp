// WRITE of a 3 by 2 matrix to every format it writes, read back by tools
// of their own: pandas and numpy for the text and binary files, Python's
// HTML parser, openpyxl and pandas for xlsx, xlrd for xls, and LibreOffice
// for xls and the Lotus worksheet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

// Each format to a file of its own. The matrix holds a third (the text
// writers must write it so that it reads back as the same double) and a
// missing value.
constexpr const char* kProgram =
    "DECLARE RECT M(3,2)\n"
    "COMPUTE M = ||1.5,-2|1.0/3.0,4.25|%NA,6||\n"
    "OPEN COPY m.prn\nWRITE(FORMAT=PRN,UNIT=COPY) M\n"
    "OPEN COPY m.csv\nWRITE(FORMAT=CDF,UNIT=COPY) M\n"
    "OPEN COPY m.tsd\nWRITE(FORMAT=TSD,UNIT=COPY) M\n"
    "OPEN COPY m.xls\nWRITE(FORMAT=XLS,UNIT=COPY) M\n"
    "OPEN COPY m.xlsx\nWRITE(FORMAT=XLSX,UNIT=COPY) M\n"
    "OPEN COPY m.wk1\nWRITE(FORMAT=WKS,UNIT=COPY) M\n"
    "OPEN COPY m.htm\nWRITE(FORMAT=HTM,UNIT=COPY) M\n"
    "OPEN COPY m.txt\nWRITE(FORMAT=FREE,UNIT=COPY) M\n"
    "OPEN COPY m.bin\nWRITE(FORMAT=BIN,UNIT=COPY) M\n"
    "OPEN COPY m.for\nWRITE(FORMAT=\"(2F12.6)\",UNIT=COPY) M\n"
    "CLOSE COPY\n"
    // A second WRITE to a worksheet makes the file anew, not a second
    // workbook after the first.
    "OPEN COPY again.xlsx\nWRITE(FORMAT=XLSX,UNIT=COPY) M\nWRITE(FORMAT=XLSX,UNIT=COPY) 7\nCLOSE COPY\n"
    "OPEN COPY again.xls\nWRITE(FORMAT=XLS,UNIT=COPY) M\nWRITE(FORMAT=XLS,UNIT=COPY) 7\nCLOSE COPY\n"
    // The program's own reader takes the workbook back as well.
    "DECLARE RECT B(3,2)\nOPEN DATA m.xlsx\nREAD(FORMAT=XLSX) B\nCLOSE DATA\n"
    "DISPLAY \"B\" B(1,1) B(1,2) B(2,1) B(2,2) B(3,1) B(3,2)\n";

// Standard input must hold exactly two words, the folder and the LibreOffice flag, so a folder
// path with a blank would break the split. The function rows turns NaN into None, and report then
// demands three rows of two cells, with None only where a value is missing. The tolerance is zero
// unless the format rounds: F12.6 turns 1/3 into 0.333333, off by about 3.3e-7 and so within 5e-7.
// The binary file is 6 doubles of 8 bytes, 48 in all; by columns, the missing M(3,1) comes third,
// at bytes 16 to 23, and reshape(2, 3).T restores the rows.
constexpr const char* kReadBack = R"PY(
import os, sys, struct, subprocess, html.parser
import numpy as np, pandas as pd, openpyxl, xlrd
folder, office = sys.stdin.read().split()
os.chdir(folder)
want = [[1.5, -2.0], [1.0 / 3.0, 4.25], [None, 6.0]]

def rows(values):
    return [[None if v is None or (isinstance(v, float) and np.isnan(v)) else float(v) for v in r] for r in values]

def report(name, got, tolerance=0.0):
    same = len(got) == 3 and all(len(g) == 2 for g in got) and all(
        (w is None and g is None) or (w is not None and g is not None and abs(g - w) <= tolerance)
        for gr, wr in zip(got, want) for g, w in zip(gr, wr))
    print(name, same, '' if same else got)

report('PRN', rows(pd.read_csv('m.prn', sep=r'\s+', header=None).values))
report('CDF', rows(pd.read_csv('m.csv', header=None).values))
report('TSD', rows(pd.read_csv('m.tsd', sep='\t', header=None).values))
report('FREE', rows(pd.read_csv('m.txt', sep=r'\s+', header=None).values))
report('FORTRAN', rows(pd.read_fwf('m.for', widths=[12, 12], header=None).values), 5e-7)
# Storage order: by columns; a missing value is the program's NA pattern.
raw = open('m.bin', 'rb').read()
print('BIN', len(raw) == 48 and raw[16:24] == struct.pack('<Q', 0xFFF8000000000000))
values = np.frombuffer(raw, dtype='<f8')
report('BIN', rows(values.reshape(2, 3).T))

# A cell ends at the next cell or at the end of its row.
class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.table, self.cell = [], None
    def close_cell(self):
        if self.cell is not None:
            self.table[-1].append(None if self.cell.strip() == 'NA' else float(self.cell))
        self.cell = None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.table.append([])
        if tag == 'td':
            self.close_cell()
            self.cell = ''
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
    def handle_endtag(self, tag):
        if tag in ('td', 'tr'): self.close_cell()
parser = Cells()
parser.feed(open('m.htm').read())
# HTML shows numbers to six decimals.
report('HTM', parser.table, 5e-7)

# #N/A is an error cell, which openpyxl gives as its text.
report('XLSX openpyxl', rows([[None if v == '#N/A' else v for v in r]
                              for r in openpyxl.load_workbook('m.xlsx').active.iter_rows(values_only=True)]))
report('XLSX pandas', rows(pd.read_excel('m.xlsx', header=None).values))
quiet = open(os.devnull, 'w')
sheet = xlrd.open_workbook('m.xls', logfile=quiet).sheet_by_index(0)
# #N/A is an error cell.
report('XLS xlrd', [[None if sheet.cell(r, c).ctype == xlrd.XL_CELL_ERROR else sheet.cell(r, c).value
                     for c in range(sheet.ncols)] for r in range(sheet.nrows)])
again = list(openpyxl.load_workbook('again.xlsx').active.iter_rows(values_only=True))
again_xls = xlrd.open_workbook('again.xls', logfile=quiet).sheet_by_index(0)
print('AGAIN', again == [(7,)], again_xls.nrows, again_xls.ncols, again_xls.cell(0, 0).value)
if office == '1':
    # LibreOffice writes the numbers as its cells show them: to 15
    # significant digits, a worksheet's General format to 8 decimals.
    for book in ('m.xls', 'm.wk1'):
        subprocess.run(['soffice', '-env:UserInstallation=file://' + folder + '/profile', '--headless',
                        '--convert-to', 'csv', '--outdir', 'csv-' + book, book],
                       check=True, capture_output=True, timeout=300)
        report('LIBREOFFICE ' + book, rows(pd.read_csv('csv-' + book + '/m.csv', header=None,
                                                       na_values=['#N/A']).values), 5e-9)
)PY";

// One run of the program writes all the files, then one Python script reads them and prints a
// verdict a line, which is compared as a whole. The program also reads its own m.xlsx back into B
// and displays it, so the workbook is checked by the program's reader as well as by openpyxl and
// pandas.
TEST(WriteFormatsProgram, AMatrixWrittenInEveryFormatReadsBackInAnIndependentReader) {
  // The script imports all four packages at its top, so a single missing one would stop every
  // check, even those of plain text files.
  if (!testsupport::PythonHas({"numpy", "pandas", "openpyxl", "xlrd"}))
    GTEST_SKIP() << "no python3 with numpy, pandas, openpyxl and xlrd";
  // The folder object must stay in scope until the Python step has read the files written into it.
  ProgramFolder folder;
  const ProgramResult run = folder.Run(kProgram);
  // A run that failed may have left files out or half written; stopping here shows the program's
  // own output instead of a Python error about a file.
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  // 1/3 as the program computes it, to the digits DISPLAY shows.
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, "B"), {1.5, -2, 1.0 / 3.0, 4.25, NAN, 6}, 1e-5, 0,
                             run.output);
  // The shell's command -v returns 0 only when soffice is found on the path; its output is
  // discarded so that it does not mix with the test's.
  const bool office = std::system("command -v soffice >/dev/null 2>&1") == 0;
  // The flag follows the path after a blank, and the script compares it with the text 1.
  const std::string read = testsupport::RunPython(kReadBack, folder.path() + (office ? " 1" : " 0"));
  // A verdict from report ends in a blank, because print puts a separator before its empty last
  // argument; a mismatch prints the values read there instead. BIN stands twice: first for the
  // file's length and the bytes of its missing value, without the blank, then for its values. In
  // the AGAIN line, True is for the xlsx file holding the single cell 7, and 1 1 7.0 is the xls
  // sheet's row count, column count and value, which xlrd gives as a float.
  EXPECT_EQ(read,
            "PRN True \nCDF True \nTSD True \nFREE True \nFORTRAN True \nBIN True\nBIN True \nHTM True \n"
            "XLSX openpyxl True \nXLSX pandas True \nXLS xlrd True \nAGAIN True 1 1 7.0\n" +
                std::string(office ? "LIBREOFFICE m.xls True \nLIBREOFFICE m.wk1 True \n" : ""));
  // The skip comes last because GTEST_SKIP returns from the test: placed earlier, it would drop
  // the checks that need no LibreOffice. A mismatch found above still counts as a failure, since
  // googletest reports a test with a failed check as failed even when it is skipped afterwards.
  if (!office) GTEST_SKIP() << "no soffice: LibreOffice's reading not checked";
}

}  // namespace
