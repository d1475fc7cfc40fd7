// Entries to dates and back, and the days an entry covers.
#include <algorithm>
#include <cmath>

#include "core/calendar/calendar_scheme.h"
#include "core/calendar/day_numbers.h"
#include "core/calendar/floor_division.h"
#include "core/calendar/saturate.h"
#include "core/messages/errors.h"

namespace {

// The month goes into period and dayNumber stays 0, so a caller whose scheme reads the serial sets
// it afterwards.
CalendarDate DateOfDayNumber(long long dayNumber) {
  const YearMonthDay ymd = DayNumberToDate(SaturateToInt32(dayNumber));
  return {ymd.year, ymd.month, ymd.day, 0};
}

// Weekday index (0 = Monday) of a day-per-week calendar's base; a two-digit
// start year counts its day numbers in years 1-99, a day later in the week.
long long BaseWeekdayIndex(const CalendarScheme& c) { return FloorMod(c.base + (c.startYear >= 100 ? 6LL : 0LL), 7); }

// Years from the start year to a date's year, when one of them is written
// with two digits and the other with four.
long long YearsFromStart(const CalendarScheme& c, long long year) {
  long long d = year - c.startYear;
  // Start 95 and year 1996 give 1901 - 1900 = 1; start 1995 and year 96 give -1899 + 1900 = 1 on
  // the next line.
  if (year > 1000 && c.startYear < 100) d -= 1900;
  if (year < 100 && c.startYear > 1000) d += 1900;
  return d;
}

// Day number of an entry of an irregular day table. Entries outside the
// table continue one day apart from its ends.
long long TableDay(const CalendarScheme& c, int entry) {
  const int n = c.dayTableEntries;
  if (entry < 1) return static_cast<long long>(std::trunc(c.dayTable[1])) - (1 - entry);
  if (entry > n) return static_cast<long long>(std::trunc(c.dayTable[n])) + (entry - n);
  return static_cast<long long>(std::trunc(c.dayTable[entry]));
}

// First entry of an irregular day table whose day is at or after a day.
int TableEntryAtOrAfter(const CalendarScheme& c, long long day) {
  const int n = c.dayTableEntries;
  const long long first = TableDay(c, 1);
  const long long last = TableDay(c, n);
  if (day <= first) return static_cast<int>(1 - (first - day));
  if (day > last) return static_cast<int>(n + (day - last));
  // Halving needs the days in ascending order. With days 10, 12 and 15, day 13 moves lo to 2 and
  // returns entry 3.
  int lo = 1, hi = n;  // TableDay(lo) < day <= TableDay(hi)
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (TableDay(c, mid) < day) lo = mid;
    else hi = mid;
  }
  return hi;
}

}  // namespace

CalendarDate CalendarScheme::EntryToDate(int entry) const {
  const long long k = entry - 1LL;
  CalendarDate date;
  if (scheme == kSchemePeriodsPerYear) {
    // b counts periods from period 1 of the start year. Quarterly from period 3, entry 4 has b =
    // 6, so y = 1 and period 2; entry -2 has b = 0, so y = -1 and period 4.
    const long long b = startPeriod + k;
    const long long y = FloorDiv(b - 1, periods);
    date.year = SaturateToInt32(startYear + y);
    date.period = static_cast<std::int32_t>(b - y * periods);
    date.day = 1;
  } else if (scheme == kSchemeDaysPerWeek) {
    const long long w0 = BaseWeekdayIndex(*this);
    // base - w0 is the Monday of the base's week. With 5 days and a Thursday base (w0 = 3), entry
    // 3 has j = 5 and q = 1 and lands on base + 4, a Monday. The min lets a weekend base start at
    // the following Monday.
    const long long j = std::min<long long>(w0, periods) + k;
    const long long q = FloorDiv(j, periods);
    date = DateOfDayNumber(base - w0 + 7 * q + (j - q * periods));
  } else if (scheme == kSchemeEveryNDays) {
    date = DateOfDayNumber(base + k * periods);
  } else if (scheme == kSchemeEveryNYears) {
    date.year = SaturateToInt32(startYear + k * periods);
    date.period = 1;
    date.day = 1;
  } else if (IsDatedIrregular()) {
    date = DateOfDayNumber(TableDay(*this, entry));
    date.dayNumber = SaturateToInt32(base + k);
  } else {
    // Undated: an entry has a serial value and a year count, no period or day.
    date.dayNumber = SaturateToInt32(base + k);
    date.year = SaturateToInt32(startYear + k);
  }
  return date;
}

int CalendarScheme::EntryOfDate(const CalendarDate& date) const {
  const long long serial = static_cast<long long>(date.dayNumber) - base + 1;
  if (IsUndated()) return SaturateToInt32(serial);
  const long long d = YearsFromStart(*this, date.year);
  // Puts the date's year on the start year's scale, so that its day numbers compare with base:
  // start 95 and year 1996 give 96.
  const int year = SaturateToInt32(startYear + d);
  switch (scheme) {
    case kSchemePeriodsPerYear:
      return SaturateToInt32(date.period + d * periods - startPeriod + 1);
    case kSchemeEveryNYears:
      // Floored, so years before the start fall in entries before entry 1.
      return SaturateToInt32(FloorDiv(d, periods) + 1);
    case kSchemeDaysPerWeek: {
      const long long w0 = BaseWeekdayIndex(*this);
      // Inverts EntryToDate, with t counted from the Monday of the base's week. Capping r at
      // periods moves a day off to the next week's first entry: with 5 days and a Thursday base,
      // the Saturday after has t = 5, q = 0 and entry 0 - 3 + 5 + 1 = 3, that Monday.
      const long long t = DateToDayNumber(year, date.period, date.day) - base + w0;
      const long long q = FloorDiv(t, 7);
      const long long r = t - 7 * q;
      return SaturateToInt32(periods * q - std::min<long long>(w0, periods) + std::min<long long>(r, periods) + 1);
    }
    case kSchemeEveryNDays: {
      const long long g = DateToDayNumber(year, date.period, date.day) - base;
      // Rounds up, so a day between two dates belongs to the later one, as in DateSpan: with 7-day
      // steps, g = 7 gives entry 2 and g = 8 entry 3.
      return SaturateToInt32(-FloorDiv(-g, periods) + 1);
    }
    default:
      if (!IsDatedIrregular()) return SaturateToInt32(serial);  // no scheme this code knows
      return TableEntryAtOrAfter(*this, DateToDayNumber(year, date.period, date.day));
  }
}

