// The TeX, HTML, RTF and XML table writers, driven by the generic table
// copy and by report export; HTML and XML output is parsed back by
// Python's html.parser and xml.etree.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/report/report_cell.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/formats/html_copy.h"
#include "dataio/formats/rtf_copy.h"
#include "dataio/formats/tex_copy.h"
#include "dataio/formats/xml_copy.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

using namespace dataio_test;

// Runs table writers against an in-memory sink and compares the captured text with exact strings,
// or with what an independent parser reads from it. Copy sends a whole series source through a
// writer, while Row makes the begin, cell and end calls itself, so that a test can choose
// alignments and spans cell by cell. Both point the writer's unit at the fixture's one sink and
// clear it first, since a test may write several tables. Tests that call a writer directly must
// clear the sink themselves and rely on the unit set by an earlier Copy.
class MarkupCopyTest : public DataioTest {
 protected:
  // Copies the source through the writer into a fresh capture; the text
  // written.
  std::string Copy(ETableCopy& writer, VectorSource& source) {
    out.lines.clear();
    writer.unit = &out;
    writer.Copy(source);
    // The first newline must be the last character, so a writer may neither pass on a partial line
    // nor join two lines in one string. An empty string would pass as well, as both sides then
    // wrap to npos.
    for (const std::string& line : out.lines) EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    return out.All();
  }
  // Drives the writer as a report export of one row does.
  template <class F>
  std::string Row(ETableCopy& writer, std::int32_t columns, F cells) {
    out.lines.clear();
    writer.unit = &out;
    // One row is announced and no column is defined here. A test that needs column widths has to
    // define them inside its callback.
    writer.BeginFile(1, columns);
    writer.BeginRow(0);
    cells();
    writer.EndRow(0);
    writer.EndFile();
    return out.All();
  }
  CaptureSink out;
};

// With one column per series, the names take a row of their own above the values, so the two
// observations come out as three table rows. The NA at the end of B exercises the missing-value
// cell.
VectorSource TwoByTwo() {
  VectorSource source({{"A", CalendarScheme(), {1.5, 2}}, {"B", CalendarScheme(), {-3, NAValue}}});
  source.options.organization = kCopyColumns;
  return source;
}

TEST_F(MarkupCopyTest, FactoryMakesTheFourWriters) {
  const std::pair<int, bool (*)(EBaseCopy*)> cases[] = {
      {kFormatHTML, [](EBaseCopy* w) { return dynamic_cast<CopyHTML*>(w) != nullptr; }},
      {kFormatTEX, [](EBaseCopy* w) { return dynamic_cast<CopyTEX*>(w) != nullptr; }},
      {kFormatRTF, [](EBaseCopy* w) { return dynamic_cast<CopyRTF*>(w) != nullptr; }},
      {kFormatXML, [](EBaseCopy* w) { return dynamic_cast<CopyXML*>(w) != nullptr; }},
  };
  for (const auto& [code, is] : cases) {
    // A null result also fails the check below, because dynamic_cast of a null pointer gives null.
    std::unique_ptr<EBaseCopy> writer(MakeDataWriter(code));
    EXPECT_TRUE(is(writer.get())) << code;
  }
}

TEST_F(MarkupCopyTest, HtmlTableOfNumbersParsesWithRightAlignedCells) {
  VectorSource source = TwoByTwo();
  CopyHTML writer;
  writer.numberFormat = "%.2lf";
  const std::string html = Copy(writer, source);
  // Numbers are aligned right, while names and the NA text go left. The cells have no closing tag,
  // which is why the result is also given to a real HTML parser.
  EXPECT_EQ(html,
            "<TABLE BORDER=1>\n"
            "<TR><TD align=left>A<TD align=left>B</TR>\n"
            "<TR><TD align=right>1.50<TD align=right>-3.00</TR>\n"
            "<TR><TD align=right>2.00<TD align=left>NA</TR>\n"
            "</TABLE>\n");
  // Tables, rows, and the alignment and text of each cell, by a parser of
  // its own.
  const std::string parsed = testsupport::RunPython(R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.tables = 0; self.rows = 0; self.cells = []
    def handle_starttag(self, tag, attrs):
        if tag == 'table': self.tables += 1
        if tag == 'tr': self.rows += 1
        if tag == 'td': self.cells.append([dict(attrs).get('align'), ''])
    def handle_data(self, data):
        if self.cells: self.cells[-1][1] += data.strip()
p = P(); p.feed(sys.stdin.read()); p.close()
print(p.tables, p.rows, ' '.join(a + '=' + t for a, t in p.cells))
)PY", html);
  EXPECT_EQ(parsed, "1 3 left=A left=B right=1.50 right=-3.00 right=2.00 left=NA\n");
}

