/*
 * Spreads an option word over separate 0 or 1 fields, and clears dragging_ whatever the flags say.
 */
#include "gui/drag_drop.h"

void EDragDrop::SetOptions(int flags) {
  selectOnClick_ = (flags & kSelectOnClick) ? 1 : 0;
  activation_ = (flags & kActivation) ? 1 : 0;
  dragEnabled_ = (flags & kDragsEnabled) ? 1 : 0;
  passOn_ = (flags & kPassOnMoves) ? 1 : 0;
  toggle_ = (flags & kClickToggles) ? 0 : 1;
  escapePasses_ = (flags & kEscapePasses) ? 1 : 0;
  dragging_ = 0;
}
