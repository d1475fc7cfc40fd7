/*
 * Gives the rectangle model the table's corners and, unless an extension is under way, its drag
 * anchor.
 */
#include "gui/table/table_rect_select.h"

void ETableRectSelect::BeginMouseSelect(int, int) {
  if (dragMode_ == kNoExtension) GetAnchorCell(&anchor_);
}

void ETableRectSelect::GetCorners(SelectCell* first, SelectCell* last) {
  *first = {VViewScroll::First(), HViewScroll::First()};
  *last = {VViewScroll::End(), HViewScroll::End()};
}
