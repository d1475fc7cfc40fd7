/*
 * Makes and activates a variables window, and broadcasts the variables-changed notice to the
 * host's windows from whichever thread calls.
 */
#include "gui/variables/variables_window.h"

#include "gui/framework/notice_broadcast.h"
#include "gui/variables/zolt_hash_list.h"

ZOLTHashList* OpenVariablesWindow(WindowHost& host) {
  auto* list = new ZOLTHashList(host);
  list->Activate();
  return list;
}

void NotifyWindowsVariablesChanged(WindowHost& host) { BroadcastFromAnyThread(host, kVariablesChangedNotice); }
