#pragma once
// A test table document to export, copy and print: rows of cells given by
// the test (text, real, integer or empty, with a span end where asked)
// under column headings, one column that is never exported, and a
// rectangle selection that "selection only" keeps to.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gui/export/export_document.h"
#include "gui/framework/rect_select.h"

class ExportGridDocument : public EExportDocument, public ERectSelect {
 public:
  struct Cell {
    int kind = kExportEmpty;
    std::string text;
    double value = 0;
    int spanEnd = ExportCellInfo::kOwnColumn;
  };
  // skippedColumn: the model column never exported (-1: none).
  ExportGridDocument(WindowHost& host, const std::string& title, std::vector<std::string> headings,
                     std::vector<std::vector<Cell>> rows, int skippedColumn)
      : EWindow(host),
        EDocument(host),
        EExportDocument(host),
        headings_(std::move(headings)),
        rows_(std::move(rows)),
        skipped_(skippedColumn) {
    SetTitleFromPath(title);
  }

  // The rectangle (first row, first column)-(last row, last column)
  // selected as a drag would select it.
  void SelectCells(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    BeginChange();
    SelectRange({firstRow, firstColumn}, {lastRow, lastColumn}, 1);
    RefreshSelection();
  }
  // A cell changed after the document was made.
  void SetCell(int row, int column, Cell cell) { rows_.at(row).at(column) = std::move(cell); }
  void ClearSelection() {
    BeginChange();
    SelectAllCells(0);
    RefreshSelection();
  }

  int HasHeaderRow() override { return headerRow; }
  int GetExportRowCount(int selectionOnly) override {
    int n = 0;
    for (int r = 0; r < RowCount(); ++r) n += IsRowExported(selectionOnly, r);
    return n;
  }
  int GetExportColumnCount(int selectionOnly) override {
    int n = 0;
    for (int c = 0; c < ColumnCount(); ++c) n += IsColumnExported(selectionOnly, c);
    return n;
  }
  int IsRowExported(int selectionOnly, int row) override {
    return row < RowCount() && (!selectionOnly || (!IsEmpty() && row >= Current().firstRow && row <= Current().lastRow));
  }
  int IsColumnExported(int selectionOnly, int column) override {
    return column < ColumnCount() && column != skipped_ &&
           (!selectionOnly || (!IsEmpty() && column >= Current().firstColumn && column <= Current().lastColumn));
  }
  void GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) override {
    text = headings_.at(column);
    info.width = 12;
    info.alignment = column == 0 ? 0 : 1;
  }
  void GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                     ExportCellInfo& info) override {
    const Cell& cell = rows_.at(row).at(column);
    text = cell.text;
    *value = cell.value;
    *kind = cell.kind;
    info.alignment = cell.kind == kExportText ? 0 : 1;
    if (cell.spanEnd != ExportCellInfo::kOwnColumn) info.spanEnd = cell.spanEnd;
  }
  int GetCellStyle(int row, int column, std::string& text, ExportCellInfo& info) override {
    const Cell& cell = rows_.at(row).at(column);
    if (cell.kind == kExportEmpty) return 0;
    if (cell.kind == kExportText) {
      text = cell.text;
    } else {
      char number[32];
      std::snprintf(number, sizeof number, cell.kind == kExportInteger ? "%.0f" : "%.2f", cell.value);
      text = number;
    }
    info.alignment = cell.kind == kExportText ? 0 : 1;
    return 1;
  }
  void GetCorners(SelectCell* first, SelectCell* last) override {
    *first = {0, 0};
    *last = {RowCount() - 1, ColumnCount() - 1};
  }

  int RowCount() const { return static_cast<int>(rows_.size()); }
  int ColumnCount() const { return static_cast<int>(headings_.size()); }

  int headerRow = 1;

 private:
  std::vector<std::string> headings_;
  std::vector<std::vector<Cell>> rows_;
  int skipped_;
};
