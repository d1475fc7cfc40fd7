/*
 * Lays out, paints and drives an owner-drawn list whose rows are the units of the vertical
 * scroller. Row geometry needs the height that Measure supplies, so SetListRect measures first
 * when that has not been done. Painting and hit testing share one mapping between row and y, built
 * on the scroll position and row height. Keys and the mouse move the focus row, and the selection
 * gestures then work from that row and from an anchor read before the move.
 */
#include "gui/framework/scroll_list.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace {

bool Meets(const ZoneRect& a, const ZoneRect& b) {
  return a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;
}

}  // namespace

EScrollList::EScrollList(int flags) { SetOptions(flags); }

double EScrollList::ColumnOffset(int character, int length) {
  return RepeatedCharWidth(length, static_cast<char>(character)) + columnGap_;
}

void EScrollList::Measure() {
  AcquireDC();
  SelectTableFont();
  const DisplayFontMetrics metrics = GetFontMetrics();
  lineHeight_ = metrics.lineHeight;
  // Stored before the tab stops are laid out, because ColumnOffset adds this gap to the widths it
  // returns.
  columnGap_ = metrics.charWidth;
  LayoutTabStops();
  VViewScroll::SetPixelsPerUnit(linesPerRow_ * lineHeight_);
  ReleaseTableFont();
  ReleaseDC();
}

void EScrollList::SetListRect(int top, int left, int bottom, int right) {
  if (lineHeight_ == 0) Measure();
  const int viewTop = top + GetTitleHeight();
  VViewScroll::SetViewRect(viewTop, left, bottom, right);
  // Only whole rows count: 100 pixels at 16 per row make a page of 6. A view lower than one row
  // still gets a page of 1.
  VViewScroll::SetPageSize(std::max(1, (bottom - viewTop) / GetRowHeight()));
  Recount();
}

void EScrollList::Recount() {
  // An empty list passes -1, which puts the last start below the first row, and the scroll bar is
  // then shown disabled.
  VViewScroll::SetEnd(GetItemCount() - 1);
  VViewScroll::UpdateScrollBar();
}

// With the view's top at 20, position 5 and 16-pixel rows, row 7 spans y 52 to 68; RowFromY turns
// y 60 back into (60 - 20 + 80) / 16 = 7. Rows above the position get a top above the view.
ZoneRect EScrollList::GetRowRect(int row) {
  const ZoneRect& view = VViewScroll::ViewRect();
  const int top = view.top + (row - VViewScroll::Position()) * GetRowHeight();
  return {top, view.left, top + GetRowHeight(), view.right};
}

int EScrollList::RowFromY(int y) {
  return (y - VViewScroll::ViewRect().top + VViewScroll::Position() * GetRowHeight()) / GetRowHeight();
}

void EScrollList::Paint() {
  if (PaintPhase() == 0) return;
  PaintRows(VViewScroll::Position(), UpdateRect());
  EndPaintPhase();
}

void EScrollList::PaintRows(int firstRow, const ZoneRect& update) {
  AcquireDC();
  SelectTableFont();
  std::string text;
  // The page counts whole rows only, so the loop runs past it to reach a row cut by the bottom
  // edge.
  const int lastRow = VViewScroll::Position() + VViewScroll::PageSize() + 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    const ZoneRect rect = GetRowRect(row);
    if (!Meets(rect, update)) continue;
    text.clear();
    int selected = 0;
    // Without an item the row's rectangle is still drawn, as an empty cell, so that old pixels
    // below the last item are wiped.
    if (GetItemText(row, text, &selected))
      DrawRowText(text, selected ? kRowSelected : kRowNormal, rect);
    else
      DrawCellText({0, kRowNormal, nullptr, nullptr, ZoneRectToClient(rect), ZoneRectToClient(rect)});
  }
  if (const int titleHeight = GetTitleHeight()) {
    const ZoneRect& view = VViewScroll::ViewRect();
    text.clear();
    GetTitleText(text);
    DrawRowText(text, kRowTitle, {view.top - titleHeight, view.left, view.top, view.right});
  }
  // The drop frame inverts what is on the screen, so it has to follow the drawing of the row's
  // text.
  if (dropRow_ >= 0) {
    const ClientRect r = ZoneRectToClient(GetRowRect(dropRow_));
    InvertFrame(r.left, r.top, r.right, r.bottom);
  }
  if (FocusBoxShown()) DrawFocusRectangle(ZoneRectToClient(FocusBox()));
  ValidateZoneRect(update.top, update.left, update.bottom, update.right);
  ReleaseTableFont();
  ReleaseDC();
}

