/*
 * Keeps the geometry of a scrolling grid and moves its current cell. Cells have 64-bit grid
 * offsets; zone coordinates come from these by subtracting the offset of the scroll position and
 * adding the corner of cellView_. SetTableRect sets up the views and page sizes that the hit
 * tests, scrolling and repaints rely on. The two scrollers hold the positions and the current
 * cell, so a move sets both focus items first and then scrolls once for the pair.
 */
#include "gui/table/table.h"

#include <algorithm>

ETable::ETable() = default;

int ETable::BlankCellText(std::string& text, CellInfo* info) {
  text.clear();
  info->spanEnd = CellInfo::kOwnColumn;
  return kCellBlankTitle;
}

void ETable::MeasureFont() {
  AcquireDC();
  SelectTableFont();
  const DisplayFontMetrics metrics = GetFontMetrics();
  lineHeight_ = metrics.lineHeight;
  charWidth_ = metrics.charWidth;
  ReleaseTableFont();
  ReleaseDC();
}

void ETable::Initialize() {
  // The table is its own focus handler through the shared virtual base.
  MeasureFont();
}

void ETable::SetTableRect(int top, int left, int bottom, int right) {
  // The rectangle may come before Initialize has measured the font, and the row height and page
  // sizes below need the line height.
  if (lineHeight_ == 0) MeasureFont();
  top += GetReservedHeight();
  gridRect_ = {top, left, bottom, right};
  leftEdge_ = left;
  // At least one pixel, so the scroller never gets a zero unit.
  const int rowHeight = std::max(1, linesPerRow_ * lineHeight_);
  VViewScroll::SetPixelsPerUnit(rowHeight);
  // The column titles take one row and the row titles a strip on the left: with top 20, left 1,
  // row height 16 and title width 50, the cells start at 36, 51.
  const int cellsTop = top + GetRowHeight();
  const int cellsLeft = left + GetRowTitleWidth(0);
  // Each scroller's view also covers the titles that move with it: the row titles for the vertical
  // one, the column titles for the horizontal one.
  VViewScroll::SetViewRect(cellsTop, left, bottom, right);
  HViewScroll::SetViewRect(top, cellsLeft, bottom, right);
  cellView_ = {cellsTop, cellsLeft, bottom, right};
  ForgetColumnWidths();
  // Only whole rows count: 200 pixels of 16-pixel rows make a page of 12. A view lower than one
  // row still pages by 1.
  VViewScroll::SetPageSize(std::max(1, (bottom - cellsTop) / GetRowHeight()));
  HViewScroll::SetPageSize(HTableScroll::PageForward(0));
  RequestFocusRedraw();
  UpdateScrollRanges();
  RedrawFocusBox(0);
  RequestCellEdit();
}

void ETable::UpdateScrollRanges() {
  int rows = 0, columns = 0;
  GetTableSize(&rows, &columns);
  ForgetColumnWidths();
  // Ends are last indexes, so an empty table has an end of -1.
  VViewScroll::SetEnd(rows - 1);
  HViewScroll::SetEnd(columns - 1);
  // Measured again because the columns, and so their widths, may have changed since the last
  // layout.
  HViewScroll::SetPageSize(HTableScroll::PageForward(0));
  // The positions and the current cell stay inside the new ranges.
  VViewScroll::ScrollTo(VViewScroll::Position());
  HViewScroll::ScrollTo(HViewScroll::Position());
  VViewScroll::ClampFocus();
  HViewScroll::ClampFocus();
}

void ETable::GetCellRect(GridRect* out, int row, int column) {
  out->top = VTableScroll::RowOffset(row);
  out->bottom = out->top + GetRowHeight();
  out->left = ColumnOffset(column);
  out->right = out->left + GetColumnWidth(column);
}

void ETable::GridToZone(const GridRect& grid, ZoneRect* zone) {
  // With the view's top at 36 and the first shown row at offset 320, dy is -284, so a cell at 336
  // lands at 52. Sums stay in 64 bits until they are clamped, as far-off cells may not fit an int.
  const std::int64_t dy = cellView_.top - VTableScroll::RowOffset(VViewScroll::Position());
  const std::int64_t dx = cellView_.left - ColumnOffset(HViewScroll::Position());
  const std::int64_t top = grid.top + dy, bottom = grid.bottom + dy;
  const std::int64_t left = grid.left + dx, right = grid.right + dx;
  *zone = {ClampToInt(top), ClampToInt(left), ClampToInt(bottom), ClampToInt(right)};
}

bool ETable::VisiblePart(const GridRect& grid, ZoneRect* zone) {
  GridToZone(grid, zone);
  // The clipped rectangle is written even when nothing is visible, so callers must test the result
  // before using it.
  zone->top = std::max(zone->top, cellView_.top);
  zone->left = std::max(zone->left, cellView_.left);
  zone->bottom = std::min(zone->bottom, cellView_.bottom);
  zone->right = std::min(zone->right, cellView_.right);
  return zone->top < zone->bottom && zone->left < zone->right;
}

