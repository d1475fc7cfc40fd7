#pragma once
// A test-only table document of many rows of numeric cells (10 columns of
// 150 pixels by default), selected as one rectangle, with row titles; its
// Select All selects every cell and its Copy copies the rows up to the
// selection's last one. It counts its paints and the cells they asked for,
// for benchmarks and screenshots.
#include <cstdio>
#include <string>

#include "gui/table/table_edit_document.h"
#include "gui/table/table_rect_select.h"

class NumericTableDocument : public ETableEditDocument, public ETableRectSelect {
 public:
  NumericTableDocument(WindowHost& host, int rows, int columns = 10)
      : EWindow(host), EDocument(host), ETableEditDocument(host, 0), rows_(rows), columns_(columns) {
    SetOptions(EDragDrop::kSelectOnClick);
    SetTitleFromPath("Numbers");
  }
  void OnResize() override {
    const ZoneRect r = GetZoneRect();
    SetTableRect(r.top, r.left, r.bottom, r.right);
  }
  int GetTableSize(int* rows, int* columns) override {
    *rows = rows_;
    *columns = columns_;
    return 1;
  }
  int GetColumnWidth(int) override { return 150; }
  int GetRowTitleWidth(int) override { return 80; }
  int GetColumnTitle(int column, std::string& text, int* alignment) override {
    text = "X" + std::to_string(column + 1);
    *alignment = 2;
    return 1;
  }
  int GetRowTitle(int row, std::string& text, int* alignment) override {
    text = std::to_string(row + 1);
    *alignment = 1;
    return 1;
  }
  // Cell (r, c) holds (r + 1) * (c + 1) / 7 with four decimals.
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override {
    ++cells;
    char buffer[40];
    const int n = std::snprintf(buffer, sizeof buffer, "%.4f", (row + 1.0) * (column + 1.0) / 7.0);
    text.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    info->selected = ERectSelect::IsSelected({row, column});
    info->alignment = 5;
    info->decimals = 4;
    info->spanEnd = CellInfo::kOwnColumn;
    return kCellText;
  }
  void Redraw() override {
    ++paints;
    ETable::Redraw();
  }
  void SelectAll() override {
    BeginChange();
    SelectAllCells(1);
    RefreshSelection();
  }
  void Copy() override {
    if (HasSelection()) CopyToClipboard(0, Current().lastRow);
  }

  // The selection parts come from the rectangle selection.
  int IsCellSelected(int row, int column) override { return ETableRectSelect::IsCellSelected(row, column); }
  void BeginMouseSelect(int key, int isKeyDown) override { ETableRectSelect::BeginMouseSelect(key, isKeyDown); }
  void ExtendMouseSelect(int key, int isKeyDown) override { ETableRectSelect::ExtendMouseSelect(key, isKeyDown); }
  void GetAnchorCell(SelectCell* out) override { ETable::GetAnchorCell(out); }
  void SelectAtPointer(int keys, const SelectCell& cell) override { ETableRectSelect::SelectAtPointer(keys, cell); }
  void ExtendToPointer(int x, int y, int keys) override { ETableRectSelect::ExtendToPointer(x, y, keys); }
  void RedrawSelection() override { ETable::RedrawSelection(); }

  int paints = 0;
  long cells = 0;

 private:
  int rows_;
  int columns_;
};
