// Converting entries between calendars, shifting ranges, overlaps and the
// common calendar of two.
#include "core/calendar/calendar_conversion.h"

#include <gtest/gtest.h>

#include "core/calendar/day_numbers.h"
#include "core/messages/errors.h"
#include "tests/core/calendar/calendar_fixtures.h"

namespace {

using calendartest::MakeCalendar;
using calendartest::Monthly;
using calendartest::Quarterly;
using calendartest::Undated;

// Days and weeks are the same scheme with steps of 1 and 7 days, while business days count five to
// a week. The date passed to Weekly is the day on which entry 1 ends: from 8 January 2000, entry 2
// covers 9 to 15 January.
CalendarScheme Daily(int year, int month, int day) { return MakeCalendar(kSchemeEveryNDays, 1, year, month, day); }
CalendarScheme Weekly(int year, int month, int day) { return MakeCalendar(kSchemeEveryNDays, 7, year, month, day); }
CalendarScheme Business(int year, int month, int day) { return MakeCalendar(kSchemeDaysPerWeek, 5, year, month, day); }

// With first set, the expected value is the first target entry that starts at or after the source
// entry; otherwise it is the last one that ends at or before it. Entries count from 1 at the
// calendar's start date and go on through 0 to negative numbers before it.
struct ConvertCase {
  const char* what;
  CalendarScheme source, target;
  int entry;
  bool first;
  int expected;
};

TEST(ConvertEntry, KnownConversions) {
  // Some of these worked out: quarter 7 from 2000:1 is 2001:3, and July 2001 lies 24 months after
  // July 1999, which gives entry 25. In the quarterly panel with 8 entries per individual, entry
  // 10 is quarter 2 of individual 2; its first month is April, so with 24 months per individual
  // the result is 24 + 4 = 28. Hour 30 at 24 hours a day is hour 6 of day 2.
  const ConvertCase cases[] = {
      {"Jan to quarters, first", Monthly(2000, 1), Quarterly(2000, 1), 1, true, 1},
      {"Feb to quarters, first", Monthly(2000, 1), Quarterly(2000, 1), 2, true, 2},
      {"Apr to quarters, first", Monthly(2000, 1), Quarterly(2000, 1), 4, true, 2},
      {"Jan to quarters, last", Monthly(2000, 1), Quarterly(2000, 1), 1, false, 1},
      {"Mar to quarters, last", Monthly(2000, 1), Quarterly(2000, 1), 3, false, 1},
      {"Apr to quarters, last", Monthly(2000, 1), Quarterly(2000, 1), 4, false, 2},
      {"Nov 1999 to quarters of 2000", Monthly(1999, 11), Quarterly(2000, 1), 1, false, 0},
      {"Q1 to months, first", Quarterly(2000, 1), Monthly(2000, 1), 1, true, 1},
      {"Q1 to months, last", Quarterly(2000, 1), Monthly(2000, 1), 1, false, 3},
      {"Q3 2001 to months from 1999:7", Quarterly(2000, 1), Monthly(1999, 7), 7, true, 25},
      {"two-digit months to quarters", Monthly(95, 1), Quarterly(1995, 1), 13, true, 5},
      // Nested periods with flag 0 give the coarse period that holds the fine one.
      {"months to years, last", Monthly(2000, 1), MakeCalendar(kSchemePeriodsPerYear, 1, 1990, 1, 0), 14, false, 12},
      {"15 Jan to months, last", Daily(2000, 1, 1), Monthly(2000, 1), 15, false, 0},
      {"31 Jan to months, last", Daily(2000, 1, 1), Monthly(2000, 1), 31, false, 1},
      {"1 Jan to months, first", Daily(2000, 1, 1), Monthly(2000, 1), 1, true, 1},
      {"15 Jan to months, first", Daily(2000, 1, 1), Monthly(2000, 1), 15, true, 2},
      {"Feb to days, first", Monthly(2000, 1), Daily(2000, 1, 1), 2, true, 32},
      {"Feb to days, last", Monthly(2000, 1), Daily(2000, 1, 1), 2, false, 60},
      {"Feb to business days, first", Monthly(2000, 1), Business(2000, 1, 3), 2, true, 22},  // Tue 1 Feb
      {"Jan to business days, last", Monthly(2000, 1), Business(2000, 1, 3), 1, false, 21},  // Mon 31 Jan
      {"Saturday to business days, first", Daily(2000, 1, 1), Business(2000, 1, 3), 8, true, 6},
      {"Saturday to business days, last", Daily(2000, 1, 1), Business(2000, 1, 3), 8, false, 5},
      {"week ending 15 Jan to days, first", Weekly(2000, 1, 8), Daily(2000, 1, 1), 2, true, 9},
      {"week ending 15 Jan to days, last", Weekly(2000, 1, 8), Daily(2000, 1, 1), 2, false, 15},
      {"day to weeks, first", Daily(2000, 1, 1), Weekly(2000, 1, 8), 10, true, 3},
      {"two-digit days to months", Daily(95, 1, 1), Monthly(1995, 1), 31, false, 1},
      {"undated to monthly", Undated(), Monthly(2000, 1), 17, true, 17},
      {"monthly to undated", Monthly(2000, 1), Undated(), 17, false, 17},
      {"undated panel to quarterly panel", MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, 20),
       MakeCalendar(kSchemePeriodsPerYear, 4, 2000, 1, 0, kPanelIndividuals, 20), 47, true, 47},
      {"quarterly panel to monthly panel", MakeCalendar(kSchemePeriodsPerYear, 4, 2000, 1, 0, kPanelIndividuals, 8),
       MakeCalendar(kSchemePeriodsPerYear, 12, 2000, 1, 0, kPanelIndividuals, 24), 10, true, 28},
      {"hours to days", MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24), Daily(2000, 1, 1), 30,
       true, 2},
      {"day to hours, first", Daily(2000, 1, 1), MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24),
       2, true, 25},
      {"day to hours, last", Daily(2000, 1, 1), MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24),
       2, false, 48},
  };
  for (const ConvertCase& c : cases) EXPECT_EQ(ConvertEntry(c.entry, c.source, c.target, c.first), c.expected) << c.what;
}

