#include "gui/variables/variables_window.h"

#include "gui/document_manager.h"
#include "gui/variables/zolt_hash_list.h"
#include "platform/gui_calls.h"

ZOLTHashList* OpenVariablesWindow(WindowHost& host) {
  auto* list = new ZOLTHashList(host);
  list->Activate();
  return list;
}

void NotifyWindowsVariablesChanged(WindowHost& host) {
  platform::GuiCalls& gui = platform::GuiCalls::Instance();
  if (gui.OnGuiThread()) {
    host.Documents().Broadcast(kVariablesChangedNotice, 0);
    return;
  }
  // Posted to the frame: the notice is dropped when the workbench has gone.
  WindowHost* target = &host;
  gui.PostToWindow(host.OwnerFrame(), [target] { target->Documents().Broadcast(kVariablesChangedNotice, 0); });
}
