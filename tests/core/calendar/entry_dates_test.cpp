// Entries to dates and back for every scheme.
#include <gtest/gtest.h>

#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/calendar/day_numbers.h"
#include "core/messages/errors.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/support/oracle.h"

namespace {

using calendartest::MakeCalendar;
using calendartest::Monthly;
using calendartest::Quarterly;
using calendartest::Undated;
using testsupport::ParseNumbers;
using testsupport::RunPython;

// Checks the arithmetic that ties entry numbers to dates, where entry 1 is the first entry at or
// after a calendar's start and 0 and negative entries lie before it. Many tests build a
// CalendarScheme with the fixture helpers, turn an entry into a CalendarDate and expect
// EntryOfDate to give the same entry back. Expected values are fixed cases, day numbers from
// DateToDayNumber, or lists that Python works out with its own date library. The later tests apply
// the same numbering to panels, intraday periods, spans of days and weekday counts. Each test
// builds its own calendars, so their order does not matter.
struct EntryDateCase {
  const char* what;
  CalendarScheme calendar;
  int entry;
  int year, period, day;
};

TEST(EntryDates, EntryToDateAndBack) {
  // Entries below 1 need division that rounds down, or the year comes out wrong. From December
  // 1999, entry -11 is 12 months before entry 1, so December 1998, and entry -12 is November 1998.
  // Far ahead, entry 999 of a quarterly calendar is 998 quarters on: 249 years and 2 quarters, so
  // 2249:3.
  const EntryDateCase cases[] = {
      {"monthly from Dec 1999, entry 2", Monthly(1999, 12), 2, 2000, 1, 1},
      {"monthly from Dec 1999, entry 0", Monthly(1999, 12), 0, 1999, 11, 1},
      {"monthly from Dec 1999, entry -11", Monthly(1999, 12), -11, 1998, 12, 1},
      {"monthly from Dec 1999, entry -12", Monthly(1999, 12), -12, 1998, 11, 1},
      {"quarterly from 2000:1, entry 999", Quarterly(2000, 1), 999, 2249, 3, 1},
      {"annual from 1950", MakeCalendar(kSchemePeriodsPerYear, 1, 1950, 1, 0), 51, 2000, 1, 1},
      {"5-day week from a Saturday, entry 1", MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 1), 1, 2000, 1, 3},
      {"5-day week from a Saturday, entry 6", MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 1), 6, 2000, 1, 10},
      {"5-day week from a Saturday, entry 0", MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 1), 0, 1999, 12, 31},
      {"Mondays from a Thursday, entry 1", MakeCalendar(kSchemeDaysPerWeek, 1, 2026, 1, 1), 1, 2026, 1, 5},
      {"Mondays from a Thursday, entry 2", MakeCalendar(kSchemeDaysPerWeek, 1, 2026, 1, 1), 2, 2026, 1, 12},
      {"daily(7) entry 61", MakeCalendar(kSchemeDaysPerWeek, 7, 2000, 1, 1), 61, 2000, 3, 1},
      {"every 7 days, entry 3", MakeCalendar(kSchemeEveryNDays, 7, 2000, 1, 1), 3, 2000, 1, 15},
      {"every 7 days, entry 0", MakeCalendar(kSchemeEveryNDays, 7, 2000, 1, 1), 0, 1999, 12, 25},
      {"every 3 years, entry 4", MakeCalendar(kSchemeEveryNYears, 3, 1990, 1, 1), 4, 1999, 1, 1},
      {"two-digit monthly, entry 13", Monthly(95, 1), 13, 96, 1, 1},
  };
  for (const EntryDateCase& c : cases) {
    const CalendarDate date = c.calendar.EntryToDate(c.entry);
    EXPECT_EQ(date.year, c.year) << c.what;
    EXPECT_EQ(date.period, c.period) << c.what;
    EXPECT_EQ(date.day, c.day) << c.what;
    // The date goes back just as EntryToDate returned it, so a two-digit year such as 96 must be
    // read in the same form it was written.
    EXPECT_EQ(c.calendar.EntryOfDate(date), c.entry) << c.what;
  }
}

