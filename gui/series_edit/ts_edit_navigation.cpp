// The series editor's current entry: moves by keys, mouse and searches,
// the view following it, and the one range of selected entries.
#include <algorithm>
#include <cmath>

#include "core/app/window_requests.h"
#include "core/text/na_value.h"
#include "gui/series_edit/ts_edit_document.h"
#include "gui/window_dialogs/value_find_dialog.h"
#include "platform/key_codes.h"

void TSEditDocument::RepaintAll() {
  const ZoneRect zone = GetZoneRect();
  InvalidateZoneRect(zone.top, zone.left, zone.bottom, zone.right);
}

// Both entries are turned into cells with the current row geometry, so UpdateGeometry has to run
// first whenever the entry range has changed. The focus items are set without scrolling; the cell
// being left is then handed to ScrollCellIntoView. OnResize passes the same entry twice because
// nothing moved.
void TSEditDocument::ScrollEntryIntoView(int entry, int previous) {
  int row = 0, column = 0, previousRow = 0, previousColumn = 0;
  EntryToCell(entry, &row, &column);
  EntryToCell(previous, &previousRow, &previousColumn);
  VViewScroll::SetFocusItem(row, kFocusNoScroll);
  HViewScroll::SetFocusItem(column, kFocusNoScroll);
  RequestFocusRedraw();
  ScrollCellIntoView(previousRow, previousColumn);
}

// The target is settled first, then the open edit is stored, and only then does the current entry
// change, so a refused edit leaves the position untouched. A target equal to the current entry
// counts as success and leaves an open edit open.
int TSEditDocument::MoveTo(int target, int allowEdge) {
  const int edge = allowEdge && Editable() && IsJustOutside(target);
  if (!edge) target = std::clamp(target, first_, last_);
  if (target == current_) return 1;
  if (StoreOpenEdit() < 0) return 0;
  previous_ = current_;
  current_ = target;
  // The new observation can shift firstRow_, so the geometry is renewed before the entry is turned
  // into a cell below. With 4 per row, no offset and first_ going from 0 to -1, firstRow_ becomes
  // -1 and entry -1 lands in row 0, column 3.
  if (edge) {
    InsertObservation(target, "Add Item");
    UpdateGeometry();
    RepaintAll();
  }
  ScrollEntryIntoView(current_, previous_);
  RedrawFocusBox(2);
  ShowCurrentValue();
  return 1;
}

void TSEditDocument::ActivateAt(int observation) {
  Activate();
  if (observation > 0) MoveTo(observation - 1, 0);
}

int TSEditDocument::CanLeaveCell(int row, int column, int how) {
  // MoveTo stores the open edit itself.
  return 1;
}

// False means there is no box to draw: the focus state is not 1, the previous entry no longer lies
// in the series, or its cell is scrolled out of view.
bool TSEditDocument::GetAltFocusBox(ClientRect* box) {
  if (FocusState() != 1 || previous_ < first_ || previous_ > last_) return false;
  int row = 0, column = 0;
  EntryToCell(previous_, &row, &column);
  GridRect grid;
  GetCellRect(&grid, row, column);
  ZoneRect zone;
  if (!VisiblePart(grid, &zone)) return false;
  *box = ZoneRectToClient(zone);
  return true;
}

// ---- Keys.

int TSEditDocument::OnKey(int message, int key, int isKeyDown) {
  // What is typed goes into the edit line at once, which takes the keys.
  const int typed = message == kCharMessage && !GetReadOnly();
  if (editor_ && (EditorHasFocus() || typed)) return editor_->OnKey(message, key, isKeyDown);
  return OnTableKey(message, key, isKeyDown);
}

int TSEditDocument::OnTableKey(int message, int key, int isKeyDown) {
  if (!isKeyDown) return 0;
  const int action = LookupKeyAction(key);
  if (action == kKeyNone || action == kKeySpace) return 0;
  // The anchor is the current entry, so it must be taken before the move below changes it. An
  // extension already under way keeps its anchor.
  if (DragModeNow() == kNoExtension) GetAnchorCell(&anchor_);
  const int rowStep = perRow_;
  const int pageStep = perRow_ * std::max(1, VViewScroll::PageSize());
  switch (action) {
    // Only Left and Right may step past an end and add an observation. The other moves are
    // clamped: with 7 per row, last_ 9 and current_ 5, Down aims at 12 and stops at 9.
    case kKeyUp: MoveTo(current_ - rowStep, 0); break;
    case kKeyDown: MoveTo(current_ + rowStep, 0); break;
    case kKeyLeft: MoveTo(current_ - 1, 1); break;
    case kKeyRight: MoveTo(current_ + 1, 1); break;
    case kKeyPageUp: MoveTo(current_ - pageStep, 0); break;
    case kKeyPageDown: MoveTo(current_ + pageStep, 0); break;
    case kKeyHome: MoveTo(first_, 0); break;
    case kKeyEnd: MoveTo(last_, 0); break;
    case kKeyEnter:
      if (StoreOpenEdit() >= 0) AfterEditEnds();
      break;
    case kKeyEscape:
      ShowCurrentValue();
      break;
    default:
      return 0;
  }
  // Enter and Escape end an edit without navigating, so they leave the selection alone even with
  // Shift held.
  if (action != kKeyEnter && action != kKeyEscape) ExtendIfShift(HeldKeys());
  RedrawFocusBox(1);
  return 1;
}

// ---- Mouse.

