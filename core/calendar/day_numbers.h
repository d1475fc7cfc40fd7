#pragma once
// Day numbers of the proleptic Gregorian calendar (day 1 is 1 January of
// year 1; 1 January 2000 is 730120) and the month table around them.
#include <cstdint>

struct YearMonthDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Every day of the years -limit .. limit has a 32-bit day number.
inline constexpr int kDayNumberYearLimit = 5000000;

// A year below 100 stands for the same year of the 1900s.
constexpr int FullYear(int year) { return year < 100 ? year + 1900 : year; }

// Gregorian rule: divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int year);

// Length of a month of a given year, from a constant table.
int DaysInMonth(int year, int month);

// Months outside 1-12 carry into the year (month 0 is December of the year
// before). Sets this thread's February for the year.
std::int32_t DateToDayNumber(int year, int month, int day);

// As DateToDayNumber, with a month or day of 0 read as 1.
std::int32_t YearMonthDayToDayNumber(int year, int month, int day);

// Inverse of DateToDayNumber. Sets this thread's February for the year.
YearMonthDay DayNumberToDate(std::int32_t dayNumber);

// Month and day of the given day of a year (1 = 1 January). Days past the
// end of December stay in December.
YearMonthDay DayOfYearToDate(int dayOfYear, int year);

// February of this thread's month table becomes 29 or 28 days. Each thread
// has its own, so a date routine on one thread never changes what
// MonthLength reports on another.
void SetFebruaryLength(int year);

// Length of a month (1-12) from this thread's table as last set; 0 outside.
int MonthLength(int month);

// 1 (Monday) to 7 (Sunday). A year below 100 stands for the same year of the
// 1900s: its day numbers are counted in years 1-99, and n mod 7 + 1 names
// the weekday of the corresponding 19xx date.
int DayOfWeek(int year, int month, int day);

// Weekday 1-7 of a day number of a four-digit year.
int WeekdayOfDayNumber(std::int32_t dayNumber);
