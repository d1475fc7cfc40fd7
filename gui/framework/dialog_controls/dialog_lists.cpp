// A dialog's lists and framed groups: the controls the framework draws
// over its own objects.
#include <memory>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_list_control.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/dialog_controls/framed_group.h"
#include "platform/dialog_units.h"

// Needs a live window, so it does nothing before init. One surface serves as the list's own
// window, its display and its scroll bar window, and the list is laid out before it is marked
// created and sized.
void EDialog::AttachSelectList(int n, DialogSelectList* list) {
  if (!Valid(n) || !list || window_ == platform::kNoWindow) return;
  const platform::WindowId surface = ControlWindow(n);
  if (surface == platform::kNoWindow) return;
  const WindowRef ref{host_.System(), surface};
  list->SetWindows(ref, ref);
  list->SetDisplayWindow(ref);
  list->SetVertBarWindow(ref);
  auto handler = std::make_unique<DialogListControl>(*this, n, *list);
  handler->Layout(surface);
  records_[n].list = list;
  // The layer gets a plain pointer while the record owns the handler. Binding comes first, so a
  // handler attached earlier is freed only after the new one has replaced it.
  Dialogs().BindSurface(surface, handler.get());
  records_[n].surface = std::move(handler);
  // Created and sized: the list initialises and paints from now on.
  list->MarkCreated();
  list->MarkSized();
}

// The list's -1 for no further item becomes 0, so a selected item whose value is 0 looks the same
// as none.
EList::Value EDialog::FirstSelectedListItem(int n) {
  if (!Valid(n) || !records_[n].list) return 0;
  EList& items = *records_[n].list->List();
  items.RewindCursor();
  const EList::Value value = items.NextSelected();
  return value == -1 ? 0 : value;
}

// Continues from the shared list cursor, so another walk over the same list in between moves this
// one too.
EList::Value EDialog::NextSelectedListItem(int n) {
  if (!Valid(n) || !records_[n].list) return 0;
  const EList::Value value = records_[n].list->List()->NextSelected();
  return value == -1 ? 0 : value;
}

int EDialog::RewindListCursor(int n) {
  if (!Valid(n) || !records_[n].list) return 0;
  return records_[n].list->List()->RewindCursor();
}

void EDialog::ListContentsChanged(int n) {
  if (Valid(n) && records_[n].list) records_[n].list->ResetView();
}

void EDialog::SubclassFramedGroup(int n) {
  if (!Valid(n) || window_ == platform::kNoWindow) return;
  const platform::WindowId surface = Dialogs().PaintControlItself(window_, ControlToId(n));
  if (surface == platform::kNoWindow) return;
  platform::WindowSystem& system = *host_.System();
  auto handler = std::make_unique<FramedGroupControl>(*this, n, system,
                                                      platform::DialogFont(template_, system.PixelsPerInch()));
  // The record's one surface slot holds this handler, as it does for a list, so it replaces
  // whatever was attached to the control before.
  Dialogs().BindSurface(surface, handler.get());
  records_[n].surface = std::move(handler);
}
