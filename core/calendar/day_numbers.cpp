#include "core/calendar/day_numbers.h"

#include <array>

#include "core/calendar/floor_division.h"
#include "core/calendar/saturate.h"

namespace {

constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days before the first of each month in a common year.
constexpr std::array<int, 12> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr int kDaysIn400Years = 146097;

thread_local int februaryLength = 28;

// Days of years 1 .. year - 1 (floored, so years before 1 count backwards).
long long DaysBeforeYear(long long year) {
  const long long y = year - 1;
  return 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
}

// Month and day of a day of year, walking the months of a year whose
// February has the given length.
YearMonthDay WalkMonths(int year, int dayOfYear, int february) {
  YearMonthDay date{year, 1, dayOfYear};
  while (date.month < 12) {
    const int length = date.month == 2 ? february : kMonthDays[date.month - 1];
    if (date.day <= length) break;
    date.day -= length;
    ++date.month;
  }
  return date;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}

std::int32_t DateToDayNumber(int year, int month, int day) {
  long long y = year;
  y += FloorDiv(month - 1, 12);
  const int m = static_cast<int>(FloorMod(month - 1, 12)) + 1;
  SetFebruaryLength(static_cast<int>(y));
  const long long n = day + kDaysBeforeMonth[m - 1] + (m > 2 && IsLeapYear(static_cast<int>(y)) ? 1 : 0) +
                      DaysBeforeYear(y);
  return SaturateToInt32(n);
}

std::int32_t YearMonthDayToDayNumber(int year, int month, int day) {
  return DateToDayNumber(year, month == 0 ? 1 : month, day == 0 ? 1 : day);
}

YearMonthDay DayNumberToDate(std::int32_t dayNumber) {
  // The closed form below holds for positive day numbers; earlier days are
  // moved forward by whole 400-year cycles, which repeat exactly.
  long long n = dayNumber;
  long long cycles = 0;
  if (n < 1) {
    cycles = FloorDiv(n - 1, kDaysIn400Years);
    n -= cycles * kDaysIn400Years;
  }
  const long long c = n / kDaysIn400Years;
  long long b = (c + n) / 36524 - c;
  b -= (b + n) / 1461;
  const long long y0 = (n - 1 + b) / 365;
  const int dayOfYear = static_cast<int>(n - 365 * y0 - y0 / 4 + y0 / 100 - y0 / 400);
  const int year = static_cast<int>(y0 + 1 + 400 * cycles);
  SetFebruaryLength(year);
  return WalkMonths(year, dayOfYear, IsLeapYear(year) ? 29 : 28);
}

YearMonthDay DayOfYearToDate(int dayOfYear, int year) {
  SetFebruaryLength(year);
  return WalkMonths(year, dayOfYear, februaryLength);
}

void SetFebruaryLength(int year) { februaryLength = IsLeapYear(year) ? 29 : 28; }

int MonthLength(int month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 ? februaryLength : kMonthDays[month - 1];
}

int WeekdayOfDayNumber(std::int32_t dayNumber) {
  return static_cast<int>(FloorMod(static_cast<long long>(dayNumber) + 6, 7)) + 1;
}

int DayOfWeek(int year, int month, int day) {
  const std::int32_t n = DateToDayNumber(year, month, day);
  if (year < 100) return static_cast<int>(FloorMod(n, 7)) + 1;
  return WeekdayOfDayNumber(n);
}
