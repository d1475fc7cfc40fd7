// The report grid: cell records, addressing, replacing, sorting, inserting,
// merging, block operations, attribute records and the allocation kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"

namespace {

// Drives one report through its cell, row, column and block calls and reads the results back
// through GetCell, Column and the attribute getters. The fixture gives a test a new report in the
// permanent pool and frees the temporary memory before creating it and after deleting it, so tests
// share no cells. Cells live in records found by a byte offset, which is why several tests check
// CellOffset and record lengths beside the values. Rows can be reordered without rewriting those
// records, and sorting, inserting and merging are checked for that. The last two tests make their
// own reports, since they compare pools and count memory blocks.
class Grid : public ::testing::Test {
 protected:
  void SetUp() override {
    MemFreeAllTemp();
    report = CreateReport(kPoolPermanent, 1);
  }
  void TearDown() override {
    delete report;
    MemFreeAllTemp();
  }
  // The first cell's kind and value in each row, as text.
  std::vector<std::string> Column(std::int32_t column) const {
    std::vector<std::string> out;
    for (std::int32_t r = 0; r < report->RowCount(); ++r) {
      ReportCell cell;
      report->GetCell(r, column, cell);
      // An empty cell's Text() is "", the same as a label holding no characters, so an empty
      // position is shown as "-" to keep the two apart. A cell of the empty kind that carries a
      // text shows as "-" too.
      out.push_back(cell.BaseKind() == kCellEmpty ? "-" : cell.Text());
    }
    return out;
  }
  SPREADREPORT* report = nullptr;
};

// GetCell answers 0 for a position without a cell and still resets the record passed in, so a
// caller may reuse one ReportCell in a loop without seeing the previous cell's values.
TEST_F(Grid, EmptyPositionsReadAsEmptyCells) {
  report->AddInteger(2, 3, 0, 7);
  // With one cell at row 2, column 3, the grid is 3 by 4. The first three positions lie inside it
  // without a cell; the others are past the last row, past the last column and at a negative row.
  const std::int32_t where[][2] = {{0, 0}, {2, 2}, {1, 3}, {5, 0}, {0, 9}, {-1, 0}};
  for (const auto& w : where) {
    ReportCell cell;
    // Values that an empty cell does not have, so the checks below fail if GetCell returns 0 and
    // leaves the record as it was.
    cell.kind = kCellReal;
    cell.flags = 99;
    cell.spanEnd = 4;
    EXPECT_EQ(report->GetCell(w[0], w[1], cell), 0);
    EXPECT_EQ(cell.kind, kCellEmpty);
    EXPECT_EQ(cell.flags, 0);
    EXPECT_EQ(cell.spanEnd, kReportNoSpan);
    EXPECT_EQ(report->CellOffset(w[0], w[1]), -1);
  }
  // Reading at row 5 or column 9 must not grow the grid.
  EXPECT_EQ(report->RowCount(), 3);
  EXPECT_EQ(report->ColumnCount(), 4);
}

// A record with a number takes 56 bytes, and one with a text takes 57 plus the text's length, the
// extra byte being room for a terminator: "spanning" gives 57 + 8 = 65. The span end passed to
// AddText counts when kCellSpans is set; "own column" is given 4 but gets its own column, 2. A
// spanning label runs to kReportLast.
TEST_F(Grid, CellRecordsRoundTrip) {
  report->AddInteger(0, 0, kCellRight, -42);
  report->AddNumber(0, 1, kCellDecimal, 2.5);
  report->AddText(0, 2, kCellSpans | kCellLeft, "spanning", 4);
  report->AddText(1, 2, kCellLeft, "own column", 4);
  report->AddLabel(1, 0, kCellSpans, "label");
  report->AddNumberWithText(1, 1, kCellReal | kCellWithText, 3.25, "three");
  report->AddCellWithText(2, 0, 0, kCellEmpty | kCellWithText, "note");
  // The kind lacks kCellWithText, so the text is dropped and the record is 48 bytes long.
  report->AddCellWithText(2, 1, 0, kCellReal, "ignored");
  struct Expect {
    std::int32_t row, column, kind, spanEnd, flags, length;
    double value;
    const char* text;
  } expect[] = {
      {0, 0, kCellInteger, kReportNoSpan, kCellRight, 56, -42, ""},
      {0, 1, kCellReal, kReportNoSpan, kCellDecimal, 56, 2.5, ""},
      {0, 2, kCellLabel, 4, kCellSpans | kCellLeft, 57 + 8, 0, "spanning"},
      {1, 2, kCellLabel, 2, kCellLeft, 57 + 10, 0, "own column"},
      {1, 0, kCellLabel, kReportLast, kCellSpans, 57 + 5, 0, "label"},
      {1, 1, kCellReal | kCellWithText, kReportNoSpan, kCellRight, 57 + 5, 3.25, "three"},
      {2, 0, kCellEmpty | kCellWithText, 0, 0, 57 + 4, 0, "note"},
      {2, 1, kCellReal, 1, 0, 48, 0, ""},
  };
  for (const auto& e : expect) {
    ReportCell cell;
    ASSERT_EQ(report->GetCell(e.row, e.column, cell), 1) << e.row << "," << e.column;
    EXPECT_EQ(cell.kind, e.kind) << e.row << "," << e.column;
    EXPECT_EQ(cell.spanEnd, e.spanEnd) << e.row << "," << e.column;
    EXPECT_EQ(cell.flags, e.flags) << e.row << "," << e.column;
    EXPECT_EQ(cell.length, e.length) << e.row << "," << e.column;
    EXPECT_EQ(cell.text, e.text) << e.row << "," << e.column;
    // The table holds the expected value as a double for both number kinds. The 48-byte real ends
    // before the 56 bytes of a record with its value, so its number is not compared.
    if (cell.BaseKind() == kCellInteger) {
      EXPECT_EQ(cell.integer, e.value);
    } else if (cell.BaseKind() == kCellReal && cell.length >= 56) {
      EXPECT_EQ(cell.real, e.value);
    }
  }
}

// The conversions work on a ReportCell filled by hand, without a report. A real is cut to an
// integer, 2.5 to 2, and gives 0 when it is NA or outside int32. A label is read as far as its
// leading digits, "12abc" as 12. An empty cell is NA as a double but 0 as an integer.
TEST_F(Grid, CellTextsAndConversions) {
  struct Case {
    std::int32_t kind;
    std::int32_t integer;
    double real;
    const char* text;
    const char* shown;
    double asDouble;
    std::int32_t asInteger;
  } cases[] = {
      {kCellInteger, -17, 0, "", "-17", -17, -17},
      {kCellReal, 0, 2.5, "", "2.500000", 2.5, 2},
      {kCellReal, 0, -1e10, "", "-10000000000.000000", -1e10, 0},  // beyond int32
      {kCellLabel, 0, 0, "12abc", "12abc", 12, 12},
      {kCellEmpty, 0, 0, "", "", NAValue, 0},
  };
  for (const auto& c : cases) {
    ReportCell cell;
    cell.kind = c.kind;
    cell.integer = c.integer;
    cell.real = c.real;
    cell.text = c.text;
    EXPECT_EQ(cell.Text(), c.shown);
    if (IsNA(c.asDouble)) EXPECT_TRUE(IsNA(cell.AsDouble()));
    else EXPECT_EQ(cell.AsDouble(), c.asDouble);
    EXPECT_EQ(cell.AsInteger(), c.asInteger);
  }
  ReportCell na;
  na.kind = kCellReal;
  na.real = NAValue;
  EXPECT_EQ(na.AsInteger(), 0);
  EXPECT_EQ(na.Text(), "NA");
}

// A new record that fits in the old slot overwrites it there; a longer one goes to the end of the
// store and the cell's offset moves to it.
TEST_F(Grid, ReplacingCells) {
  // A real replaced by a longer text: appended, the old slot dead.
  report->AddNumber(0, 0, 0, 1.0);
  const long first = report->CellOffset(0, 0);
  report->AddText(0, 0, 0, "a longer text", 0);
  const long second = report->CellOffset(0, 0);
  EXPECT_EQ(first, 0);
  // The real took bytes 0 to 55. The text needs 57 + 13 = 70 bytes, does not fit there and starts
  // at 56.
  EXPECT_EQ(second, 56);
  ReportCell cell;
  report->GetCell(0, 0, cell);
  EXPECT_EQ(cell.text, "a longer text");

  // The dead slot travels in a copy, whose cells read the same.
  SPREADREPORT* copy = CopyReport(*report, kPoolPermanent);
  // A copy that packed its records would have this cell at offset 0.
  EXPECT_EQ(copy->CellOffset(0, 0), 56);

  // A text replaced by a shorter one: in place, keeping the old length.
  report->AddText(0, 0, 0, "short", 0);
  EXPECT_EQ(report->CellOffset(0, 0), second);
  report->GetCell(0, 0, cell);
  EXPECT_EQ(cell.text, "short");
  // The slot keeps the 70 bytes of "a longer text" although "short" needs 62, so a later text of
  // up to 13 characters can still go in place.
  EXPECT_EQ(cell.length, 57 + 13);

  // A number over the text fits in its slot; its text area is empty.
  report->AddInteger(0, 0, 0, 5);
  report->GetCell(0, 0, cell);
  EXPECT_EQ(cell.BaseKind(), kCellInteger);
  EXPECT_EQ(cell.integer, 5);
  EXPECT_EQ(cell.text, "");

  ReportCell old;
  copy->GetCell(0, 0, old);
  EXPECT_EQ(old.text, "a longer text") << "the copy is independent";
  delete copy;
}

// CopyFrom must drop the target's own rows as well as take over the source's.
TEST_F(Grid, CopyingOverAFilledReportLeavesNoOldCells) {
  for (int r = 0; r < 5; ++r) report->AddInteger(r, 0, 0, 100 + r);
  SPREADREPORT* smaller = CreateReport(kPoolPermanent, 1);
  smaller->AddInteger(0, 0, 0, 1);
  smaller->AddInteger(1, 0, 0, 2);
  smaller->SetTitle("smaller");
  report->CopyFrom(*smaller);
  delete smaller;
  EXPECT_STREQ(report->Title(), "smaller");
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2"}));
  // Rows 2 to 4 held 102 to 104 before the copy. Growing the report again has to show them as
  // empty, not bring the old cells back.
  report->AddRows(3);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "-", "-", "-"}));
}

