#include "numerics/order/ranks.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "numerics/order/entry_pointers.h"

const double** SortEntryPointers(const double* data, const SampleRange& range, int ascending, std::int64_t* included,
                                 std::int64_t* valid) {
  const double** pointers;
  const std::int64_t count = FillEntryPointers(data, range, nullptr, &pointers);
  // Stable move of the NA values behind the others.
  auto* missing = static_cast<const double**>(MemAllocTemp(static_cast<std::size_t>(count) + 1, sizeof(double*)));
  std::int64_t kept = 0, dropped = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    if (IsNA(*pointers[i]))
      missing[dropped++] = pointers[i];
    else
      pointers[kept++] = pointers[i];
  }
  for (std::int64_t i = 0; i < dropped; ++i) pointers[kept + i] = missing[i];
  // The order is total (ties go by entry), so any sort gives it; sorting
  // the values beside their pointers saves a memory access a comparison.
  using Keyed = std::pair<double, const double*>;
  auto* keyed = static_cast<Keyed*>(MemAllocTemp(static_cast<std::size_t>(kept) + 1, sizeof(Keyed)));
  for (std::int64_t i = 0; i < kept; ++i) keyed[i] = {*pointers[i], pointers[i]};
  std::sort(keyed, keyed + kept, [ascending](const Keyed& x, const Keyed& y) {
    if (x.first != y.first) return ascending != 0 ? x.first < y.first : x.first > y.first;
    return std::less<const double*>()(x.second, y.second);
  });
  for (std::int64_t i = 0; i < kept; ++i) pointers[i] = keyed[i].second;
  *included = count;
  *valid = kept;
  return pointers;
}

void RanksFromSorted(double* out, const double* const* sorted, const double* data, std::int64_t included,
                     std::int64_t valid) {
  for (std::int64_t i = valid; i < included; ++i) out[sorted[i] - data] = NAValue;
  for (std::int64_t start = 0; start < valid;) {
    std::int64_t end = start + 1;
    while (end < valid && *sorted[end] == *sorted[start]) ++end;
    // 1-based positions start+1 .. end share their average.
    const double rank = (static_cast<double>(start + 1) + static_cast<double>(end)) / 2.0;
    for (std::int64_t i = start; i < end; ++i) out[sorted[i] - data] = rank;
    start = end;
  }
}
