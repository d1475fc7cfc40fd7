#include "dataio/formats/dbase_numbers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  char read[32], kept[32];
  std::snprintf(read, sizeof read, "%.*g", kKeptDigits, std::strtod(text.c_str(), nullptr));
  std::snprintf(kept, sizeof kept, "%.*g", kKeptDigits, value);
  return std::strcmp(read, kept) == 0;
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
