#pragma once
// Zeroed temporary vectors addressed by entry number.
#include <cstdint>
#include <cstring>
#include <type_traits>

// last - first + 1 zeroed doubles from the temporary pool, returned biased
// by first so that element e is v[e].
double* NewTempVectorOverRange(std::int32_t first, std::int32_t last);

// The same for any record that begins with a first and a last entry number
// (int32 each), such as a sample range.
template <class Range>
double* NewTempVectorOverRange(const Range& range) {
  static_assert(std::is_trivially_copyable_v<Range> && sizeof(Range) >= 2 * sizeof(std::int32_t));
  std::int32_t bounds[2];
  std::memcpy(bounds, &range, sizeof bounds);
  return NewTempVectorOverRange(bounds[0], bounds[1]);
}
