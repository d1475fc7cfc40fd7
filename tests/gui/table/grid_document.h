#pragma once
// Test-only table documents: a grid of rows by columns whose cells read
// "row.column" (counted from 1), widths that vary by column, an optional
// span in one row, and a record of every cell the table asked for. Typed
// texts reach it through a scripted cell editor; "bad" is refused.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "gui/table/cell_editor.h"
#include "gui/table/table_edit_document.h"

// An editor the test types into.
class ScriptedCellEditor : public CellEditor {
 public:
  void ShowText(const std::string& text) override {
    text_ = text;
    modified_ = 0;
    ++shows;
  }
  std::string Text() override { return text_; }
  int IsModified() override { return modified_; }
  void Hide() override {}
  int OnKey(int, int, int) override { return 1; }
  void TakeFocus() override { ++focused; }
  void SelectText() override { ++selections; }
  void Type(const std::string& text) {
    text_ = text;
    modified_ = 1;
  }
  int shows = 0;
  int focused = 0;
  int selections = 0;

 private:
  std::string text_;
  int modified_ = 0;
};

class GridDocument : public ETableEditDocument {
 public:
  GridDocument(WindowHost& host, int rows, int columns, int* saves)
      : EWindow(host), EDocument(host), ETableEditDocument(host, 0), rows_(rows), columns_(columns), saves_(saves) {
    SetTitleFromPath("Grid");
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
  // 50, 70, 90 pixels, in turn.
  int GetColumnWidth(int column) override { return 50 + (column % 3) * 20; }
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override {
    asked.insert({row, column});
    info->selected = 0;
    info->alignment = 1;
    info->spanEnd = CellInfo::kOwnColumn;
    if (row == spanRow && column > spanColumn) return kCellCovered;
    if (row == spanRow && column == spanColumn) {
      info->spanEnd = spanEnd;
      text = "span";
      return kCellText;
    }
    const auto stored = texts.find({row, column});
    text = stored != texts.end() ? stored->second : std::to_string(row + 1) + "." + std::to_string(column + 1);
    return kCellText;
  }
  int AcceptEditText(const std::string& text) override { return text == "bad" ? 0 : 1; }
  void StoreEditText(const std::string& text) override { texts[{EditedRow(), EditedColumn()}] = text; }
  int Save() override {
    ++*saves_;
    return 1;
  }

  std::set<std::pair<int, int>> asked;
  std::map<std::pair<int, int>, std::string> texts;
  int spanRow = -1;
  int spanColumn = 0;
  int spanEnd = CellInfo::kToViewEdge;

 private:
  int rows_;
  int columns_;
  int* saves_;
};
