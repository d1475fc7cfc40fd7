// The table's paint: titles, then the cells of the rows and columns that
// meet the update rectangle; nothing outside it is asked for or drawn.
#include <algorithm>

#include "gui/table/table.h"

namespace {

// The bottom and right edges are exclusive, so rectangles that only touch do not meet: rows 0 to
// 20 and 20 to 40 fail at 20 < 20.
bool TableRectsMeet(const ZoneRect& a, const ZoneRect& b) {
  return a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;
}

}  // namespace

// Only the left and right sides are inset, by half a character width rounded down (3 pixels for a
// width of 7); the full rectangle goes along as well. A null text stands for a cell without any
// string, as for the title corner and the empty strips.
void ETable::DrawCell(const ZoneRect& cell, int state, const std::string* text, CellInfo& info) {
  const ClientRect rect = ZoneRectToClient(cell);
  const int margin = charWidth_ / 2;
  CellFormat format{info.alignment, info.decimals, info.borders};
  const ClientRect inset{rect.left + margin, rect.top, rect.right - margin, rect.bottom};
  DrawCellText({0, state, &format, text ? text->c_str() : nullptr, inset, rect});
}

void ETable::Paint() {
  if (PaintPhase() == 0) return;
  ZoneRect update = UpdateRect();
  // The clip is made from this narrowed rectangle, so nothing left of leftEdge_ is painted even
  // when the update reaches there.
  update.left = std::max(update.left, leftEdge_);
  AcquireDC();
  const ClientRect clip = ZoneRectToClient(update);
  SetClip(clip.left, clip.top, clip.right, clip.bottom);
  SelectTableFont();
  // One string and one CellInfo serve all three painters. The fields set here are those the title
  // painters hand to DrawCell without setting them first.
  std::string text;
  CellInfo info;
  info.selected = 0;
  info.decimals = 0;
  info.borders = 0;
  info.spanEnd = CellInfo::kOwnColumn;
  PaintColumnTitles(update, text, info);
  PaintRowTitles(update, text, info);
  PaintCells(update, text, info);
  // The focus box comes after the cells, which would otherwise paint over it, and while the clip
  // is still set.
  if (FocusBoxShown()) DrawFocusRectangle(ZoneRectToClient(FocusBox()));
  ValidateCells(update);
  EndPaintPhase();
  // Font and clip are given back while the DC is still held, in the reverse of the order they were
  // set.
  ReleaseTableFont();
  ClearClip();
  ReleaseDC();
}

void ETable::PaintColumnTitles(const ZoneRect& update, std::string& text, CellInfo& info) {
  const int top = gridRect_.top, bottom = gridRect_.top + GetRowHeight();
  if (top >= update.bottom || bottom <= update.top) return;
  const int last = HViewScroll::End();
  // Subtracting the first visible column's offset puts that column at the view's left edge. With
  // the view at 40 and offsets 150 and 230, the first title runs from 40 to 40 + 230 - 150 = 120.
  const std::int64_t origin = ColumnOffset(HViewScroll::Position());
  int x = cellView_.left;
  for (int column = HViewScroll::Position(); column <= last && x < cellView_.right; ++column) {
    const int right = ClampToInt(cellView_.left + ColumnOffset(column + 1) - origin);
    const ZoneRect rect{top, x, bottom, right};
    if (TableRectsMeet(rect, update)) {
      int alignment = 0;
      GetColumnTitle(column, text, &alignment);
      const CellInfo saved = info;
      info.alignment = 2;
      DrawCell(rect, kStateTitle, &text, info);
      // The centre value was meant for this title only; info goes on to the row titles and the
      // cells.
      info.alignment = saved.alignment;
    }
    // The edge advances for skipped titles too, so after the loop x is the end of the last title
    // and the strip to its right can be filled from there.
    x = right;
  }
  // The corner above the row titles and the strip right of the last title.
  if (cellView_.left > gridRect_.left) DrawCell({top, gridRect_.left, bottom, cellView_.left}, kStateTitle, nullptr, info);
  if (x < cellView_.right) DrawCell({top, x, bottom, cellView_.right}, kStateTitle, nullptr, info);
}

void ETable::PaintRowTitles(const ZoneRect& update, std::string& text, CellInfo& info) {
  const int left = gridRect_.left, right = cellView_.left;
  // An empty width means the table shows no row titles, and there is nothing to paint.
  if (left >= right || left >= update.right || right <= update.left) return;
  const int rowHeight = GetRowHeight();
  const int last = VViewScroll::End();
  int y = cellView_.top;
  for (int row = VViewScroll::Position(); row <= last && y < cellView_.bottom; ++row, y += rowHeight) {
    const ZoneRect rect{y, left, y + rowHeight, right};
    if (!TableRectsMeet(rect, update)) continue;
    info.spanEnd = CellInfo::kOwnColumn;
    // The default is set anew for each row, so a GetRowTitle that leaves the alignment alone does
    // not inherit the previous row's.
    int alignment = 1;
    GetRowTitle(row, text, &alignment);
    info.alignment = alignment;
    DrawCell(rect, kStateTitle, &text, info);
  }
  if (y < cellView_.bottom) DrawCell({y, left, cellView_.bottom, right}, kStateTitle, nullptr, info);
}

