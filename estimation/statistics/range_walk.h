#pragma once
// The walk every descriptive kernel makes over an instruction's range:
// positions first..last that the mask admits, sent through the index map
// to a data index, NA values skipped, each with its weight (1 without a
// weight array).
#include <cstdint>

#include "core/text/na_value.h"
#include "language/interpreter/entry_range.h"

namespace rangewalk {

// Calls visit(x, w, dataIndex) for each usable position; returns their
// count. The common cases (no mask, map or weights) get loops of their own
// so that a long series is read at memory speed.
template <class Visit>
std::int64_t ForEachValue(const EntryRange& range, const double* values, Visit&& visit) {
  const std::int32_t* mask = range.mask;
  const std::int32_t* map = range.indexMap;
  const double* weights = range.weights;
  std::int64_t used = 0;
  if (range.first == kEmptyRangeMarker) return 0;
  if (!mask && !map && !weights) {
    for (std::int64_t i = range.first; i <= range.last; ++i) {
      const double x = values[i];
      if (IsNA(x)) continue;
      ++used;
      visit(x, 1.0, i);
    }
    return used;
  }
  for (std::int64_t i = range.first; i <= range.last; ++i) {
    if (mask && range.Flag(static_cast<std::int32_t>(i)) == 0) continue;
    const std::int64_t d = map ? map[i] : i;
    const double x = values[d];
    if (IsNA(x)) continue;
    ++used;
    visit(x, weights ? weights[d] : 1.0, d);
  }
  return used;
}

}  // namespace rangewalk
