// The xlsx reader over packages built here part by part: cell dates from
// built-in and custom number formats in both date systems, and damaged
// packages (a shared-string index outside the table, a column past XFD, a
// row past 1,048,576, a member whose CRC does not match), which are error
// 1819 at once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/io/unit.h"
#include "dataio/formats/xlsx_read.h"
#include "dataio/shared_text.h"
#include "tests/dataio/compound_builder.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/support/temp_dir.h"
#include "tests/xlsx/lowered_zip64_limit.h"
#include "xlsx/zip_writer.h"

namespace {

using compound_test::VectorDevice;
using Parts = std::map<std::string, std::string>;

const char* const kReadMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A one-sheet package; the sheet's rows and the styles' numFmts and
// cellXfs as given.
Parts Workbook(const std::string& rows, const std::string& formats, const std::string& xfs,
               const std::string& properties = "") {
  return {
      {"xl/workbook.xml", std::string("<workbook ") + kReadMain +
                              " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
                              properties + "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/styles.xml", std::string("<styleSheet ") + kReadMain + "><numFmts>" + formats + "</numFmts><cellXfs>" + xfs +
                            "</cellXfs></styleSheet>"},
      {"xl/sharedStrings.xml", std::string("<sst ") + kReadMain + "><si><t>only</t></si></sst>"},
      {"xl/worksheets/sheet1.xml",
       std::string("<worksheet ") + kReadMain + "><sheetData>" + rows + "</sheetData></worksheet>"},
  };
}

std::vector<unsigned char> Zip(const Parts& parts) {
  testsupport::TempDir dir;
  const std::string archive = dir.path() + "/book.xlsx";
  ZipHandle* zip = OpenZipArchive(archive);
  int n = 0;
  for (const auto& [name, text] : parts) AddZipEntry(zip, name, dir.Write("part" + std::to_string(n++), text));
  EXPECT_EQ(CloseZipArchive(zip), zipresult::kOk);
  const std::string bytes = testsupport::ReadFile(archive);
  return {bytes.begin(), bytes.end()};
}

class XlsxReadTest : public dataio_test::DataioTest {
 protected:
  bool Load(const std::vector<unsigned char>& bytes) {
    unit_ = std::make_unique<UNIT>("XLSXTEST");
    unit_->SetDevice(new VectorDevice(bytes));
    reader_ = std::make_unique<DataXLSX>();
    reader_->SetUnit(unit_.get());
    if (!reader_->Open()) return false;
    reader_->LoadCells();
    return true;
  }
  // The cell's text without the apostrophes that mark it, or its number.
  std::string Text(int row, int column) {
    std::string t(reader_->Cells().Get(row, column).text);
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
    return t;
  }

  std::unique_ptr<UNIT> unit_;
  std::unique_ptr<DataXLSX> reader_;
};

TEST(XlsxDatePatternTest, YearAndDayOfEitherCaseOutsideBrackets) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"yyyy-mm-dd", "y:m:d"}, {"yyyy", "y:m"},        {"[$-409]yyyy-mm", "y:m"}, {"[$-409]mmm", ""},
      {"mm-dd-yy", "y:m:d"},   {"0.00", ""},           {"[Red]dd yy", "y:m:d"},
      // Either case, as pandas writes them.
      {"YYYY-MM-DD", "y:m:d"}, {"YYYY-MM-DD HH:MM:SS", "y:m:d"}, {"DD/MM/YYYY", "y:m:d"}, {"MMM YYYY", "y:m"},
      {"[$-409]MMM", ""},      {"0.0 \"Days\"", ""},
      {"yyyy\\-mm\\-dd", "y:m:d"}, {"[y]0", ""},
      // Quoted and escaped characters are shown, not formats.
      {"0.0 \"days\"", ""}, {"0 \" yrs\"", ""}, {"0\\d", ""}, {"0_y", ""}, {"\"at \"yyyy", "y:m"}};
  for (const auto& [code, want] : cases) EXPECT_EQ(XlsxDatePattern(code), want) << code;
}