TEST(EntryDates, DatesBetweenEntriesGoToTheEntryAtOrAfter) {
  const CalendarScheme business = MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 1);  // Saturday start
  // These dates carry 0 as their last member, so the entry has to come from the year, period and
  // day alone.
  EXPECT_EQ(business.EntryOfDate({2000, 1, 2, 0}), 1);  // the Sunday: the Monday after it
  EXPECT_EQ(business.EntryOfDate({2000, 1, 1, 0}), 1);
  EXPECT_EQ(business.EntryOfDate({2000, 1, 8, 0}), 6);  // next Saturday: next Monday
  // The calendar starts on a Thursday but includes only Mondays, so entry 1 is 5 January. The
  // start date and the days up to that Monday share entry 1, and Tuesday the 6th already belongs
  // to the Monday of the 12th.
  const CalendarScheme mondays = MakeCalendar(kSchemeDaysPerWeek, 1, 2026, 1, 1);
  EXPECT_EQ(mondays.EntryOfDate({2026, 1, 1, 0}), 1);  // the start date itself
  EXPECT_EQ(mondays.EntryOfDate({2026, 1, 5, 0}), 1);
  EXPECT_EQ(mondays.EntryOfDate({2026, 1, 6, 0}), 2);
  const CalendarScheme weekly = MakeCalendar(kSchemeEveryNDays, 7, 2000, 1, 1);
  EXPECT_EQ(weekly.EntryOfDate({2000, 1, 2, 0}), 2);  // each entry covers the 7 days ending on its date
  EXPECT_EQ(weekly.EntryOfDate({2000, 1, 8, 0}), 2);
  EXPECT_EQ(weekly.EntryOfDate({2000, 1, 9, 0}), 3);
  // Entry 1 is dated 1 January 2000 and reaches back 6 days, so 26 December 1999 is the first day
  // it covers.
  EXPECT_EQ(weekly.EntryOfDate({1999, 12, 26, 0}), 1);
  // Multi-year entries run forward from their date, unlike the weekly ones above: entry 1 covers
  // 1990 to 1992 and entry 0 covers 1987 to 1989. The division must round down: 1986 is 4 years
  // early, -4/3 becomes -2, and the entry is -1.
  const CalendarScheme threeYears = MakeCalendar(kSchemeEveryNYears, 3, 1990, 1, 1);
  EXPECT_EQ(threeYears.EntryOfDate({1992, 1, 1, 0}), 1);
  EXPECT_EQ(threeYears.EntryOfDate({1989, 1, 1, 0}), 0);  // years before the start: entries before 1
  EXPECT_EQ(threeYears.EntryOfDate({1987, 1, 1, 0}), 0);
  EXPECT_EQ(threeYears.EntryOfDate({1986, 1, 1, 0}), -1);
}

TEST(EntryDates, TwoDigitStartYearsMatchFourDigitDates) {
  // A start year of 95 means 1995, so 1996 and 96 name the same year and both give 12 + 1 = 13.
  // The mix also works the other way round, with a four-digit start and a two-digit date.
  const CalendarScheme monthly = Monthly(95, 1);
  EXPECT_EQ(monthly.EntryOfDate({1996, 1, 1, 0}), 13);
  EXPECT_EQ(monthly.EntryOfDate({96, 1, 1, 0}), 13);
  const CalendarScheme fourDigits = Monthly(1995, 1);
  EXPECT_EQ(fourDigits.EntryOfDate({96, 3, 1, 0}), 15);
  // A daily calendar of 1995 written with two digits: every entry falls on
  // the weekday of the same date in 1995.
  const CalendarScheme business = MakeCalendar(kSchemeDaysPerWeek, 5, 95, 1, 2);
  for (int entry = 1; entry <= 30; ++entry) {
    const CalendarDate d = business.EntryToDate(entry);
    // The calendar returns years in its own two-digit form, so 1900 is added before asking for the
    // weekday. Weekdays run from 1 for Monday to 7 for Sunday, so at most 5 means a working day.
    EXPECT_LE(DayOfWeek(d.year + 1900, d.period, d.day), 5) << entry;
    EXPECT_EQ(business.EntryOfDate({static_cast<std::int16_t>(d.year + 1900), d.period, d.day, 0}), entry);
  }
  EXPECT_EQ(business.EntryToDate(5).day, 6);  // Mon 2 to Fri 6 January 1995
  EXPECT_EQ(business.EntryToDate(6).day, 9);
}

