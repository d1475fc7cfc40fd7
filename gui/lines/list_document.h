#pragma once
// A line document whose lines are the items of an item list with a
// selection each: the window has a selection, prints and exports as a
// table, and takes Select All. Derived windows give each item's text.
#include "gui/lines/line_document.h"
#include "gui/twod/select_document.h"

class EListDocument : public ELineDocument, public ESelectDocument {
 public:
  EListDocument(WindowHost& host, int listFlags, EDocument* owner);

  int GetItemCount() override { return Items().Count(); }
  // 1 newly selected, 2 newly deselected, 0 unchanged (the item flags).
  int GetItemState(int row) override { return Items().GetChangeState(row); }
  // The Edit menu follows whether anything is selected.
  void MarkSelectionChanged() override;
};