int CalendarScheme::EntryOfYMD(int year, int month, int day) const {
  // The year doubles as dayNumber because EntryOfDate reads just that field for undated schemes.
  CalendarDate date{year, month, day, year};
  if (scheme == kSchemePeriodsPerYear) {
    date.period = PeriodOfMonthDay(periods, year, month, day);
    date.day = 0;
  }
  return EntryOfDate(date);
}

int CalendarScheme::EntryOfYearPeriod(int year, int period) const {
  // Here period counts entries from that of 1 January: period 3 is two entries after it.
  if (scheme == kSchemeDaysPerWeek || scheme == kSchemeEveryNDays)
    return SaturateToInt32(static_cast<long long>(EntryOfDate({year, 1, 1, 0})) + period - 1);
  return EntryOfDate({year, period, 1, year});
}

int CalendarScheme::EntryOfDayNumber(std::int32_t dayNumber) const {
  CalendarDate date = DateOfDayNumber(dayNumber);
  date.dayNumber = dayNumber;
  if (scheme == kSchemePeriodsPerYear) {
    // The period field still holds the month when it is passed, and is then overwritten.
    date.period = PeriodOfMonthDay(periods, date.year, date.period, date.day);
    date.day = 0;
  }
  return EntryOfDate(date);
}

int CalendarScheme::PeriodOfEntry(int entry) const {
  // Floored, so the position stays within 1 to panelSize before entry 1 too: with size 5, entry 0
  // gives 4 + 1 = 5.
  if (panelKind != kPanelNone) return static_cast<int>(FloorMod(entry - 1LL, panelSize)) + 1;
  if (IsUndated()) return entry;
  return EntryToDate(entry).period;
}

void CalendarScheme::DateSpan(const CalendarDate& date, double& start, double& end) const {
  const int y = FullYear(date.year);
  switch (scheme) {
    case kSchemeUndated:
    case kSchemeUndatedAlt:
      start = date.dayNumber;
      end = start + 1;
      return;
    case kSchemePeriodsPerYear:
      // Whole months when they fit. The end of quarter 4 is month 13, which DateToDayNumber has to
      // carry into the next January. Otherwise the year is split evenly and bounds may fall inside
      // a day.
      if (12 % periods == 0) {
        const int m = 12 / periods;
        start = DateToDayNumber(y, (date.period - 1) * m + 1, 1);
        end = DateToDayNumber(y, date.period * m + 1, 1);
      } else {
        const double length = (365.0 + (IsLeapYear(y) ? 1 : 0)) / periods;
        start = DateToDayNumber(y, 1, 1) + (date.period - 1) * length;
        end = start + length;
      }
      return;
    case kSchemeDaysPerWeek:
      start = DateToDayNumber(y, date.period, date.day);
      end = start + 1;
      return;
    case kSchemeEveryNDays:
      // The date is the last day covered: day number 100 with periods 7 spans 94 up to, but not
      // including, 101.
      end = DateToDayNumber(y, date.period, date.day) + 1.0;
      start = end - periods;
      return;
    case kSchemeEveryNYears:
      start = DateToDayNumber(y, 1, 1);
      end = DateToDayNumber(y + periods, 1, 1);
      return;
    default:
      start = end = 0;
      RaiseError(1503);
  }
}

int CalendarScheme::DayCount(int entry) const {
  double start, end;
  DateSpan(SplitPanelEntry(entry, nullptr), start, end);
  return static_cast<int>(std::trunc(end - start));
}

int CalendarScheme::CountWeekday(int entry, int weekday) const {
  if (weekday > 7) return 0;
  if (weekday == 0) weekday = 7;
  double start, end;
  DateSpan(SplitPanelEntry(entry, nullptr), start, end);
  const long long n = static_cast<long long>(std::trunc(end - start));
  // Day number 1 maps to 0, Monday; off is the days from the start to the first such weekday. In
  // 31 days from a Wednesday, Friday has off = 2; 31 / 7 = 4 and the remainder 3 exceeds 2, so the
  // count is 5.
  const long long ws = FloorMod(static_cast<long long>(std::trunc(start)) + 6, 7);
  const long long off = FloorMod(weekday - 1 - ws, 7);
  return static_cast<int>(n / 7 + (n % 7 > off ? 1 : 0));
}

double CalendarScheme::ObservationsPerYear() const {
  double count = 0;
  // A year counts as 52 whole weeks, hence 364 days below; a scheme without a branch gives 0.
  if (scheme == kSchemePeriodsPerYear) count = periods;
  else if (scheme == kSchemeDaysPerWeek) count = 52.0 * periods;
  else if (scheme == kSchemeEveryNDays) count = 364.0 / periods;
  return panelKind == kPanelIntraday ? count * panelSize : count;
}

// The same test by which DateSpan picks whole months.
int CalendarScheme::PeriodsFitMonths() const { return scheme == kSchemePeriodsPerYear && 12 % periods == 0 ? 1 : 0; }