// Consecutive included weekdays from a start date, as Python lists them, for
// every days-per-week count.
TEST(EntryDates, DaysPerWeekSkipExcludedWeekdaysLikePython) {
  // 1 April 2024 was a Monday, so start days 1 to 7 try every weekday as the start. Python's
  // weekday() is 0 on Monday, so "< per_week" keeps the first per_week days of the week, and
  // toordinal() counts days from 1 January of year 1 as DateToDayNumber does.
  const std::vector<double> days = ParseNumbers(RunPython(
      "import datetime\n"
      "for per_week in range(1, 8):\n"
      "    for start in range(1, 8):\n"
      "        d = datetime.date(2024, 4, start); n = 0\n"
      "        while n < 60:\n"
      "            if d.weekday() < per_week:\n"
      "                print(d.toordinal()); n += 1\n"
      "            d += datetime.timedelta(1)\n"));
  // Stops here if Python returned too few numbers, because the loops below read the list without
  // checking its end.
  ASSERT_EQ(days.size(), 7u * 7 * 60);
  // One running index serves all three loops, so they must nest in the order Python printed: days
  // per week, start day, entry.
  std::size_t next = 0;
  for (int perWeek = 1; perWeek <= 7; ++perWeek) {
    for (int startDay = 1; startDay <= 7; ++startDay) {
      const CalendarScheme c = MakeCalendar(kSchemeDaysPerWeek, perWeek, 2024, 4, startDay);
      for (int entry = 1; entry <= 60; ++entry) {
        const CalendarDate d = c.EntryToDate(entry);
        ASSERT_EQ(DateToDayNumber(d.year, d.period, d.day), days[next++])
            << perWeek << " days a week from April " << startDay << ", entry " << entry;
        ASSERT_EQ(c.EntryOfDate(d), entry);
      }
    }
  }
}

TEST(EntryDates, DatedIrregularCalendarsReadTheirDayTable) {
  // Entries 1 to 4 read the element with their own index, so element 0 is only a filler. Day
  // 730120 is 1 January 2000.
  const double table[] = {0, 730120, 730123, 730124, 730140};
  CalendarScheme c = MakeCalendar(kSchemeIrregular, 1, 2000, 1, 1);
  // The calendar is handed a pointer to this local array, so the array has to outlive each use of
  // the calendar.
  c.dayTable = table;
  c.dayTableEntries = 4;
  const struct {
    int entry, month, day;
  } dates[] = {{1, 1, 1}, {2, 1, 4}, {3, 1, 5}, {4, 1, 21}, {0, 12, 31}, {6, 1, 23}};
  for (const auto& d : dates) {
    const CalendarDate date = c.EntryToDate(d.entry);
    EXPECT_EQ(date.period, d.month) << d.entry;
    EXPECT_EQ(date.day, d.day) << d.entry;
    EXPECT_EQ(c.EntryOfDate(date), d.entry) << d.entry;
  }
  EXPECT_EQ(c.EntryOfDate({2000, 1, 2, 0}), 2);  // between entries: the one at or after
  EXPECT_EQ(c.EntryOfDate({2000, 1, 6, 0}), 4);
  EXPECT_EQ(c.EntryOfDayNumber(730139), 4);
  // Without a table the calendar is undated.
  c.dayTable = nullptr;
  // The entry count is still 4 here, so the null pointer alone makes the calendar undated.
  EXPECT_TRUE(c.IsUndated());
  EXPECT_EQ(c.EntryToDate(5).dayNumber, 5);
}

TEST(EntryDates, UndatedEntriesCarrySerialValues) {
  CalendarScheme c = Undated();
  // The serial value is base + entry - 1, so entry 7 carries 101 + 6 = 107. Going back, 110 - 101
  // + 1 gives entry 10.
  c.base = 101;
  const CalendarDate d = c.EntryToDate(7);
  EXPECT_EQ(d.dayNumber, 107);
  EXPECT_EQ(c.EntryOfDate(d), 7);
  EXPECT_EQ(c.EntryOfYMD(110, 0, 0), 10);        // the year is the serial value
  // The period plays no part in an undated calendar, so 3 changes nothing.
  EXPECT_EQ(c.EntryOfYearPeriod(110, 3), 10);
  EXPECT_EQ(c.EntryOfDayNumber(120), 20);
  // The period of an undated entry is the entry number itself, not its serial value 109.
  EXPECT_EQ(c.PeriodOfEntry(9), 9);
  // A scheme code no calendar has (set by hand, never loaded) counts serial
  // values instead of reading a missing day table.
  c.scheme = 9;
  EXPECT_EQ(c.EntryOfDate(c.EntryToDate(7)), 7);
}

