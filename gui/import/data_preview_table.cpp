/*
 * Shows the reader's loaded cells as a read-only table. Texts, titles and sizes are taken from the
 * reader when the base class asks for them, but column widths are measured ahead and kept in
 * columnCharacters_. After the reader's cells change, Refresh must therefore run, or the widths
 * would still be those of the old cells.
 */
#include "gui/import/data_preview_table.h"

#include <algorithm>
#include <cstdio>

#include "dataio/read_records.h"
#include "dataio/table_read.h"

namespace {

// Column widths in characters: at least this, and what the longest text
// of the first rows needs, up to the most.
constexpr int kLeastColumnCharacters = 7, kMostColumnCharacters = 24;
// Bounds the measuring of a long table; a longer text further down does not widen its column.
constexpr int kRowsMeasured = 100;

std::string CellText(const CellView& cell) {
  // The low byte selects the kind and higher bits are ignored here.
  const int kind = cell.kind & 0xFF;
  if (cell.kind == 0 || kind == kReadEmpty || kind == kReadEmptyAlt || kind == kReadEmptyOther) return {};
  if (kind == kReadMissing) return "NA";
  if (kind == kReadInteger || kind == kReadReal) {
    char number[40];
    // Ten significant digits at most, without trailing zeros: 2.50 shows as "2.5" and one third as
    // "0.3333333333".
    std::snprintf(number, sizeof number, "%.10g", cell.value);
    return number;
  }
  return std::string(cell.text);
}

}  // namespace

DataPreviewTable::DataPreviewTable(ETableRead& reader) : reader_(reader) { MeasureColumns(); }

void DataPreviewTable::MeasureColumns() {
  const ReadCellTable& cells = reader_.Cells();
  const int rows = std::min(cells.Rows(), kRowsMeasured);
  columnCharacters_.assign(static_cast<std::size_t>(cells.Columns()), kLeastColumnCharacters);
  for (int c = 0; c < cells.Columns(); ++c) {
    std::size_t longest = kLeastColumnCharacters;
    for (int r = 0; r < rows; ++r) longest = std::max(longest, CellText(cells.Get(r, c)).size());
    // A longest text of 3 characters gives a width of 7, one of 12 gives 12, and one of 40 is held
    // to 24.
    columnCharacters_[static_cast<std::size_t>(c)] = static_cast<int>(std::min<std::size_t>(longest, kMostColumnCharacters));
  }
}

int DataPreviewTable::GetTableSize(int* rows, int* columns) {
  *rows = reader_.Cells().Rows();
  *columns = reader_.Cells().Columns();
  return 1;
}

int DataPreviewTable::GetCellText(int row, int column, std::string& text, CellInfo* info) {
  const ::CellView cell = reader_.Cells().Get(row, column);  // the grid's cell, not the table's view
  const int kind = cell.kind & 0xFF;
  text = CellText(cell);
  info->selected = 0;
  // Integers and reals get alignment 1, everything else 0, including the "NA" of a missing value.
  info->alignment = kind == kReadInteger || kind == kReadReal ? 1 : 0;
  info->spanEnd = CellInfo::kOwnColumn;
  return kCellText;
}

int DataPreviewTable::GetColumnTitle(int column, std::string& text, int* alignment) {
  text = "Col " + std::to_string(column + 1);
  *alignment = 2;
  return 1;
}

int DataPreviewTable::GetRowTitle(int row, std::string& text, int* alignment) {
  text = "Row " + std::to_string(row + 1);
  *alignment = 0;
  return 1;
}

// "Row " and the digits of the last row, with room of one character.
int DataPreviewTable::GetRowTitleWidth(int row) {
  // Measured from the row count and not from the row asked for, so all row titles get the same
  // width: 120 rows need "Row 120", 7 characters and 1 spare.
  const int characters = static_cast<int>(std::string("Row " + std::to_string(reader_.Cells().Rows())).size()) + 1;
  return characters * CharWidth();
}

int DataPreviewTable::GetColumnWidth(int column) {
  // A column that was not measured gets the least width; one more character is added in either
  // case.
  const bool known = column >= 0 && column < static_cast<int>(columnCharacters_.size());
  return ((known ? columnCharacters_[static_cast<std::size_t>(column)] : kLeastColumnCharacters) + 1) * CharWidth();
}

void DataPreviewTable::Refresh() {
  // Widths come first because GetColumnWidth answers from them.
  MeasureColumns();
  UpdateScrollRanges();
  SetCurrentCell(0, 0, kMoveByUser);
  InvalidateAll();
}

void DataPreviewTable::ShowRangeStart(int row, int column) {
  int rows = 0, columns = 0;
  GetTableSize(&rows, &columns);
  // A start outside the loaded cells leaves the current cell where it is.
  if (row < 0 || column < 0 || row >= rows || column >= columns) return;
  SetCurrentCell(row, column, kMoveByUser);
}
