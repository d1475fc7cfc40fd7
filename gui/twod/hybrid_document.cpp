/*
 * Joins a table display to an item selection: the table handles the mouse, keys become selection
 * steps, and double click or Enter opens the current cell's item.
 */
#include "gui/twod/hybrid_document.h"

#include "gui/framework/scroll_object.h"
#include "platform/window_system.h"

// The most derived class constructs virtual bases, so the host is passed to them here directly.
EHybridDocument::EHybridDocument(WindowHost& host)
    : EWindow(host),
      EDocument(host),
      ESelectDocument(host),
      ETwoDDisplayDocument(host, kDocumentFlags, kTableFlags) {}

int EHybridDocument::OnMouse(int action, int keys, int x, int y) {
  const int handled = ETable::OnMouse(action, keys, x, y);
  if (handled && action == platform::kMouseDoubleClick) OpenItem(CurrentRow(), CurrentColumn());
  return handled;
}

int EHybridDocument::DoKeyAction(int action) {
  switch (action) {
    case kKeySpace:
      SelectCurrent(1, 0);
      return 1;
    case kKeyEscape:
      if (EscapePasses()) return 0;
      // The owner hears of it once, when the selection became empty.
      BeginChange();
      SelectAllCells(0);
      RefreshSelection();
      dragMode_ = kNoExtension;
      return 1;
    case kKeyEnter:
      if (!Activation()) return 0;
      OpenItem(CurrentRow(), CurrentColumn());
      return 1;
    default:
      return 0;
  }
}

void EHybridDocument::BeginMouseSelect(int, int) {
  if (dragMode_ == kNoExtension) GetAnchorCell(&anchor_);
}

int EHybridDocument::IsCellSelected(int row, int) {
  const int item = ItemOfRow(row);
  return item < 0 ? 0 : Items().GetChangeState(item);
}

void EHybridDocument::UpdateDocumentMenus() {
  // The order matters: the table's step greys Cut, Copy, Paste, Delete and Select All, and the
  // selection's step then sets them by its own state.
  ETwoDDisplayDocument::UpdateDocumentMenus();
  ESelectDocument::UpdateDocumentMenus();
}
