// PRTSER of several series of the data file open for editing, in the table
// formats, read back by readers of their own (pandas, openpyxl, xlrd):
// every series with its own values, whether they are still in memory or
// only on the file, with series along rows unless ORG says otherwise; and
// the file of the COPY unit created when it does not exist yet.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;

// GDP and CONS are saved and so read from the file; INVT is added after
// and only in memory. Each series' values differ from every other's.
constexpr const char* kDeditPrintProgram =
    "CALENDAR(Q) 2000:1\n"
    "ALLOCATE 4\n"
    "SET gdp = 100*T\n"
    "SET cons = 10*T + 1\n"
    "SET invt = T/4.0\n"
    "DEDIT(NEW) pt3.zol\n"
    "INCLUDE gdp\n"
    "INCLUDE cons\n"
    "SAVE\n"
    "QUIT\n"
    "DEDIT pt3.zol\n"
    "INCLUDE invt\n"
    "OPEN COPY rows.csv\n"
    "PRTSER(FORMAT=CDF) gdp cons invt\n"
    "OPEN COPY cols.csv\n"
    "PRTSER(FORMAT=CDF,ORG=OBS)\n"
    "OPEN COPY cols.xlsx\n"
    "PRTSER(FORMAT=XLSX,ORG=OBS) gdp cons invt\n"
    "OPEN COPY rows.xls\n"
    "PRTSER(FORMAT=XLS,ORG=VAR) gdp cons invt\n"
    "OPEN COPY cols.prn\n"
    "PRTSER(FORMAT=PRN,ORG=COL) gdp cons invt\n"
    "CLOSE COPY\n"
    "DISPLAY \"done\"\n";

// Each file as a table of cells; a series is the row (or column) headed by
// its name, its numbers in order.
constexpr const char* kDeditPrintReadBack = R"PY(
import os, sys
import pandas as pd, openpyxl, xlrd
os.chdir(sys.stdin.read().strip())
want = {'GDP': [100.0, 200.0, 300.0, 400.0], 'CONS': [11.0, 21.0, 31.0, 41.0], 'INVT': [0.25, 0.5, 0.75, 1.0]}

def numbers(cells):
    out = []
    for c in cells:
        try:
            v = float(c)
        except (TypeError, ValueError):
            continue
        if v == v: out.append(v)
    return out

def series(table, by_rows):
    lines = table if by_rows else [list(c) for c in zip(*table)]
    got = {}
    for line in lines:
        for k, cell in enumerate(line):
            if isinstance(cell, str) and cell.strip().strip('"').upper() in want:
                got[cell.strip().strip('"').upper()] = numbers(line[k + 1:])
                break
    return got

def report(name, table, by_rows):
    got = series(table, by_rows)
    print(name, got == want, '' if got == want else got)

def csv(path):
    return pd.read_csv(path, header=None, dtype=str, keep_default_na=False).values.tolist()

report('CDF rows', csv('rows.csv'), True)
report('CDF columns', csv('cols.csv'), False)
report('XLSX columns', [list(r) for r in openpyxl.load_workbook('cols.xlsx').active.iter_rows(values_only=True)], False)
sheet = xlrd.open_workbook('rows.xls', logfile=open(os.devnull, 'w')).sheet_by_index(0)
report('XLS rows', [[sheet.cell(r, c).value for c in range(sheet.ncols)] for r in range(sheet.nrows)], True)
report('PRN columns', pd.read_csv('cols.prn', sep=r'\s+', header=None, dtype=str).values.tolist(), False)
)PY";

TEST(DeditPrintFormats, EverySeriesOfTheEditedFileGetsItsOwnValuesInEveryTableFormat) {
  if (!testsupport::PythonHas({"pandas", "openpyxl", "xlrd"})) GTEST_SKIP() << "no python3 with pandas, openpyxl and xlrd";
  ProgramFolder folder;
  const testsupport::ProgramResult run = folder.Run(kDeditPrintProgram);
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  ASSERT_NE(run.output.find("\ndone\n"), std::string::npos) << run.output;
  EXPECT_EQ(testsupport::RunPython(kDeditPrintReadBack, folder.path()),
            "CDF rows True \nCDF columns True \nXLSX columns True \nXLS rows True \nPRN columns True \n");
}

}  // namespace
