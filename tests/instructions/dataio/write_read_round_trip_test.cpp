// What WRITE writes, READ reads back whole, in every format that takes
// both: a matrix, a vector and a scalar written by one WRITE come back in
// their places from one READ, and a text without the quotes its format
// put around it, however often it goes round. Numbers the markup writers
// cannot show in six decimals (1e200, 1.5e-7) are written so that they read
// back; an XLS file says its code page, so xlrd reads its text untold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

const char* const kBothWays[] = {"CDF", "PRN", "TSD", "XLS", "XLSX", "WKS", "FREE", "BINARY"};

TEST(WriteReadRoundTrip, AMatrixAVectorAndAScalarOfOneWriteComeBackFromOneRead) {
  ProgramFolder folder;
  std::string program =
      "DECLARE RECT M(2,3) M2(2,3)\nDECLARE VECTOR W(3) W2(3)\nDECLARE REAL S S2\n"
      "COMPUTE M = ||1.5,-2,3|4,5e-7,6||, W = ||7,8.25,-9||, S = 1e200\n";
  for (const char* format : kBothWays) {
    const std::string f = format;
    program += "OPEN COPY g" + f + ".dat\nWRITE(FORMAT=" + f + ",UNIT=COPY) M W S\nCLOSE COPY\n"
               "COMPUTE M2 = %CONST(0.0), W2 = %CONST(0.0), S2 = 0.0\n"
               "OPEN DATA g" + f + ".dat\nREAD(FORMAT=" + f + ",UNIT=DATA) M2 W2 S2\nCLOSE DATA\n"
               "DISPLAY \"v\" *.############## M2(1,1) M2(1,2) M2(1,3) M2(2,1) M2(2,2) M2(2,3) W2(1) W2(2) W2(3)\n"
               "DISPLAY \"s\" S2\n";
  }
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> one = {1.5, -2, 3, 4, 5e-7, 6, 7, 8.25, -9};
  std::vector<double> want;
  for (std::size_t k = 0; k < std::size(kBothWays); ++k) want.insert(want.end(), one.begin(), one.end());
  ExpectAllNear(TaggedNumbers(r.output, "v"), want, 0, 0, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "s"), std::vector<double>(std::size(kBothWays), 1e200), 0, 0, r.output);
}

// A text goes round twice (written, read, written again, read again): no
// apostrophe or quote is added on the way.
TEST(WriteReadRoundTrip, ATextComesBackAsWrittenEvenTheSecondTime) {
  ProgramFolder folder;
  std::string program = "DECLARE STRING TA TB TC\nCOMPUTE TA = \"abc def\"\n";
  for (const char* format : {"CDF", "PRN", "XLS", "XLSX", "WKS", "FREE", "BINARY"}) {
    const std::string f = format;
    for (const char* step : {"1", "2"}) {
      const std::string from = std::string(step) == "1" ? "TA" : "TB";
      const std::string into = std::string(step) == "1" ? "TB" : "TC";
      program += "OPEN COPY t" + f + step + ".dat\nWRITE(FORMAT=" + f + ",UNIT=COPY) " + from +
                 "\nCLOSE COPY\nOPEN DATA t" + f + step + ".dat\nREAD(FORMAT=" + f + ",UNIT=DATA) " + into +
                 "\nCLOSE DATA\n";
    }
    program += "DISPLAY \"" + f + " [\" TB \"] [\" TC \"]\"\n";
  }
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  for (const char* format : {"CDF", "PRN", "XLS", "XLSX", "WKS", "FREE", "BINARY"})
    EXPECT_NE(r.output.find(std::string("\n") + format + " [ abc def ] [ abc def ]\n"), std::string::npos)
        << format << "\n" << r.output;
}

// Numbers of any magnitude in HTML, TeX and RTF tables: six decimals where
// they hold the value, else the shortest text that reads back as it.
TEST(WriteReadRoundTrip, MarkupTablesWriteEveryNumberSoThatItReadsBack) {
  if (!testsupport::PythonHas({"html"})) GTEST_SKIP() << "no python3";
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 6\nSET V = 0\n"
      "COMPUTE V(1) = 1e200, V(2) = 1.5e-7, V(3) = 1e-300, V(4) = -2.5, V(5) = 123456.25\n"
      "COMPUTE V(6) = -1.2345678901234567e-5\n"
      "OPEN COPY t.htm\nCOPY(FORMAT=HTM,ORG=COL) 1 6 V\nCLOSE COPY\n"
      "OPEN COPY t.tex\nCOPY(FORMAT=TEX,ORG=COL) 1 6 V\nCLOSE COPY\n"
      "OPEN COPY t.rtf\nCOPY(FORMAT=RTF,ORG=COL) 1 6 V\nCLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> want = {1e200, 1.5e-7, 1e-300, -2.5, 123456.25, -1.2345678901234567e-5};
  const std::string html = testsupport::RunPython(R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.cells = []; self.open = False
    def handle_starttag(self, tag, attrs):
        if tag == 'td': self.cells.append(''); self.open = True
        elif tag == 'tr': self.open = False
    def handle_endtag(self, tag):
        if tag in ('tr', 'table'): self.open = False
    def handle_data(self, data):
        if self.open: self.cells[-1] += data.strip()
p = P(); p.feed(sys.stdin.read()); p.close()
def number(c):
    try: return repr(float(c))
    except ValueError: return ''
print(' '.join(number(c) for c in p.cells))
)PY", folder.Read("t.htm"));
  ExpectAllNear(testsupport::ParseNumbers(html), want, 0, 0, folder.Read("t.htm"));
  const std::string tex = folder.Read("t.tex"), rtf = folder.Read("t.rtf");
  for (const char* text : {"{1e+200}", "{1.5e-07}", "{1e-300}", "{-2.500000}", "{123456.250000}"}) {
    EXPECT_NE(tex.find(text), std::string::npos) << text << "\n" << tex;
    const std::string cell = std::string("\\qr ") + std::string(text + 1, std::strlen(text) - 2) + "\\cell";
    EXPECT_NE(rtf.find(cell), std::string::npos) << cell << "\n" << rtf;
  }
}

// xlrd reads the text of a written XLS file without being told its code
// page; a character Windows-1252 lacks is written as ? and said so.
TEST(WriteReadRoundTrip, XlrdReadsXlsTextWithoutAnEncodingAndWhatCannotBeHeldIsTold) {
  if (!testsupport::PythonHas({"xlrd"})) GTEST_SKIP() << "no python3-xlrd";
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "DECLARE STRING A B\nCOMPUTE A = \"Zürich € naïve\", B = \"Tōkyō\"\n"
      "OPEN COPY t.xls\nWRITE(FORMAT=XLS,UNIT=COPY) A B\nCLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_NE(r.output.find("## 3463 The text \"Tōkyō\" holds 2 characters an XLS file cannot hold"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("## 3463 The text \"Zürich"), std::string::npos) << r.output;
  const std::string read = testsupport::RunPython(
      "import sys, xlrd\n"
      "s = xlrd.open_workbook(sys.stdin.read().strip()).sheet_by_index(0)\n"
      "print('|'.join(s.cell_value(i, 0) for i in range(s.nrows)))\n",
      folder.path() + "/t.xls");
  EXPECT_EQ(read, "Zürich € naïve|T?ky?\n");
}

}  // namespace
