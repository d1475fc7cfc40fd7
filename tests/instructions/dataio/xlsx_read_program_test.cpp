// DATA(FORMAT=XLSX) run as programs in batch mode on workbooks that
// openpyxl writes and Python's zipfile packs; pandas reads the same files.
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

// A workbook repacked by Python's zipfile with zip64 fields everywhere
// (force_zip64, and a limit lowered so that the central directory and its
// end carry them too, as in archives past 4 GB) reads as openpyxl and
// pandas read it. Its date column holds three serials that are no date
// (60, the 29 February 1900 that never was; -5; 3000000, past 9999): those
// cells read as NA, told once with the first cell and its value, and the
// rows they date are left out; every other row goes to its date, as
// pandas places it.
TEST(XlsxReadProgram, Zip64PackageWithBadDateSerialsReadsAsPandasReadsIt) {
  if (!testsupport::PythonHas({"openpyxl", "pandas"})) GTEST_SKIP() << "no python3 with openpyxl and pandas";
  ProgramFolder folder;
  const std::string prelude = "import os, sys, zipfile\nos.chdir(sys.stdin.read().strip())\n";
  testsupport::RunPython(prelude + R"PY(
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(['Date', 'X', 'Y'])
for t, serial in enumerate([36892, 36893, 60, 36895, -5, 36897, 3000000, 36899], 1):
    ws.append([serial, t, t * 1.25 + 0.1])
    ws.cell(row=ws.max_row, column=1).number_format = 'yyyy-mm-dd'
wb.save('plain.xlsx')
zipfile.ZIP64_LIMIT = 64
with zipfile.ZipFile('plain.xlsx') as source, zipfile.ZipFile('zip64.xlsx', 'w', zipfile.ZIP_DEFLATED) as packed:
    for info in source.infolist():
        with packed.open(info.filename, 'w', force_zip64=True) as out:
            out.write(source.read(info))
)PY",
                         folder.path());
  // The package does carry zip64 fields in its directory, and its end.
  EXPECT_EQ(testsupport::RunPython(prelude + R"PY(
data = open('zip64.xlsx', 'rb').read()
at = data.find(b'PK\x01\x02')
print(data[at + 20:at + 28] == b'\xff' * 8, b'PK\x06\x06' in data)
)PY",
                                   folder.path()),
            "True True\n");
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(prelude + R"PY(
import warnings
import pandas
warnings.simplefilter('ignore')
d = pandas.read_excel('zip64.xlsx').dropna(subset=['Date']).set_index('Date')
d = d.reindex(pandas.date_range('2001-01-01', '2001-01-08'))
print(' '.join(repr(float(v)) for v in list(d['X']) + list(d['Y'])))
)PY",
                                                                                     folder.path()));
  ASSERT_EQ(want.size(), 16u);
  const ProgramResult r = folder.Run(
      "CALENDAR(7) 2001 1 1\n"
      "ALLOCATE 8\n"
      "OPEN DATA zip64.xlsx\n"
      "DATA(FORMAT=XLSX,ORG=COL) / X Y\n"
      "DO t=1,8\n  DISPLAY \"x\" *.########## x(t)\nEND DO\n"
      "DO t=1,8\n  DISPLAY \"y\" *.########## y(t)\nEND DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, {"x", "y"}), want, 1e-12, 0, r.output);
  EXPECT_NE(r.output.find("## 3353 Date cells whose number is no date read as NA, and a row one dates is left out: 3 of "
                          "them, the first A4 holding 60 "),
            std::string::npos)
      << r.output;
}

}  // namespace
