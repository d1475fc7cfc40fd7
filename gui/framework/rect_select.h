#pragma once
// A table selection that is one rectangle of cells. The rectangle before
// the current step is kept beside it, so that a repaint can be limited to
// the cells whose state changed.
#include "gui/framework/multiple_choice.h"

// Rows first..last and columns first..last, inclusive.
struct CellRect {
  int firstRow = 0, firstColumn = 0, lastRow = -1, lastColumn = -1;
  bool operator==(const CellRect&) const = default;
  bool Contains(int row, int column) const {
    return firstRow <= row && row <= lastRow && firstColumn <= column && column <= lastColumn;
  }
};

class ERectSelect : public virtual ESelectCellsTable, public virtual EMultipleChoice {
 public:
  // What CellChangeState answers.
  enum Change { kUnchanged = 0, kNewlySelected = 1, kNewlyCleared = 2 };

  // 0 when empty or when a span is inverted.
  virtual int SelectedRowCount();
  virtual int SelectedColumnCount();
  virtual int HasSelection() { return empty_ ? 0 : 1; }
  virtual int CellChangeState(int row, int column);
  // The whole table's first and last cells.
  virtual void GetCorners(SelectCell* first, SelectCell* last) {}
  // The owner's current cell.
  virtual void GetCurrentCorner(SelectCell* out) {}

  int IsSelected(const SelectCell& cell) override;
  int ToggleCell(const SelectCell& cell) override;
  // With on 0 the rectangle before the step loses the span's rows and
  // columns from whichever of its corners the span covers.
  void SelectRange(const SelectCell& a, const SelectCell& b, int on) override;
  void SelectAllCells(int on) override;
  void GetAnchorCell(SelectCell* out) override { GetCurrentCorner(out); }
  int CountSelected() override { return SelectedRowCount(); }
  void SnapshotSelection() override;

  // Walk of the selected cells, row by row; NextCell answers 0 past the
  // end.
  void ResetIterator();
  int NextCell(int* row, int* column);

  const CellRect& Current() const { return rect_; }
  const CellRect& Previous() const { return previous_; }
  bool IsEmpty() const { return empty_ != 0; }

 protected:
  CellRect previous_;
  CellRect rect_;
  int empty_ = 1;
  int iterRow_ = 0, iterColumn_ = 0;
};
