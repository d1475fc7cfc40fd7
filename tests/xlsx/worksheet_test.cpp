// The worksheet writer: rows and cells streamed to the sheet's part file.
#include "xlsx/worksheet.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "xlsx/cell_reference.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

// The sheetData element of a saved sheet.
std::string SheetData(const std::string& xml) {
  // The search text leaves out the closing bracket, so it finds both "<sheetData>" and the empty
  // "<sheetData/>".
  const std::size_t from = xml.find("<sheetData");
  const std::size_t to = xml.find("<pageMargins");
  // The slice stops just before pageMargins. If either mark is absent, the whole document comes
  // back, so a failing comparison prints it.
  return from == std::string::npos || to == std::string::npos ? xml : xml.substr(from, to - from);
}

TEST(CellReference, ColumnLettersRunFromAToXfdAndOn) {
  // Columns count from 0 and the letters have no zero digit, so 25 is Z, 26 is AA and 702 (26 +
  // 676) is the first of three letters.
  const std::pair<int, const char*> cases[] = {{0, "A"},   {25, "Z"},   {26, "AA"},   {51, "AZ"},
                                               {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (const auto& [column, letters] : cases) EXPECT_EQ(ColumnLetters(column), letters) << column;
  // The column is zero-based, but the row number is printed as given.
  EXPECT_EQ(CellReference(702, 9), "AAA9");
}

TEST(Worksheet, CellsOfEveryKindGoToTheirColumnsAndTheUsedRangeIsTheDimension) {
  TempDir dir;
  // Declared outside the block so that it outlives the sheet that holds its address and can be
  // checked afterwards.
  SharedStringTable strings;
  {
    CWorksheet sheet(2, dir.path());
    sheet.SetSharedStrings(&strings);
    // The title is cut to its first 31 characters, which ends it inside "too".
    sheet.SetTitle("A title of forty characters, too long.!!");
    EXPECT_EQ(sheet.Title(), "A title of forty characters, to");
    sheet.BeginRow();
    // A second BeginRow with no EndRow between closes row 1, which is written as an empty element.
    sheet.BeginRow();
    sheet.AddTextCell("a", 0);
    // Empty text writes no cell but still uses up column B, so "b" lands in C2.
    sheet.AddTextCell("", 0);
    sheet.AddTextCell("b", 3);
    sheet.AddTextCell("a", 0);
    sheet.EndRow();
    sheet.BeginRow();
    sheet.SkipCell();
    sheet.AddNumberCell(3.14159265, 0);
    // A leading "=" makes the text a formula: the sign is dropped in the file and the cell is
    // listed as C3.
    sheet.AddTextCell("=SUM(A1:A3)", 0);
    sheet.AddIntCell(-7, 0);
    // Infinity has no cell either, yet it takes E3 and pushes the next text to F3.
    sheet.AddNumberCell(1.0 / 0.0, 0);
    // Through this call "=data" stays a plain shared string, so the formula count remains 1.
    sheet.AddSharedTextCell("=data", 0);
    EXPECT_TRUE(sheet.HasFormula());
    ASSERT_EQ(sheet.FormulaCells().size(), 1u);
    EXPECT_EQ(sheet.FormulaCells()[0], "C3");
    // Row 3 is still open here, and Save closes it.
    EXPECT_TRUE(sheet.Save());
  }
  const std::string xml = ReadFile(dir.path() + "/xl/worksheets/sheet2.xml");
  EXPECT_EQ(SheetData(xml),
            "<sheetData><row r=\"1\" x14ac:dyDescent=\"0.25\"/>"
            "<row r=\"2\" x14ac:dyDescent=\"0.25\"><c r=\"A2\" t=\"s\"><v>0</v></c>"
            "<c r=\"C2\" s=\"3\" t=\"s\"><v>1</v></c><c r=\"D2\" t=\"s\"><v>0</v></c></row>"
            "<row r=\"3\" x14ac:dyDescent=\"0.25\"><c r=\"B3\"><v>3.14159265</v></c><c r=\"C3\"><f>SUM(A1:A3)</f></c>"
            "<c r=\"D3\"><v>-7</v></c><c r=\"F3\" t=\"s\"><v>2</v></c></row></sheetData>");
  // Row 1 has no cells, so the range starts at A2.
  EXPECT_NE(xml.find("<dimension ref=\"A2:F3\"/> "), std::string::npos) << xml;
  EXPECT_NE(xml.find("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                     "footer=\"0.3\"/><pageSetup paperSize=\"9\" orientation=\"portrait\"/></worksheet>"),
            std::string::npos)
      << xml;
  // "a", "b" and "=data" get indexes 0, 1 and 2; the repeated "a" reuses 0, and neither the empty
  // text nor the formula is entered.
  EXPECT_EQ(strings.size(), 3u);
  EXPECT_EQ(strings.at("b"), 1u);
}

TEST(Worksheet, AnEmptySheetHasAnEmptySheetDataAndTheFirstCellAsItsDimension) {
  TempDir dir;
  {
    CWorksheet sheet(1, dir.path());
    EXPECT_TRUE(sheet.Save());
  }
  const std::string xml = ReadFile(dir.path() + "/xl/worksheets/sheet1.xml");
  EXPECT_EQ(SheetData(xml), "<sheetData/>");
  EXPECT_NE(xml.find("<dimension ref=\"A1\"/>"), std::string::npos);
}

TEST(Worksheet, ASheetWhoseFileCannotBeMadeFailsItsSave) {
  TempDir dir;
  // A plain file where the package folder should be.
  const std::string folder = dir.Write("file", "x");
  // No folder can be made below a plain file. The constructor and the cell calls must still run
  // through, because the failure is only reported by Save.
  CWorksheet sheet(1, folder);
  sheet.BeginRow();
  sheet.AddIntCell(1, 0);
  EXPECT_FALSE(sheet.Save());
}

}  // namespace