// One cell per row: v 36965 in styles with numFmtId 14, 17, a custom
// "[$-409]mmm", a custom "yyyy" and no style; then the 1904 system.
TEST_F(XlsxReadTest, CellDatesFromNumberFormatsInBothSystems) {
  const std::string formats =
      "<numFmt numFmtId=\"164\" formatCode=\"[$-409]mmm\"/><numFmt numFmtId=\"165\" formatCode=\"yyyy\"/>";
  const std::string xfs =
      "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"17\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>";
  std::string rows;
  for (int s = 1; s <= 5; ++s) {
    const std::string style = s < 5 ? " s=\"" + std::to_string(s) + "\"" : "";
    rows += "<row r=\"" + std::to_string(s) + "\"><c r=\"A" + std::to_string(s) + "\"" + style +
            "><v>36965.75</v></c></row>";
  }
  ASSERT_TRUE(Load(Zip(Workbook(rows, formats, xfs))));
  EXPECT_EQ(Text(0, 0), "2001:03:15");
  EXPECT_EQ(Text(1, 0), "2001:03");
  EXPECT_EQ(reader_->Cells().Get(2, 0).value, 36965.75);
  EXPECT_EQ(Text(3, 0), "2001:03");
  EXPECT_EQ(reader_->Cells().Get(4, 0).value, 36965.75);

  for (const char* flag : {"1", "true"}) {
    const std::string properties = std::string("<workbookPr date1904=\"") + flag + "\"/>";
    ASSERT_TRUE(Load(Zip(Workbook("<row><c s=\"1\"><v>0</v></c><c s=\"1\"><v>1462</v></c></row>", "",
                                  "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>", properties))));
    EXPECT_EQ(Text(0, 0), "1904:01:01") << flag;
    EXPECT_EQ(Text(0, 1), "1908:01:02") << flag;
  }
}

// Date cells whose number is no date (serial 60 of the 1900 system, the
// 29 February 1900 that never was; a negative serial; one past 31
// December 9999) read as NA; serial 61 is 1 March 1900, and in the 1904
// system 60 is a day like any other.
TEST_F(XlsxReadTest, DateCellsThatHoldNoDateReadAsNA) {
  const std::string xfs = "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>";
  std::string rows;
  const char* serials[] = {"59", "60", "61", "-5", "2958465", "2958466", "60.5"};
  for (int i = 0; i < 7; ++i)
    rows += "<row><c r=\"B" + std::to_string(i + 1) + "\" s=\"1\"><v>" + serials[i] + "</v></c></row>";
  ASSERT_TRUE(Load(Zip(Workbook(rows, "", xfs))));
  EXPECT_EQ(Text(0, 1), "1900:02:28");
  EXPECT_EQ(Text(2, 1), "1900:03:01");
  EXPECT_EQ(Text(4, 1), "9999:12:31");
  for (int row : {1, 3, 5, 6}) EXPECT_EQ(reader_->Cells().Get(row, 1).kind & 0xFF, kReadMissing) << row;
  ASSERT_TRUE(Load(Zip(Workbook("<row><c s=\"1\"><v>60</v></c></row>", "", xfs, "<workbookPr date1904=\"1\"/>"))));
  EXPECT_EQ(Text(0, 0), "1904:03:01");
}

// A package whose directory entries hold their sizes and offsets in zip64
// fields (the 32-bit fields all ones), with and without a zip64 end
// record, reads as any other: minizip of 64-bit systems takes no value
// from such fields, the reader mends them for it.
TEST_F(XlsxReadTest, APackageWithZip64DirectoryFieldsReads) {
  const std::string rows = "<row><c r=\"A1\"><v>1.5</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>";
  for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{200}}) {
    std::vector<unsigned char> bytes;
    {
      LoweredZip64Limit lowered(limit);
      bytes = Zip(Workbook(rows, "", "<xf numFmtId=\"0\"/>"));
    }
    ASSERT_TRUE(Load(bytes)) << limit;
    EXPECT_EQ(reader_->Cells().Get(0, 0).value, 1.5) << limit;
    EXPECT_EQ(Text(0, 1), "only") << limit;
  }
}

// Strings: shared plain and rich text, inline plain and rich text, a text
// followed by runs (whole, phonetic runs left out), a long text cut to 250
// characters.
TEST_F(XlsxReadTest, SharedInlineAndRichTextStrings) {
  Parts parts = Workbook(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><t>in  line</t></is></c>"
      "<c r=\"D1\" t=\"inlineStr\"><is><r><t>ri</t></r><r><t>ch</t></r></is></c>"
      "<c r=\"E1\" t=\"inlineStr\"><is><t>" + std::string(300, 'x') + "</t></is></c>"
      "<c r=\"F1\" t=\"inlineStr\"><is><t>AL</t><r><t>PHA</t></r></is></c>"
      "<c r=\"G1\" t=\"s\"><v>2</v></c></row>",
      "", "<xf numFmtId=\"0\"/>");
  parts["xl/sharedStrings.xml"] = std::string("<sst ") + kReadMain +
                                  "><si><t>plain</t></si><si><r><t>A</t></r><r><t>B</t></r></si>"
                                  "<si><t>BE</t><r><t>TA</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></si></sst>";
  ASSERT_TRUE(Load(Zip(parts)));
  EXPECT_EQ(Text(0, 0), "plain");
  EXPECT_EQ(Text(0, 1), "AB");
  EXPECT_EQ(Text(0, 2), "in  line");
  EXPECT_EQ(Text(0, 3), "rich");
  EXPECT_EQ(Text(0, 4), std::string(250, 'x'));
  EXPECT_EQ(Text(0, 5), "ALPHA");
  EXPECT_EQ(Text(0, 6), "BETA");
}

