#pragma once
// The missing-value bit patterns as the numerical library needs them: a
// double whose top 16 bits are 0x7FF0, 0x7FF8, 0xFFF0, 0xFFF4 or 0xFFF8 is
// missing, and the value stored for a missing result is 0xFFF8000000000000.
#include <bit>
#include <cstdint>

inline bool IsMissingValue(double x) {
  const auto top = static_cast<std::uint16_t>(std::bit_cast<std::uint64_t>(x) >> 48);
  return top == 0x7FF0 || top == 0x7FF8 || top == 0xFFF0 || top == 0xFFF4 || top == 0xFFF8;
}

inline double MissingValue() { return std::bit_cast<double>(std::uint64_t{0xFFF8000000000000}); }
