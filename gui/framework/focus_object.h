#pragma once
// A scroller with a focus item: the current unit (a table's row or
// column, a list's focus row), which the movement keys move and which is
// kept in view. A change of the focus item asks the focus box to redraw.
#include "gui/framework/focus_box.h"
#include "gui/framework/scroll_object.h"

class EFocusObject : public EScrollObject, public virtual EFocusBoxHandler {
 public:
  // How SetFocusItem brings the item into view.
  enum How { kFocusAtTop = 0, kFocusAfterOne = 1, kFocusKeepRow = 2, kFocusNoScroll = 3 };

  void SetRange(int lastStart, int first) override;
  // The item limited to [first, end] becomes the focus; unless how is
  // kFocusNoScroll it is brought into view (ScrollIntoView).
  virtual void SetFocusItem(int item, int how);

  // Movement keys; 1 when the key was used (left and right are swallowed).
  int OnFocusKey(int key, int isKeyDown);
  // Scrolls so that the focus is visible: how 2 keeps it on the row the
  // previous focus had, 1 gives one unit of context above it, 0 puts it
  // at the top, other values are that many units of context.
  void ScrollIntoView(int how);

  void FocusUp() { SetFocusItem(focus_ - 1, kFocusKeepRow); }
  void FocusDown() { SetFocusItem(focus_ + 1, kFocusKeepRow); }
  void FocusPageUp() { SetFocusItem(focus_ - PageBack(position_), kFocusKeepRow); }
  void FocusPageDown() { SetFocusItem(focus_ + PageForward(position_), kFocusKeepRow); }
  void FocusFirst() { SetFocusItem(first_ - 1, kFocusAtTop); }
  void FocusLast() { SetFocusItem(end_ + 1, kFocusAfterOne); }
  void ShowFocusItem(int item) { SetFocusItem(item, kFocusAfterOne); }
  // Limits the focus to the range without a redraw.
  void ClampFocus() { focus_ = Clamped(focus_); }

  int Focus() const { return focus_; }
  int PreviousFocus() const { return previousFocus_; }

 protected:
  int Clamped(int item) const { return item < first_ ? first_ : item > end_ ? end_ : item; }
  int focus_ = 0;
  int previousFocus_ = 0;
};
