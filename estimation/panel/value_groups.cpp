/*
 * Turns a series into one record per distinct non-missing value, then looks values up in such
 * records or grows them one value at a time. BuildValueGroupTable fills the table in ascending
 * order, and GROUPSEARCH copies it into its own vector, so the hits it counts stay out of the
 * table. Lookup and insertion both rest on that ascending order without duplicates, and both leave
 * cached_ at the record they last answered with.
 */
#include "estimation/panel/value_groups.h"

#include <algorithm>
#include <vector>

#include "core/text/na_value.h"

ValueGroupTable* BuildValueGroupTable(const double* data, const SampleRange& range) {
  auto* table = new ValueGroupTable(static_cast<long>(sizeof(ValueGroupRecord)));
  if (!data || range.first == kEmptyRangeMarker || range.last < range.first) return table;
  // Sorting (value, entry) pairs gives the records of the insertion walk
  // (ascending values, entries in order within a value) without its
  // quadratic scan when the values come unordered.
  struct Item {
    double value;
    std::int32_t entry;
  };
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(range.last - range.first) + 1);
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (range.mask && range.Flag(e) == 0) continue;
    if (!IsNotNA(data[e])) continue;
    items.push_back({data[e], e});
  }
  // Items enter in ascending entry order and the sort is stable, so in a run of equal values the
  // first and last items carry the smallest and largest entry. Values 2, 1, 2 at entries 0 to 2
  // give value 1 (count 1, first 1, last 1) and value 2 (count 2, first 0, last 2).
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.value < b.value; });
  std::size_t i = 0;
  while (i < items.size()) {
    ValueGroupRecord r;
    r.value = items[i].value;
    r.first = items[i].entry;
    std::size_t j = i;
    while (j < items.size() && items[j].value == r.value) ++j;
    r.count = static_cast<std::int32_t>(j - i);
    r.last = items[j - 1].entry;
    table->Push(&r);
    i = j;
  }
  return table;
}

GROUPSEARCH::GROUPSEARCH(const ValueGroupTable& table)
    : records_(ValueGroupRecords(table), ValueGroupRecords(table) + table.Count()) {
  Reset();
}

void GROUPSEARCH::Reset() {
  for (ValueGroupRecord& r : records_) r.hits = 0;
  cached_ = -1;
}

std::int32_t GROUPSEARCH::FindGroup(double value) {
  if (!IsNotNA(value)) return -1;
  if (cached_ >= 0 && value == cachedValue_) {
    ++records_[static_cast<std::size_t>(cached_)].hits;
    return cached_;
  }
  // The records are sorted and distinct: a binary search finds the one
  // equal value a scan from the first would.
  const auto it = std::lower_bound(records_.begin(), records_.end(), value,
                                   [](const ValueGroupRecord& r, double v) { return r.value < v; });
  // A miss returns before the cache is touched, so HitCount still refers to the last value found.
  if (it == records_.end() || it->value != value) return -1;
  cachedValue_ = value;
  cached_ = static_cast<std::int32_t>(it - records_.begin());
  ++it->hits;
  return cached_;
}

std::int32_t GROUPSEARCH::AddValue(double value) {
  if (!IsNotNA(value)) return 0;
  if (current_ >= 0 && records_[static_cast<std::size_t>(current_)].value == value) {
    ++records_[static_cast<std::size_t>(current_)].count;
  } else {
    const auto it = std::lower_bound(records_.begin(), records_.end(), value,
                                     [](const ValueGroupRecord& r, double v) { return r.value < v; });
    if (it != records_.end() && it->value == value) {
      ++it->count;
      current_ = static_cast<std::int32_t>(it - records_.begin());
    } else {
      ValueGroupRecord r;
      r.value = value;
      r.count = 1;
      // Inserting at the lower bound keeps the order but shifts later records up by one, so both
      // indices are set again below.
      const auto placed = records_.insert(it, r);
      current_ = static_cast<std::int32_t>(placed - records_.begin());
    }
  }
  cachedValue_ = value;
  cached_ = current_;
  return records_[static_cast<std::size_t>(current_)].count;
}

void GROUPSEARCH::AddValues(const double* values, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) AddValue(values[i]);
}

std::int32_t GROUPSEARCH::HitCount() const {
  return cached_ >= 0 ? records_[static_cast<std::size_t>(cached_)].hits : 0;
}