TEST_F(Grid, ARealWithoutFormatKeepsTheOldFormat) {
  report->AddNumber(1, 1, 0, 1.0);
  report->SetCellFormat(1, 1, "%8.3lf");
  report->AddNumber(1, 1, 0, 2.0);
  std::string format;
  EXPECT_EQ(report->GetCellFormat(1, 1, format), 1);
  EXPECT_EQ(format, "%8.3lf");
  // There is no cell at 0, 0, so the call answers 0 and still fills in the default format, the
  // same string that pool index -1 gives.
  EXPECT_EQ(report->GetCellFormat(0, 0, format), 0);
  EXPECT_EQ(format, "%lf");
  EXPECT_STREQ(report->PoolString(-1), "%lf");
}

// The calls ending in Here write at the current row and choose flags themselves: numbers are set
// right, and the text with span end 3 gets kCellSpans and kCellLeft.
TEST_F(Grid, CurrentRowAndCounter) {
  report->SetCurrentRow(3);
  report->AddIntegerHere(0, 1);
  report->AddNumberHere(1, 2.0);
  report->AddTextHere(2, "t", 3);
  report->AddLabelHere(4, kCellSpans, "l");
  ReportCell cell;
  const std::int32_t expectFlags[] = {kCellRight, kCellRight, kCellSpans | kCellLeft, kCellSpans};
  const std::int32_t columns[] = {0, 1, 2, 4};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(report->GetCell(3, columns[i], cell), 1);
    EXPECT_EQ(cell.flags, expectFlags[i]);
  }
  EXPECT_EQ(report->AdvanceCurrentRow(2), 5);
  // Row 3 is the last row with cells, so the end is row 4, one past it. That drops the row 5
  // reached by advancing, and the formatted text below lands in row 4.
  report->CurrentRowToEnd();
  EXPECT_EQ(report->GetCurrentRow(), 4);
  report->SetCounter(10);
  // The counter is raised first and then returned, so 10 gives 11.
  EXPECT_EQ(report->NextCounter(), 11);
  EXPECT_EQ(report->GetCounter(), 11);
  report->AddTextF(kReportCurrentRow, 0, 0, 0, "%s=%ld", "n", 12);
  report->GetCell(4, 0, cell);
  EXPECT_EQ(cell.text, "n=12");
}

