#pragma once
// The texts used before in the find and replace dialogs, each listed once,
// for their combo boxes (most recent first).
#include <string>
#include <string_view>
#include <vector>

class SearchHistory {
 public:
  // Nothing when an equal text is listed already.
  void Add(std::string_view text);
  // The i-th most recent text (0: the last added); false past the end.
  bool Get(int i, std::string& out) const;
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<std::string> entries_;  // oldest first
};

// Fills a dialog's combo box from the history its context points at
// (EDialog::FillComboFromEnumerator); buffer holds 256 bytes.
int SearchHistoryEnumerator(int index, void* context, char* buffer);