// Each pass draws one piece up to a tab or new-line: "a\tb\nc" puts a and b in columns 0 and 1,
// then c in column 0 one line lower. A trailing tab leaves an empty last piece, which is drawn as
// well. The left margin shifts the columns, while the fill still ends at the rectangle's right
// edge.
void EScrollList::DrawRowText(const std::string& text, int state, const ZoneRect& rect) {
  const int margin = GetLeftMargin();
  const int half = columnGap_ / 2;
  int lineTop = rect.top;
  std::size_t start = 0;
  int column = 0;
  for (;;) {
    const std::size_t end = text.find_first_of("\t\n", start);
    const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    ZoneRect stop;
    const int alignment = GetTabStop(column, stop.left, stop.right);
    // The last stop and a free-running one reach the right edge.
    const bool free = alignment == kNoTabStop;
    // Text past the last stop starts where the last stop ends.
    const int stopLeft = column < TabStopCount() ? stop.left
                         : TabStopCount() > 0  ? static_cast<int>(Stop(TabStopCount() - 1).start + Stop(TabStopCount() - 1).width)
                                               : 0;
    const int left = rect.left - margin + stopLeft;
    const int right = free ? rect.right : rect.left - margin + stop.right;
    CellFormat format{free ? 0 : alignment, 0, 0};
    const ClientRect cell = ZoneRectToClient({lineTop, left, lineTop + lineHeight_, right});
    const ClientRect inset{cell.left + half, cell.top, cell.right - half, cell.bottom};
    DrawCellText({0, state, &format, piece.c_str(), inset, cell});
    const bool lineEnds = end == std::string::npos || text[end] == '\n';
    // Fills from the last column to the right edge in the row's state, so a selected row is
    // coloured over its full width.
    if (lineEnds && right < rect.right) {
      const ClientRect rest = ZoneRectToClient({lineTop, right, lineTop + lineHeight_, rect.right});
      DrawCellText({0, state, nullptr, nullptr, rest, rest});
    }
    if (end == std::string::npos) break;
    if (text[end] == '\n') {
      lineTop += lineHeight_;
      column = 0;
    } else {
      ++column;
    }
    start = end + 1;
  }
}

void EScrollList::RedrawRow(int row) {
  const ZoneRect r = GetRowRect(row);
  InvalidateZoneRect(r.top, r.left, r.bottom, r.right);
}

void EScrollList::RedrawSelection() {
  // Includes the row just after the page, which may be partly visible, but stops at the last item.
  const int last = std::min(GetItemCount() - 1, VViewScroll::Position() + VViewScroll::PageSize());
  for (int row = VViewScroll::Position(); row <= last; ++row)
    if (GetItemState(row) != 0) RedrawRow(row);
}

void EScrollList::SetDropHighlight(int row, int on) {
  // The old row is invalidated before dropRow_ changes, so its frame is painted away; -1 means no
  // row is framed.
  if (dropRow_ >= 0) RedrawRow(dropRow_);
  dropRow_ = on ? row : -1;
  if (dropRow_ >= 0) RedrawRow(dropRow_);
}

bool EScrollList::GetFocusBox(ClientRect* box) {
  const int focus = VViewScroll::Focus();
  const int position = VViewScroll::Position();
  if (GetItemCount() <= 0 || focus < position || focus >= position + GetViewLength()) return false;
  *box = ZoneRectToClient(GetRowRect(focus));
  return true;
}