// Column 0 holds each row's original number, so after sorting on column 1 it tells where the rows
// went. The reals come out ascending: -1, 0.5, 1.5, 2, 3 are rows 2, 4, 7, 3, 0.
TEST_F(Grid, SortingPutsTextAndNAFirst) {
  const double values[] = {3.0, NAValue, -1.0, 2.0, 0.5};
  for (int r = 0; r < 5; ++r) {
    report->AddInteger(r, 0, 0, r);
    report->AddNumber(r, 1, 0, values[r]);
  }
  report->AddText(5, 1, 0, "text", 1);
  report->AddInteger(5, 0, 0, 5);
  report->AddInteger(6, 0, 0, 6);  // no cell in the sort column
  report->AddNumber(7, 1, 0, 1.5);
  report->AddInteger(7, 0, 0, 7);
  report->SortRows(1, -1, kReportLast);
  std::vector<std::string> ids = Column(0);
  ASSERT_EQ(ids.size(), 8u);
  std::vector<std::string> firstThree(ids.begin(), ids.begin() + 3);
  // The order among the NA, text and empty rows is left open, so their numbers are sorted before
  // they are compared.
  std::sort(firstThree.begin(), firstThree.end());
  EXPECT_EQ(firstThree, (std::vector<std::string>{"1", "5", "6"})) << "NA, text and empty rows first";
  EXPECT_EQ(std::vector<std::string>(ids.begin() + 3, ids.end()),
            (std::vector<std::string>{"2", "4", "7", "3", "0"}));
}

