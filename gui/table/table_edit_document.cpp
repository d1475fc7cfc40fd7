/*
 * Connects the document window to its editable table: the Done button reaches DoneAction through
 * DoToolbarCommand, the context menu offers its commands by id, and activation hands the focus to
 * the attached editor.
 */
#include "gui/table/table_edit_document.h"

#include "gui/framework/command_ids.h"
#include "gui/framework/popup_menu.h"

int ETableEditDocument::DoToolbarCommand(int button) {
  if (button == kDoneButton) DoneAction();
  return 1;
}

int ETableEditDocument::ShowContextMenu(int x, int y) {
  PopupMenu menu(Host());
  menu.Append("Copy", command::kCopy, true);
  menu.Append("Copy->TeX", command::kCopySpecial, true);
  menu.Append("Select All", command::kSelectAll, true);
  menu.Append(nullptr, 0, false);
  menu.Append("Export", command::kExport, true);
  // The point arrives in zone coordinates; the menu is placed by client ones.
  const ZonePoint p = ZonePointToClient(x, y);
  return menu.Show(p.x, p.y, GetFrameWindow());
}

void ETableEditDocument::OnActivate() {
  if (editor_) editor_->TakeFocus();
  activeMark_ = 1;
}

void ETableEditDocument::DoneAction() {
  Save();
  // Close deletes this document: nothing may follow it.
  Close();
}
