#pragma once
// A pop-up menu built item by item and shown at a point; the command chosen
// reaches the frame as a menu command would (after the menu has closed).
#include <string>
#include <vector>

#include "gui/framework/window_host.h"

class PopupMenu {
 public:
  explicit PopupMenu(WindowHost& host) : host_(host) {}
  // An item; with no text a separator (never enabled).
  void Append(const char* text, int commandId, bool enabled);
  // Shows the menu at (x, y) in the owner's client area (none: the
  // frame's); 1 when it was shown, 0 without a window system.
  int Show(int x, int y, platform::WindowId owner = platform::kNoWindow);
  void Destroy() { entries_.clear(); }
  const std::vector<platform::MenuEntry>& Entries() const { return entries_; }

 private:
  WindowHost& host_;
  std::vector<platform::MenuEntry> entries_;
};
