#include "gui/framework/menu_positions.h"

using platform::MenuEntry;

namespace {

// Calls visit(popup index, item index, entry) for every item directly in a
// popup of the bar; stops when visit answers true.
template <class Visit>
void ForEachPopupItem(const std::vector<MenuEntry>& menu, Visit visit) {
  int popup = -1, item = 0, depth = 0;
  for (const MenuEntry& e : menu) {
    if (e.kind == MenuEntry::kEnd) {
      if (depth > 0) --depth;
      continue;
    }
    if (depth == 0) {
      // Items directly on the bar belong to no popup.
      if (e.kind == MenuEntry::kPopup) {
        ++popup;
        item = 0;
        ++depth;
      }
      continue;
    }
    if (depth == 1 && visit(popup, item++, e)) return;
    if (e.kind == MenuEntry::kPopup) ++depth;
  }
}

}  // namespace

bool FindMenuPosition(const std::vector<MenuEntry>& menu, int commandId, MenuPosition* position) {
  bool found = false;
  ForEachPopupItem(menu, [&](int popup, int item, const MenuEntry& e) {
    if (e.kind != MenuEntry::kItem || e.id != commandId) return false;
    *position = {popup, item};
    found = true;
    return true;
  });
  return found;
}

std::vector<int> SiblingItemIds(const std::vector<MenuEntry>& menu, int commandId) {
  MenuPosition at;
  if (!FindMenuPosition(menu, commandId, &at)) return {};
  std::vector<int> ids;
  ForEachPopupItem(menu, [&](int popup, int, const MenuEntry& e) {
    if (popup == at.popup && e.kind == MenuEntry::kItem) ids.push_back(e.id);
    return popup > at.popup;
  });
  return ids;
}
