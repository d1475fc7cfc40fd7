#pragma once
// Where a command sits in a menu bar given as data: the bar's popups in
// order and, in each, its items in order (separators and submenus count as
// items; the items of a submenu are not searched).
#include <vector>

#include "platform/window_system.h"

struct MenuPosition {
  int popup = -1, item = -1;
};

// False when no popup of the bar holds the command directly.
bool FindMenuPosition(const std::vector<platform::MenuEntry>& menu, int commandId, MenuPosition* position);
// The command ids of the items in the popup that holds the command,
// submenus and separators left out; empty when no popup holds it.
std::vector<int> SiblingItemIds(const std::vector<platform::MenuEntry>& menu, int commandId);