// Elements nested 100,000 deep would overflow the parser's stack: in a
// row, in a string item and in a part parsed whole they are 1819, as any
// damage is.
TEST_F(XlsxReadTest, DeepNestingIsError1819) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  const std::string xf = "<xf numFmtId=\"0\"/>";
  const std::string row = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
  Parts inRow = Workbook("<row r=\"1\"><c r=\"A1\"><v>1</v>" + deep + "</c></row>", "", xf);
  Parts inString = Workbook(row, "", xf);
  inString["xl/sharedStrings.xml"] = std::string("<sst ") + kReadMain + "><si><t>x</t>" + deep + "</si></sst>";
  Parts inStyles = Workbook(row, "", xf + deep);
  Parts inWorkbook = Workbook(row, "", xf);
  inWorkbook["xl/workbook.xml"].insert(inWorkbook["xl/workbook.xml"].find("<sheets>"), deep);
  const std::pair<const char*, const Parts*> cases[] = {
      {"row", &inRow}, {"shared string", &inString}, {"styles", &inStyles}, {"workbook", &inWorkbook}};
  for (const auto& [what, parts] : cases) EXPECT_EQ(RaisedNumber([&] { Load(Zip(*parts)); }), 1819) << what;
  // 200 levels are no damage.
  std::string nested;
  for (int i = 0; i < 200; ++i) nested += "<a>";
  for (int i = 0; i < 200; ++i) nested += "</a>";
  ASSERT_TRUE(Load(Zip(Workbook("<row r=\"1\"><c r=\"A1\"><v>7</v>" + nested + "</c></row>", "", xf))));
  EXPECT_EQ(reader_->Cells().Get(0, 0).value, 7);
}

TEST_F(XlsxReadTest, DamagedPackagesAreError1819) {
  const std::string xf = "<xf numFmtId=\"0\"/>";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"shared-string index past the table", "<row><c r=\"A1\" t=\"s\"><v>1</v></c></row>"},
      {"column past XFD", "<row><c r=\"XFE1\"><v>1</v></c></row>"},
      {"row past 1048576", "<row r=\"1048577\"><c><v>1</v></c></row>"},
      {"cell row past 1048576", "<row><c r=\"A1048577\"><v>1</v></c></row>"},
      {"row element cut off", "<row r=\"1\"><c r=\"A1\"><v>1</v></c>"},
  };
  for (const auto& [what, rows] : cases) {
    EXPECT_EQ(RaisedNumber([&] { Load(Zip(Workbook(rows, "", xf))); }), 1819) << what;
  }
  // Styles or shared strings that are there but do not parse.
  for (const char* part : {"xl/styles.xml", "xl/sharedStrings.xml"}) {
    Parts parts = Workbook("<row><c r=\"A1\"><v>1</v></c></row>", "", xf);
    parts[part] = "<styleSheet><cellXfs>";
    EXPECT_EQ(RaisedNumber([&] { Load(Zip(parts)); }), 1819) << part;
  }
  // A member whose data no longer matches its CRC, in its local header and
  // in the central directory alike.
  std::vector<unsigned char> bytes = Zip(Workbook("<row><c r=\"A1\"><v>1</v></c></row>", "", xf));
  const std::string name = "xl/worksheets/sheet1.xml";
  int flipped = 0;
  for (std::size_t at = 0; at + 46 + name.size() < bytes.size(); ++at) {
    if (bytes[at] != 'P' || bytes[at + 1] != 'K') continue;
    const bool local = bytes[at + 2] == 3 && bytes[at + 3] == 4, central = bytes[at + 2] == 1 && bytes[at + 3] == 2;
    const std::size_t nameAt = at + (local ? 30 : 46), crcAt = at + (local ? 14 : 16);
    if ((local || central) && std::string(bytes.begin() + nameAt, bytes.begin() + nameAt + name.size()) == name) {
      bytes[crcAt] ^= 0xFF;
      ++flipped;
    }
  }
  ASSERT_EQ(flipped, 2);
  EXPECT_EQ(RaisedNumber([&] { Load(bytes); }), 1819);
}

TEST_F(XlsxReadTest, NotAPackageOrMissingSheetOpensNothing) {
  EXPECT_FALSE(Load({'n', 'o', 't', ' ', 'z', 'i', 'p'}));
  Parts parts = Workbook("", "", "");
  parts.erase("xl/worksheets/sheet1.xml");
  EXPECT_FALSE(Load(Zip(parts)));
  EXPECT_NE(sink.All().find("Not XLSX workbook"), std::string::npos);
}

}  // namespace
