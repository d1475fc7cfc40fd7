/*
 * Runs a drag from the first press to the drop. TrackMouse sees each action first and disarms on a
 * press; OnCellMouse may then arm the drag on a selected cell, a later move starts it and follows
 * the pointer through the drop target functions, and OnButtonUpOutside transfers the items or
 * treats the press as a click.
 */
#include "gui/framework/drag_drop.h"

#include "gui/framework/document.h"
#include "gui/framework/drop_target.h"
#include "platform/key_codes.h"

void EDragDrop::SetOptions(int flags) {
  selectOnClick_ = (flags & kSelectOnClick) ? 1 : 0;
  activation_ = (flags & kActivation) ? 1 : 0;
  dragEnabled_ = (flags & kDragsEnabled) ? 1 : 0;
  passOn_ = (flags & kPassOnMoves) ? 1 : 0;
  toggle_ = (flags & kClickToggles) ? 0 : 1;
  escapePasses_ = (flags & kEscapePasses) ? 1 : 0;
  dragging_ = 0;
}

int EDragDrop::TrackMouse(int action, int x, int y) {
  if (action == platform::kMouseDown) {
    downX_ = x;
    downY_ = y;
    dragArmed_ = 0;
  }
  if (!dragEnabled_ || action != platform::kMouseMove) {
    // Any action other than a move sets the state back to 1, so RepeatFilter must come after this
    // call for its 2 to last.
    clickState_ = 1;
    return 0;
  }
  // Only a press on a selected cell starts a drag; a move that has not
  // left the press point is no drag yet.
  if (!dragging_ && (!dragArmed_ || (x == downX_ && y == downY_))) return 0;
  if (!sourceDocument_) return 0;
  if (!dragging_) {
    dragging_ = 1;
    BeginDrag(downX_, downY_);
  }
  const int accepted = TrackDragOver(sourceDocument_->Host(), dragFormat_, sourceDocument_);
  // Without kPassOnMoves a running drag takes the move even when it is refused; with it, a refused
  // move gives 0.
  return accepted || !passOn_ ? 1 : 0;
}

int EDragDrop::RepeatFilter(int action, const SelectCell& cell, const SelectCell& previous) {
  if (action == platform::kMouseDoubleClick && SameCell(cell, previous)) {
    clickState_ = 2;
    return 1;
  }
  return action == platform::kMouseMove && SameCell(cell, previous) ? 1 : 0;
}

void EDragDrop::OnCellMouse(int action, int keys, const SelectCell& cell) {
  if (dragging_) return;
  if (action == platform::kMouseDown && dragEnabled_ && IsSelected(cell)) {
    dragArmed_ = 1;
    return;
  }
  if (selectOnClick_) SelectAtPointer(keys, cell);
}

void EDragDrop::OnButtonUpOutside(int keys, int x, int y) {
  if (dragging_) {
    RunDragTransfer();
    return;
  }
  if (dragArmed_) {
    dragArmed_ = 0;
    ExtendToPointer(x, y, keys);
  }
}

void EDragDrop::RunDragTransfer() {
  // Cleared before the calls below, so the source no longer counts as dragging while the target
  // handles the items.
  dragging_ = 0;
  dragArmed_ = 0;
  int format = dragFormat_;
  std::string buffer;
  platform::WindowSystem* system = sourceDocument_ ? sourceDocument_->Host().System() : nullptr;
  // The target is asked only when there are items, and the loop runs only when it agrees.
  if (BeginDragItems(&format, buffer) && BeginDrop(format)) {
    const void* item = nullptr;
    int itemFormat = format;
    while (NextDragItem(&itemFormat, buffer, &item)) DropItem(format, item);
    FinishDrop(sourceDocument_->Host());
    EndDragItems(format, buffer);
  } else if (EDocument* target = CurrentDropTarget()) {
    // A refused drop leaves no feedback behind.
    const ZonePoint old = CurrentDropPoint();
    target->DropData(nullptr, &old);
    ForgetDropTarget(target);
  }
  SetCursorShape(system, 0);
}
