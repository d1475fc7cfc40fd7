// Entries past the year 32767 (and before -32768): dates, labels and
// conversions keep the real years; only a calendar's start, which data
// files keep in 16 bits, is refused there.
#include <gtest/gtest.h>

#include "core/calendar/calendar_conversion.h"
#include "core/calendar/calendar_scheme.h"
#include "core/messages/errors.h"
#include "tests/core/calendar/calendar_fixtures.h"

namespace {

using calendartest::MakeCalendar;
using calendartest::Monthly;
using calendartest::Quarterly;

struct FarDateCase {
  const char* what;
  CalendarScheme calendar;
  int entry;
  int year, period, day;
  const char* label;
};

TEST(FarYears, EntriesKeepTheirYearsAndLabels) {
  const FarDateCase cases[] = {
      {"quarterly from 32766:1, entry 8", Quarterly(32766, 1), 8, 32767, 4, 1, "32767:04"},
      {"quarterly from 32766:1, entry 9", Quarterly(32766, 1), 9, 32768, 1, 1, "32768:01"},
      {"quarterly from 32766:1, entry 12", Quarterly(32766, 1), 12, 32768, 4, 1, "32768:04"},
      {"annual from 32767, entry 40000", MakeCalendar(kSchemePeriodsPerYear, 1, 32767, 1, 0), 40000, 72766, 1, 1,
       "72766:01"},
      {"monthly from -32000:1, entry -9227", Monthly(-32000, 1), -769 * 12 + 1, -32769, 1, 1, "-32769:01"},
      {"every 5 years from 32765, entry 2", MakeCalendar(kSchemeEveryNYears, 5, 32765, 1, 1), 2, 32770, 1, 1,
       "32770:01"},
      // 32768 is a leap year (divisible by 4, not by 100): 366 days to the
      // next New Year.
      {"daily from 32767-12-30, entry 3", MakeCalendar(kSchemeEveryNDays, 1, 32767, 12, 30), 3, 32768, 1, 1,
       "32768:01:01"},
      {"daily from 32767-12-30, entry 62", MakeCalendar(kSchemeEveryNDays, 1, 32767, 12, 30), 62, 32768, 2, 29,
       "32768:02:29"},
      {"daily from 32767-12-30, entry 369", MakeCalendar(kSchemeEveryNDays, 1, 32767, 12, 30), 369, 32769, 1, 1,
       "32769:01:01"},
      {"weekly from 32767-12-28, entry 2", MakeCalendar(kSchemeEveryNDays, 7, 32767, 12, 28), 2, 32768, 1, 4,
       "32768:01:04"},
  };
  for (const FarDateCase& c : cases) {
    const CalendarDate date = c.calendar.EntryToDate(c.entry);
    EXPECT_EQ(date.year, c.year) << c.what;
    EXPECT_EQ(date.period, c.period) << c.what;
    EXPECT_EQ(date.day, c.day) << c.what;
    EXPECT_EQ(c.calendar.EntryOfDate(date), c.entry) << c.what;
    EXPECT_EQ(c.calendar.EntryToText(c.entry, true), c.label) << c.what;
  }
  // Typed dates and date literals reach those entries too.
  const CalendarScheme quarterly = Quarterly(32766, 1);
  EXPECT_EQ(quarterly.EntryOfYearPeriod(32768, 1), 9);
  CalendarDate typed;
  ASSERT_EQ(quarterly.ParseDate("32768:3", typed, nullptr), 1);
  EXPECT_EQ(quarterly.EntryOfDate(typed), 11);
  EXPECT_EQ(MakeCalendar(kSchemeEveryNDays, 1, 32767, 12, 30).EntryOfYMD(32769, 1, 1), 369);
}

TEST(FarYears, ConversionsCrossTheYear32767) {
  // Monthly 32768:1 is the first month of quarter 32768:1, which is entry 2
  // of a quarterly calendar from 32767:4; and back.
  EXPECT_EQ(ConvertEntry(2, Monthly(32767, 12), Quarterly(32767, 4), true), 2);
  EXPECT_EQ(ConvertEntry(4, Monthly(32767, 12), Quarterly(32767, 4), false), 2);
  EXPECT_EQ(ConvertEntry(2, Quarterly(32767, 4), Monthly(32767, 12), true), 2);
  // The general path: the quarter 32768:1 starts on 1 January, entry 3 of a
  // daily calendar from 32767-12-30, and ends on 31 March (31 + 29 + 31
  // days later).
  const CalendarScheme daily = MakeCalendar(kSchemeEveryNDays, 1, 32767, 12, 30);
  EXPECT_EQ(ConvertEntry(2, Quarterly(32767, 4), daily, true), 3);
  EXPECT_EQ(ConvertEntry(2, Quarterly(32767, 4), daily, false), 3 + 31 + 29 + 31 - 1);
  EXPECT_EQ(ConvertEntry(3 + 31, daily, Monthly(32767, 12), false), 2);
}

TEST(FarYears, AStartPastSixteenBitsIsRefused) {
  CalendarScheme quarterly = Quarterly(32767, 1);
  EXPECT_THROW(quarterly.MoveStart(5), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 2000);
  EXPECT_EQ(quarterly.startYear, 32767) << "the calendar is left as it was";
  EXPECT_EQ(quarterly.startPeriod, 1);

  CalendarScheme copy = Monthly(1990, 1);
  EXPECT_THROW(MakeCalendarStartingAt(5, quarterly, copy), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 2000);
  EXPECT_EQ(copy.startYear, 1990) << "the destination is left as it was";
  EXPECT_EQ(copy.periods, 12);

  CalendarScheme daily = MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1);
  EXPECT_THROW(daily.SetStartDate({-32769, 12, 31, 0}), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 2000);
  EXPECT_EQ(daily.startYear, 2000);

  // An undated calendar keeps its entries by their serial values: moving
  // its start far out is no date to refuse.
  CalendarScheme undated = calendartest::Undated();
  undated.MoveStart(40000);
  EXPECT_EQ(undated.base, 40000);
  EXPECT_EQ(undated.EntryToText(2, true), "40001");

  // The last representable start is kept exactly.
  quarterly.MoveStart(4);
  EXPECT_EQ(quarterly.startYear, 32767);
  EXPECT_EQ(quarterly.startPeriod, 4);
  EXPECT_EQ(quarterly.EntryToText(2, true), "32768:01");
}

}  // namespace
