/*
 * Gives the cell set model the table's corners and drag anchor; Space is the one key handled, and
 * others answer 0.
 */
#include "gui/table/table_scattered_select.h"

void ETableScatteredSelect::BeginMouseSelect(int, int) {
  if (dragMode_ == kNoExtension) GetAnchorCell(&anchor_);
}

int ETableScatteredSelect::DoKeyAction(int action) {
  if (action != kKeySpace) return 0;
  SelectCurrent(0, 0);
  return 1;
}

void ETableScatteredSelect::GetCorners(SelectCell* first, SelectCell* last) {
  *first = {VViewScroll::First(), HViewScroll::First()};
  *last = {VViewScroll::End(), HViewScroll::End()};
}
