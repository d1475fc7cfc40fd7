#pragma once
// The import dialog's preview: the cells a table reader loaded, in a
// "DialogTable" control, with rows headed "Row 1", "Row 2" ... and columns
// "Col 1" ...; each column as wide as its longest text in the first rows
// (at least 7 characters). It reads the reader's grid as it is, so a
// reload shows after Refresh.
#include <vector>

#include "gui/table/dialog_table.h"

class ETableRead;

class DataPreviewTable : public DialogTable {
 public:
  explicit DataPreviewTable(ETableRead& reader);

  int GetTableSize(int* rows, int* columns) override;
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override;
  int GetColumnTitle(int column, std::string& text, int* alignment) override;
  int GetRowTitle(int row, std::string& text, int* alignment) override;
  int GetRowTitleWidth(int row) override;
  int GetColumnWidth(int column) override;
  int IsReadOnly() override { return 1; }
  // Nothing is edited: no room for an edit line.
  int GetReservedHeight() override { return 0; }

  // The grid changed (another sheet, another organization): sizes and
  // cells again, from the top.
  void Refresh();
  // The range's first cell becomes the current one.
  void ShowRangeStart(int row, int column);

 private:
  void MeasureColumns();

  ETableRead& reader_;
  std::vector<int> columnCharacters_;
};