TEST_F(MarkupCopyTest, HtmlEscapesTextsAndSpans) {
  CopyHTML writer;
  const std::string html = Row(writer, 3, [&] {
    // The last argument is the last column covered, not a count: from column 0 through 1 gives
    // colspan=2. The blanks around the text are dropped and the inner ones kept.
    writer.WriteAlignedLabel(0, 0, "  a<b & c>d ", 2, 1);
    // Column 1 lies under the span begun in column 0, so this call must leave no trace in the
    // output.
    writer.WriteAlignedLabel(0, 1, "covered", 0, kReportNoSpan);
    writer.WriteIntegerFormatted(0, 2, 7, 1);
  });
  EXPECT_EQ(html, "<TABLE BORDER=1>\n<TR><TD align=center colspan=2>a&lt;b &amp; c&gt;d<TD align=right>7</TR>\n</TABLE>\n");
}

TEST_F(MarkupCopyTest, TexEscapesLabelsKeepsMathAndSkipsSpannedCells) {
  // A label enclosed in dollar signs after trimming passes through as math, with its backslash and
  // underscore untouched. A lone dollar, as in the third case, is escaped like the other special
  // characters.
  struct Case {
    const char* label;
    const char* cell;
  } cases[] = {
      {"a_b & c", "\\multicolumn{1}{l}{a\\_b \\& c}"},
      {" $\\alpha_1$ ", "\\multicolumn{1}{l}{$\\alpha_1$}"},
      {"50% #1 {x} $y", "\\multicolumn{1}{l}{50\\% \\#1 \\{x\\} \\$y}"},
      {"\\~^<>|", "\\multicolumn{1}{l}{\\textbackslash \\textasciitilde \\textasciicircum \\textless \\textgreater "
                  "\\textbar }"},
  };
  for (const Case& c : cases) {
    CopyTEX writer;
    // No opening tabular line is expected, because Row defines no columns. The row end is followed
    // by an empty line before the closing one.
    EXPECT_EQ(Row(writer, 1, [&] { writer.WriteAlignedLabel(0, 0, c.label, 0, kReportNoSpan); }),
              std::string(c.cell) + "\\\\\n\n\\end{tabular}\n")
        << c.label;
  }
  CopyTEX writer;
  const std::string spanned = Row(writer, 4, [&] {
    writer.WriteAlignedLabel(0, 0, "Total", 2, 2);
    writer.WriteAlignedLabel(0, 1, "under the span", 0, kReportNoSpan);
    // Total covers columns 0 through 2, so this number is dropped just as the label before it.
    // Only one separator then stands between the span and column 3, whose trailing asterisks
    // become a superscript.
    writer.WriteRealFormatted(0, 2, 1.0, "1.0", 5);
    writer.WriteRealFormatted(0, 3, 0.25, "0.25**", 5);
  });
  EXPECT_EQ(spanned, "\\multicolumn{3}{c}{Total} & 0.25^{**}\\\\\n\n\\end{tabular}\n");
  // The same writer starts a second table. Were the earlier span through column 2 still in force,
  // all the cells of this row would be swallowed.
  const std::string decimal = Row(writer, 3, [&] {
    writer.WriteIntegerFormatted(0, 0, 12, 5);
    // kReportLast stretches the label to the table's final column: from column 1 of three columns
    // it covers two.
    writer.WriteAlignedLabel(0, 1, "to the end", 5, kReportLast);
  });
  EXPECT_EQ(decimal, "\\multicolumn{1}{r}{12} & \\multicolumn{2}{r}{to the end}\\\\\n\n\\end{tabular}\n");
}

