/*
 * Stores search texts without duplicates and hands them out by index until the index runs past the
 * end.
 */
#include "gui/text/search_history.h"

#include <algorithm>

#include "core/text/string_helpers.h"

void SearchHistory::Add(std::string_view text) {
  // A repeated text keeps its old place; it does not become the most recent.
  if (std::find(entries_.begin(), entries_.end(), text) == entries_.end()) entries_.emplace_back(text);
}

bool SearchHistory::Get(int i, std::string& out) const {
  if (i < 0 || i >= Count()) return false;
  // With three entries, i = 0 reads entries_[2].
  out = entries_[entries_.size() - 1 - static_cast<std::size_t>(i)];
  return true;
}

int SearchHistoryEnumerator(int index, void* context, char* buffer) {
  std::string text;
  if (!static_cast<const SearchHistory*>(context)->Get(index, text)) return 0;
  CopyAtMost(buffer, 255, text.c_str());
  return 1;
}
