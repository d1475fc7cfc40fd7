/*
 * Moves a focus item within a scrolled range and keeps it in view. Keys become focus moves;
 * SetFocusItem clamps the item, scrolls if needed and requests a redraw only when the focus
 * changed.
 */
#include "gui/framework/focus_object.h"

#include <algorithm>

void EFocusObject::SetRange(int lastStart, int first) {
  EScrollObject::SetRange(lastStart, first);
  focus_ = previousFocus_ = first;
}

void EFocusObject::SetFocusItem(int item, int how) {
  // Stored before scrolling, because kFocusKeepRow works out the old row from it.
  previousFocus_ = focus_;
  focus_ = Clamped(item);
  if (how != kFocusNoScroll) ScrollIntoView(how);
  if (focus_ != previousFocus_) RequestFocusRedraw();
}

void EFocusObject::ScrollIntoView(int how) {
  int context = how;  // other values are the context itself
  if (how == kFocusKeepRow) {
    const int row = previousFocus_ - position_;
    if (row >= 0 && row < PageForward(position_))
      context = row;
    else
      how = kFocusAfterOne;
  }
  if (how == kFocusAfterOne) context = 1;
  if (how == kFocusAtTop) context = 0;

  if (position_ <= focus_ && focus_ < position_ + PageForward(position_)) return;
  // With position_ 10, the focus going from 12 to 30 under kFocusKeepRow gives context 2 and start
  // 28, if the limits allow.
  const int start = std::min(lastStart_, std::max(first_, focus_ - context));
  ScrollTo(focus_ < start + PageForward(start) ? start : focus_);
}

int EFocusObject::OnFocusKey(int key, int isKeyDown) {
  if (!isKeyDown) return 0;
  switch (LookupKeyAction(key)) {
    case kKeyUp: FocusUp(); return 1;
    case kKeyDown: FocusDown(); return 1;
    case kKeyPageUp: FocusPageUp(); return 1;
    case kKeyPageDown: FocusPageDown(); return 1;
    case kKeyHome: FocusFirst(); return 1;
    case kKeyEnd: FocusLast(); return 1;
    case kKeyLeft:
    case kKeyRight: return 1;
    default: return 0;
  }
}
