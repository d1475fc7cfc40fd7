/*
 * Turns keys and the start of a drag into changes of the row list, which alone holds the selection
 * state.
 */
#include "gui/table/table_linear_select.h"

void ETableLinearSelect::BeginMouseSelect(int, int) {
  // An extension under way keeps its anchor; otherwise the current cell becomes it.
  if (dragMode_ == kNoExtension) GetAnchorCell(&anchor_);
}

int ETableLinearSelect::ToggleCell(const SelectCell& cell) {
  // A row outside 0 to count - 1 changes nothing and answers 0, the same answer as a row just
  // switched off.
  if (cell.row < 0 || cell.row >= rows_->Count()) return 0;
  const int on = rows_->IsSelected(cell.row) ? 0 : 1;
  rows_->SelectRange(cell.row, cell.row, on);
  return on;
}

int ETableLinearSelect::DoKeyAction(int action) {
  switch (action) {
    case kKeySpace:
      SelectCurrent(0, 0);
      return 1;
    case kKeyEscape:
      if (fixed_) return 0;
      // The owner hears of it once, when the selection became empty.
      BeginChange();
      SelectAllCells(0);
      RefreshSelection();
      dragMode_ = kNoExtension;
      return 1;
    case kKeyEnter:
      if (!Activation()) return 0;
      OnCellActivate(CurrentRow(), CurrentColumn());
      return 1;
    default:
      return 0;
  }
}