TEST(EntryDates, EntryOfYearMonthDayAndYearPeriod) {
  const CalendarScheme quarterly = Quarterly(2000, 1);
  // EntryOfYMD takes a month and finds the quarter, so May gives 2, while EntryOfYearPeriod below
  // takes the quarter itself: 2001:3 is 4 + 3 = 7.
  EXPECT_EQ(quarterly.EntryOfYMD(2000, 5, 17), 2);
  EXPECT_EQ(quarterly.EntryOfYMD(2001, 12, 31), 8);
  EXPECT_EQ(quarterly.EntryOfYearPeriod(2001, 3), 7);
  // 13 periods a year: the period is the share of the year elapsed.
  const CalendarScheme thirteen = MakeCalendar(kSchemePeriodsPerYear, 13, 2001, 1, 0);
  EXPECT_EQ(thirteen.EntryOfYMD(2001, 1, 28), 1);  // day 27 after 1 January: 27*13/365 = 0
  EXPECT_EQ(thirteen.EntryOfYMD(2001, 1, 30), 2);  // 29*13/365 = 1
  // The last day of the year must stay in period 13: 364*13/365 rounds down to 12, so the entry is
  // 13 + 12 + 1 = 26.
  EXPECT_EQ(thirteen.EntryOfYMD(2002, 12, 31), 26);
  const CalendarScheme business = MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 3);
  EXPECT_EQ(business.EntryOfYearPeriod(2000, 1), 1);
  EXPECT_EQ(business.EntryOfYearPeriod(2001, 1), 261);  // 2000 has 260 weekdays; 2001 begins on a Monday
  // In a day-based calendar the period counts entries within the year, so the tenth weekday of
  // 2001 is 261 + 9.
  EXPECT_EQ(business.EntryOfYearPeriod(2001, 10), 270);
  const CalendarScheme daily = MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1);
  EXPECT_EQ(daily.EntryOfYMD(2000, 3, 1), 61);
  EXPECT_EQ(daily.EntryOfYearPeriod(2001, 1), 367);
}

TEST(EntryDates, EntryOfDayNumberPerScheme) {
  // 17 May 2001 falls in the fifth month and second quarter of the second year, giving 12 + 5 = 17
  // and 4 + 2 = 6 for calendars that start in 2000.
  const std::int32_t mid = DateToDayNumber(2001, 5, 17);
  EXPECT_EQ(Monthly(2000, 1).EntryOfDayNumber(mid), 17);
  EXPECT_EQ(Quarterly(2000, 1).EntryOfDayNumber(mid), 6);
  EXPECT_EQ(MakeCalendar(kSchemeEveryNYears, 2, 2000, 1, 1).EntryOfDayNumber(mid), 1);
  EXPECT_EQ(MakeCalendar(kSchemeEveryNDays, 1, 2001, 5, 1).EntryOfDayNumber(mid), 17);
  EXPECT_EQ(MakeCalendar(kSchemePeriodsPerYear, 13, 2001, 1, 0).EntryOfDayNumber(mid), 137 * 13 / 365 + 1);
  EXPECT_EQ(Monthly(95, 1).EntryOfDayNumber(DateToDayNumber(1996, 2, 10)), 14);
}

TEST(EntryDates, PeriodOfEntry) {
  EXPECT_EQ(Quarterly(2000, 2).PeriodOfEntry(4), 1);
  EXPECT_EQ(Monthly(2000, 1).PeriodOfEntry(26), 2);
  // For day-based calendars the period is the month of the entry's date, so entry 40 gives 2.
  EXPECT_EQ(MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1).PeriodOfEntry(40), 2);  // 9 February
  // In a panel the period is the position within the individual: (47 - 1) % 20 + 1 = 7.
  EXPECT_EQ(MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, 20).PeriodOfEntry(47), 7);
  EXPECT_EQ(MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24).PeriodOfEntry(25), 1);
}

