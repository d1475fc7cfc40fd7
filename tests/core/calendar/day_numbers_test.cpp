/*
 * Checks the conversions between calendar dates and day numbers, where day 1 is 1 January of year
 * 1, along with weekdays and month lengths. Expected values come from hand counts, from round
 * trips through both conversions, and from Python's datetime, which reads one case per line and
 * returns numbers that are parsed into a flat list. The conversions share a February length kept
 * per thread, so what MonthLength returns for month 2 depends on the calls made before it.
 */
#include "core/calendar/day_numbers.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/oracle.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::RunPython;

struct KnownDay {
  int year, month, day;
  std::int32_t dayNumber;
};

// The 1900 case goes back 100 years with 24 leap days, 36524 days, then adds the 59 days of
// January and February. Months outside 1 to 12 carry into other years: month -12 of 2000 is
// December 1998, 365 + 31 days before 1 January 2000.
TEST(DayNumbers, KnownDaysAndMonthCarry) {
  // Ordinals counted by hand from day 1 = 1 January of year 1.
  const KnownDay cases[] = {
      {1, 1, 1, 1},
      {1, 12, 31, 365},
      {2, 1, 1, 366},
      {2000, 1, 1, 730120},
      {2000, 2, 29, 730179},
      {2000, 3, 1, 730180},
      {1900, 3, 1, 730120 - 36524 + 59},
      {2000, 13, 1, 730120 + 366},     // month 13 is January of the next year
      {2000, 0, 1, 730120 - 31},       // month 0 is December of the year before
      {2000, -11, 1, 730120 - 365},    // January 1999
      {2000, -12, 1, 730120 - 365 - 31},  // December 1998
      {2000, 25, 1, 730120 + 366 + 365},  // January 2002
  };
  for (const KnownDay& c : cases)
    EXPECT_EQ(DateToDayNumber(c.year, c.month, c.day), c.dayNumber) << c.year << "-" << c.month << "-" << c.day;
}

TEST(DayNumbers, LeapDaysFollowTheGregorianRule) {
  // A day past the end of its month is not refused but runs on into the next, so 29 February 1900
  // equals 1 March.
  EXPECT_EQ(DateToDayNumber(1900, 2, 29), DateToDayNumber(1900, 3, 1));
  EXPECT_NE(DateToDayNumber(2000, 2, 29), DateToDayNumber(2000, 3, 1));
  const YearMonthDay leap = DayNumberToDate(DateToDayNumber(2000, 2, 29));
  EXPECT_EQ(leap.month, 2);
  EXPECT_EQ(leap.day, 29);
  const YearMonthDay notLeap = DayNumberToDate(DateToDayNumber(1900, 2, 28) + 1);
  EXPECT_EQ(notLeap.month, 3);
  EXPECT_EQ(notLeap.day, 1);
}

TEST(DayNumbers, EveryDayOfYearsOneTo9999RoundTrips) {
  const std::int32_t last = DateToDayNumber(9999, 12, 31);
  EXPECT_EQ(last, 3652059);
  for (std::int32_t n = 1; n <= last; ++n) {
    const YearMonthDay d = DayNumberToDate(n);
    ASSERT_EQ(DateToDayNumber(d.year, d.month, d.day), n);
    // The round trip alone would accept a date such as 29 February 1900, because it maps to the
    // same number as 1 March. The bounds on the day rule that out.
    ASSERT_GE(d.day, 1);
    ASSERT_LE(d.day, DaysInMonth(d.year, d.month));
  }
}

TEST(DayNumbers, DaysBeforeYearOneContinueBackwards) {
  const YearMonthDay zero = DayNumberToDate(0);
  EXPECT_EQ(zero.year, 0);
  EXPECT_EQ(zero.month, 12);
  EXPECT_EQ(zero.day, 31);
  for (std::int32_t n = -300000; n <= 1; n += 7) {
    const YearMonthDay d = DayNumberToDate(n);
    ASSERT_EQ(DateToDayNumber(d.year, d.month, d.day), n) << n;
  }
}

// Random day numbers of years 1-9999 against Python's proleptic Gregorian
// ordinals, in both directions, with the ISO weekday.
TEST(DayNumbers, AgreeWithPythonOrdinals) {
  // The fixed seed repeats the same days on each run, so a failure can be reproduced. The upper
  // bound is 31 December 9999, the last date Python's datetime can hold.
  std::mt19937 rng(20260412);
  std::uniform_int_distribution<std::int32_t> pick(1, 3652059);
  std::vector<std::int32_t> days{1, 59, 60, 693596, 693656, 730120, 730179, 3652059};
  for (int i = 0; i < 3000; ++i) days.push_back(pick(rng));
  std::ostringstream input;
  for (std::int32_t n : days) input << n << "\n";
  const std::string out = RunPython(
      "import sys, datetime\n"
      "for line in sys.stdin:\n"
      "    d = datetime.date.fromordinal(int(line))\n"
      "    print(d.year, d.month, d.day, d.isoweekday())\n",
      input.str());
  const std::vector<double> v = ParseNumbers(out);
  // Python prints four numbers per day, and the indexing below relies on that. The check also
  // stops the test if the script gave no output.
  ASSERT_EQ(v.size(), days.size() * 4);
  for (std::size_t i = 0; i < days.size(); ++i) {
    const int year = static_cast<int>(v[4 * i]), month = static_cast<int>(v[4 * i + 1]);
    const int day = static_cast<int>(v[4 * i + 2]), weekday = static_cast<int>(v[4 * i + 3]);
    const YearMonthDay d = DayNumberToDate(days[i]);
    ASSERT_EQ(d.year, year) << days[i];
    ASSERT_EQ(d.month, month) << days[i];
    ASSERT_EQ(d.day, day) << days[i];
    ASSERT_EQ(DateToDayNumber(year, month, day), days[i]);
    // Years below 100 are left out because DayOfWeek reads them as 19xx, while Python takes them
    // literally.
    if (year >= 100) {
      ASSERT_EQ(DayOfWeek(year, month, day), weekday) << year << "-" << month << "-" << day;
      ASSERT_EQ(WeekdayOfDayNumber(days[i]), weekday);
    }
  }
}

