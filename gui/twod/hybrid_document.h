#pragma once
// A read-only two-dimensional display whose rows are items: selected by
// row with the mouse, Space, Shift and Ctrl, cleared by Escape, and opened
// by a double click or Enter.
#include "gui/twod/select_document.h"
#include "gui/twod/two_d_display_document.h"

class EHybridDocument : public ETwoDDisplayDocument, public virtual ESelectDocument {
 public:
  // Read-only cells with options 1-3; select on click, activation, drags.
  static constexpr int kDocumentFlags = 15;
  static constexpr int kTableFlags = 7;

  explicit EHybridDocument(WindowHost& host);

  // Opens the item shown at (row, column); nothing by default.
  virtual void OpenItem(int row, int column) {}

  int OnMouse(int action, int keys, int x, int y) override;
  int DoKeyAction(int action) override;
  // The selection is by rows: the column plays no part.
  void GetAnchorCell(SelectCell* out) override { *out = {CurrentRow(), 0}; }
  int SameCell(const SelectCell& a, const SelectCell& b) override { return a.row == b.row ? 1 : 0; }
  int IsCellSelected(int row, int column) override;
  // Shift with a movement key extends the rows from the anchor.
  void BeginMouseSelect(int key, int isKeyDown) override;
  void ExtendMouseSelect(int key, int isKeyDown) override { ExtendIfShift(HeldKeys()); }
  void OnCellActivate(int row, int column) override { OpenItem(row, column); }

  // One row-to-item mapping serves the table and the item list.
  int DisplayToItem(int index) override { return ETable::DisplayToItem(index); }
  // The export's copy of the selected rows, and the grid's copy of rows.
  using EExportDocument::CopyToClipboard;
  using ETable::CopyToClipboard;

  // The table's menus, widened by the item selection's.
  void UpdateDocumentMenus() override;
};
