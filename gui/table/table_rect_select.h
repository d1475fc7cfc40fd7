#pragma once
// A table whose selection is one rectangle of cells: the table's current
// cell is the model's current corner, its first and last cells the
// corners of Select All.
#include "gui/framework/rect_select.h"
#include "gui/table/table.h"

class ETableRectSelect : public virtual ETable, public virtual ERectSelect {
 public:
  int IsCellSelected(int row, int column) override { return CellChangeState(row, column); }
  // The current cell anchors the step unless an extension is under way.
  void BeginMouseSelect(int key, int isKeyDown) override;
  void ExtendMouseSelect(int key, int isKeyDown) override { ExtendIfShift(HeldKeys()); }
  void GetCorners(SelectCell* first, SelectCell* last) override;
  void GetCurrentCorner(SelectCell* out) override { ETable::GetAnchorCell(out); }
  void GetAnchorCell(SelectCell* out) override { ETable::GetAnchorCell(out); }
  void SelectAtPointer(int keys, const SelectCell& cell) override { SelectByKeys(keys, 0); }
  void ExtendToPointer(int x, int y, int keys) override { SelectByKeys(keys, 0); }
  void RedrawSelection() override { ETable::RedrawSelection(); }
};
