#pragma once
// The list inside a dialog's "DialogList" control: a select list without
// a mark column that takes no drops, scrolls from the control's own bar
// and tells its dialog only of a double click it took as a choice (list
// flag 2). A dialog binds it with EDialog::AttachSelectList.
#include "gui/framework/select_list.h"

class DialogSelectList : public ESelectList {
 public:
  // The flags of EScrollList; the list is the caller's.
  DialogSelectList(int flags, EList* list) : ESelectList(flags, list) {}

  int GetLeftMargin() override { return 0; }
  int QueryDrop(int x, int y) override { return 0; }
  int AcceptDrop(int x, int y) override { return 0; }
  // The list's own handling; nonzero only for a double click it took.
  int OnMouse(int action, int keys, int x, int y) override;
  // The control's bar moved the view; the window procedure redraws the
  // focus box itself.
  void OnVScroll(int code, int position) override;
  // The bar shows the list's range once the control is ready.
  void Initialize() override { VViewScroll::UpdateScrollBar(); }
};

// A dialog list whose item values point to NUL-terminated texts (a null
// value shows an empty row): the select list's own rows.
class ListBoxTextSelector : public DialogSelectList {
 public:
  using DialogSelectList::DialogSelectList;
};

// A text list that tells whether the pick it last reported was meant as
// the choice: a double click, or Enter (with list flag 2); a move of the
// focus by the keys reports a pick that is not.
class ChoosingTextSelector : public ListBoxTextSelector {
 public:
  using ListBoxTextSelector::ListBoxTextSelector;

  int OnMouse(int action, int keys, int x, int y) override;
  int OnKey(int message, int key, int isKeyDown) override;
  bool Chosen() const { return chosen_; }

 private:
  bool chosen_ = false;
};
