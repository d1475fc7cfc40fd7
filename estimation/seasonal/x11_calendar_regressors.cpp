/*
 * Fills regression columns that measure how each entry's holiday windows and weekdays depart from
 * a reference level. A working index becomes a calendar entry by adding the engine state's first
 * entry, so that state must be set beforehand. Holiday columns subtract a fixed long-run share,
 * which leaves the movement between years; trading-day columns take Sunday as the contrast.
 */
#include "estimation/seasonal/x11_calendar_regressors.h"

#include <algorithm>
#include <cmath>

#include "core/calendar/day_numbers.h"
#include "estimation/seasonal/x11_state.h"

namespace {

// Long-run shares of the Easter window in February, March and April.
constexpr double kEasterShares[25][3] = {
    {0, 0.235, 0.765},       {0, 0.2538, 0.7462},      {0, 0.2717, 0.7283},      {0, 0.2869, 0.7131},
    {0, 0.3015, 0.6985},     {0, 0.3183, 0.6817},      {0, 0.3364, 0.6636},      {0, 0.3534, 0.6466},
    {0, 0.37, 0.63},         {0, 0.3855, 0.6145},      {0, 0.4018, 0.5982},      {0, 0.419, 0.581},
    {0, 0.436, 0.564},       {0, 0.4527, 0.5473},      {0, 0.4695, 0.5305},      {0, 0.4861, 0.5139},
    {0, 0.5032, 0.4968},     {0, 0.5206, 0.4794},      {0, 0.5379, 0.4621},      {0, 0.555, 0.445},
    {0, 0.5717, 0.4283},     {0, 0.5884, 0.4116},      {0.0004, 0.6046, 0.395},  {0.0014, 0.6192, 0.3794},
    {0.0026, 0.6328, 0.3646}};

// 1 = Monday .. 7 = Sunday.
std::int32_t Weekday(std::int32_t dayNumber) { return (dayNumber + 6) % 7 + 1; }

CalendarDate DateOf(std::int32_t index) {
  const X11State& g = X11Global();
  return g.calendar.EntryToDate(g.first + index);
}

// The holiday's share of its window in a year (see X11HolidayRegressor).
double HolidayShare(std::int32_t year, std::int32_t month, std::int32_t weekday, std::int32_t occurrence,
                    std::int32_t window, std::int32_t adjacentMonth, std::int32_t endDay) {
  const std::int32_t monthStart = DateToDayNumber(year, month, 1);
  const std::int32_t w1 = Weekday(monthStart);
  // A month that starts on or before the wanted weekday has its first occurrence in the first
  // seven days, so one week fewer is added. With a Wednesday start (3), the fourth Thursday (4) is
  // start + 21 + 1, the 23rd.
  const std::int32_t o = w1 <= weekday ? occurrence - 1 : occurrence;
  const std::int32_t holiday = monthStart + 7 * o + weekday - w1;
  const std::int32_t s = holiday - window;
  const std::int32_t e = endDay ? DateToDayNumber(year, adjacentMonth, endDay) : holiday - 1;
  if (e >= s) return static_cast<double>(DateToDayNumber(year, adjacentMonth, 1) - s) / (e - s + 1);
  return static_cast<double>(s - monthStart + 1) / (s - e + 1);
}

}  // namespace

std::int32_t X11EasterDayOfMarch(std::int32_t year) {
  // year % 19 is at most 18, so the dividend stays at 6 or more and r cannot be negative. For
  // 2024, r = 4 and f = 25 give 31, which is 31 March. Counting every fourth year as a leap year
  // limits the formula to 1900 to 2099.
  const std::int32_t r = (204 - 11 * (year % 19)) % 30;
  const std::int32_t f = r + 21 - (r + 21 > 48 ? 1 : 0);
  return f + 7 - (year + year / 4 + f + 1) % 7;
}

void X11EasterRegressor(double* column, std::int32_t first, std::int32_t last, std::int32_t window) {
  const double* share = kEasterShares[window - 1];
  for (std::int32_t t = first; t <= last; ++t) {
    const CalendarDate date = DateOf(t);
    column[t] = 0;
    if (date.period < 2 || date.period > 4) continue;
    const std::int32_t easter = X11EasterDayOfMarch(date.year);
    // Days run on the March scale: 0 and below are February, 32 and above April. With Easter at 31
    // and a window of 8, days 23 to 30 all fall in March, which gets 1 - 0.3534, while April gets
    // 0 - 0.6466; the two cancel.
    const std::int32_t c = easter - window, e = easter - 1;
    std::int32_t days;
    if (date.period == 2) days = std::max(0, std::min(e, 0) - c + 1);
    else if (date.period == 3) days = std::max(0, std::min(e, 31) - std::max(c, 1) + 1);
    else days = std::max(0, e - std::max(c, 32) + 1);
    column[t] = static_cast<double>(days) / window - share[date.period - 2];
  }
}

void X11HolidayRegressor(double* column, std::int32_t first, std::int32_t last, std::int32_t holidayMonth,
                         std::int32_t weekday, std::int32_t occurrence, std::int32_t window,
                         std::int32_t adjacentMonth, std::int32_t endDay) {
  double mean = 0;
  // These 28 years hold one full cycle of weekdays and leap years, so the mean favours no calendar
  // pattern.
  for (std::int32_t y = 2008; y <= 2035; ++y)
    mean += HolidayShare(y, holidayMonth, weekday, occurrence, window, adjacentMonth, endDay);
  mean /= 2035 - 2008 + 1;
  const double longRun = std::floor(mean * 10000 + 0.50000000001) / 10000;
  for (std::int32_t t = first; t <= last; ++t) {
    const CalendarDate date = DateOf(t);
    column[t] = 0;
    if (date.period != holidayMonth && date.period != adjacentMonth) continue;
    const double q = HolidayShare(date.year, holidayMonth, weekday, occurrence, window, adjacentMonth, endDay);
    column[t] = date.period == holidayMonth ? q - longRun : longRun - q;
  }
}

void X11TradingDayRegressors(double* const* columns, bool leapYear, std::int32_t first, std::int32_t last,
                             double* days) {
  const X11State& g = X11Global();
  for (std::int32_t t = first; t <= last; ++t) {
    const std::int32_t entry = g.first + t;
    const std::int32_t length = g.calendar.DayCount(entry);
    const std::int32_t sundays = g.calendar.CountWeekday(entry, 7);
    for (std::int32_t k = 0; k < 6; ++k) columns[k][t] = g.calendar.CountWeekday(entry, k + 1) - sundays;
    // 28.25 is the mean length of February: 28 days give -0.25 and 29 give 0.75, which sum to 0
    // over four years.
    if (leapYear) columns[6][t] = length < 30 ? length - 28.25 : 0;
    days[t] = length;
  }
}
