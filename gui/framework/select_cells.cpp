/*
 * Tests whether a cell lies between two others, whichever comes first: tables check row and column
 * separately, giving a rectangle, while lists check the row alone.
 */
#include "gui/framework/select_cells.h"

namespace {

bool Between(int low, int high, int value) {
  return low <= high ? low <= value && value <= high : high <= value && value <= low;
}

}  // namespace

int ESelectCellsTable::CellInRange(const SelectCell& a, const SelectCell& b, const SelectCell& cell) {
  return Between(a.row, b.row, cell.row) && Between(a.column, b.column, cell.column) ? 1 : 0;
}

int ESelectCellsInteger::CellInRange(const SelectCell& a, const SelectCell& b, const SelectCell& cell) {
  return Between(a.row, b.row, cell.row) ? 1 : 0;
}
