#pragma once
// Which entries take part in a computation: a first and a last entry number
// and an optional inclusion mask (1 included, 0 excluded). The mask block
// lives in the temporary pool it was made in; a range that must outlive an
// instruction keeps an exclusion list instead (see ExclusionList).
#include <cstdint>

inline constexpr std::int32_t kEmptyRangeMarker = -32765;

struct SampleRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
  // Unbiased mask block, or null when every entry first..last is included.
  std::int32_t* mask = nullptr;
  // Entry number of mask[0]: the flag of entry e is mask[e - maskBase], so a
  // mask stays valid when first or last later move within it.
  std::int32_t maskBase = 0;

  std::int32_t& Flag(std::int32_t entry) const {
    return mask[static_cast<std::int64_t>(entry) - maskBase];
  }

  // Allocates an all-included mask over first..last in the temporary pool and
  // returns it; raises 511 (first, last) when the range has no entries.
  std::int32_t* CreateMask();
  std::int32_t CountIncluded() const;
  int HasExclusions() const;
  int IsMarkedEmpty() const;
  // The mask as a 0-terminated exclusion list in a new permanent block owned
  // by the caller (MemFreePerm), or null when there is no mask.
  std::int32_t* ExclusionList() const;
  // Rebuilds the mask from an exclusion list; null removes the mask.
  void ApplyExclusionList(const std::int32_t* list);
};
