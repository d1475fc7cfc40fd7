/*
 * Keeps the recent files and folders and shows them in the frame's menu bar. Changes to the lists
 * mostly end in RebuildRecentMenus, which builds a new bar from the attached entries and both
 * lists. Menu commands come back through DoRecentListCommand, which turns an id into a list index
 * and opens the file or switches the working folder.
 */
#include "gui/framework/recent_lists.h"

#include "gui/framework/command_ids.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/working_folder.h"

using platform::MenuEntry;

namespace {

// The pop-up of a list in place of its menu item.
void AppendListPopup(std::vector<MenuEntry>& out, const MenuEntry& item, const RecentList& list, int firstId) {
  // The pop-up keeps the id and caption of the item it replaces.
  out.push_back({MenuEntry::kPopup, item.id, item.caption, ""});
  // Ids count from 0 and labels from 1: the third entry has id firstId + 2 and the label "&3 "
  // before its path.
  for (int n = 0; n < list.Count(); ++n)
    out.push_back({MenuEntry::kItem, firstId + n, "&" + std::to_string(n + 1) + " " + list.Entries()[n].path, ""});
  out.push_back({MenuEntry::kEnd, 0, "", ""});
}

}  // namespace

std::vector<MenuEntry> MenuWithRecentLists(const std::vector<MenuEntry>& menu, const RecentList& files,
                                           const RecentList& folders) {
  std::vector<MenuEntry> out;
  // The 4 allows for a pop-up and an end entry for each of the two lists.
  out.reserve(menu.size() + files.Count() + folders.Count() + 4);
  for (const MenuEntry& e : menu) {
    if (e.kind == MenuEntry::kItem && e.id == command::kRecentFiles && files.Count() > 0)
      AppendListPopup(out, e, files, command::kFirstRecentFile);
    else if (e.kind == MenuEntry::kItem && e.id == command::kRecentDirectories && folders.Count() > 0)
      AppendListPopup(out, e, folders, command::kFirstRecentDirectory);
    else
      out.push_back(e);
  }
  return out;
}

void EMRUManager::AttachRecentMenus(platform::WindowSystem* system, platform::WindowId frame,
                                    const std::vector<MenuEntry>& menu) {
  system_ = system;
  frame_ = frame;
  // Kept without the lists, so that each rebuild starts from plain items and old entries don't
  // pile up.
  menu_ = menu;
  RebuildRecentMenus();
}

void EMRUManager::RebuildRecentMenus() {
  // Until a window system is attached the lists change without a menu; attaching shows what they
  // hold by then.
  if (system_) system_->SetMenuBar(frame_, MenuWithRecentLists(menu_, files_, folders_));
}

void EMRUManager::AddItem(const std::string& path, int type) {
  files_.MoveToTop({path, type});
  RebuildRecentMenus();
}

void EMRUManager::AddDirectory(const std::string& path, int index) {
  // Folders have no type code, so theirs is 0.
  const RecentEntry entry{FolderForRecentList(path), 0};
  if (index >= 0) {
    folders_.SetAt(index, entry);
    return;
  }
  folders_.MoveToTop(entry);
  RebuildRecentMenus();
}

void EMRUManager::SetRecentLists(const RecentList& files, const RecentList& folders) {
  files_ = files;
  folders_ = folders;
  // One rebuild after both assignments, so the bar never shows a new list beside an old one.
  RebuildRecentMenus();
}

void EMRUManager::OpenItem(int n) {
  RecentEntry entry;
  // Copied: opening may move the entry in the list.
  if (files_.Get(n, entry)) OpenRecent(entry.path, entry.type);
}

void EMRUManager::OpenDirectoryItem(int n) {
  // No such entry changes nothing: an empty folder would join the list.
  RecentEntry entry;
  if (folders_.Get(n, entry)) SetWorkingDirectory(entry.path);
}

void EMRUManager::SetWorkingDirectory(const std::string& path) {
  // The working folder and the list entry both take the path through FolderForRecentList, so they
  // agree in form.
  WorkingFolder() = FolderForRecentList(path);
  AddDirectory(path, -1);
}

void EMRUManager::ChooseWorkingDirectory() {
  std::string folder = WorkingFolder();
  // A chooser that answers false leaves the folder and the list as they were.
  if (BrowseForFolder(folder)) SetWorkingDirectory(folder);
}

bool EMRUManager::DoRecentListCommand(int id) {
  if (id == command::kDirectory) {
    ChooseWorkingDirectory();
    return true;
  }
  if (id == command::kRecentFiles || id == command::kRecentDirectories) return true;  // pop-ups once filled
  // An id in the range may still lie beyond the list's count; Get then fails and nothing opens,
  // but the command counts as handled.
  if (id >= command::kFirstRecentFile && id <= command::kLastRecentFile) {
    OpenItem(id - command::kFirstRecentFile);
    return true;
  }
  if (id >= command::kFirstRecentDirectory && id <= command::kLastRecentDirectory) {
    OpenDirectoryItem(id - command::kFirstRecentDirectory);
    return true;
  }
  return false;
}
