// COPY with the markup formats (HTM, TEX, RTF) run as programs in batch
// mode; the HTML is parsed back by Python's html.parser.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

// Over entries 1 and 2, 1.5*t gives 1.5 and 3 and -t gives -1 and -2; the picture *.## sets both
// columns to two decimals. The check is on the parsed structure, so blanks and line breaks between
// tags may change freely.
TEST(MarkupCopyProgram, HtmlOfTwoByTwoNumbersIsOneTableOfRightAlignedCells) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "SET a 1 2 = 1.5*t\n"
      "SET b 1 2 = -t\n"
      "OPEN COPY t.htm\n"
      "COPY(FORMAT=HTM,ORG=COL,PICTURE=\"*.##\") 1 2 a b\n"
      "CLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // The parser keeps a list of rows, each a list of [align, text] pairs, and adds text to the
  // newest cell of the newest row. Text before a row's first cell is dropped. A td without an
  // align attribute would make the final join raise an error, as None cannot be added to a string.
  const std::string parsed = testsupport::RunPython(R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.tables = 0; self.rows = []
    def handle_starttag(self, tag, attrs):
        if tag == 'table': self.tables += 1
        if tag == 'tr': self.rows.append([])
        if tag == 'td': self.rows[-1].append([dict(attrs).get('align'), ''])
    def handle_data(self, data):
        if self.rows and self.rows[-1]: self.rows[-1][-1][1] += data.strip()
p = P(); p.feed(sys.stdin.read()); p.close()
print(p.tables)
for row in p.rows: print(' '.join(a + '=' + t for a, t in row))
)PY", folder.Read("t.htm"));
  // The leading 1 is the number of tables.
  EXPECT_EQ(parsed, "1\nleft=A left=B\nright=1.50 right=-1.00\nright=3.00 right=-2.00\n") << folder.Read("t.htm");
}

TEST(MarkupCopyProgram, TexAndRtfTablesOfAQuarterlySeries) {
  ProgramFolder folder;
  // t counts from the calendar's start, so 1990:3 holds 1 and 1990:4 holds 2.
  const ProgramResult r = folder.Run(
      "CALENDAR(Q) 1990 3\n"
      "SET a_b 1990:3 1990:4 = t\n"
      "OPEN COPY t.tex\n"
      "COPY(FORMAT=TEX,ORG=COL,DATES) 1990:3 1990:4 a_b\n"
      "CLOSE COPY\n"
      "OPEN COPY t.rtf\n"
      "COPY(FORMAT=RTF,ORG=VAR) 1990:3 1990:4 a_b\n"
      "CLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // DATES adds a first column, whose heading is empty. The underscore of A_B must be escaped for
  // TeX.
  EXPECT_EQ(folder.Read("t.tex"),
            "\\begin{tabular}{r r }\n"
            "\\multicolumn{1}{l}{} & \\multicolumn{1}{l}{A\\_B}\\\\\n"
            "\\multicolumn{1}{l}{1990:03} & \\multicolumn{1}{r}{1.000000}\\\\\n"
            "\\multicolumn{1}{l}{1990:04} & \\multicolumn{1}{r}{2.000000}\\\\\n"
            "\n\\end{tabular}\n");
  // ORG=VAR lays the series along a row: its name, then two values, hence three \cellx edges 1440
  // apart. Here the underscore stands unescaped.
  EXPECT_EQ(folder.Read("t.rtf"),
            "{\\rtf1\\ansi\\deff0\\fs20\n{\n"
            "{\n\\trowd \\cellx1440 \\cellx2880 \\cellx4320 \n"
            "\\intbl \\ql A_B\\cell\n\\intbl \\qr 1.000000\\cell\n\\intbl \\qr 2.000000\\cell\n\\row\n}\n"
            "}\n}\n");
}

}  // namespace
