#pragma once
// A recent-item list, files or folders, most recent first, at most nine
// entries; kept in the settings file between runs.
#include <string>
#include <vector>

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