// Second method: walk the target's entries for the first one starting at or
// after each source entry, and the last one ending at or before it. Both
// move forward with the source entry, so one walk serves all entries.
class TargetWalk {
 public:
  // The calendars are held by reference, so they have to outlive the walk.
  TargetWalk(const CalendarScheme& source, const CalendarScheme& target, bool first)
      : source_(source), target_(target), first_(first) {}

  // Must be called with rising entries, because w_ is never moved back. For the last entry the
  // loop stops one too far, at the first target entry that ends after the source entry, and the
  // one before it is returned; w_ stays where it stopped, which is still right for the next call.
  int Next(int entry) {
    double s0, s1;
    source_.DateSpan(source_.EntryToDate(entry), s0, s1);
    for (;; ++w_) {
      double t0, t1;
      target_.DateSpan(target_.EntryToDate(w_), t0, t1);
      if (first_ ? t0 >= s0 : t1 > s1) break;
    }
    return first_ ? w_ : w_ - 1;
  }

 private:
  const CalendarScheme& source_;
  const CalendarScheme& target_;
  bool first_;
  // The start has to lie before the first match of every pair tested, since the walk only goes
  // forward. For days from 3 November 1999 into months from January 2000, for example, the first
  // match is December 1999, entry 0.
  int w_ = -2000;
};

