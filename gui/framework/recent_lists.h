#pragma once
// The two recent-item lists, files and folders, most recent first, at
// most nine entries each; kept in the settings file between runs and
// shown as the numbered items of the File menu's two pop-ups.
#include <string>
#include <vector>

#include "platform/window_system.h"

struct RecentEntry {
  std::string path;
  int type = 0;  // the file type code the file is opened with; 0 for folders
  bool operator==(const RecentEntry&) const = default;
};

class RecentList {
 public:
  static constexpr int kMaxEntries = 9;
  // Moves the path to the top, or adds it there, the oldest entry falling
  // off a full list. Paths compare case-sensitively: names differing in
  // case are two files.
  void MoveToTop(const RecentEntry& entry);
  // Stores an entry at an index below kMaxEntries, growing the list as
  // needed (entries between stay empty until set).
  void SetAt(int index, const RecentEntry& entry);
  // Drops entries left empty by SetAt.
  void DropEmpty();
  // False when n is not below the count.
  bool Get(int n, RecentEntry& entry) const;
  const std::vector<RecentEntry>& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<RecentEntry> entries_;
};

// A folder as the folders list keeps it: trailing slashes removed, except
// the root "/", which stays whole.
std::string FolderForRecentList(std::string path);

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
