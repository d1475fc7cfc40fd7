/*
 * Joins a window, a document and a scrolling list in one object that is its own source document.
 * Mouse and key events go first to EScrollList, and a double click or Enter it has handled may
 * then open the line in focus through OpenLine. A resize resets both the list rectangle and the
 * horizontal range, while a change in activity or between empty and filled marks the menus stale.
 */
#include "gui/lines/line_document.h"

#include <algorithm>

#include "platform/key_codes.h"

ELineDocument::ELineDocument(WindowHost& host, int listFlags, EDocument* owner)
    : EWindow(host), EDocument(host), EScrollList(listFlags) {
  SetSourceDocument(this);
  SetOwner(owner);
}

int ELineDocument::GetLeftMargin() { return HViewScroll::PositionToPixels(HViewScroll::Position()); }

void ELineDocument::NoteHasItems() {
  const int has = GetItemCount() > 0 ? 1 : 0;
  if (has != hasItems_) SetMenusStale();
  hasItems_ = has;
}

void ELineDocument::RefreshLines() {
  ResetKeyBuffer();
  if (!IsReady()) return;
  Recount();
  NoteHasItems();
  // Recount comes first, since a focus beyond the end of a shortened list has to be pulled back
  // before the lines are painted.
  VViewScroll::ClampFocus();
  if (PaintHold() <= 0) {
    InvalidateAll();
    RedrawFocusBox(1);
  }
}

void ELineDocument::SetWidthRange() {
  // At least 1, because the widths are divided by it. A last column starting at 200 and 56 wide,
  // with a gap of 8, gives an end of 256 / 8 = 32.
  const int unit = std::max(1, columnGap_);
  int width = 0;
  if (const int stops = TabStopCount()) {
    const auto& last = Stop(stops - 1);
    width = static_cast<int>(last.start + last.width);
  }
  const ZoneRect& view = VViewScroll::ViewRect();
  HViewScroll::SetPixelsPerUnit(unit);
  HViewScroll::SetViewRect(view.top, view.left, view.bottom, view.right);
  HViewScroll::SetPageSize(std::max(1, (view.right - view.left) / unit));
  HViewScroll::SetEnd(width / unit);
  HViewScroll::UpdateScrollBar();
}

void ELineDocument::Initialize() {
  if (LineHeight() == 0) Measure();
  const ZoneRect r = GetZoneRect();
  SetListRect(r.top, r.left, r.bottom, r.right);
  SetWidthRange();
}

void ELineDocument::OnResize() {
  const ZoneRect r = GetZoneRect();
  SetListRect(r.top, r.left, r.bottom, r.right);
  SetWidthRange();
  NoteHasItems();
}

void ELineDocument::OpenFocusLine() {
  if (GetItemCount() <= 0) return;
  OpenLine(VViewScroll::Focus());
  Host().UpdateMenuStates();
}

int ELineDocument::OnMouse(int action, int keys, int x, int y) {
  const int handled = EScrollList::OnMouse(action, keys, x, y);
  // The list has already handled the event, so the click state and focus used here are those it
  // left.
  if (handled && action == platform::kMouseDoubleClick && ClickState() == 2) OpenFocusLine();
  return handled;
}

int ELineDocument::OnKey(int message, int key, int isKeyDown) {
  const int handled = EScrollList::OnKey(message, key, isKeyDown);
  if (handled && isKeyDown && LookupKeyAction(key) == kKeyEnter && ClickState() == 2) OpenFocusLine();
  return handled;
}

void ELineDocument::OnHScroll(int code, int position) { HViewScroll::OnScrollCode(code, position); }

void ELineDocument::OnVScroll(int code, int position) { VViewScroll::OnScrollCode(code, position); }

void ELineDocument::OnActivate() {
  if (!active_) SetMenusStale();
  active_ = 1;
  RedrawFocusBox(1);
}

void ELineDocument::OnDeactivate() {
  if (active_) SetMenusStale();
  active_ = 0;
  RedrawFocusBox(1);
}
