/*
 * Keeps a selection of separate cells as one flag byte per table cell, under a rule fixed at
 * construction: any cells, one per row, one per column or a single cell. SelectRange clips a span
 * to the table and applies the rule when selecting. SnapshotSelection copies the selected bit into
 * a second one, from which CellChangeState tells what a step changed. ResizeMask has to give the
 * table's size before any cell can be selected.
 */
#include "gui/framework/scattered_select.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/matrix_window.h"

int ScatteredKindOfPickStyle(int pickStyle) {
  switch (pickStyle) {
    case matrixwindow::kOnePerRow: return EScatteredSelect::kOnePerRow;
    case matrixwindow::kOnePerColumn: return EScatteredSelect::kOnePerColumn;
    case matrixwindow::kOneCell: return EScatteredSelect::kSingleCell;
    default: return EScatteredSelect::kAnyCells;
  }
}

// At most one flag is set; with none, any cells may be selected.
EScatteredSelect::EScatteredSelect(int kind)
    : onePerRow_(kind == kOnePerRow ? 1 : 0),
      onePerColumn_(kind == kOnePerColumn ? 1 : 0),
      singleCell_(kind == kSingleCell ? 1 : 0) {}

void EScatteredSelect::ResizeMask(int rows, int columns) {
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  // A resize drops the whole selection and its snapshot. The sizes are widened first so the
  // product isn't computed in int.
  mask_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), 0);
}

int EScatteredSelect::CellChangeState(int row, int column) {
  if (!Inside(row, column)) return kUnchanged;
  const std::uint8_t f = Flags(row, column);
  const bool now = (f & kSelected) != 0, before = (f & kSelectedBefore) != 0;
  if (now && !before) return kNewlySelected;
  if (before && !now) return kNewlyCleared;
  return kUnchanged;
}

void EScatteredSelect::SnapshotSelection() {
  // Both bits are rewritten, so a cell cleared in an earlier step no longer counts as selected
  // before.
  for (std::uint8_t& f : mask_) f = static_cast<std::uint8_t>((f & kSelected) ? (kSelected | kSelectedBefore) : 0);
}

int EScatteredSelect::IsSelected(const SelectCell& cell) {
  return Inside(cell.row, cell.column) && (Flags(cell.row, cell.column) & kSelected) ? 1 : 0;
}

int EScatteredSelect::ToggleCell(const SelectCell& cell) {
  const int on = IsSelected(cell) ? 0 : 1;
  SelectRange(cell, cell, on);
  return on;
}

void EScatteredSelect::SetCell(int row, int column, int on) {
  if (!Inside(row, column)) return;
  std::uint8_t& f = Flags(row, column);
  // The before bit is left alone, so the change stays visible to CellChangeState.
  f = static_cast<std::uint8_t>(on ? (f | kSelected) : (f & ~kSelected));
}

void EScatteredSelect::SelectRange(const SelectCell& a, const SelectCell& b, int on) {
  // In a table of 10 rows, rows -2 to 3 become 0 to 3. A span wholly outside, or an empty table,
  // leaves the first bound above the last and changes nothing.
  const int r0 = std::max(std::min(a.row, b.row), 0), r1 = std::min(std::max(a.row, b.row), rows_ - 1);
  const int c0 = std::max(std::min(a.column, b.column), 0), c1 = std::min(std::max(a.column, b.column), columns_ - 1);
  if (r0 > r1 || c0 > c1) return;
  // The rules apply only to selecting; clearing a span takes the plain loop below. Here a and b go
  // along unclipped, since the diagonal needs to know which end the drag reached.
  if (on && onePerRow_) return SelectOnePerRow(a, b, r0, r1, c0, c1);
  if (on && onePerColumn_) return SelectOnePerColumn(r0, r1, c0, c1);
  // The first cell of the span, the one such a pick has always stored.
  if (on && singleCell_) {
    for (std::uint8_t& f : mask_) f = static_cast<std::uint8_t>(f & ~kSelected);
    // This is the span's top left cell, whichever way it was dragged.
    return SetCell(r0, c0, 1);
  }
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r) SetCell(r, c, on);
}

// The chosen column follows a diagonal through b, the cell the extension
// reached: b's column in b's row, one column nearer a's per row nearer a.
void EScatteredSelect::SelectOnePerRow(const SelectCell& a, const SelectCell& b, int r0, int r1, int c0, int c1) {
  const int towardA = a.column > b.column ? 1 : a.column < b.column ? -1 : 0;
  for (int r = r0; r <= r1; ++r) {
    // From a at row 0, column 4 to b at row 6, column 6, rows 6, 5 and 4 get columns 6, 5 and 4;
    // rows 3 to 0 are held at column 4 by the clamp.
    const int column = std::clamp(b.column + towardA * std::abs(r - b.row), c0, c1);
    // The whole row is rewritten, so a choice outside the span is cleared too.
    for (int c = 0; c < columns_; ++c) SetCell(r, c, c == column);
  }
}

// The chosen row starts at the span's first and steps down one per
// column until the span's last.
void EScatteredSelect::SelectOnePerColumn(int r0, int r1, int c0, int c1) {
  for (int c = c0; c <= c1; ++c) {
    // With rows 2 to 4 and columns 0 to 4, the columns get rows 2, 3, 4, 4 and 4.
    const int row = std::min(r0 + (c - c0), r1);
    for (int r = 0; r < rows_; ++r) SetCell(r, c, r == row);
  }
}

void EScatteredSelect::SelectAllCells(int on) {
  // With one cell per row or column this does nothing, even for clearing, so a plain click keeps
  // the choices in other rows or columns. A single-cell pick can be cleared but not extended to
  // all.
  if (onePerRow_ || onePerColumn_ || (singleCell_ && on)) return;
  SelectRange({0, 0}, {rows_ - 1, columns_ - 1}, on);
}
