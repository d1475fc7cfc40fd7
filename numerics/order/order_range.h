#pragma once
// The entries an order statistic runs over, and the missing-value test.
#include <cstdint>
#include <cstring>

// First and last entry numbers and an optional inclusion mask biased so
// that mask[e] is the flag of entry e (the shape of a sample range).
struct OrderRange {
  std::int32_t first;
  std::int32_t last;
  const std::int32_t* mask;

  std::int64_t Length() const { return static_cast<std::int64_t>(last) - first + 1; }
  bool Includes(std::int32_t e) const { return !mask || mask[e] != 0; }
};

// A double is missing when its top 16 bits are one of the NA patterns
// (the NaNs and infinities the system produces).
inline bool IsMissingValue(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const unsigned top = static_cast<unsigned>(bits >> 48);
  return top == 0x7FF0 || top == 0x7FF8 || top == 0xFFF0 || top == 0xFFF4 || top == 0xFFF8;
}

// Pointers to the range's entries of data: the included ones first in
// entry order, the excluded ones after them, filled from the end
// backwards. Returns the count of included entries. work holds the
// range's length, or is null (then it comes from the temporary pool and
// *made receives it).
std::int64_t FillEntryPointers(const double* data, const OrderRange& range, const double** work,
                               const double*** made);