// The pairs start on different dates, often in the middle of a target period, so that results at
// or below 0 and periods that do not line up are covered too.
TEST(ConvertEntry, AgreesWithAWalkOverTheTarget) {
  const struct {
    const char* what;
    CalendarScheme source, target;
    bool bothFlags;  // the nested fast path gives the containing period with flag 0
  } pairs[] = {
      {"days to months", Daily(1999, 11, 3), Monthly(2000, 1), true},
      {"business days to weeks", Business(2000, 1, 1), Weekly(2000, 1, 7), true},
      {"weeks to months", Weekly(1999, 12, 30), Monthly(1999, 1), true},
      {"months to days", Monthly(1999, 1), Daily(1998, 6, 1), true},
      {"13 a year to months", MakeCalendar(kSchemePeriodsPerYear, 13, 2000, 1, 0), Monthly(2000, 1), true},
      {"years to business days", MakeCalendar(kSchemeEveryNYears, 1, 1999, 1, 1), Business(1999, 1, 1), true},
      {"months to quarters", Monthly(1999, 5), Quarterly(2000, 1), false},
      {"quarters to months", Quarterly(1999, 2), Monthly(1998, 11), true},
  };
  for (const auto& p : pairs) {
    // Each flag needs a walk of its own, because the two stop at different target entries for the
    // same source entry.
    TargetWalk firstWalk(p.source, p.target, true);
    TargetWalk lastWalk(p.source, p.target, false);
    for (int entry = 1; entry <= 400; ++entry) {
      ASSERT_EQ(ConvertEntry(entry, p.source, p.target, true), firstWalk.Next(entry)) << p.what << ", entry " << entry;
      const int last = lastWalk.Next(entry);
      // January 2000 shows why months into quarters are left out here: the last quarter to end by
      // then is the fourth of 1999, which is entry 0, but ConvertEntry gives entry 1, the quarter
      // that holds January.
      if (p.bothFlags) {
        ASSERT_EQ(ConvertEntry(entry, p.source, p.target, false), last) << p.what << ", entry " << entry;
      }
    }
  }
}

TEST(ConvertEntry, DayTablesTakeTheTradingDays) {
  // Trading days 3, 4, 6, 10 and 11 January 2000.
  const double table[] = {0, 730122, 730123, 730125, 730129, 730130};
  CalendarScheme irregular = MakeCalendar(kSchemeIrregular, 1, 2000, 1, 3);
  irregular.dayTable = table;
  // The table has six elements for five entries: element 0 is a filler, so that entry n is found
  // at index n.
  irregular.dayTableEntries = 5;
  const CalendarScheme daily = Daily(2000, 1, 1);
  const CalendarScheme weekly = Weekly(2000, 1, 8);  // weeks ending on Saturdays
  // Entry 9 of the daily calendar is Sunday 9 January; the last trading day before it is 6
  // January, entry 3. Past the table the count goes on by calendar days: 11 January is entry 5, so
  // 13 January is entry 7.
  const struct {
    const CalendarScheme& source;
    int entry;
    bool first;
    int expected;
  } cases[] = {
      {daily, 4, true, 2},    // 4 January is entry 2
      {daily, 5, true, 3},    // 5 January: the next trading day
      {daily, 5, false, 2},   // ... or the one before
      {daily, 9, false, 3},
      {weekly, 1, false, 3},  // 2-8 January ends with 6 January
      {weekly, 2, true, 4},   // 9-15 January starts with 10 January
      {weekly, 1, true, 0},   // entries before the table continue a day apart: 2 January is entry 0
      {daily, 13, true, 7},   // ... and so do entries after it: 13 January is entry 7
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvertEntry(c.entry, c.source, irregular, c.first), c.expected) << c.entry << " " << c.first;
  // Going the other way needs the span of a day-table entry, which is not
  // defined.
  EXPECT_THROW(ConvertEntry(2, irregular, daily, true), InterruptException);
  // The same exception type is thrown for the other errors tested in this file, so the message
  // number is what tells them apart.
  EXPECT_EQ(LastMessageNumber(), 1503);
}

// The conversion is refused in both directions, whichever flag is given. An undated target is the
// exception: the entry number passes through unchanged, 3 to 3.
TEST(ConvertEntry, PanelAgainstPlainCalendarIsAnError) {
  const CalendarScheme panel = MakeCalendar(kSchemePeriodsPerYear, 4, 2000, 1, 0, kPanelIndividuals, 8);
  EXPECT_THROW(ConvertEntry(3, panel, Quarterly(2000, 1), true), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 1838);
  EXPECT_THROW(ConvertEntry(3, Monthly(2000, 1), panel, false), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 1838);
  // A plain undated calendar converts with anything, panels included.
  EXPECT_EQ(ConvertEntry(3, panel, Undated(), true), 3);
}

