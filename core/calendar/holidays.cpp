/*
 * Works out movable dates as integer offsets within a month; each function passes the year through
 * FullYear first, so short years follow the same path as full ones.
 */
#include "core/calendar/holidays.h"

#include "core/calendar/day_numbers.h"
#include "core/calendar/floor_division.h"

int EasterOffset(int year) {
  // Gauss's rule with the century corrections of the Gregorian calendar,
  // so the result stays right outside 1900-2099 where the short form fails.
  const int y = FullYear(year);
  const int k = y / 100;
  const int m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
  const int s = 2 - (3 * k + 3) / 4;
  const int a = y % 19;
  const int d = (19 * a + m) % 30;
  // Pulls the full moon back a day when d is 29, or 28 with a above 10.
  const int r = (d + a / 11) / 29;
  const int paschalFullMoon = 21 + d - r;  // day of March
  const int firstSunday = 7 - (y + y / 4 + s) % 7;
  // A full moon on a Sunday gives 7, so Easter falls a week later. For 2024 the full moon is 25
  // March, toSunday is 6 and the result 9, 31 March.
  const int toSunday = 7 - static_cast<int>(FloorMod(paschalFullMoon - firstSunday, 7));
  return paschalFullMoon + toSunday - 22;
}

int NthWeekdayOfMonth(int year, int month, int weekday, int n) {
  const int w1 = DayOfWeek(FullYear(year), month, 1);
  // With the 1st a Wednesday, the first Friday is 0 + 5 - 3 + 1 = 3 and the first Monday 7 + 1 - 3
  // + 1 = 6.
  return (n - (weekday >= w1 ? 1 : 0)) * 7 + weekday - w1 + 1;
}

int ClosestDayOfWeek(int year, int month, int day, int weekday) {
  const int y = FullYear(year);
  const int f = static_cast<int>(FloorMod(DayOfWeek(y, month, day) - weekday, 7));
  const int g = f <= 3 ? day - f : day - f + 7;
  if (g <= 0) return g + 7;
  if (g > DaysInMonth(y, month)) return g - 7;
  return g;
}

int ClosestWeekdayInMonth(int year, int month, int day) {
  const int y = FullYear(year);
  switch (DayOfWeek(y, month, day)) {
    case 6:
      return day == 1 ? day + 2 : day - 1;
    case 7:
      return day == DaysInMonth(y, month) ? day - 2 : day + 1;
    default:
      return day;
  }
}
