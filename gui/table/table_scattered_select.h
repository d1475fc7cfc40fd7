#pragma once
// A table whose selection is any set of cells (or one per row, or one per
// column, by the kind given): Space toggles the current cell and keeps
// the others.
#include "gui/framework/scattered_select.h"
#include "gui/table/table.h"

class ETableScatteredSelect : public virtual ETable, public virtual EScatteredSelect {
 public:
  explicit ETableScatteredSelect(int kind) : EScatteredSelect(kind) {}
  int IsCellSelected(int row, int column) override { return CellChangeState(row, column); }
  void BeginMouseSelect(int key, int isKeyDown) override;
  void ExtendMouseSelect(int key, int isKeyDown) override { ExtendIfShift(HeldKeys()); }
  int DoKeyAction(int action) override;
  void GetCorners(SelectCell* first, SelectCell* last) override;
  void GetCurrentCorner(SelectCell* out) override { ETable::GetAnchorCell(out); }
  void GetAnchorCell(SelectCell* out) override { ETable::GetAnchorCell(out); }
  void SelectAtPointer(int keys, const SelectCell& cell) override { SelectByKeys(keys, 0); }
  void ExtendToPointer(int x, int y, int keys) override { SelectByKeys(keys, 0); }
  void RedrawSelection() override { ETable::RedrawSelection(); }
};
