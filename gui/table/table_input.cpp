// The table's keys and mouse: movement of the current cell, the Enter
// direction, and the automatic scrolling while the button is held beyond
// the cells (the window's 100 ms ticks arrive as moves).
#include <algorithm>

#include "gui/table/table.h"
#include "platform/key_codes.h"

// Key releases and keys without an action return 0; every other key returns 1, even when clamping
// or a refusal leaves the current cell in place.
int ETable::OnTableKey(int message, int key, int isKeyDown) {
  if (!isKeyDown) return 0;
  int action = LookupKeyAction(key);
  if (action == kKeyNone) return 0;
  if (DoKeyAction(action)) return 1;
  switch (action) {
    case kKeyEnter:
      if (enterDirection_ == kEnterStays) return 1;
      // Enter is rewritten as an arrow action, so the movement switch below handles both alike.
      action = enterDirection_ == kEnterDown ? kKeyDown : kKeyRight;
      break;
    case kKeyEscape:
      RevertEdit();
      return 1;
    case kKeySpace:
      return 1;
    default:
      break;
  }
  int row = CurrentRow(), column = CurrentColumn();
  const bool byColumns = enterDirection_ == kEnterRight;
  switch (action) {
    case kKeyUp: --row; break;
    case kKeyDown: ++row; break;
    case kKeyLeft: --column; break;
    case kKeyRight: ++column; break;
    case kKeyPageUp: row -= VViewScroll::PageSize(); break;
    case kKeyPageDown: row += VViewScroll::PageSize(); break;
    case kKeyHome: (byColumns ? column : row) = 0; break;
    case kKeyEnd: (byColumns ? column = HViewScroll::End() : row = VViewScroll::End()); break;
    default: break;
  }
  BeginMouseSelect(key, isKeyDown);
  // std::clamp needs an upper bound no lower than the lower one, hence the max: with First() 0 and
  // End() -1 both bounds are 0. With End() 99, paging 10 down from row 95 gives 105, cut to 99.
  row = std::clamp(row, VViewScroll::First(), std::max(VViewScroll::First(), VViewScroll::End()));
  column = std::clamp(column, HViewScroll::First(), std::max(HViewScroll::First(), HViewScroll::End()));
  SetCurrentCell(row, column, kMoveByUser);
  ExtendMouseSelect(key, isKeyDown);
  return 1;
}

int ETable::OnMouse(int action, int keys, int x, int y) {
  if (OnCellEditKey(action, keys, x, y)) return 0;
  // The anchor is taken before the move below, and left alone while a selection is being extended.
  if (dragMode_ == kNoExtension) GetAnchorCell(&anchor_);
  // The right and bottom edges count as outside: with right at 200, x 199 is inside and x 200
  // beyond.
  const bool left = x < cellView_.left, right = x >= cellView_.right;
  const bool above = y < cellView_.top, below = y >= cellView_.bottom;
  if (TrackMouse(action, x, y)) return 0;
  if (action == platform::kMouseUp) {
    OnButtonUpOutside(keys, x, y);
    return 1;
  }
  const SelectCell previous{CurrentRow(), CurrentColumn()};
  // 0 means inside the cells, 1 beyond one edge, 2 off a corner.
  const int sides = int{left} + int{right} + int{above} + int{below};
  if (sides == 0) {
    if (action == platform::kMouseDoubleClick && !Activation()) return 0;
    int row = 0, column = 0;
    // A point inside the view can still miss the cells, past the last row or column; the current
    // cell then stays.
    if (!PointToCell(&row, &column, x, y)) return 1;
    SetCurrentCell(row, column, kMoveByUser);
  } else {
    // Beyond one side while the button is held: one cell a step towards
    // it, as long as the view can scroll that way.
    if (sides != 1 || action != platform::kMouseMove) return 1;
    int row = CurrentRow(), column = CurrentColumn();
    if (left && HViewScroll::Position() > HViewScroll::First()) --column;
    if (right && HViewScroll::Position() < HViewScroll::LastStart()) ++column;
    if (above && VViewScroll::Position() > VViewScroll::First()) --row;
    if (below && VViewScroll::Position() < VViewScroll::LastStart()) ++row;
    if (row == previous.row && column == previous.column) return 1;
    SetCurrentCell(row, column, kMoveByUser);
  }
  // Read again because SetCurrentCell may have been refused: the filter gets the cell reached, not
  // the one asked for.
  const SelectCell cell{CurrentRow(), CurrentColumn()};
  if (!RepeatFilter(action, cell, previous)) OnCellMouse(action, keys, cell);
  return 1;
}

void ETable::SelectAtPointer(int keys, const SelectCell&) { SelectByKeys(keys, Toggle() ? 0 : 1); }

void ETable::ExtendToPointer(int, int, int keys) { SelectByKeys(keys, Toggle() ? 0 : 1); }