TEST_F(Grid, SortingARangeOfRows) {
  const double values[] = {5, 4, 3, 2, 1, 0, -1};
  for (int r = 0; r < 7; ++r) report->AddNumber(r, 0, 0, values[r]);
  // The bound 5 is not part of the range: rows 0 to 4 are sorted and row 5 keeps its 0, though
  // that is smaller than all of them.
  report->SortRows(0, 0, 5);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1.000000", "2.000000", "3.000000", "4.000000",
                                                 "5.000000", "0.000000", "-1.000000"}));
  // A bound past the last row stops at the end, so this sorts rows 5 and 6 and puts -1 before 0.
  report->SortRows(0, 5, 100);
  EXPECT_EQ(Column(0)[5], "-1.000000");
  // Here the last row does belong to the range, unlike in SortRows: rows 0 to 2 turn from 1, 2, 3
  // into 3, 2, 1.
  report->ReverseRows(0, 2);
  EXPECT_EQ(Column(0)[0], "3.000000");
  EXPECT_EQ(Column(0)[2], "1.000000");
}

TEST_F(Grid, InsertingRowsLeavesNoStaleRows) {
  for (int r = 0; r < 4; ++r) report->AddInteger(r, 0, 0, r);
  // The new rows go before the given row, and old row 1 moves to row 3. An index equal to the row
  // count, as in the second insertion, appends.
  report->InsertRows(1, 2);
  EXPECT_EQ(report->RowCount(), 6);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"0", "-", "-", "1", "2", "3"}));
  report->AddInteger(2, 0, 0, 9);
  EXPECT_EQ(Column(0)[2], "9");
  report->InsertRows(6, 1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"0", "-", "9", "1", "2", "3", "-"}));

  // Removing the two rows above row 3.
  report->InsertRows(3, -2);
  // A negative count removes the rows just before the given one: rows 1 and 2, holding "-" and
  // "9", go, and row 3 moves up to row 1.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"0", "1", "2", "3", "-"}));
  std::int32_t usedRows, usedColumns;
  report->GetExtent(usedRows, usedColumns);
  EXPECT_EQ(usedRows, 5);
  // A row added at the end is a fresh one.
  report->AddInteger(5, 0, 0, 8);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"0", "1", "2", "3", "-", "8"}));
}

