/*
 * Keeps a table selection as one rectangle, with the rectangle from before the current step beside
 * it. SnapshotSelection must come first in a step, because clearing works from the earlier
 * rectangle and CellChangeState compares the two. The empty flag decides whether the current
 * rectangle counts.
 */
#include "gui/framework/rect_select.h"

#include <algorithm>

int ERectSelect::SelectedRowCount() {
  const CellRect& r = rect_;
  if (empty_ || r.lastRow < r.firstRow || r.lastColumn < r.firstColumn) return 0;
  return r.lastRow - r.firstRow + 1;
}

int ERectSelect::SelectedColumnCount() {
  const CellRect& r = rect_;
  if (empty_ || r.lastRow < r.firstRow || r.lastColumn < r.firstColumn) return 0;
  return r.lastColumn - r.firstColumn + 1;
}

int ERectSelect::CellChangeState(int row, int column) {
  const bool now = !empty_ && rect_.Contains(row, column);
  // The current rectangle may keep old bounds while empty, so the flag is tested too; the snapshot
  // of an empty selection contains no cell and needs no test.
  const bool before = previous_.Contains(row, column);
  if (now && !before) return kNewlySelected;
  if (before && !now) return kNewlyCleared;
  return kUnchanged;
}

int ERectSelect::IsSelected(const SelectCell& cell) {
  return !empty_ && rect_.Contains(cell.row, cell.column) ? 1 : 0;
}

int ERectSelect::ToggleCell(const SelectCell& cell) {
  const int on = IsSelected(cell) ? 0 : 1;
  SelectRange(cell, cell, on);
  return on;
}

void ERectSelect::SelectRange(const SelectCell& a, const SelectCell& b, int on) {
  const CellRect span{std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row),
                      std::max(a.column, b.column)};
  // Selecting replaces the rectangle and does not join the span to it.
  if (on) {
    rect_ = span;
    empty_ = 0;
    return;
  }
  if (empty_) return;
  CellRect r = previous_;
  // A corner inside the cleared span moves just past it: the first corner
  // beyond its far side, the second before its near side.
  if (span.Contains(r.firstRow, r.firstColumn)) {
    r.firstRow = span.lastRow + 1;
    r.firstColumn = span.lastColumn + 1;
  }
  if (span.Contains(r.lastRow, r.lastColumn)) {
    r.lastRow = span.firstRow - 1;
    r.lastColumn = span.firstColumn - 1;
  }
  // If rows 2 to 6, columns 1 to 3 were selected and rows 2 to 4, columns 1 to 2 are cleared, rows
  // 5 to 6 of column 3 remain.
  rect_ = r;
  if (r.firstRow > r.lastRow || r.firstColumn > r.lastColumn) empty_ = 1;
}

void ERectSelect::SelectAllCells(int on) {
  SelectCell first, last;
  GetCorners(&first, &last);
  SelectRange(first, last, on);
  // Clearing everything ends empty whatever corners the owner gave.
  if (!on) empty_ = 1;
}

void ERectSelect::SnapshotSelection() { previous_ = empty_ ? CellRect{} : rect_; }

// Call this before a walk and again after the rectangle changes, since the position is kept apart
// from it.
void ERectSelect::ResetIterator() {
  iterRow_ = rect_.firstRow;
  iterColumn_ = rect_.firstColumn;
}

int ERectSelect::NextCell(int* row, int* column) {
  if (empty_ || iterRow_ > rect_.lastRow || rect_.firstColumn > rect_.lastColumn)
    return 0;
  *row = iterRow_;
  *column = iterColumn_;
  // Rows 1 to 2 with columns 3 to 4 come out as (1,3), (1,4), (2,3), (2,4).
  if (++iterColumn_ > rect_.lastColumn) {
    iterColumn_ = rect_.firstColumn;
    ++iterRow_;
  }
  return 1;
}
