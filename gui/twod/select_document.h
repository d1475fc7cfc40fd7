#pragma once
// A document whose rows are selectable items, kept in an item list: the
// selection steps work on items, reached from display rows through the
// row-to-item mapping, and the Edit menu follows whether any is selected.
#include "gui/framework/elist.h"
#include "gui/export/export_document.h"
#include "gui/framework/select_cells.h"

class ESelectDocument : public EExportDocument, public virtual ESelectCellsInteger {
 public:
  explicit ESelectDocument(WindowHost& host) : EWindow(host), EDocument(host), EExportDocument(host) {}

  // The item shown at a display row; sorted or filtered windows override it.
  virtual int DisplayToItem(int index) { return index; }
  // Nonzero when the clipboard holds something this document can paste.
  virtual int CanPaste() { return 0; }

  // The selection steps, on the items of display rows.
  void SelectRange(const SelectCell& a, const SelectCell& b, int on) override;
  int IsSelected(const SelectCell& cell) override;
  int ToggleCell(const SelectCell& cell) override;
  void SnapshotSelection() override { items_.SnapshotSelection(); }
  void SelectAllCells(int on) override;
  int CountSelected() override { return items_.SelectedCount(); }
  void MarkSelectionChanged() override { selectionChanged_ = 1; }

  // Edit/Select All: every item, redrawn, the change announced.
  void SelectAll() override;
  void UpdateDocumentMenus() override;

  EList& Items() { return items_; }
  int SelectionChanged() const { return selectionChanged_; }
  void ClearSelectionChanged() { selectionChanged_ = 0; }

 protected:
  // The item of a display row, -1 outside the list.
  int ItemOfRow(int row);

 private:
  EList items_;
  int selectionChanged_ = 0;
};