// A two-digit year names the weekday of the same date of the 1900s.
TEST(DayNumbers, TwoDigitYearsTakeTheWeekdayOf19xx) {
  std::mt19937 rng(7);
  std::ostringstream input;
  std::vector<YearMonthDay> dates;
  for (int year = 1; year < 100; ++year) {
    const int month = 1 + static_cast<int>(rng() % 12);
    // The day is drawn for the two-digit year but must also exist in 19xx, or Python would reject
    // it. Years 1 to 99 have the same leap years as 1901 to 1999, so 29 February of 96 is valid in
    // 1996 too.
    const int day = 1 + static_cast<int>(rng() % DaysInMonth(year, month));
    dates.push_back({year, month, day});
    input << year + 1900 << " " << month << " " << day << "\n";
  }
  const std::vector<double> v = ParseNumbers(RunPython(
      "import sys, datetime\n"
      "for line in sys.stdin:\n"
      "    y, m, d = map(int, line.split())\n"
      "    print(datetime.date(y, m, d).isoweekday())\n",
      input.str()));
  ASSERT_EQ(v.size(), dates.size());
  for (std::size_t i = 0; i < dates.size(); ++i)
    EXPECT_EQ(DayOfWeek(dates[i].year, dates[i].month, dates[i].day), static_cast<int>(v[i]))
        << dates[i].year << "-" << dates[i].month << "-" << dates[i].day;
  EXPECT_EQ(DayOfWeek(2000, 1, 1), 6);  // a Saturday
  EXPECT_EQ(DayOfWeek(2026, 12, 14), 1);
}

// Unlike DateToDayNumber, where month 0 is the December before, this function reads month 0 as
// January: 15 of month 0 in 2000 is 730120 + 14.
TEST(DayNumbers, ZeroMonthOrDayReadAsOne) {
  const struct {
    int year, month, day;
    std::int32_t expected;
  } cases[] = {
      {2000, 0, 0, 730120},
      {2000, 0, 15, 730134},
      {2000, 3, 0, 730180},
      {2000, 3, 2, 730181},
      {2000, 13, 0, 730120 + 366},  // a month past December carries instead of reading past the table
  };
  for (const auto& c : cases) EXPECT_EQ(YearMonthDayToDayNumber(c.year, c.month, c.day), c.expected);
}

// January and February of a common year have 59 days, so day 60 is 1 March there and 29 February
// in a leap year.
TEST(DayNumbers, DayOfYearUsesTheGregorianLeapRule) {
  const struct {
    int dayOfYear, year, month, day;
  } cases[] = {
      {60, 1900, 3, 1},  // 1900 is not a leap year
      {60, 2000, 2, 29},
      {60, 1996, 2, 29},
      {60, 2100, 3, 1},
      {1, 2001, 1, 1},
      {365, 2001, 12, 31},
      {366, 2000, 12, 31},
      {32, 2023, 2, 1},
  };
  for (const auto& c : cases) {
    const YearMonthDay d = DayOfYearToDate(c.dayOfYear, c.year);
    EXPECT_EQ(d.month, c.month) << c.dayOfYear << " of " << c.year;
    EXPECT_EQ(d.day, c.day) << c.dayOfYear << " of " << c.year;
  }
}

TEST(DayNumbers, MonthLengthFollowsTheLastYearOfThisThread) {
  SetFebruaryLength(2000);
  EXPECT_EQ(MonthLength(2), 29);
  // Called for its side effect: converting a date of 1900 also sets this thread's February to 28
  // days.
  DateToDayNumber(1900, 5, 5);
  EXPECT_EQ(MonthLength(2), 28);
  DayNumberToDate(DateToDayNumber(2004, 1, 1) + 3);
  EXPECT_EQ(MonthLength(2), 29);
  EXPECT_EQ(MonthLength(4), 30);
  EXPECT_EQ(MonthLength(0), 0);
  EXPECT_EQ(MonthLength(13), 0);

  // Another thread setting its own February leaves this one alone.
  SetFebruaryLength(2001);
  int otherSaw = 0;
  std::thread other([&] {
    SetFebruaryLength(2000);
    for (int i = 0; i < 10000; ++i) DateToDayNumber(2000, 3, 1);
    otherSaw = MonthLength(2);
  });
  // The join must come before otherSaw is read, since the other thread writes it.
  other.join();
  EXPECT_EQ(otherSaw, 29);
  EXPECT_EQ(MonthLength(2), 28);
}

}  // namespace
