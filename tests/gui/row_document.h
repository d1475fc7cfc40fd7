#pragma once
// A test document of many rows of ten numbered cells, scrolled vertically
// by rows: its view is the client area, its page the whole rows that fit,
// and its paint draws only the cells that meet the update rectangle, then
// the stored focus box when it is shown. The wheel, the bar's codes and
// the movement keys reach its vertical scroller.
#include <algorithm>
#include <cstdio>

#include "gui/framework/document.h"

class RowDocument : public EDocument {
 public:
  static constexpr int kColumns = 10;

  RowDocument(WindowHost& host, int rows, int rowHeight)
      : EWindow(host), EDocument(host), rows_(rows), rowHeight_(rowHeight) {
    VViewScroll::SetPixelsPerUnit(rowHeight);
    VViewScroll::SetFirst(0);
    VViewScroll::SetEnd(rows - 1);
    SetTitleFromPath("Rows");
  }

  void OnResize() override {
    const ZoneRect r = GetZoneRect();
    VViewScroll::SetViewRect(r.top, r.left, r.bottom, r.right);
    VViewScroll::SetPageSize(std::max(1, (r.bottom - r.top) / rowHeight_));
  }
  void OnVScroll(int code, int position) override { VViewScroll::OnScrollCode(code, position); }
  int OnKey(int message, int key, int isKeyDown) override { return VViewScroll::OnFocusKey(key, isKeyDown); }

  bool GetFocusBox(ClientRect* box) override {
    const int row = VViewScroll::Focus() - VViewScroll::Position();
    const ZoneRect view = GetZoneRect();
    if (row < 0 || row * rowHeight_ >= view.bottom - view.top) return false;
    *box = {view.left, view.top + row * rowHeight_, view.right, view.top + (row + 1) * rowHeight_};
    return true;
  }

  void Redraw() override {
    ++paints;
    const ZoneRect u = UpdateRect();
    const ZoneRect view = GetZoneRect();
    const int top = VViewScroll::Position();
    const int width = std::max(1, (view.right - view.left) / kColumns);
    const int firstRow = top + std::max(0, u.top - view.top) / rowHeight_;
    const int lastRow = std::min(rows_ - 1, top + std::max(0, u.bottom - 1 - view.top) / rowHeight_);
    const int firstColumn = std::max(0, u.left - view.left) / width;
    const int lastColumn = std::min(kColumns - 1, std::max(0, u.right - 1 - view.left) / width);
    char text[32];
    for (int row = firstRow; row <= lastRow; ++row) {
      const int y = view.top + (row - top) * rowHeight_;
      for (int c = firstColumn; c <= lastColumn; ++c) {
        std::snprintf(text, sizeof text, "%d.%d", row + 1, c + 1);
        CellDrawing cell;
        cell.text = text;
        cell.cellRect = {view.left + c * width, y, view.left + (c + 1) * width, y + rowHeight_};
        cell.textRect = {cell.cellRect.left + 2, y + 1, cell.cellRect.right - 2, y + rowHeight_};
        DrawCellText(cell);
        ++cells;
      }
    }
    // The stored focus box, as tables draw it.
    if (FocusBoxShown()) DrawFocusRectangle(ZoneRectToClient(FocusBox()));
  }

  int paints = 0;
  long cells = 0;  // cells drawn by all paints

 private:
  int rows_;
  int rowHeight_;
};
