/*
 * Converts between an EntryRange, whose mask and weights are reached by entry number, and the
 * vectors of the system's saved range, which start at position 0. SaveSystemRange replaces the
 * record that SavedRangeOfSystem returns. RangeFromSaved lays a saved record over a possibly
 * different span.
 */
#include "estimation/var/saved_range.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/var/system_definition.h"

EntryRange RangeFromSaved(const SavedSystemRange& saved, std::int32_t first, std::int32_t last) {
  EntryRange range;
  range.Init();
  range.first = first;
  range.last = last;
  range.defaultsPending = 0;
  // An empty span leaves here, before length is computed from a negative difference.
  if (last < first) return range;
  const std::size_t length = static_cast<std::size_t>(last - first) + 1;
  auto inSaved = [&](std::int32_t t) { return t >= saved.first && t <= saved.last; };
  if (!saved.mask.empty()) {
    range.CreateMask();
    // With 5..10 saved and 3..6 asked for, entries 3 and 4 get 1, while 5 and 6 take positions 0
    // and 1.
    for (std::int32_t t = first; t <= last; ++t)
      range.Flag(t) = inSaved(t) ? saved.mask[static_cast<std::size_t>(t - saved.first)] : 1;
  }
  auto copy = [&](const std::vector<double>& values) -> const double* {
    if (values.empty()) return nullptr;
    // Shifted back by first, so out[first] is the block's first element.
    double* out = static_cast<double*>(MemAllocTemp(length, sizeof(double))) - first;
    for (std::int32_t t = first; t <= last; ++t)
      out[t] = inSaved(t) ? values[static_cast<std::size_t>(t - saved.first)] : 1.0;
    return out;
  };
  range.spread = copy(saved.spread);
  range.weights = copy(saved.weights);
  return range;
}

void SaveSystemRange(const EntryRange& range) {
  SavedSystemRange& saved = SavedRangeOfSystem();
  SavedSystemRange next;
  next.first = range.first;
  next.last = range.last;
  // Without mask and weights nothing is copied: updates stay cheap on long
  // ranges.
  if (range.mask || range.spread || range.weights)
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      if (range.mask) next.mask.push_back(range.Flag(t));
      if (range.spread) next.spread.push_back(range.spread[t]);
      if (range.weights) next.weights.push_back(range.weights[t]);
    }
  saved = std::move(next);
}

