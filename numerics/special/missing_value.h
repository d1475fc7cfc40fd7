#pragma once
// Missing values as the numerical library sees them: a double whose top
// 16 bits are 0x7FF0, 0x7FF8, 0xFFF0, 0xFFF4 or 0xFFF8 is missing (so both
// infinities count as missing); the missing value we produce is
// 0xFFF8000000000000.
#include <cstdint>
#include <cstring>

inline bool IsMissingValue(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const std::uint32_t top = static_cast<std::uint32_t>(bits >> 48);
  return top == 0x7FF0 || top == 0x7FF8 || top == 0xFFF0 || top == 0xFFF4 || top == 0xFFF8;
}

inline double MissingValue() {
  const std::uint64_t bits = 0xFFF8000000000000ULL;
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}