void ETable::PaintCells(const ZoneRect& update, std::string& text, CellInfo& info) {
  // At least 1, because the row range below is found by dividing by it.
  const int rowHeight = std::max(1, GetRowHeight());
  const int rowPosition = VViewScroll::Position(), columnPosition = HViewScroll::Position();
  const int lastRow = VViewScroll::End(), lastColumn = HViewScroll::End();
  const std::int64_t origin = ColumnOffset(columnPosition);
  const auto columnLeft = [&](int column) { return ClampToInt(cellView_.left + ColumnOffset(column) - origin); };
  // Only the rows and the columns that meet the update rectangle.
  const int top = std::max(update.top, cellView_.top), bottom = std::min(update.bottom, cellView_.bottom);
  const int left = std::max(update.left, cellView_.left), right = std::min(update.right, cellView_.right);
  int rightEdge = cellView_.left;
  if (top < bottom && left < right && lastRow >= 0 && lastColumn >= 0) {
    // With the view top at 20, rows of 16, position 10 and an update from 50 to 84, the first row
    // is 10 + 30 / 16 = 11 and the last 10 + 63 / 16 = 13. The - 1 on the exclusive bottom keeps
    // row 14, which starts exactly at 84, out.
    const int firstRow = rowPosition + (top - cellView_.top) / rowHeight;
    const int endRow = std::min(lastRow, rowPosition + (bottom - 1 - cellView_.top) / rowHeight);
    const int firstColumn = std::max(columnPosition, ColumnAtOffset(origin + (left - cellView_.left)));
    // ColumnAtOffset answers the column count for an offset past the last column, hence the limit
    // to lastColumn.
    const int endColumn = std::min(lastColumn, ColumnAtOffset(origin + (right - 1 - cellView_.left)));
    for (int row = firstRow; row <= endRow; ++row) {
      const int y = cellView_.top + (row - rowPosition) * rowHeight;
      int column = firstColumn;
      // A cell covered by a span that starts left of the update: the span's
      // own cell draws it.
      int start = column;
      int result = GetCellText(row, column, text, &info);
      info.borders = 0;
      // The walk goes no further left than the first visible column. It leaves result, text and
      // info describing the cell at start, and the loop below draws from them without asking
      // again.
      while (result >= kCellCovered && start > columnPosition) {
        --start;
        result = GetCellText(row, start, text, &info);
        info.borders = 0;
      }
      column = start;
      while (column <= endColumn) {
        const int x = columnLeft(column);
        int next = column + 1;
        // A covered cell draws nothing and the loop moves on by one column.
        if (result < kCellCovered) {
          int xEnd = columnLeft(column + 1);
          // The cell takes the rest of the view, and the next column is set past the last one so
          // that the row ends here.
          if (info.spanEnd == CellInfo::kToViewEdge) {
            xEnd = cellView_.right;
            next = lastColumn + 1;
          } else if (info.spanEnd != CellInfo::kOwnColumn && info.spanEnd > column) {
            // The span's end is inclusive: a span from column 2 to 4 takes the widths of 2, 3 and
            // 4 and continues at 5. An end beyond the last column is cut to it.
            xEnd = ClampToInt(x + ColumnsWidth(column, std::min(info.spanEnd, lastColumn)));
            next = std::min(info.spanEnd, lastColumn) + 1;
          }
          ZoneRect cell{y, x, y + rowHeight, xEnd};
          const ClientRect client = ZoneRectToClient(cell);
          if (CanDrawCell(client))
            DrawCell(cell, ClassifyMove(info.selected, result), result == kCellBlankTitle ? nullptr : &text, info);
        }
        column = next;
        // Leaving before the next GetCellText keeps the table from being asked for a cell right of
        // the update.
        if (column > endColumn) break;
        result = GetCellText(row, column, text, &info);
        info.borders = 0;
      }
    }
  }
  if (lastColumn >= 0) rightEdge = columnLeft(lastColumn + 1);
  // Right of the last column and below the last row: the window colour.
  if (lastRow < 0 || lastColumn < 0) {
    DrawCell(cellView_, kStateNormal, nullptr, info);
    return;
  }
  // With rows 10 to 12 as the last ones, position 10, rows of 16 and the view top at 20, the rows
  // end at 20 + 3 * 16 = 68 and the strip below starts there.
  const int tableBottom = ClampToInt(cellView_.top + VTableScroll::RowOffset(lastRow + 1 - rowPosition));
  if (rightEdge < cellView_.right) DrawCell({cellView_.top, rightEdge, cellView_.bottom, cellView_.right}, kStateNormal, nullptr, info);
  if (tableBottom < cellView_.bottom) DrawCell({tableBottom, cellView_.left, cellView_.bottom, cellView_.right}, kStateNormal, nullptr, info);
}
