#pragma once
// Date arithmetic runs in 64 bits; results that leave the 32-bit range of
// entries, years and day numbers stop at its ends, so far-off entries keep
// their order instead of wrapping round.
#include <cstdint>
#include <limits>

constexpr std::int32_t SaturateToInt32(long long v) {
  constexpr long long lo = std::numeric_limits<std::int32_t>::min();
  constexpr long long hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}