// Merging adds 10 to the rows and 2 to the columns of the other report's cells. A span end moves
// along, 1 to 3, but kReportLast stays as it is because it names no column. Formats have to be
// found again by their text, as the same index may mean another string in this report's pool.
TEST_F(Grid, MergingShiftsCellsSpansAndFormats) {
  SPREADREPORT* other = CreateReport(kPoolPermanent, 1);
  other->AddPoolString("%9.9lf");  // makes the pools' indexes differ
  other->AddNumber(0, 0, 0, 1.25);
  other->SetCellFormat(0, 0, "%6.2lf");
  other->AddText(1, 0, kCellSpans, "span", 1);
  other->AddLabel(2, 0, kCellSpans, "to the end");
  other->AddInteger(3, 3, 0, 4);
  other->SortRows(0, 0, 2);  // the text sorts first: the records keep the rows they were added at
  EXPECT_EQ(report->Merge(*other, 10, 2), 1);
  ReportCell cell;
  ASSERT_EQ(report->GetCell(10, 2, cell), 1);
  EXPECT_EQ(cell.text, "span");
  EXPECT_EQ(cell.spanEnd, 3);
  ASSERT_EQ(report->GetCell(11, 2, cell), 1);
  EXPECT_EQ(cell.real, 1.25);
  std::string format;
  report->GetCellFormat(11, 2, format);
  EXPECT_EQ(format, "%6.2lf");
  report->GetCell(12, 2, cell);
  EXPECT_EQ(cell.spanEnd, kReportLast);
  report->GetCell(13, 5, cell);
  EXPECT_EQ(cell.integer, 4);
  delete other;
}

TEST_F(Grid, BlockOperations) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) report->AddNumber(r, c, kCellRight, r * 3 + c);
  report->AddText(1, 1, kCellRight, "text", 1);
  // The block is rows 0 to 1 of column 0. The prefix is cut to nine characters, and storing the
  // two texts also sets their flag bits.
  report->SetPrefixSuffix(0, 1, 0, 0, "a very long prefix", "$");
  ReportCell cell;
  report->GetCell(0, 0, cell);
  EXPECT_STREQ(cell.prefix, "a very lo");
  EXPECT_STREQ(cell.suffix, "$");
  EXPECT_EQ(cell.flags, kCellRight | kCellPrefix | kCellSuffix);

  report->SetDecorations(0, 0, 0, 0, kCellParentheses);
  report->GetCell(0, 0, cell);
  EXPECT_EQ(cell.flags, kCellRight | kCellParentheses) << "decorations replace the prefix bit";

  report->SetAlignment(kReportFirst, kReportLast, kReportFirst, kReportLast, kCellLeft);
  // Alignment replaces the old alignment bit, here kCellRight by kCellLeft. SetCellFlags below
  // replaces the whole flag word, so the alignment goes too.
  report->GetCell(2, 2, cell);
  EXPECT_EQ(cell.flags, kCellLeft);
  report->SetCellFlags(2, 2, kCellRuleUnder);
  report->GetCell(2, 2, cell);
  EXPECT_EQ(cell.flags, kCellRuleUnder);

  std::int32_t row = -5, column = -5;
  // With 1 as the fifth argument the largest real is sought, with 0 the smallest. Cell 2, 2 holds
  // 8, the largest of the block.
  report->FindExtremeCell(0, 2, 0, 2, 1, row, column);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 2);
  report->FindExtremeCell(1, 1, 1, 1, 0, row, column);
  EXPECT_EQ(row, 2) << "a block without reals leaves the outputs";
  report->AddNumber(0, 1, 0, -3.0);
  report->AddNumber(1, 0, 0, -3.0);
  // Cells 0, 1 and 1, 0 both hold -3. The search goes row by row and an equal value does not
  // displace the one found, so row 0 wins.
  report->FindExtremeCell(kReportFirst, kReportLast, kReportFirst, kReportLast, 0, row, column);
  EXPECT_EQ(row, 0) << "the first smallest wins ties";
  EXPECT_EQ(column, 1);

  // The -3 of column 1 lands on the 2 in column 2, and no fourth column is made.
  report->ShiftCellsRight(0, 0, 1);
  EXPECT_EQ(report->ColumnCount(), 3);
  report->GetCell(0, 2, cell);
  EXPECT_EQ(cell.real, -3.0);
  report->GetCell(0, 0, cell);
  EXPECT_EQ(cell.real, 0.0) << "the source keeps its cell";
}

