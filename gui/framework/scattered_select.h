#pragma once
// A table selection of any cells: one flag byte per cell, bit 0 selected,
// bit 1 selected before the current step. Two line kinds keep one cell
// per row or one per column, for pickers that pair each row (column) with
// one choice; the single kind keeps one cell in all, a span's first.
#include <cstdint>
#include <vector>

#include "gui/framework/multiple_choice.h"

class EScatteredSelect : public virtual ESelectCellsTable, public virtual EMultipleChoice {
 public:
  enum Kind { kAnyCells = 0, kOnePerRow = 1, kOnePerColumn = 2, kSingleCell = 3 };
  enum Change { kUnchanged = 0, kNewlySelected = 1, kNewlyCleared = 2 };

  explicit EScatteredSelect(int kind);

  // The model keeps no count of selected cells: owners that need one
  // count themselves, so this answers 0.
  virtual int HasSelection() { return countWord_ != 0 ? 1 : 0; }
  virtual int CellChangeState(int row, int column);
  virtual void GetCorners(SelectCell* first, SelectCell* last) {}
  virtual void GetCurrentCorner(SelectCell* out) {}

  // Sets the size; every cell cleared.
  void ResizeMask(int rows, int columns);
  void SnapshotSelection() override;
  int IsSelected(const SelectCell& cell) override;
  int ToggleCell(const SelectCell& cell) override;
  void SelectRange(const SelectCell& a, const SelectCell& b, int on) override;
  // The whole table; nothing in the line kinds, and only clearing in the
  // single kind.
  void SelectAllCells(int on) override;
  void GetAnchorCell(SelectCell* out) override { GetCurrentCorner(out); }
  int CountSelected() override { return countWord_; }

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

 private:
  enum Bits : std::uint8_t { kSelected = 1, kSelectedBefore = 2 };
  bool Inside(int row, int column) const { return 0 <= row && row < rows_ && 0 <= column && column < columns_; }
  // Cells are held column by column.
  std::uint8_t& Flags(int row, int column) { return mask_[static_cast<std::size_t>(row) + static_cast<std::size_t>(column) * rows_]; }
  void SetCell(int row, int column, int on);
  void SelectOnePerRow(const SelectCell& a, const SelectCell& b, int r0, int r1, int c0, int c1);
  void SelectOnePerColumn(int r0, int r1, int c0, int c1);

  std::vector<std::uint8_t> mask_;
  int rows_ = 0;
  int columns_ = 0;
  int countWord_ = 0;
  int onePerRow_ = 0;
  int onePerColumn_ = 0;
  int singleCell_ = 0;
};

// The kind that holds what a matrix window's or dialog table's pick style
// (matrixwindow::PickStyle) stores: one per row, one per column, or one
// cell; any cells otherwise.
int ScatteredKindOfPickStyle(int pickStyle);
