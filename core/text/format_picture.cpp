// Picture codes and printf number formats: "###.##" stands for "%6.2lf".
#include <cstdio>
#include <string>

#include "core/text/format.h"

namespace {

// The parts of a number format that pictures care about.
struct NumberFormat {
  int width = -1;      // -1: none
  int precision = -1;  // -1: none
  char size = 0;
  char conversion = 0;
};

// Starts at i and leaves i on the first character that is not a digit; no digits give 0. The value
// stops growing once it reaches 100000, so it stays at or below 999999 and cannot overflow, while
// the surplus digits are still consumed.
int ReadDigits(const std::string& text, std::size_t& i) {
  int value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (value < 100000) value = value * 10 + (text[i] - '0');
    ++i;
  }
  return value;
}

// Reads the first % in the text; without one the defaults come back. Flags are skipped and not
// recorded.
NumberFormat ParseNumberFormat(const std::string& text) {
  NumberFormat f;
  std::size_t i = text.find('%');
  if (i == std::string::npos) return f;
  ++i;
  while (i < text.size() && (text[i] == '+' || text[i] == '-' || text[i] == '^' || text[i] == '0')) ++i;
  // Leading zeros were already taken as flags, so "%08.3f" gives width 8.
  if (i < text.size() && text[i] >= '1' && text[i] <= '9') f.width = ReadDigits(text, i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    // A point without digits gives precision 0, which differs from the -1 of no point.
    f.precision = ReadDigits(text, i);
  }
  if (i < text.size() && std::string("FNhlLZ").find(text[i]) != std::string::npos) f.size = text[i++];
  if (i < text.size()) f.conversion = text[i];
  return f;
}

std::string Printf(const char* pattern, int a, int b = 0) {
  char out[48];
  std::snprintf(out, sizeof out, pattern, a, b);
  return out;
}

}  // namespace

int PictureToFormat(std::string& picture, int& width, int& decimals) {
  int integerPlaces = 0;
  int decimalPlaces = 0;
  bool point = false;
  bool freeInteger = false;
  bool freeDecimals = false;
  bool wellFormed = true;
  for (const char c : picture) {
    // Each side of the point has its own flag, so a # after a * on the same side is malformed.
    bool& free = point ? freeDecimals : freeInteger;
    if (c == '#') {
      if (free) wellFormed = false;
      ++(point ? decimalPlaces : integerPlaces);
    } else if (c == '*') {
      free = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      wellFormed = false;
    }
  }
  // Tested before the general cases, where a lone * would count as zero integer places and become
  // "%0.0lf".
  if (picture == "*") {
    picture = "%lf";
    width = 0;
    // "####" becomes "%4.0lf" with width 4; "#.*" also lands here and loses its decimals.
    decimals = 0;
  } else if (!point || (freeDecimals && !freeInteger)) {
    picture = Printf("%%%d.0lf", integerPlaces);
    width = integerPlaces;
    decimals = 0;
  } else if (freeInteger) {
    picture = Printf("%%.%dlf", decimalPlaces);
    width = -1;
    decimals = decimalPlaces;
  } else {
    // The 1 is the column of the point: "###.##" gives 3 + 2 + 1 = 6, hence "%6.2lf".
    width = integerPlaces + decimalPlaces + 1;
    picture = Printf("%%%d.%dlf", width, decimalPlaces);
    decimals = decimalPlaces;
  }
  return wellFormed ? 1 : 0;
}

void CombineNumberFormats(std::string& format, const std::string& other) {
  const NumberFormat f = ParseNumberFormat(format);
  const NumberFormat o = ParseNumberFormat(other);
  const int precision = o.precision < 0 ? 0 : o.precision;
  int width;
  if (o.width >= 0) {
    width = o.width;
  } else if (f.width >= 0) {
    width = f.precision < 0 ? f.width + precision + 1 : f.width - f.precision + precision + 2;
  } else {
    // With no width on either side the format stays untouched, and the other's precision is not
    // applied.
    return;
  }
  // The format is rebuilt from its parts, so its flags and any text around the conversion are
  // dropped.
  format = Printf("%%%d.%d", width, precision);
  if (f.size) format += f.size;
  if (f.conversion) format += f.conversion;
}

// Reverses PictureToFormat for plain cases: "%6.2lf" leaves 6 - 2 - 1 = 3 places and gives
// "###.##", while "%.2lf" gives "*.##".
std::string FormatToPicture(const std::string& format) {
  const NumberFormat f = ParseNumberFormat(format);
  std::string picture;
  if (f.width < 0) {
    picture = "*";
  } else {
    // The point takes a column only when decimals follow it.
    const int places = f.precision > 0 ? f.width - f.precision - 1 : f.width;
    picture.assign(places > 0 ? static_cast<std::size_t>(places) : 0, '#');
  }
  if (f.precision > 0) picture += '.' + std::string(static_cast<std::size_t>(f.precision), '#');
  return picture;
}