// The target calendar comes first here and the source second, the reverse of ConvertEntry, and the
// range is changed in place. Entries 13 to 24 from January 2000 are the months of 2001; counted
// from July 2000, January 2001 is entry 7 and December entry 18.
TEST(ShiftRangeToCalendar, SameSchemeMovesTheRange) {
  int start = 13, end = 24;
  EXPECT_EQ(ShiftRangeToCalendar(Monthly(2000, 7), Monthly(2000, 1), start, end), 1);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 18);
  start = 5;
  end = 9;
  // The two undated schemes count as the same one, and the range stays as it is.
  EXPECT_EQ(ShiftRangeToCalendar(Undated(), MakeCalendar(kSchemeUndatedAlt, 1, 1, 1, 1), start, end), 1);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 9);
  start = 1;
  end = 8;  // periods are not compared: quarters into months keep the length
  // Only the start date is converted: the first quarter of 2001 begins in January 2001, which is
  // month 13 from January 2000. The eight entries then become 13 to 20, although eight quarters
  // would span 24 months.
  EXPECT_EQ(ShiftRangeToCalendar(Monthly(2000, 1), Quarterly(2001, 1), start, end), 1);
  EXPECT_EQ(start, 13);
  EXPECT_EQ(end, 20);
}

// A refused shift leaves start and end untouched, so a caller that catches the exception still
// holds its old range.
TEST(ShiftRangeToCalendar, MismatchedLayoutsAreAnError) {
  const struct {
    const char* what;
    CalendarScheme target, source;
  } cases[] = {
      {"schemes", Monthly(2000, 1), Daily(2000, 1, 1)},
      {"panel kinds", MakeCalendar(kSchemePeriodsPerYear, 12, 2000, 1, 0, kPanelIndividuals, 5), Monthly(2000, 1)},
      {"panel sizes", MakeCalendar(kSchemePeriodsPerYear, 12, 2000, 1, 0, kPanelIndividuals, 5),
       MakeCalendar(kSchemePeriodsPerYear, 12, 2000, 1, 0, kPanelIndividuals, 6)},
      {"undated and dated", Undated(), Monthly(2000, 1)},
  };
  for (const auto& c : cases) {
    int start = 3, end = 9;
    EXPECT_THROW(ShiftRangeToCalendar(c.target, c.source, start, end), InterruptException) << c.what;
    EXPECT_EQ(LastMessageNumber(), 1838);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 9);
  }
}

// EntryOverlapFraction takes the individual and the date apart, so both entries are split first.
// With 8 quarters per individual, entry 10 becomes individual 2, quarter 2. The result is the
// share of the second entry that the first one covers, or one of the kOverlap values if they do
// not meet.
double Overlap(const CalendarScheme& a, int entryA, const CalendarScheme& b, int entryB) {
  int ia = 1, ib = 1;
  const CalendarDate da = a.SplitPanelEntry(entryA, &ia);
  const CalendarDate db = b.SplitPanelEntry(entryB, &ib);
  return EntryOverlapFraction(ia, da, a, ib, db, b);
}

// Each week's share of a month, against a count of its days in the month:
// the shares of the weeks that touch a month add up to 1.
TEST(EntryOverlapFraction, WeeksShareOutEachMonth) {
  // These weeks run from Saturday to Friday, the first one ending on 3 December 1999. The 170
  // weeks below start before January 2000 and reach into 2003, past the last of the 36 months; a
  // month with weeks missing at either end would not add up to 1.
  const CalendarScheme weekly = Weekly(1999, 12, 3);
  const CalendarScheme monthly = Monthly(2000, 1);
  for (int month = 1; month <= 36; ++month) {
    const CalendarDate md = monthly.EntryToDate(month);
    double sum = 0;
    int touching = 0;
    for (int week = 1; week <= 170; ++week) {
      const double f = Overlap(weekly, week, monthly, month);
      const CalendarDate wd = weekly.EntryToDate(week);
      // A weekly entry's date is its last day, so the week is the seven days from last - 6 to
      // last.
      const std::int32_t last = DateToDayNumber(wd.year, wd.period, wd.day);
      int inMonth = 0;
      for (std::int32_t n = last - 6; n <= last; ++n) {
        const YearMonthDay d = DayNumberToDate(n);
        if (d.year == md.year && d.month == md.period) ++inMonth;
      }
      if (inMonth == 0) {
        EXPECT_TRUE(f == kOverlapBefore || f == kOverlapAfter) << month << " " << week;
        // A week with no day in the month lies wholly on one side of it. If it ends before the
        // first of the month it comes before, otherwise after.
        EXPECT_EQ(f, last < DateToDayNumber(md.year, md.period, 1) ? kOverlapBefore : kOverlapAfter);
        continue;
      }
      ++touching;
      // The week ending on 4 February 2000 has 3 days in January and 4 in February, so its shares
      // are 3/31 and 4/29.
      EXPECT_NEAR(f, static_cast<double>(inMonth) / DaysInMonth(md.year, md.period), 1e-15) << month << " " << week;
      sum += f;
    }
    // Only a 28-day month that starts on a Saturday would touch just four of these weeks, and
    // there is none from 2000 to 2002.
    EXPECT_GE(touching, 5);
    EXPECT_NEAR(sum, 1.0, 1e-14) << month;
  }
}

