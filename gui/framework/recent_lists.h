#pragma once
// The two recent-item lists, files and folders, shown as the numbered
// items of the File menu's two pop-ups.
#include <string>
#include <vector>

#include "core/settings/recent_list.h"
#include "platform/window_system.h"

// The menu with items kRecentFiles and kRecentDirectories turned into
// pop-ups of their lists ("&1 /data/a.zpf" with id kFirstRecentFile, ...)
// when the lists have entries; an empty list leaves its item as it is.
std::vector<platform::MenuEntry> MenuWithRecentLists(const std::vector<platform::MenuEntry>& menu,
                                                     const RecentList& files, const RecentList& folders);

// The recent lists of an application with the frame menu that shows them.
class EMRUManager {
 public:
  virtual ~EMRUManager() = default;

  // The frame whose menu bar shows the lists, with the bar's entries (a
  // null system: none). Sets the bar at once.
  void AttachRecentMenus(platform::WindowSystem* system, platform::WindowId frame,
                         const std::vector<platform::MenuEntry>& menu);
  // Moves or adds a file to the top of the files list; the menu follows.
  void AddItem(const std::string& path, int type);
  // A negative index moves or adds the folder to the top, the menu
  // following; an index of 0 or more stores it there, menu untouched.
  void AddDirectory(const std::string& path, int index);
  bool GetItem(int n, RecentEntry& entry) const { return files_.Get(n, entry); }
  bool GetDirectory(int n, RecentEntry& entry) const { return folders_.Get(n, entry); }
  const RecentList& RecentFiles() const { return files_; }
  const RecentList& RecentDirectories() const { return folders_; }
  // Both lists at once (from the settings file), the menu following.
  void SetRecentLists(const RecentList& files, const RecentList& folders);

  // Entry n of the files list opened (OpenRecent); nothing beyond the count.
  void OpenItem(int n);
  // The working folder becomes entry n of the folders list (an empty path
  // when there is none) and moves to the top.
  void OpenDirectoryItem(int n);
  void SetWorkingDirectory(const std::string& path);
  // The folder chooser on the working folder; a folder chosen becomes it.
  void ChooseWorkingDirectory();
  // Handles Directory..., the recent-list pop-ups' own items and their
  // numbered entries. False for any other id.
  bool DoRecentListCommand(int id);

 protected:
  // Opens a file of the list with its type code.
  virtual void OpenRecent(const std::string& path, int type) = 0;
  // The bar's entries as attached, without the lists' pop-ups.
  const std::vector<platform::MenuEntry>& BaseMenu() const { return menu_; }

 private:
  void RebuildRecentMenus();
  RecentList files_, folders_;
  platform::WindowSystem* system_ = nullptr;
  platform::WindowId frame_ = platform::kNoWindow;
  std::vector<platform::MenuEntry> menu_;
};