// Takes y from the top of the cells and gives -1 above them, -2 below the last row. Heights are
// subtracted row by row: with 16-pixel rows, y = 40 goes to 24, 8, -8 and yields the third row
// shown.
int ETable::RowFromPoint(int x, int y) {
  if (y < 0) return -1;
  const int last = VViewScroll::End();
  for (int row = VViewScroll::Position(); row <= last; ++row) {
    y -= GetRowHeightAt(row);
    if (y < 0) return row;
  }
  return -2;
}

int ETable::ColumnFromX(int x, int y) {
  if (x < 0) return -1;
  // The column scroller's cached sums find the column without a walk.
  const int column = ColumnAtOffset(ColumnOffset(HViewScroll::Position()) + x);
  return column > HViewScroll::End() ? -2 : column;
}

int ETable::PointToCell(int* row, int* column, int x, int y) {
  x -= cellView_.left;
  y -= cellView_.top;
  *row = RowFromPoint(x, y);
  *column = *row >= 0 ? ColumnFromX(x, y) : -3;
  // Both must be real indexes; a column of -3 means it was not looked up because the row had
  // already missed.
  return *row >= 0 && *column >= 0 ? 1 : 0;
}

int ETable::ClassifyMove(int selected, int result) {
  // A blank title stays a title even when selected, so this test comes before the selection.
  if (result == kCellBlankTitle) return kStateTitle;
  if (selected) return kStateSelected;
  return result == kCellText ? kStateNormal : kStateTitle;
}

std::int64_t ETable::ColumnsWidth(int first, int last) {
  if (last == CellInfo::kOwnColumn) return GetColumnWidth(first);
  if (last == CellInfo::kToViewEdge) return HViewScroll::ViewRect().right;
  // The offset after last is where last ends, so last is included in the width.
  return ColumnOffset(last + 1) - ColumnOffset(first);
}

void ETable::ValidateCells(const ZoneRect& rect) {
  repaintHold_ = 0;
  ValidateZoneRect(rect.top, rect.left, rect.bottom, rect.right);
}

int ETable::CanLeaveCell(int row, int column, int how) {
  // Staying in the current cell counts as no move, which makes SetCurrentCell return 0 without
  // redrawing.
  return row != CurrentRow() || column != CurrentColumn() ? 1 : 0;
}

int ETable::SetCurrentCell(int row, int column, int how) {
  if (!CanLeaveCell(row, column, how)) return 0;
  // Read before the focus moves, because ScrollCellIntoView picks its kind of scroll from where
  // the cell was.
  const int previousRow = CurrentRow(), previousColumn = CurrentColumn();
  // Neither axis scrolls on its own here; ScrollCellIntoView then sees the new row and column
  // together.
  VViewScroll::SetFocusItem(row, kFocusNoScroll);
  HViewScroll::SetFocusItem(column, kFocusNoScroll);
  RequestFocusRedraw();
  BeginDeferredInvalidation();
  ScrollCellIntoView(previousRow, previousColumn);
  RedrawFocusBox(0);
  EndDeferredInvalidation();
  return 1;
}

int ETable::VisibleRowCount() { return (cellView_.bottom - cellView_.top) / std::max(1, GetRowHeight()); }

// With first = 3 and four columns fitting, the result is 3 + 4 - 1 = 6.
int ETable::LastFullyVisibleColumn(int first) {
  // The columns first..last fit the view; at least first itself.
  return first + HTableScroll::PageForward(first) - 1;
}

// With last = 9 and three columns fitting back from 10, the result is 7, so columns 7 to 9 fill
// the view.
int ETable::FirstColumnFittingBefore(int last) { return last + 1 - HTableScroll::PageBack(last + 1); }

