#include "core/text/lossless_number.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kPaddedLimit = 4294967296.0;  // 2^32
constexpr std::size_t kPlainDecimals = 6;

}  // namespace

std::string LosslessRealText(double value) {
  char shortest[64];
  const std::to_chars_result end = std::to_chars(shortest, shortest + sizeof shortest, value);
  const std::string compact(shortest, end.ptr);
  // Below 2^32 a double's neighbours lie closer than 1e-6, so a shortest
  // form of at most six decimals is exactly what "%f" prints once padded
  // with zeros: no need to print and read the number back.
  if (value > -kPaddedLimit && value < kPaddedLimit && compact.find('e') == std::string::npos) {
    const std::size_t point = compact.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : compact.size() - point - 1;
    if (decimals <= kPlainDecimals) {
      std::string plain = compact;
      if (point == std::string::npos) plain += '.';
      plain.append(kPlainDecimals - decimals, '0');
      return plain;
    }
  }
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