int TSEditDocument::OnMouse(int action, int keys, int x, int y) {
  if (action == platform::kMouseUp) {
    OnButtonUpOutside(keys, x, y);
    return 1;
  }
  const int dragging = action == platform::kMouseMove && (keys & platform::kMkLButton);
  if (action != platform::kMouseDown && action != platform::kMouseDoubleClick && !dragging) return 0;
  if (DragModeNow() == kNoExtension) GetAnchorCell(&anchor_);
  const ZoneRect& view = CellView();
  const bool left = x < view.left, right = x >= view.right;
  const bool above = y < view.top, below = y >= view.bottom;
  if (!left && !right && !above && !below) {
    int row = 0, column = 0;
    if (!PointToCell(&row, &column, x, y)) return 1;
    // A press or double click may land just outside the series and add an observation there; a
    // drag is clamped to the series, so sweeping over blank cells adds none.
    if (!MoveTo(CellToEntry(row, column), action != platform::kMouseMove)) return 1;
  } else {
    // Held beyond the cells: one observation or row a step towards the
    // pointer while the view can scroll that way.
    if (!dragging) return 1;
    int target = current_;
    // The directions add up, so a pointer beyond the top left corner moves back one row and one
    // observation. Once the view cannot scroll further, target stays at current_ and nothing
    // happens.
    if (left && HViewScroll::Position() > HViewScroll::First()) target -= 1;
    if (right && HViewScroll::Position() < HViewScroll::LastStart()) target += 1;
    if (above && VViewScroll::Position() > VViewScroll::First()) target -= perRow_;
    if (below && VViewScroll::Position() < VViewScroll::LastStart()) target += perRow_;
    if (target == current_ || !MoveTo(target, 0)) return 1;
  }
  if (dragging)
    ExtendToCurrent((keys & platform::kMkControl) ? 0 : 1);
  else
    SelectByKeys(keys, 0);
  RedrawFocusBox(1);
  return 1;
}

// ---- The selection.

int TSEditDocument::IsSelected(const SelectCell& cell) {
  return cell.row >= selectedFirst_ && cell.row <= selectedLast_ ? 1 : 0;
}

void TSEditDocument::SelectAllCells(int on) {
  if (on) {
    selectedFirst_ = first_;
    selectedLast_ = last_;
  } else {
    selectedFirst_ = 0;
    selectedLast_ = -1;
  }
}

// The selection is one unbroken range. Adding entry 9 to 3..5 gives 3..9, filling the gap. Taking
// entry 5 out of 3..8 leaves 3..4, because everything from the removed entry on goes too.
void TSEditDocument::SelectRange(const SelectCell& a, const SelectCell& b, int on) {
  const int low = std::min(a.row, b.row), high = std::max(a.row, b.row);
  if (on) {
    if (selectedLast_ < selectedFirst_) {
      selectedFirst_ = low;
      selectedLast_ = high;
    } else {
      selectedFirst_ = std::min(selectedFirst_, low);
      selectedLast_ = std::max(selectedLast_, high);
    }
  } else if (low >= selectedFirst_ && low <= selectedLast_) {
    selectedLast_ = low - 1;
  } else if (high == selectedLast_) {
    selectedFirst_ = high + 1;
  }
}

int TSEditDocument::ToggleCell(const SelectCell& cell) {
  const int on = IsSelected(cell) ? 0 : 1;
  SelectRange(cell, cell, on);
  return on;
}

void TSEditDocument::SnapshotSelection() {
  snapshotFirst_ = selectedFirst_;
  snapshotLast_ = selectedLast_;
}

int TSEditDocument::CountSelected() { return selectedLast_ >= selectedFirst_ ? selectedLast_ - selectedFirst_ + 1 : 0; }

// Only cells whose state differs from the range SnapshotSelection stored are redrawn, so the
// snapshot must be taken before the selection changes. Growing 3..5 to 3..7 redraws just entries 6
// and 7.
void TSEditDocument::RedrawSelection() {
  const int firstRow = VViewScroll::Position();
  const int lastRow = std::min(VViewScroll::End(), firstRow + VisibleRowCount());
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 0; column < perRow_; ++column) {
      const int e = CellToEntry(row, column);
      const bool now = e >= selectedFirst_ && e <= selectedLast_;
      const bool before = e >= snapshotFirst_ && e <= snapshotLast_;
      if (now != before) RedrawCell(row, column);
    }
}

void TSEditDocument::SelectAll() {
  BeginChange();
  SelectAllCells(1);
  RefreshSelection();
}

// ---- Searches.

int TSEditDocument::FindValue(double v) {
  const bool missing = IsNA(v);
  // The tolerance scales with the searched value: 1000 allows a difference of 1e-9, while 0
  // matches only exactly.
  const double tolerance = std::fabs(v) * kFindTolerance;
  // The search includes the current entry and does not wrap round to the start.
  for (int e = std::max(current_, first_); e <= last_; ++e) {
    const double x = Value(e);
    if (missing ? IsNA(x) : !IsNA(x) && std::fabs(x - v) <= tolerance) {
      MoveTo(e, 0);
      RedrawFocusBox(1);
      return 1;
    }
  }
  Requests().Alert("Not found");
  return 0;
}

void TSEditDocument::Find() {
  double v = 0;
  if (RunValueFindDialog(Host(), &v)) FindValue(v);
}

int TSEditDocument::GoToExtreme(int largest) {
  int best = -1;
  for (int e = first_; e <= last_; ++e) {
    const double x = Value(e);
    // Missing observations take no part in the comparison.
    if (IsNA(x)) continue;
    // Strict comparisons: the first of equal values wins.
    if (best < 0 || (largest ? x > Value(best) : x < Value(best))) best = e;
  }
  if (best < 0) return 0;
  MoveTo(best, 0);
  return 1;
}
