/*
 * Carries the making and destroying of template dialogs over to the GUI thread, with the host's
 * window system looked up first on the calling thread.
 */
#include "gui/framework/modeless_dialogs.h"

#include "platform/gui_calls.h"

platform::WindowId CreateModelessDialog(WindowHost& host, const platform::DialogTemplate& dialog,
                                        platform::DialogHandler* handler) {
  platform::WindowSystem* system = host.System();
  if (!system) return platform::kNoWindow;
  platform::WindowId made = platform::kNoWindow;
  // The closure writes to a local by reference, which holds only because Call returns after it has
  // run.
  platform::GuiCalls::Instance().Call(
      [&] { made = system->TemplateDialogs().CreateModeless(host.OwnerFrame(), dialog, handler); });
  return made;
}

void DestroyModelessDialog(WindowHost& host, platform::WindowId dialog) {
  platform::WindowSystem* system = host.System();
  if (!system) return;
  platform::GuiCalls::Instance().Call([&] { system->DestroyWindow(dialog); });
}
