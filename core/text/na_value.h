#pragma once
// The missing value. A double is missing (NA) when its top 16-bit word is
// one of five NaN/infinity patterns; the NA the system stores is
// 0xFFF8000000000000.
#include <bit>
#include <cstdint>

inline constexpr std::uint64_t kNABits = 0xFFF8000000000000ULL;
inline constexpr double NAValue = std::bit_cast<double>(kNABits);

inline bool IsNA(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  // Every NA pattern has the exponent all ones: finite values leave at once.
  if ((bits & 0x7FF0000000000000ULL) != 0x7FF0000000000000ULL) return false;
  switch (bits >> 48) {
    case 0x7FF0: case 0x7FF8: case 0xFFF0: case 0xFFF4: case 0xFFF8: return true;
    default: return false;
  }
}

// 0 for NA, 1 otherwise.
inline int IsNotNA(double x) { return IsNA(x) ? 0 : 1; }