TEST(EntryDates, PanelAndIntradayEntries) {
  const CalendarScheme panel = MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, 20);
  int index = 0;
  // Each individual owns a block of 20 entries, so 47 = (3 - 1)*20 + 7. The individual comes back
  // through the pointer and the serial value in the date.
  EXPECT_EQ(panel.SplitPanelEntry(47, &index).dayNumber, 7);
  EXPECT_EQ(index, 3);
  // ComposeEntry takes the time first and the index second, while JoinPanelEntry takes the
  // individual first. Swapping two ints compiles without complaint but gives another entry.
  EXPECT_EQ(panel.ComposeEntry(7, 3), 47);
  EXPECT_EQ(panel.JoinPanelEntry(3, 7), 47);
  // Out of int32 range it wraps: (2^31 / 20 + 1) individuals of 20 past 7.
  EXPECT_EQ(panel.JoinPanelEntry(107374184, 7), static_cast<int>(7u + 107374183u * 20u));
  const struct {
    int entry, lag, inRange;
  } lags[] = {{41, 1, 0}, {42, 1, 1}, {40, 19, 1}, {40, 20, 0}, {41, -19, 1}, {41, -20, 0}};
  for (const auto& l : lags) EXPECT_EQ(PanelLagInRange(&panel, l.entry, l.lag), l.inRange) << l.entry << " " << l.lag;
  // With no calendar, or one without a panel, there are no blocks to cross, so the lag counts as
  // in range.
  EXPECT_EQ(PanelLagInRange(nullptr, 41, 1), 1);
  const CalendarScheme plain = Monthly(2000, 1);
  EXPECT_EQ(PanelLagInRange(&plain, 41, 1), 1);
  EXPECT_EQ(plain.JoinPanelEntry(3, 7), 7);

  const CalendarScheme hourly = MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24);
  const CalendarDate second = hourly.SplitPanelEntry(25, &index);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(second.day, 2);
  // Entry 48 is the last hour of day 2. The index counts from 1, so it must be 24 here and not 0,
  // as a bare 48 % 24 would give.
  hourly.SplitPanelEntry(48, &index);
  EXPECT_EQ(index, 24);
  // Hours vary fastest within a day, so the entry is (day - 1)*24 + hour: day 3, hour 5 is 2*24 +
  // 5 = 53.
  EXPECT_EQ(hourly.ComposeEntry(2, 1), 25);
  EXPECT_EQ(hourly.ComposeEntry(3, 5), 53);
}

// A span includes its start and excludes its end, so end minus start is the number of days covered
// and neighbouring spans meet without overlap.
struct SpanCase {
  const char* what;
  CalendarScheme calendar;
  int entry;
  int y0, m0, d0;  // first day covered
  int y1, m1, d1;  // first day after
};

TEST(EntryDates, SpansAndDayCountsMatchCalendarDays) {
  const SpanCase cases[] = {
      {"February 2000", Monthly(2000, 1), 2, 2000, 2, 1, 2000, 3, 1},
      {"December 1999", Monthly(1999, 12), 1, 1999, 12, 1, 2000, 1, 1},
      {"Q4 2001", Quarterly(2001, 4), 1, 2001, 10, 1, 2002, 1, 1},
      {"year 2000", MakeCalendar(kSchemePeriodsPerYear, 1, 2000, 1, 0), 1, 2000, 1, 1, 2001, 1, 1},
      {"weekday 3 Jan 2000", MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 1), 1, 2000, 1, 3, 2000, 1, 4},
      {"week ending 8 Jan 2000", MakeCalendar(kSchemeEveryNDays, 7, 2000, 1, 1), 2, 2000, 1, 2, 2000, 1, 9},
      {"years 2000-2001", MakeCalendar(kSchemeEveryNYears, 2, 2000, 1, 1), 1, 2000, 1, 1, 2002, 1, 1},
      {"two-digit March 1995", Monthly(95, 3), 1, 1995, 3, 1, 1995, 4, 1},
  };
  for (const SpanCase& c : cases) {
    double start, end;
    // Which side of its date an entry covers depends on the scheme: a month runs forward from the
    // 1st, while a week of the every-7-days calendar ends on its date, so 8 January covers the 2nd
    // to the 8th.
    c.calendar.DateSpan(c.calendar.EntryToDate(c.entry), start, end);
    EXPECT_EQ(start, DateToDayNumber(c.y0, c.m0, c.d0)) << c.what;
    EXPECT_EQ(end, DateToDayNumber(c.y1, c.m1, c.d1)) << c.what;
    EXPECT_EQ(c.calendar.DayCount(c.entry), DateToDayNumber(c.y1, c.m1, c.d1) - DateToDayNumber(c.y0, c.m0, c.d0))
        << c.what;
  }
  // Periods that do not fit the months split the year evenly.
  const CalendarScheme thirteen = MakeCalendar(kSchemePeriodsPerYear, 13, 2000, 1, 0);
  double start, end;
  thirteen.DateSpan(thirteen.EntryToDate(3), start, end);
  // Span ends are doubles because such periods begin partway through a day: each lasts 366/13,
  // about 28.15 days, and entry 3 starts two of them after New Year. DayCount still gives a whole
  // number, 28.
  EXPECT_DOUBLE_EQ(start, DateToDayNumber(2000, 1, 1) + 2 * 366.0 / 13);
  EXPECT_NEAR(end - start, 366.0 / 13, 1e-9);
  EXPECT_EQ(thirteen.DayCount(3), 28);
  // Undated: one serial value.
  Undated().DateSpan(Undated().EntryToDate(5), start, end);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 6);
}

