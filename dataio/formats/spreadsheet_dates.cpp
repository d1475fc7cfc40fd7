#include "dataio/formats/spreadsheet_dates.h"

#include <cmath>

bool SpreadsheetSerialToDate(long long serial, bool system1904, YearMonthDay& out) {
  if (serial < 0 || serial > kMaxSpreadsheetSerial) return false;
  const int days = static_cast<int>(serial);
  if (system1904) {
    out = DayNumberToDate(DateToDayNumber(1904, 1, 1) + days);
    return true;
  }
  if (days == 60) {
    out = YearMonthDay{1900, 2, 29};
    return true;
  }
  // Up to 59 the day before serial 1 is 31 December 1899; from 61 on the
  // count has one day too many (the 29 February that never was).
  const int base = DateToDayNumber(1899, 12, 31) - (days > 60 ? 1 : 0);
  out = DayNumberToDate(base + days);
  return true;
}

bool SpreadsheetSerialDay(double serial, bool system1904, YearMonthDay& out) {
  // Only serials the conversion can take (a huge double has no integer).
  if (!(serial >= 0) || serial >= kMaxSpreadsheetSerial + 1.0) return false;
  const auto day = static_cast<long long>(std::floor(serial));
  if (!system1904 && day == 60) return false;
  return SpreadsheetSerialToDate(day, system1904, out);
}

std::string FormatCodeLetters(std::string_view code) {
  std::string letters;
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') quoted = !quoted;
    else if (quoted) continue;
    else if ((c == '\\' || c == '_' || c == '*') && i + 1 < code.size()) ++i;
    else if (c == '[') ++depth;
    else if (c == ']') depth = depth > 0 ? depth - 1 : 0;
    else if (depth == 0) letters += c;
  }
  return letters;
}

bool DateToSpreadsheetSerial(int year, int month, int day, long long& serial) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  serial = static_cast<long long>(DateToDayNumber(year, month, day)) - DateToDayNumber(1899, 12, 30);
  // The 1900 system counts a 29 February 1900 that never was: days before
  // it are one less than their distance from 30 December 1899.
  if (serial <= 60) --serial;
  return true;
}