TEST_F(Grid, FindingRowsByTheirFirstCell) {
  report->AddInteger(0, 0, 0, 4);
  report->AddNumber(1, 0, 0, 4.0);
  report->AddText(2, 0, 0, "Four", 0);
  report->AddText(3, 0, 0, "four", 0);
  EXPECT_EQ(report->FindRowByFirstCell(std::int32_t{4}), 0);
  EXPECT_EQ(report->FindRowByFirstCell(4.0), 1);
  EXPECT_EQ(report->FindRowByFirstCell("four"), 3);
  EXPECT_EQ(report->FindRowByFirstCell("FOUR"), -1);
  EXPECT_EQ(report->FindRowByFirstCell(5.0), -1);
}

// Defining column 2 in an empty report makes three columns, and the two before it get default
// records. A width of -1 stands for one not set yet.
TEST_F(Grid, AttributeRecords) {
  report->DefineColumn(2, 12, 0, "Estimate", ReportAttribute::kHeaderRight);
  EXPECT_EQ(report->ColumnCount(), 3);
  EXPECT_TRUE(report->HasHeaderTexts());
  std::int32_t usedRows, usedColumns;
  report->GetExtent(usedRows, usedColumns);
  EXPECT_EQ(usedColumns, 3);
  ReportAttribute a;
  ASSERT_EQ(report->GetAttributeRecord(2, a), 1);
  EXPECT_EQ(a.width, 12);
  EXPECT_EQ(a.spanWidth, 12);
  EXPECT_EQ(a.displayWidth, -1);
  EXPECT_STREQ(a.header, "Estimate");
  ASSERT_EQ(report->GetAttributeRecord(0, a), 1);
  EXPECT_EQ(a.width, -1) << "a new column gets the default record";
  EXPECT_EQ(a.kindCharacter, 'N');
  EXPECT_EQ(a.headerAlignment, ReportAttribute::kHeaderCentred);
  EXPECT_EQ(report->GetAttributeRecord(3, a), 0);
  EXPECT_EQ(report->FindAttributeRecord(-1, 0), -1);

  std::int32_t width, alignment, display;
  report->GetColumnWidths(2, width, alignment, display);
  EXPECT_EQ(width, 12);
  EXPECT_EQ(alignment, ReportAttribute::kHeaderRight);
  EXPECT_EQ(display, -1);
  // DisplayWidth works the width out from the column's 12 and stores it, so the same getter that
  // gave -1 before gives 12 afterwards.
  EXPECT_EQ(report->DisplayWidth(2), 12);
  report->GetColumnWidths(2, width, alignment, display);
  EXPECT_EQ(display, 12) << "the resolved width is stored";
  report->SetColumnDisplayFlags(2, 0x4008);
  report->GetColumnWidths(2, width, alignment, display);
  EXPECT_EQ(alignment, 0x4008);

  // Cell flags that mark columns.
  report->AddNumber(0, 1, kCellMarkColumn, 1.0);
  // The mark goes to the column where the span ends, 2, and not to column 0, where the cell
  // stands.
  report->AddText(1, 0, kCellSpans | kCellMarkSpanEnd, "x", 2);
  report->GetAttributeRecord(1, a);
  EXPECT_EQ(a.flags, ReportAttribute::kColumnMarked);
  report->GetAttributeRecord(2, a);
  EXPECT_EQ(a.flags, ReportAttribute::kSpanEndMarked);
  EXPECT_EQ(report->RowAttributeWidth(0), 0);
}

