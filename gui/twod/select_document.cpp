/*
 * Carries out the selection steps on the item list. Display rows pass through DisplayToItem first,
 * so an override of that mapping redirects every step that starts from a row.
 */
#include "gui/twod/select_document.h"

#include "gui/framework/command_ids.h"
#include "gui/twod/document_menus.h"

int ESelectDocument::ItemOfRow(int row) {
  const int item = DisplayToItem(row);
  // A mapping may give an index outside the list; -1 lets callers treat such a row as unselected.
  return item >= 0 && item < items_.Count() ? item : -1;
}

void ESelectDocument::SelectRange(const SelectCell& a, const SelectCell& b, int on) {
  items_.SelectRange(DisplayToItem(a.row), DisplayToItem(b.row), on);
}

int ESelectDocument::IsSelected(const SelectCell& cell) {
  const int item = ItemOfRow(cell.row);
  return item < 0 ? 0 : items_.IsSelected(item);
}

int ESelectDocument::ToggleCell(const SelectCell& cell) {
  const int item = ItemOfRow(cell.row);
  if (item < 0) return 0;
  const int on = items_.IsSelected(item) ? 0 : 1;
  items_.SelectRange(item, item, on);
  // Returns the new state, so 0 means either switched off or no item there.
  return on;
}

void ESelectDocument::SelectAllCells(int on) {
  if (items_.Count() > 0) items_.SelectAll(on);
}

void ESelectDocument::SelectAll() {
  // SelectAllCells alone neither announces nor redraws, so the change is bracketed here.
  BeginChange();
  SelectAllCells(1);
  RefreshSelection();
}

void ESelectDocument::UpdateDocumentMenus() {
  const bool selected = CountSelected() > 0;
  for (int id : {command::kCut, command::kCopy, command::kDelete}) EnableDocumentCommand(Host(), id, selected);
  EnableDocumentCommand(Host(), command::kCopySpecial, false);
  EnableDocumentCommand(Host(), command::kSelectAll, true);
  EnableDocumentCommand(Host(), command::kPaste, CanPaste() != 0);
}
