// Texts beyond ASCII written by REPORT and COPY: a cell of 1 and 100 Han
// characters (a STRING cut to 255 bytes before a character) and a byte of
// no UTF-8 character (read as Windows-1252) reach xlsx, CSV, TSD, HTML,
// XML and RTF files as whole characters; openpyxl, pandas and Python's
// own decoders read them back.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

const char* const kHan = "\xE4\xB8\xAD";  // U+4E2D

TEST(TextEncodingProgram, ReportCellsReachEveryWriterAsWholeCharacters) {
  if (!testsupport::PythonHas({"openpyxl", "pandas"})) GTEST_SKIP() << "no python3 with openpyxl and pandas";
  ProgramFolder folder;
  std::string program =
      "DECLARE STRING s\n"
      "COMPUTE s = \"1\"+%STRREP(\"" + std::string(kHan) + "\",100)\n"
      "REPORT(ACTION=DEFINE)\n"
      "REPORT(ACTION=MODIFY,ATROW=1,ATCOL=1) s \"caf\xE9\" \"voil\xC3\xA0\"\n";
  for (const char* format : {"XLSX", "CDF", "TSD", "HTML", "XML", "RTF"}) {
    const std::string file = std::string("r.") + format;
    program += "OPEN COPY " + file + "\nREPORT(ACTION=SHOW,FORMAT=" + format + ",UNIT=COPY)\nCLOSE COPY\n";
  }
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // One cut, told once.
  EXPECT_NE(r.output.find("## 3253 "), std::string::npos) << r.output;
  const std::string read = testsupport::RunPython(R"PY(
import html, os, re, sys
import openpyxl, pandas
os.chdir(sys.stdin.read().strip())
want = ['1' + '\u4e2d' * 84, 'caf\u00e9', 'voil\u00e0']
cells = [c.value for c in next(openpyxl.load_workbook('r.XLSX').active.iter_rows())][:3]
print('xlsx', cells == want)
csv = pandas.read_csv('r.CDF', header=None, encoding='utf-8')
print('csv', list(csv.iloc[0])[:3] == want)
tsd = open('r.TSD', encoding='utf-8').read().rstrip('\n').split('\t')
print('tsd', tsd[:3] == want)
page = open('r.HTML', encoding='utf-8').read()
print('html', all(html.escape(w) in page for w in want))
xml = open('r.XML', encoding='utf-8').read()
print('xml', all(w in xml for w in want))
rtf = open('r.RTF', 'rb').read()
units = lambda s: ''.join(chr(c) if c < 128 else '\\u%d?' % (c - 65536 if c > 32767 else c) for c in map(ord, s))
print('rtf', max(rtf) < 128 and all(units(w).encode() in rtf for w in want))
)PY",
                                                  folder.path());
  EXPECT_EQ(read, "xlsx True\ncsv True\ntsd True\nhtml True\nxml True\nrtf True\n");
}

}  // namespace
