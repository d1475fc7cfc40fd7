#pragma once
// A table inside a dialog: an ETableEdit drawing into a "DialogTable"
// control. Bound to the control once the dialog's controls exist, it takes
// the control's paints, keys, mouse and scroll bars as a document window's
// table takes its window's; what it handles is told to the dialog as a
// command of the control. It refuses drops.
#include <memory>

#include "gui/table/table_edit.h"

class EDialog;

class DialogTable : public ETableEdit {
 public:
  DialogTable();
  ~DialogTable() override;

  // Binds the table to control n (a "DialogTable" control) of the dialog,
  // from its InitDialog: the control's surface becomes the table's window
  // and its scroll bars the scrollers', and the table is laid out in the
  // control less one pixel on every side.
  void AttachTo(EDialog& dialog, int n);
  bool Attached() const { return dialog_ != nullptr; }

  // Escape is the dialog's Cancel, also while a cell is edited.
  int CancelOwner() override;
  int QueryDrop(int x, int y) override { return 0; }
  int AcceptDrop(int x, int y) override { return 0; }

 private:
  class Surface;
  // A command of the control to the dialog.
  void NotifyDialog();
  void LayOutInControl();

  std::unique_ptr<Surface> surface_;
  EDialog* dialog_ = nullptr;
  int control_ = 0;
};