TEST(EntryDates, IrregularCalendarsHaveNoSpan) {
  const double table[] = {0, 730120, 730125};
  CalendarScheme c = MakeCalendar(kSchemeIrregular, 1, 2000, 1, 1);
  c.dayTable = table;
  c.dayTableEntries = 2;
  // The table gives each entry a date but no length, so asking for a day count raises message 1503
  // instead of returning a guess. CountWeekday is refused in the same way after the table is
  // removed.
  EXPECT_THROW(c.DayCount(1), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 1503);
  c.dayTable = nullptr;
  EXPECT_THROW(c.CountWeekday(1, 1), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 1503);
}

// Weekdays in each month of 1999-2001 and in weeks, counted by Python day
// by day.
TEST(EntryDates, CountWeekdayAgreesWithPython) {
  const CalendarScheme monthly = Monthly(1999, 1);
  const std::vector<double> counts = ParseNumbers(RunPython(
      "import datetime\n"
      "for k in range(36):\n"
      "    y, m = 1999 + k // 12, k % 12 + 1\n"
      "    d = datetime.date(y, m, 1)\n"
      "    c = [0] * 8\n"
      "    while d.month == m:\n"
      "        c[d.isoweekday()] += 1; d += datetime.timedelta(1)\n"
      "    print(*c[1:])\n"));
  ASSERT_EQ(counts.size(), 36u * 7);
  for (int entry = 1; entry <= 36; ++entry) {
    // Python's rows lie end to end, seven counts per month from Monday to Sunday. Entry 2 with
    // weekday 3 reads index 1*7 + 3 - 1 = 9.
    for (int w = 1; w <= 7; ++w)
      EXPECT_EQ(monthly.CountWeekday(entry, w), counts[(entry - 1) * 7 + w - 1]) << entry << " " << w;
    EXPECT_EQ(monthly.CountWeekday(entry, 0), counts[(entry - 1) * 7 + 6]);  // 0 is Sunday
    // A weekday number past 7 matches no day and counts 0 rather than raising an error.
    EXPECT_EQ(monthly.CountWeekday(entry, 8), 0);
  }
  const CalendarScheme fortnight = MakeCalendar(kSchemeEveryNDays, 14, 2000, 1, 5);
  // Any 14 days in a row hold each weekday twice, whatever day the calendar starts on.
  for (int w = 1; w <= 7; ++w) EXPECT_EQ(fortnight.CountWeekday(3, w), 2);
}

TEST(EntryDates, ObservationsPerYear) {
  // The rates are nominal: 5 days a week count as 52*5 = 260, even in years with 261 weekdays.
  // Intraday periods multiply the rate, 260*8 = 2080, but 8 individuals leave a quarterly panel at
  // 4. Calendars with less than one entry a year, or no dates, give 0. Periods fit the months when
  // they divide 12 evenly, so 4 does and 5 does not.
  const struct {
    CalendarScheme calendar;
    double perYear;
    int fitsMonths;
  } cases[] = {
      {Monthly(2000, 1), 12, 1},
      {MakeCalendar(kSchemePeriodsPerYear, 5, 2000, 1, 0), 5, 0},
      {MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 3), 260, 0},
      {MakeCalendar(kSchemeEveryNDays, 7, 2000, 1, 3), 52, 0},
      {MakeCalendar(kSchemeEveryNYears, 2, 2000, 1, 1), 0, 0},
      {Undated(), 0, 0},
      {MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 3, kPanelIntraday, 8), 2080, 0},
      {MakeCalendar(kSchemePeriodsPerYear, 4, 2000, 1, 0, kPanelIndividuals, 8), 4, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.calendar.ObservationsPerYear(), c.perYear);
    EXPECT_EQ(c.calendar.PeriodsFitMonths(), c.fitsMonths);
  }
}

}  // namespace