TEST(EntryOverlapFraction, NestedPeriodsAndUndatedCalendars) {
  const struct {
    const char* what;
    CalendarScheme a;
    int entryA;
    CalendarScheme b;
    int entryB;
    double expected;
  } cases[] = {
      {"February in Q1", Monthly(2000, 1), 2, Quarterly(2000, 1), 1, 1.0 / 3},
      {"Q1 over February", Quarterly(2000, 1), 1, Monthly(2000, 1), 2, 1},
      {"April after Q1", Monthly(2000, 1), 4, Quarterly(2000, 1), 1, kOverlapAfter},
      {"December before Q1", Monthly(1999, 12), 1, Quarterly(2000, 1), 1, kOverlapBefore},
      {"Q2 before July", Quarterly(2000, 2), 1, Monthly(2000, 7), 1, kOverlapBefore},
      {"two-digit January in Q1", Monthly(95, 1), 1, Quarterly(1995, 1), 1, 1.0 / 3},
      {"13-a-year period in January", MakeCalendar(kSchemePeriodsPerYear, 13, 2001, 1, 0), 1, Monthly(2001, 1), 1,
       365.0 / 13 / 31},
      {"January in the first 13th", Monthly(2001, 1), 1, MakeCalendar(kSchemePeriodsPerYear, 13, 2001, 1, 0), 1, 1},
      {"undated equal", Undated(), 5, Undated(), 5, 1},
      {"undated before", Undated(), 4, Undated(), 5, kOverlapBefore},
      {"undated after", Undated(), 6, Undated(), 5, kOverlapAfter},
      {"undated against dated", Undated(), 3, Monthly(2000, 1), 3, 1},
      {"dated against undated", Monthly(2000, 1), 4, Undated(), 3, kOverlapAfter},
  };
  // Spans of day numbers near 730000 leave about 1e-10 of rounding.
  for (const auto& c : cases) EXPECT_NEAR(Overlap(c.a, c.entryA, c.b, c.entryB), c.expected, 1e-9) << c.what;
}

