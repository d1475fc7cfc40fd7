#include "dataio/formats/spreadsheet_dates.h"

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
