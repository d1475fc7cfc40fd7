#pragma once
// A table whose selection is a set of whole rows, held in an item list
// with one item per row. Space toggles the current row, Escape clears
// every row (unless the selection is fixed), Enter activates the current
// cell when the table allows activation.
#include "gui/framework/elist.h"
#include "gui/framework/select_cells.h"
#include "gui/table/table.h"

class ETableLinearSelect : public virtual ETable, public virtual ESelectCellsInteger {
 public:
  // The list is the caller's, one item per row, and must outlive the table.
  explicit ETableLinearSelect(EList* rows) : rows_(rows) {}

  int IsCellSelected(int row, int column) override { return rows_->GetChangeState(row); }
  void BeginMouseSelect(int key, int isKeyDown) override;
  void ExtendMouseSelect(int key, int isKeyDown) override { ExtendIfShift(HeldKeys()); }
  int DoKeyAction(int action) override;
  void SelectAtPointer(int keys, const SelectCell& cell) override { SelectByKeys(keys, 0); }
  void ExtendToPointer(int x, int y, int keys) override { SelectByKeys(keys, 0); }
  void GetAnchorCell(SelectCell* out) override { ETable::GetAnchorCell(out); }

  // The selection on the list, by rows.
  int IsSelected(const SelectCell& cell) override { return rows_->IsSelected(cell.row); }
  void SelectAllCells(int on) override { rows_->SelectAll(on); }
  void SelectRange(const SelectCell& a, const SelectCell& b, int on) override { rows_->SelectRange(a.row, b.row, on); }
  int ToggleCell(const SelectCell& cell) override;
  void SnapshotSelection() override { rows_->SnapshotSelection(); }
  int CountSelected() override { return rows_->SelectedCount(); }

  // A fixed selection is not cleared by Escape.
  void SetSelectionFixed(int fixed) { fixed_ = fixed; }
  EList* Rows() const { return rows_; }

 private:
  EList* rows_;
  int fixed_ = 0;
};