// Without SelectOnClick the selection step is part of the focus move, so code that writes the
// focus directly bypasses it.
void EScrollList::SetFocusItem(int row, int how) {
  VViewScroll::SetFocusItem(row, how);
  if (!SelectOnClick()) SelectCurrent(1, Toggle() ? 0 : 1);
}

void EScrollList::SelectAtPointer(int keys, const SelectCell&) { SelectByKeys(keys, Toggle() ? 0 : 1); }

void EScrollList::ExtendToPointer(int, int, int keys) { SelectByKeys(keys, Toggle() ? 0 : 1); }

int EScrollList::OnKey(int message, int key, int isKeyDown) {
  switch (OnNavKey(key, isKeyDown)) {
    case kNavKeyTaken:
      SetFocusItem(SeekKeyBuffer(), kFocusAfterOne);
      return 1;
    case kNavResetAndIgnore:
      ResetKeyBuffer();
      return 0;
    default:
      break;
  }
  // A key release maps to kKeyNone, so Space, Escape and Enter act on the press alone.
  const int action = isKeyDown ? LookupKeyAction(key) : kKeyNone;
  if (action == kKeyEscape && EscapePasses()) return 0;
  if (SelectOnClick() && action == kKeySpace) {
    SelectCurrent(0, 0);
    return 1;
  }
  if (SelectOnClick() && action == kKeyEscape) {
    BeginChange();
    SelectAllCells(0);
    // Ends the extension, so the next key or mouse event reads a fresh anchor from the focus row.
    dragMode_ = kNoExtension;
    RefreshSelection();
    return 1;
  }
  // Read before the focus moves; afterwards a Shift extension would start at the new row instead
  // of the old one. During an extension the anchor stays put.
  if (dragMode_ == kNoExtension) GetAnchorCell(&anchor_);
  const int before = VViewScroll::Focus();
  // A movement key that leaves the focus where it was, as at the end of the list, does not count
  // as a move and extends nothing.
  const bool moved = VViewScroll::OnFocusKey(key, isKeyDown) && VViewScroll::Focus() != before;
  if (moved) ExtendIfShift(HeldKeys());
  clickState_ = action == kKeyEnter ? (Activation() ? 2 : 1) : 0;
  return moved || clickState_ == 2 ? 1 : 0;
}

int EScrollList::OnMouse(int action, int keys, int x, int y) {
  ResetKeyBuffer();
  const ZoneRect& view = VViewScroll::ViewRect();
  const bool above = y < view.top;
  const bool below = y > view.bottom;
  if (dragMode_ == kNoExtension) GetAnchorCell(&anchor_);
  if (TrackMouse(action, x, y)) return 0;
  if (Dragging() && passOn_) {
    // A drag no window takes scrolls the list while the pointer is beyond it.
    if (above) VViewScroll::ScrollTo(VViewScroll::Position() - VViewScroll::Step());
    if (below) VViewScroll::ScrollTo(VViewScroll::Position() + VViewScroll::Step());
    return 0;
  }
  if (action == platform::kMouseUp) {
    OnButtonUpOutside(keys, x, y);
    return 1;
  }
  const int previous = VViewScroll::Focus();
  int target = 0;
  if (above || below) {
    // A held button beyond the view (the timer's ticks are moves) walks
    // the focus one row at a time.
    if (action != platform::kMouseMove) return 0;
    // The new focus is read back rather than assumed; if it did not change, the test below finds
    // target equal to previous and does nothing more.
    SetFocusItem(previous + (above ? -1 : 1), kFocusKeepRow);
    target = VViewScroll::Focus();
  } else {
    if (action == platform::kMouseDoubleClick && !Activation()) return 0;
    target = RowFromY(y);
  }
  SelectCell cell, last;
  cell.row = target;
  last.row = previous;
  if (RepeatFilter(action, cell, last)) return 1;
  // Presses and double clicks act even on the focus row, but moves only on entering another row:
  // jitter within row 4 is ignored, crossing into row 5 is not.
  if (action != platform::kMouseMove || target != previous) {
    SetFocusItem(target, kFocusNoScroll);
    OnCellMouse(action, keys, cell);
  }
  return 1;
}