TEST_F(Grid, ClearKeepsRecordsButGivesFreshDefaults) {
  report->DefineColumn(1, 30, 0, "Head", 2);
  report->AddNumber(4, 1, 0, 1.0);
  report->SetTitle("A title");
  report->Clear();
  EXPECT_EQ(report->RowCount(), 0);
  EXPECT_EQ(report->ColumnCount(), 0);
  EXPECT_STREQ(report->Title(), "");
  EXPECT_FALSE(report->HasHeaderTexts());
  EXPECT_FALSE(report->Modified());
  // Writing in column 3 brings columns 0 to 3 back into use. Column 1 must not show the width 30
  // and the heading it had before Clear.
  report->AddInteger(0, 3, 0, 1);
  for (std::int32_t c = 0; c <= 3; ++c) {
    ReportAttribute a;
    ASSERT_EQ(report->GetAttributeRecord(c, a), 1);
    EXPECT_EQ(a.width, -1) << c;
    EXPECT_STREQ(a.header, "") << c;
  }
  EXPECT_EQ(report->CellOffset(4, 1), -1);
  EXPECT_TRUE(report->Modified());
}

// A report's storage belongs to the pool it was made in, whatever temporary level is current when
// a cell is added.
TEST(GridKinds, EveryKindHoldsCellsInItsOwnPool) {
  MemFreeAllTemp();
  const int before = MemPermBlockCount();
  const int pools[] = {kPoolLocked, kPoolPermanent, 0};
  for (int pool : pools) {
    MemPushTemp();
    SPREADREPORT* r = CreateReport(pool, 0);
    EXPECT_EQ(r->PoolCode() >= 0, pool >= 0) << pool;
    for (int i = 0; i < 1500; ++i) r->AddNumber(i, i % 7, 0, i * 0.5);  // beyond the first row lists
    MemPushTemp();
    // This cell is added one temporary level deeper than the report, and the pop that follows must
    // not take it away.
    r->AddText(1600, 9, 0, "added after a push", 9);
    MemPopTemp();
    ReportCell cell;
    ASSERT_EQ(r->GetCell(1600, 9, cell), 1);
    EXPECT_EQ(cell.text, "added after a push") << pool;
    ASSERT_EQ(r->GetCell(1499, 1499 % 7, cell), 1);
    EXPECT_EQ(cell.real, 749.5);
    SPREADREPORT* copy = CopyReport(*r, pool == 0 ? 0 : kPoolPermanent);
    ASSERT_EQ(copy->GetCell(1499, 1499 % 7, cell), 1);
    EXPECT_EQ(cell.real, 749.5);
    delete copy;
    delete r;
    MemPopTemp();
    // The copies and the row lists that grew for 1500 rows must be gone as well, so the count is
    // back to its value before the first report.
    EXPECT_EQ(MemPermBlockCount(), before) << "pool " << pool << " released every block";
  }
  MemFreeAllTemp();
}

// Releasing every unlocked block would free other tests' blocks, so this
// runs in a child process.
TEST(GridKindsDeath, ALockedReportSurvivesTheReleaseOfUnlockedMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first release clears the unlocked blocks left by others, so the second can lower the count
  // only by taking the report's own. The child passes its result through the exit code: 0 when the
  // count held and row 99, in column 99 % 3 = 0, still reads 99.
  EXPECT_EXIT(
      {
        MemFreePermAll(0);
        SPREADREPORT* r = CreateReport(kPoolLocked, 0);
        for (int i = 0; i < 100; ++i) r->AddNumber(i, i % 3, 0, i);
        const int blocks = MemPermBlockCount();
        MemFreePermAll(0);
        ReportCell cell;
        const bool ok = MemPermBlockCount() == blocks && r->GetCell(99, 0, cell) == 1 && cell.real == 99.0;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
