/*
 * Collects menu entries, tracks the menu at a point and hands the chosen command to the frame.
 */
#include "gui/framework/popup_menu.h"

#include "platform/gui_calls.h"

void PopupMenu::Append(const char* text, int commandId, bool enabled) {
  if (!text) {
    entries_.push_back({platform::MenuEntry::kSeparator, 0, "", "", false});
    return;
  }
  entries_.push_back({platform::MenuEntry::kItem, commandId, text, "", enabled});
}

int PopupMenu::Show(int x, int y, platform::WindowId owner) {
  platform::WindowSystem* system = host_.System();
  if (!system) return 0;
  const platform::WindowId frame = host_.OwnerFrame();
  const int chosen = system->TrackPopupMenu(owner != platform::kNoWindow ? owner : frame, entries_, x, y);
  // 0 means nothing was chosen; the menu was still shown, so the answer is 1.
  if (chosen == 0) return 1;
  // Posted: the command may close the window whose menu this was.
  WindowHost* host = &host_;
  // The closure holds the host and not this menu, which may be gone by delivery.
  platform::GuiCalls::Instance().PostToWindow(frame, [host, chosen] { host->RunFrameCommand(chosen); });
  return 1;
}
