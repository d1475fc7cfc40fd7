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
