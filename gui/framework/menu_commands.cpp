/*
 * Collects command rows and popups and derives the menu bar and the key table from them. Add
 * merges rows of one id, so Find can stop at the first hit. MenuBar orders the top popups and has
 * AppendPopup write each as a flat run of entries from kPopup to kEnd, with submenus nested
 * inside. Both results are built anew at each call and miss whatever is added later. The rows keep
 * bare pointers to their texts, which must live as long as this object.
 */
#include "gui/framework/menu_commands.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

using platform::MenuEntry;

namespace {

// Takes the field from the second row when the first has none; the same
// field given twice with two values is a fault of the declarations.
template <class Field>
void MergeField(Field& into, Field from, int id, const char* what) {
  // Null or 0 means "not given", so a later row cannot reset a field: place 0 after 300 leaves
  // 300.
  if (!from) return;
  if (!into) {
    into = from;
    return;
  }
  bool same;
  // Texts are compared by content, as equal literals from two source files may have different
  // addresses.
  if constexpr (std::is_same_v<Field, const char*>) same = std::strcmp(into, from) == 0;
  else same = into == from;
  if (!same) throw std::logic_error("menu command " + std::to_string(id) + " declared with two " + what);
}

std::string ParentPath(const std::string& path) {
  // "&File>New" gives "&File"; "&File" gives an empty path, the mark of a popup on the bar.
  const std::size_t cut = path.rfind('>');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Without a '>' rfind gives npos, and npos + 1 wraps to 0, so the whole path is the caption.
std::string Caption(const std::string& path) { return path.substr(path.rfind('>') + 1); }

}  // namespace

void MenuCommands::Add(std::initializer_list<MenuCommand> rows) {
  for (const MenuCommand& row : rows) Add(row);
}

void MenuCommands::Add(const MenuCommand& row) {
  auto found = std::find_if(rows_.begin(), rows_.end(), [&](const MenuCommand& r) { return r.id == row.id; });
  if (found == rows_.end()) {
    rows_.push_back(row);
    return;
  }
  // The fields merge one by one, so when one throws, those before it have already been taken over.
  MergeField(found->menu, row.menu, row.id, "menus");
  MergeField(found->place, row.place, row.id, "places");
  MergeField(found->label, row.label, row.id, "labels");
  MergeField(found->keys, row.keys, row.id, "keys");
  MergeField(found->help, row.help, row.id, "help pages");
  MergeField(found->context, row.context, row.id, "help contexts");
  MergeField(found->grey, row.grey, row.id, "grey rules");
  MergeField(found->run, row.run, row.id, "actions");
}

void MenuCommands::AddPopups(std::initializer_list<MenuPopup> popups) {
  popups_.insert(popups_.end(), popups.begin(), popups.end());
}

const MenuCommand* MenuCommands::Find(int id) const {
  for (const MenuCommand& row : rows_)
    if (row.id == id) return &row;
  return nullptr;
}

int MenuCommands::HelpOf(int id, int* context, const char** topic) const {
  const MenuCommand* row = Find(id);
  // On 0 neither output is written.
  if (!row || !row->help) return 0;
  *context = row->context;
  *topic = row->help;
  return 1;
}

void MenuCommands::AppendPopup(std::vector<MenuEntry>& bar, const std::string& path) const {
  bar.push_back({MenuEntry::kPopup, 0, Caption(path), ""});
  // The popup's items and submenus by place (a submenu as a null row).
  struct Child {
    int place;
    const MenuCommand* item;
    std::string submenu;
  };
  std::vector<Child> children;
  // The paths must match exactly, '&' included; an item whose menu names no declared popup does
  // not appear.
  for (const MenuCommand& row : rows_)
    if (row.menu && path == row.menu) children.push_back({row.place, &row, {}});
  // An empty path is its own parent; the second test keeps such a popup from nesting in itself
  // without end.
  for (const MenuPopup& popup : popups_)
    if (ParentPath(popup.path) == path && path != popup.path) children.push_back({popup.place, nullptr, popup.path});
  // The stable sort leaves children of equal place as collected: items before submenus, each in
  // order of declaration.
  std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.place < b.place; });
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Places 110 and 190 stay together, while 190 and 210 are parted, as 1 differs from 2.
    if (i > 0 && children[i].place / 100 != children[i - 1].place / 100)
      bar.push_back({MenuEntry::kSeparator, 0, "", ""});
    if (const MenuCommand* item = children[i].item)
      bar.push_back({MenuEntry::kItem, item->id, item->label ? item->label : "", item->keys ? item->keys : ""});
    else AppendPopup(bar, children[i].submenu);
  }
  bar.push_back({MenuEntry::kEnd, 0, "", ""});
}

std::vector<MenuEntry> MenuCommands::MenuBar() const {
  std::vector<MenuPopup> top;
  for (const MenuPopup& popup : popups_)
    if (ParentPath(popup.path).empty()) top.push_back(popup);
  std::stable_sort(top.begin(), top.end(), [](const MenuPopup& a, const MenuPopup& b) { return a.place < b.place; });
  std::vector<MenuEntry> bar;
  for (const MenuPopup& popup : top) AppendPopup(bar, popup.path);
  return bar;
}

std::vector<platform::Accelerator> MenuCommands::Keys() const {
  std::vector<platform::Accelerator> keys;
  // An empty key text is skipped just as a null one is.
  for (const MenuCommand& row : rows_)
    if (row.keys && *row.keys) keys.push_back({row.keys, row.id});
  return keys;
}
