#include "dataio/formats/dbase_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMostLength = 20;  // what readers take in a numeric field
constexpr int kKeptDigits = 15;

std::string Formatted(DBaseNumberLayout::Form form, int decimals, double value) {
  // Wide enough for the whole part of the largest double.
  char text[400];
  const int n = std::snprintf(text, sizeof text, form == DBaseNumberLayout::Form::kFixed ? "%.*f" : "%.*E", decimals,
                              value);
  return n > 0 && static_cast<std::size_t>(n) < sizeof text ? std::string(text, static_cast<std::size_t>(n))
                                                             : std::string();
}

// The fewest decimals from `least` on whose text keeps the value, while the
// text fits the longest field; -1 when none does.
int DecimalsKeeping(DBaseNumberLayout::Form form, int least, double value) {
  for (int d = least;; ++d) {
    const std::string text = Formatted(form, d, value);
    if (text.empty() || static_cast<int>(text.size()) > kMostLength) return -1;
    if (KeepsValue(text, value)) return d;
  }
}

// The longest text of the values with these decimals.
int LongestText(DBaseNumberLayout::Form form, int decimals, const std::vector<double>& values) {
  std::size_t longest = 1;
  for (double v : values) longest = std::max(longest, Formatted(form, decimals, v).size());
  return static_cast<int>(longest);
}

}  // namespace

bool KeepsValue(const std::string& text, double value) {
  const double read = std::strtod(text.c_str(), nullptr);
  if (value == 0 || !std::isfinite(value)) return read == value;
  // Within half a unit of the value's 15th significant digit (comparing
  // the two rounded to 15 digits would refuse 21.04761904761905 for
  // 21.047619047619047, rounded twice).
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - (kKeptDigits - 1));
  return std::fabs(read - value) <= 0.5 * unit * (1 + 1e-9);
}

std::string DBaseNumberLayout::Text(double value) const {
  const int least = form == Form::kExponent ? 1 : 0;
  for (int d = decimals; d >= least; --d) {
    const std::string text = Formatted(form, d, value);
    if (!text.empty() && static_cast<int>(text.size()) <= length)
      return std::string(static_cast<std::size_t>(length) - text.size(), ' ') + text;
  }
  return {};
}

DBaseNumberLayout ChooseNumberLayout(const std::vector<double>& values) {
  DBaseNumberLayout layout;
  if (std::all_of(values.begin(), values.end(), [&](double v) { return KeepsValue(layout.Text(v), v); }))
    return layout;
  int decimals = 0;
  bool fixed = true;
  for (double v : values) {
    const int d = DecimalsKeeping(DBaseNumberLayout::Form::kFixed, 0, v);
    if (d < 0) {
      fixed = false;
      break;
    }
    decimals = std::max(decimals, d);
  }
  if (fixed) {
    const int length = LongestText(DBaseNumberLayout::Form::kFixed, decimals, values);
    if (length <= kMostLength) return {DBaseNumberLayout::Form::kFixed, length, decimals};
  }
  // Readers take an exponent in a numeric field that has decimals: the
  // mantissa keeps at least one.
  decimals = 1;
  for (double v : values) {
    const int d = DecimalsKeeping(DBaseNumberLayout::Form::kExponent, 1, v);
    decimals = std::max(decimals, d < 0 ? kKeptDigits - 1 : d);
  }
  const int length = std::min(kMostLength, LongestText(DBaseNumberLayout::Form::kExponent, decimals, values));
  return {DBaseNumberLayout::Form::kExponent, length, decimals};
}
