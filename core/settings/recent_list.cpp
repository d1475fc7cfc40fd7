/*
 * Edits a list of recent entries held in one vector. Loading stores entries by index with SetAt,
 * then calls DropEmpty to close the gaps.
 */
#include "core/settings/recent_list.h"

#include <algorithm>

void RecentList::MoveToTop(const RecentEntry& entry) {
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [&](const RecentEntry& e) { return e.path == entry.path; });
  if (found != entries_.end()) {
    // The stored copy goes and the new entry is inserted instead, so a changed type code takes
    // effect.
    entries_.erase(found);
  } else if (Count() == kMaxEntries) {
    entries_.pop_back();
  }
  entries_.insert(entries_.begin(), entry);
}

void RecentList::SetAt(int index, const RecentEntry& entry) {
  if (index < 0 || index >= kMaxEntries) return;
  if (index >= Count()) entries_.resize(index + 1);
  entries_[index] = entry;
}

void RecentList::DropEmpty() {
  std::erase_if(entries_, [](const RecentEntry& e) { return e.path.empty(); });
}

bool RecentList::Get(int n, RecentEntry& entry) const {
  if (n < 0 || n >= Count()) return false;
  entry = entries_[n];
  return true;
}

// Stopping at one character turns "///" into "/" and leaves an empty path alone.
std::string FolderForRecentList(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}
