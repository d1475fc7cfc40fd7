#pragma once
// The cells a selection is made of, and the set operations on them that
// the selection gestures run through. A list's cell is an item index, a
// table's a (row, column) pair; both fit one record, a list using the row
// alone. The anchor, the last extension end and the current cell are the
// three cells a gesture works with.

// A cell: (row, column) for tables; an item index in row for lists.
struct SelectCell {
  int row = 0;
  int column = 0;
  bool operator==(const SelectCell&) const = default;
};

class ESelectCells {
 public:
  virtual ~ESelectCells() = default;

  virtual void CopyCell(SelectCell* out, const SelectCell& cell) {}
  // Nonzero when cell lies between a and b inclusive, in either order.
  virtual int CellInRange(const SelectCell& a, const SelectCell& b, const SelectCell& cell) { return 0; }
  // Fills out with the owner's current cell (a table's current cell, a
  // list's focus row), which anchors the next step.
  virtual void GetAnchorCell(SelectCell* out) {}
  virtual int SameCell(const SelectCell& a, const SelectCell& b) { return 0; }
  virtual int IsSelected(const SelectCell& cell) { return 0; }
  virtual void SelectAllCells(int on) {}
  // Selects (on 1) or clears (on 0) the cells between a and b.
  virtual void SelectRange(const SelectCell& a, const SelectCell& b, int on) {}
  // Flips one cell; its new state.
  virtual int ToggleCell(const SelectCell& cell) { return 0; }
  // The cell's first value: the row or item index.
  virtual int CellKey(const SelectCell& cell) { return cell.row; }

  // The owner's current cell into the current-cell buffer.
  void UpdateCurrentCell() { GetAnchorCell(&current_); }
  const SelectCell& AnchorCell() const { return anchor_; }
  const SelectCell& LastExtensionEnd() const { return lastEnd_; }
  const SelectCell& CurrentCell() const { return current_; }

 protected:
  SelectCell anchor_;   // where the current extension started
  SelectCell lastEnd_;  // where the extension reached last
  SelectCell current_;  // the owner's current cell before each step
};

// Cells of a table: each coordinate compared on its own.
class ESelectCellsTable : public virtual ESelectCells {
 public:
  void CopyCell(SelectCell* out, const SelectCell& cell) override { *out = cell; }
  int CellInRange(const SelectCell& a, const SelectCell& b, const SelectCell& cell) override;
  int SameCell(const SelectCell& a, const SelectCell& b) override { return a == b ? 1 : 0; }
};

// Cells of a list: one index, in row.
class ESelectCellsInteger : public virtual ESelectCells {
 public:
  void CopyCell(SelectCell* out, const SelectCell& cell) override { out->row = cell.row; }
  int CellInRange(const SelectCell& a, const SelectCell& b, const SelectCell& cell) override;
  int SameCell(const SelectCell& a, const SelectCell& b) override { return a.row == b.row ? 1 : 0; }
};
