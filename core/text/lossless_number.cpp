#include "core/text/lossless_number.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

std::string LosslessRealText(double value) {
  char shortest[64];
  const std::to_chars_result end = std::to_chars(shortest, shortest + sizeof shortest, value);
  const std::string compact(shortest, end.ptr);
  // The plain form is kept where it only adds the point and six decimals;
  // 1e300 would otherwise take 300 digits.
  char plain[400];
  const int n = std::snprintf(plain, sizeof plain, "%f", value);
  if (n > 0 && static_cast<std::size_t>(n) <= compact.size() + 7 && std::strtod(plain, nullptr) == value)
    return std::string(plain, static_cast<std::size_t>(n));
  return compact;
}