TEST_F(MarkupCopyTest, TexCopyWritesEscapedNamesAndColumnSpecification) {
  VectorSource source({{"A_B", CalendarScheme(), {1, NAValue}}});
  source.options.organization = kCopyColumns;
  CopyTEX writer;
  writer.numberFormat = "%.1lf";
  EXPECT_EQ(Copy(writer, source),
            "\\begin{tabular}{r }\n"
            "\\multicolumn{1}{l}{A\\_B}\\\\\n"
            "\\multicolumn{1}{r}{1.0}\\\\\n"
            "\\multicolumn{1}{l}{NA}\\\\\n"
            "\n\\end{tabular}\n");
  // The writer still holds the sink from the copy above. Only the column specification is
  // captured, so BeginFile by itself writes nothing.
  out.lines.clear();
  writer.BeginFile(1, 2);
  writer.BeginPlainColumns();
  writer.DefineColumn(0, 10, 0);
  // A last argument of 4 gives a decimal-aligned column with 3 in its specification, where the 0
  // of the column before gives a plain right-aligned one.
  writer.DefineColumn(1, 10, 4);
  writer.EndColumns();
  EXPECT_EQ(out.All(), "\\begin{tabular}{r D{.}{.}{3} }\n");
}

TEST_F(MarkupCopyTest, RtfCopyGivesWholeRowsOfLeftLabelsAndFormattedNumbers) {
  // Y is one observation shorter than X. Its missing second value and the NA in X must both come
  // out as empty cells, so that each row keeps its three cells. The braces and the backslash in
  // the names need escaping in RTF.
  VectorSource source({{"X{1}", PeriodsPerYear(1, 1990, 1), {1.25, NAValue}}, {"Y\\", PeriodsPerYear(1, 1990, 1), {4}}});
  source.options.organization = kCopyColumns;
  source.options.withDates = 1;
  CopyRTF writer;
  writer.numberFormat = "%.3lf";
  const std::string rtf = Copy(writer, source);
  // Each row repeats its own cell edges. The first column is for the dates and has an empty
  // heading.
  const std::string row = "{\n\\trowd \\cellx1440 \\cellx2880 \\cellx4320 \n";
  EXPECT_EQ(rtf, "{\\rtf1\\ansi\\deff0\\fs20\n{\n" + row +
                     "\\intbl \\ql \\cell\n\\intbl \\ql X\\{1\\}\\cell\n\\intbl \\ql Y\\\\\\cell\n\\row\n}\n" + row +
                     "\\intbl \\ql 1990:01\\cell\n\\intbl \\qr 1.250\\cell\n\\intbl \\qr 4.000\\cell\n\\row\n}\n" +
                     row + "\\intbl \\ql 1991:01\\cell\n\\intbl\\cell\n\\intbl\\cell\n\\row\n}\n" + "}\n}\n");
}

TEST_F(MarkupCopyTest, RtfSpansEndAtTheRightEdgeOfTheirLastDefinedColumn) {
  CopyRTF writer;
  const std::string rtf = Row(writer, 3, [&] {
    writer.BeginPlainColumns();
    // Edges are running sums of the widths at 144 units per character: 10 + 5 gives 2160, and 8
    // more gives 3312.
    writer.DefineColumn(0, 10, 0);
    writer.DefineColumn(1, 5, 0);
    writer.DefineColumn(2, 8, 2);
    writer.EndColumns();
    // The label covers columns 0 and 1, so the edge at 1440 that column 0 alone would have is left
    // out and the merged cell ends at 2160.
    writer.WriteAlignedLabel(0, 0, "Both", 1, 1);
    writer.WriteAlignedLabel(0, 1, "covered", 0, kReportNoSpan);
    writer.WriteRealFormatted(0, 2, 2.5, " 2.50 ", 5);
  });
  // BeginRow came before the columns here, as nothing is written until the
  // row ends.
  EXPECT_EQ(rtf, "{\\rtf1\\ansi\\deff0\\fs20\n{\n{\n\\trowd \\cellx2160 \\cellx3312 \n"
                 "\\intbl \\qr Both\\cell\n\\intbl \\qr 2.50\\cell\n\\row\n}\n}\n}\n");
}

