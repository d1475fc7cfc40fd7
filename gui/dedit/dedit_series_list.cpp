/*
 * Refills names_ completely before handing out pointers to its entries, since a growing vector
 * could move them and leave the items dangling.
 */
#include "gui/dedit/dedit_series_list.h"

#include <algorithm>
#include <cstring>

#include "dataio/dedit_file.h"

void DeditSeriesList::Fill() {
  names_.clear();
  names_.reserve(kCapacityUnit);
  for (const DeditSeries& record : dedit_.Records()) {
    if (record.deleted) continue;
    NameEntry entry{};
    const std::string name = DeditName(record.name);
    // Copies at most 16 characters into the zeroed entry, so a terminator follows.
    std::memcpy(entry.data(), name.data(), std::min<std::size_t>(name.size(), 16));
    names_.push_back(entry);
  }
  const int n = static_cast<int>(names_.size());
  Resize(n, 0);
  SelectAll(0);
  for (int i = 0; i < n; ++i) SetItem(i, reinterpret_cast<EList::Value>(names_[static_cast<std::size_t>(i)].data()));
}