// Between panels the individual decides first: entry 3 belongs to individual 1 and entry 9 to
// individual 2, so 3 comes before 9 although its quarter is later. A plain calendar counts as
// individual 1. For intraday entries, hour 30 is hour 6 of day 2, which holds half hours 11 and 12
// of that day, entries 59 and 60; entry 58 is therefore earlier and entry 61 later.
TEST(EntryOverlapFraction, PanelsAndSubPeriods) {
  const CalendarScheme panel = MakeCalendar(kSchemePeriodsPerYear, 4, 2000, 1, 0, kPanelIndividuals, 8);
  const CalendarScheme plain = Quarterly(2000, 1);
  const CalendarScheme hourly = MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24);
  const CalendarScheme halfHours = MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 48);
  const CalendarScheme daily = Daily(2000, 1, 1);
  const struct {
    const char* what;
    const CalendarScheme& a;
    int entryA;
    const CalendarScheme& b;
    int entryB;
    double expected;
  } cases[] = {
      {"earlier individual", panel, 3, panel, 9, kOverlapBefore},
      {"later individual", panel, 9, panel, 3, kOverlapAfter},
      {"same individual, same quarter", panel, 10, panel, 10, 1},
      {"second individual against plain", panel, 10, plain, 2, kOverlapAfter},
      {"first individual against plain", panel, 2, plain, 2, 1},
      {"panel against intraday", panel, 2, hourly, 2, kOverlapUnknown},
      {"intraday against panel", hourly, 2, panel, 2, kOverlapUnknown},
      {"plain against second individual", plain, 2, panel, 10, kOverlapBefore},
      {"day over an hour", daily, 2, hourly, 30, 1},
      {"hour over a half hour", hourly, 30, halfHours, 59, 1},
      {"hour 6 against half hour 13", hourly, 30, halfHours, 61, kOverlapBefore},
      {"hour 6 against half hour 10", hourly, 30, halfHours, 58, kOverlapAfter},
      {"half hour in an hour", halfHours, 59, hourly, 30, 0.5},
      {"hour against the next day", hourly, 30, daily, 3, kOverlapBefore},
  };
  // The tolerance is far tighter than in the test above, as the values expected here are whole
  // numbers or one half.
  for (const auto& c : cases) EXPECT_NEAR(Overlap(c.a, c.entryA, c.b, c.entryB), c.expected, 1e-15) << c.what;
}

// Within one scheme, counts per year or per week combine by their greatest common divisor (12 and
// 4 give 4, 5 and 12 give 1), and steps of days or years by their least common multiple (3 and 7
// give 21). Across schemes the coarser one wins with its own count, so days with quarters give
// quarters. Business days with plain days give steps of 7 days, a whole week.
TEST(CommonCalendar, CoarsestSharedCalendar) {
  const struct {
    const char* what;
    CalendarScheme a, b;
    int scheme, periods;
  } cases[] = {
      {"months and quarters", Monthly(2000, 1), Quarterly(2000, 1), kSchemePeriodsPerYear, 4},
      {"quarters and months", Quarterly(2000, 1), Monthly(2000, 1), kSchemePeriodsPerYear, 4},
      {"5 and 12 a year", MakeCalendar(kSchemePeriodsPerYear, 5, 2000, 1, 0), Monthly(2000, 1),
       kSchemePeriodsPerYear, 1},
      {"5 and 7 days a week", Business(2000, 1, 3), MakeCalendar(kSchemeDaysPerWeek, 7, 2000, 1, 3),
       kSchemeDaysPerWeek, 1},
      {"days and weeks", Daily(2000, 1, 1), Weekly(2000, 1, 1), kSchemeEveryNDays, 7},
      {"3 and 7 days", MakeCalendar(kSchemeEveryNDays, 3, 2000, 1, 1), Weekly(2000, 1, 1), kSchemeEveryNDays, 21},
      {"2 and 4 years", MakeCalendar(kSchemeEveryNYears, 2, 2000, 1, 1), MakeCalendar(kSchemeEveryNYears, 4, 2000, 1, 1),
       kSchemeEveryNYears, 4},
      {"years and months", MakeCalendar(kSchemeEveryNYears, 2, 2000, 1, 1), Monthly(2000, 1), kSchemeEveryNYears, 2},
      {"days and years", Daily(2000, 1, 1), MakeCalendar(kSchemeEveryNYears, 3, 2000, 1, 1), kSchemeEveryNYears, 3},
      {"months and days", Monthly(2000, 1), Daily(2000, 1, 1), kSchemePeriodsPerYear, 12},
      {"days and quarters", Daily(2000, 1, 1), Quarterly(2000, 1), kSchemePeriodsPerYear, 4},
      {"business days and days", Business(2000, 1, 3), Daily(2000, 1, 1), kSchemeEveryNDays, 7},
      {"same calendar", Monthly(2000, 1), Monthly(1990, 1), kSchemePeriodsPerYear, 12},
  };
  for (const auto& c : cases) {
    CalendarScheme out;
    EXPECT_EQ(CommonCalendar(c.a, c.b, out), 1);
    // Only the scheme and its count are compared, not the start date of the calendar returned.
    EXPECT_EQ(out.scheme, c.scheme) << c.what;
    EXPECT_EQ(out.periods, c.periods) << c.what;
  }
}

}  // namespace