TEST_F(MarkupCopyTest, XmlThroughReportExportParsesWithEscapedLabels) {
  InstallReportWriterMaker();
  std::unique_ptr<SPREADREPORT> report(CreateReport(kPoolPermanent, 1));
  report->DefineColumn(0, 0, 'N', "Name", 0);
  report->DefineColumn(1, 0, 0, "Value", 0);
  report->AddText(0, 0, kCellLeft, "R&D <share>", 0);
  report->AddNumber(0, 1, kCellRight, 0.1);
  report->AddText(1, 0, kCellLeft, "Count", 0);
  report->AddInteger(1, 1, kCellRight, -7);
  report->AddText(2, 0, kCellLeft, "Missing", 0);
  // A missing number has to give a cell without a Data element, which the script prints as a dash.
  report->AddNumber(2, 1, kCellRight, NAValue);
  // The export has to succeed before parsing makes sense, hence the assertion that ends the test.
  // An unescaped ampersand or angle bracket in the label would make the XML parser fail.
  ASSERT_EQ(report->Export(kFormatXML, &out), 1);
  const std::string parsed = testsupport::RunPython(R"PY(
import sys
import xml.etree.ElementTree as ET
ns = {'s': 'urn:schemas-microsoft-com:office:spreadsheet'}
root = ET.fromstring(sys.stdin.read())
table = root.find('s:Worksheet/s:Table', ns)
print(table.get('{urn:schemas-microsoft-com:office:spreadsheet}ExpandedColumnCount'),
      table.get('{urn:schemas-microsoft-com:office:spreadsheet}ExpandedRowCount'))
for row in table.findall('s:Row', ns):
    cells = []
    for cell in row.findall('s:Cell', ns):
        d = cell.find('s:Data', ns)
        cells.append('-' if d is None else d.get('{urn:schemas-microsoft-com:office:spreadsheet}Type') + ':' + d.text)
    print('|'.join(cells))
)PY", out.All());
  // The report's own display texts of its numbers stand in the Number cells.
  EXPECT_EQ(parsed, "2 4\nString:Name|String:Value\nString:R&D <share>|Number:0.100000\nString:Count|Number:-7\n"
                    "String:Missing|-\n")
      << out.All();
}

TEST_F(MarkupCopyTest, XmlCellsOfTheCopyDriver) {
  VectorSource source = TwoByTwo();
  CopyXML writer;
  const std::string xml = Copy(writer, source);
  // The row count of 3 includes the row of names above the two observations.
  EXPECT_NE(xml.find("  <Table ss:ExpandedColumnCount=\"2\" ss:ExpandedRowCount=\"3\">\n"), std::string::npos);
  EXPECT_NE(xml.find("   <Row>\n    <Cell><Data ss:Type=\"Number\">2</Data></Cell>\n    <Cell></Cell>\n   </Row>\n"),
            std::string::npos)
      << xml;
  // The three closing lines are 11, 14 and 12 characters long, 37 in all, so a match at this
  // position means that nothing follows them.
  EXPECT_EQ(xml.rfind("  </Table>\n </Worksheet>\n</Workbook>\n"), xml.size() - 37);
  out.lines.clear();
  writer.WriteInteger(0, 0, 42);
  // Without a display text the writer formats the value itself, here to 15 significant digits.
  writer.WriteReal(0, 0, 1.0 / 3.0, nullptr);
  writer.EndFile();
  EXPECT_EQ(out.lines.at(0), "    <Cell><Data ss:Type=\"Number\">42</Data></Cell>\n");
  EXPECT_EQ(out.lines.at(1), "    <Cell><Data ss:Type=\"Number\">0.333333333333333</Data></Cell>\n");
}

TEST_F(MarkupCopyTest, RefusedLineIsError1506) {
  VectorSource source = TwoByTwo();
  CopyHTML writer;
  // The sink must refuse before the copy starts, so that the error arises inside the writer and
  // leaves Copy before its line checks.
  out.accept = false;
  EXPECT_EQ(RaisedNumber([&] { Copy(writer, source); }), 1506);
}

}  // namespace
