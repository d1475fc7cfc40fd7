#pragma once
// A scroll list over an item list: the items' values become the rows'
// texts through FormatItem, and the selection lives in the item list.
// Dialog lists and the program's picker lists derive from it.
#include <string>

#include "gui/framework/elist.h"
#include "gui/framework/scroll_list.h"

class ESelectList : public EScrollList {
 public:
  // The list is the caller's and must outlive this view.
  ESelectList(int flags, EList* list) : EScrollList(flags), list_(list) {}

  int GetItemCount() override { return list_->Count(); }
  int GetItemState(int row) override { return list_->GetChangeState(row); }
  int GetItemText(int row, std::string& text, int* selected) override;
  // The row's text for an item value: by default the value points to a
  // NUL-terminated string (0 gives an empty text). 1 when there is a text.
  virtual int FormatItem(EList::Value value, std::string& text);

  void SelectAllCells(int on) override { list_->SelectAll(on); }
  void SelectRange(const SelectCell& a, const SelectCell& b, int on) override { list_->SelectRange(a.row, b.row, on); }
  void SnapshotSelection() override { list_->SnapshotSelection(); }
  int IsSelected(const SelectCell& cell) override { return list_->IsSelected(cell.row); }
  // Flips the row's selection without repainting; its new state, 0 past
  // the items.
  int ToggleCell(const SelectCell& cell) override;
  int CountSelected() override { return list_->SelectedCount(); }

  // After the list's contents changed: the range again, and the view back
  // at the top (ResetView) or where it was, as far as it still can be.
  void ResetView();

  EList* List() const { return list_; }

 private:
  // What both views end with: the focus box of a list with or without
  // items, the bar and the whole window repainted.
  void RefreshView();
  EList* list_;
};
