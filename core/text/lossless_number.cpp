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

std::string LosslessGeneralText(double value) {
  char text[32];
  int n = 0;
  for (int digits = 15; digits <= 17; ++digits) {
    n = std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return std::string(text, static_cast<std::size_t>(n));
}
