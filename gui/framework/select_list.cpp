/*
 * Connects the scroll list to an item list, which supplies the row texts and holds the selection.
 */
#include "gui/framework/select_list.h"

#include <algorithm>

int ESelectList::GetItemText(int row, std::string& text, int* selected) {
  // Returns before writing to selected, so the caller's value stands when there is no row.
  if (row < 0 || row >= list_->Count()) return 0;
  *selected = list_->IsSelected(row);
  return FormatItem(list_->GetValue(row), text);
}

int ESelectList::FormatItem(EList::Value value, std::string& text) {
  text = value ? reinterpret_cast<const char*>(value) : "";
  return 1;
}

int ESelectList::ToggleCell(const SelectCell& cell) {
  if (cell.row < 0 || cell.row >= list_->Count()) return 0;
  const int on = list_->IsSelected(cell.row) ? 0 : 1;
  list_->SelectRange(cell.row, cell.row, on);
  return on;
}

void ESelectList::ResetView() {
  Recount();
  VViewScroll::StorePosition(0);
  if (VViewScroll::Focus() != 0) RequestFocusRedraw();
  // Assigned directly, not through SetFocusItem, so going back to the top does not change the
  // selection.
  VViewScroll::focus_ = 0;
  RefreshView();
}
void ESelectList::RefreshView() {
  SetFocusState(GetItemCount() > 0 ? 1 : 0);
  RedrawFocusBox(0);
  VViewScroll::UpdateScrollBar();
  InvalidateAll();
}
