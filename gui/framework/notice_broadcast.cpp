/*
 * Delivers a notice at once on the GUI thread and posts it from elsewhere.
 */
#include "gui/framework/notice_broadcast.h"

#include "gui/framework/document_manager.h"
#include "platform/gui_calls.h"

void BroadcastFromAnyThread(WindowHost& host, int code, std::atomic<bool>* posted) {
  platform::GuiCalls& gui = platform::GuiCalls::Instance();
  if (gui.OnGuiThread()) {
    host.Documents().Broadcast(code, 0);
    return;
  }
  if (posted && posted->exchange(true)) return;
  WindowHost* target = &host;
  gui.PostToWindow(host.OwnerFrame(), [target, code, posted] {
    // Cleared before the broadcast, so a change reported while it runs posts a new notice.
    if (posted) posted->store(false);
    target->Documents().Broadcast(code, 0);
  });
}
