#pragma once
// The table side of editing: one cell at a time is edited, its typed text
// offered to the table when the current cell moves (accepted and stored,
// or refused, keeping the cell), and reverted to the stored text on
// Escape. The in-place editor plugs in through CellEditor; without one a
// table edits nothing.
#include <string>

#include "gui/table/cell_editor.h"
#include "gui/table/table.h"

class ETableEdit : public virtual ETable {
 public:
  // Virtual operations, in the order of their slots.
  // Nonzero when the typed text may be stored; a table that does not
  // override it never stores.
  virtual int AcceptEditText(const std::string& text) { return 0; }
  virtual void StoreEditText(const std::string& text) {}
  virtual void DestroyEditor();
  virtual void GetEditBoxRect(ClientRect* out);
  virtual void GetDoneButtonRect(ClientRect* out);
  // The Done action (the Done button, toolbar button 99 of table
  // documents).
  virtual void DoneAction() {}
  // An open, modified edit is stored and the cell's text shown again; 1
  // when that took place.
  virtual int CommitEditText();
  // Commits an open edit (0 when refused: nothing moves), then the target
  // cell becomes the edited one and its text is shown.
  virtual int BeginEditCell(int row, int column, int force);
  // Escape: 0 lets the table revert the edit; a table whose owner closes
  // on Escape (a dialog's) passes it there and answers nonzero.
  virtual int CancelOwner() { return 0; }

  // Whether an editor key action leaves the edit box for the table.
  int PassesKeyToTable(int action) const;

  void RequestCellEdit() override;
  void OnCellActivate(int row, int column) override;
  int CanLeaveCell(int row, int column, int how) override;
  int OnKey(int message, int key, int isKeyDown) override;
  void Initialize() override;
  int RevertEdit() override;
  void AdjustCellRect(ZoneRect* rect) override;
  int CanDrawCell(ClientRect rect) override;
  // The editor opens on the window's user message and follows its cell
  // after every paint.
  void OnUserMessage() override;
  void Paint() override;

  // The editor plugs in here (owned by its maker); null unplugs it.
  void AttachEditor(CellEditor* editor) { editor_ = editor; }
  CellEditor* Editor() const { return editor_; }
  // An edit is open from BeginEditCell until it is destroyed.
  int EditOpen() const { return editOpen_; }
  int EditedRow() const { return editRow_; }
  int EditedColumn() const { return editColumn_; }
  // While busy, no edit opens.
  void SetBusy(int busy) { busy_ = busy; }
  int Busy() const { return busy_; }
  // The editor sits over the current cell (1) or in the edit line (0).
  void SetInPlace(int inPlace) { inPlace_ = inPlace; }
  int InPlace() const { return inPlace_; }
  // The editor has the keys: they go to it, not to the table.
  void SetEditorHasFocus(int focus) { editorHasFocus_ = focus; }
  int EditorHasFocus() const { return editorHasFocus_; }
  // The arrow keys still move between cells (set when a cell's text is
  // shown; the editor clears it on a click into its text).
  void SetNavigation(int on) { navigation_ = on; }
  int Navigation() const { return navigation_; }
  int EditBoxWidth() const { return editBoxWidth_; }
  // The edit line above the grid: two lines of the table font.
  int EditLineHeight() const { return 2 * LineHeight(); }

 protected:
  // Offers the open edit's typed text when it changed: 0 nothing to store,
  // 1 stored, -1 refused (the edit stays open with the text).
  int StoreOpenEdit();
  // Shows the edited cell's stored text in the editor.
  void ShowEditedCell();

  int editorHasFocus_ = 0;
  int editOpen_ = 0;
  int inPlace_ = 0;
  int busy_ = 0;
  int editRow_ = 0;
  int editColumn_ = 0;
  int editBoxWidth_ = 0;
  int navigation_ = 0;
  CellEditor* editor_ = nullptr;
};