void ETable::ScrollCellIntoView(int previousRow, int previousColumn) {
  const int row = CurrentRow(), column = CurrentColumn();
  GridRect grid;
  GetCellRect(&grid, row, column);
  ZoneRect zone;
  GridToZone(grid, &zone);
  // A cell that is wholly in view needs no scrolling; a partly cut one goes on to the page tests.
  if (zone.top >= cellView_.top && zone.bottom <= cellView_.bottom && zone.left >= cellView_.left &&
      zone.right <= cellView_.right)
    return;
  const int rowPosition = VViewScroll::Position(), columnPosition = HViewScroll::Position();
  const int rowPage = VViewScroll::PageSize();
  auto rowVisible = [&](int r) { return r >= rowPosition && r < rowPosition + rowPage; };
  auto columnVisible = [&](int c) { return c >= columnPosition && c <= LastFullyVisibleColumn(columnPosition); };
  const bool rowShown = rowVisible(row), columnShown = columnVisible(column);

  if (!rowShown && !columnShown) {
    // Both out of view: the positions are set and the grid repainted.
    const int firstColumn = HViewScroll::First(), firstRow = VViewScroll::First();
    // The first page is preferred when it holds the cell. Otherwise the cell leads the view, but
    // no further than the last start: with a last start of 30, row 40 gives position 30.
    const int newColumn = column >= firstColumn && column <= LastFullyVisibleColumn(firstColumn)
                              ? firstColumn
                              : std::min(column, HViewScroll::LastStart());
    const int newRow = row >= firstRow && row < firstRow + rowPage ? firstRow : std::min(row, VViewScroll::LastStart());
    // Storing a position does not repaint by itself, so the views and scroll bars are updated
    // explicitly below.
    HViewScroll::StorePosition(newColumn);
    VViewScroll::StorePosition(newRow);
    // The titles move with the cells, so both bands go with the cell view.
    HViewScroll::InvalidateView();
    VViewScroll::InvalidateView();
    HViewScroll::UpdateScrollBar();
    VViewScroll::UpdateScrollBar();
  } else if (!rowShown) {
    // The scroll matches the size of the move: a line for the neighbouring row, a page for a move
    // of up to a page, a jump for anything else or when the previous row was out of view.
    if (!rowVisible(previousRow))
      VViewScroll::ScrollTo(row);
    else if (row == previousRow + 1)
      VViewScroll::ScrollLineForward();
    else if (row > previousRow + 1 && row <= previousRow + rowPage)
      VViewScroll::ScrollPageForward();
    else if (row == previousRow - 1)
      VViewScroll::ScrollLineBack();
    else if (row < previousRow - 1 && row >= previousRow - rowPage)
      VViewScroll::ScrollPageBack();
    else
      VViewScroll::ScrollTo(row);
  } else if (!columnShown) {
    const int columnPage = HTableScroll::PageForward(columnPosition);
    // A step forward puts the new column at the right edge, as far as widths allow. A step back by
    // one has no branch of its own: the final ScrollTo makes that column the leftmost.
    if (!columnVisible(previousColumn))
      HViewScroll::ScrollTo(column);
    else if (column == previousColumn + 1)
      HViewScroll::ScrollTo(FirstColumnFittingBefore(column));
    else if (column > previousColumn + 1 && column <= previousColumn + columnPage)
      HViewScroll::ScrollPageForward();
    else if (column < previousColumn - 1 && column >= previousColumn - HTableScroll::PageBack(columnPosition))
      HViewScroll::ScrollPageBack();
    else
      HViewScroll::ScrollTo(column);
  }
  // Scrolling during a paint outdates what that paint covers, so its rectangle is invalidated
  // again.
  if (PaintPhase() != 0) {
    const ZoneRect& update = UpdateRect();
    InvalidateZoneRect(update.top, update.left, update.bottom, update.right);
  }
}

void ETable::RedrawCell(int row, int column) {
  GridRect grid;
  GetCellRect(&grid, row, column);
  ZoneRect zone;
  if (!VisiblePart(grid, &zone)) return;
  AdjustCellRect(&zone);
  InvalidateZoneRect(zone.top, zone.left, zone.bottom, zone.right);
}

void ETable::RedrawSelection() {
  // VisibleRowCount leaves out a cut-off row, and the inclusive bound brings it back: 12 whole
  // rows from row 10 are 10 to 21, and row 22 is checked too. The columns get the same extra one.
  const int lastRow = std::min(VViewScroll::End(), VViewScroll::Position() + VisibleRowCount());
  const int firstColumn = HViewScroll::Position();
  const int lastColumn = std::min(HViewScroll::End(), LastFullyVisibleColumn(firstColumn) + 1);
  for (int row = VViewScroll::Position(); row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column)
      if (IsCellSelected(row, column)) RedrawCell(row, column);
}

bool ETable::GetFocusBox(ClientRect* box) {
  GridRect grid;
  GetCurrentCellRect(&grid);
  ZoneRect zone;
  // Clipping keeps the box off the titles; without a visible part the caller's box is left
  // unchanged.
  if (!VisiblePart(grid, &zone)) return false;
  *box = ZoneRectToClient(zone);
  return true;
}

bool ETable::GetAltFocusBox(ClientRect* box) {
  // The anchor has a box only in focus state 1.
  if (FocusState() != 1) return false;
  const SelectCell& anchor = AnchorCell();
  GridRect grid;
  GetCellRect(&grid, anchor.row, anchor.column);
  ZoneRect zone;
  if (!VisiblePart(grid, &zone)) return false;
  *box = ZoneRectToClient(zone);
  return true;
}
