/*
 * Makes and destroys dialogs for callers on any thread by passing a lambda to GuiCalls, which has
 * to have run it before Call returns, since it captures the caller's locals by reference.
 */
#include "gui/modeless_dialogs.h"

#include "gui/windowed_application.h"
#include "platform/gui_calls.h"

platform::WindowId CreateModelessDialog(const platform::DialogTemplate& dialog, platform::DialogHandler* handler) {
  EWindowedApplication* app = EWindowedApplication::Windowed();
  if (!app || !app->System()) return platform::kNoWindow;
  // Written by the lambda below, possibly on another thread.
  platform::WindowId made = platform::kNoWindow;
  platform::GuiCalls::Instance().Call(
      [&] { made = app->System()->TemplateDialogs().CreateModeless(app->Frame(), dialog, handler); });
  return made;
}

void DestroyModelessDialog(platform::WindowId dialog) {
  EWindowedApplication* app = EWindowedApplication::Windowed();
  if (!app || !app->System()) return;
  platform::GuiCalls::Instance().Call([&] { app->System()->DestroyWindow(dialog); });
}
