#include "core/calendar/holidays.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "tests/support/oracle.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::RunPython;

TEST(Holidays, EasterOffsetsOfKnownYears) {
  const struct {
    int year, offset;
  } cases[] = {
      {2018, 10},  // 1 April
      {2019, 30},  // 21 April
      {95, 25},    // 1995: 16 April
      {1995, 25},
      {2008, 1},   // 23 March
      {2038, 34},  // 25 April
      {2100, 6},   // 28 March (the short 1900-2099 rule gives 4 April)
  };
  for (const auto& c : cases) EXPECT_EQ(EasterOffset(c.year), c.offset) << c.year;
}

// Against the Meeus/Jones/Butcher computus, computed by Python with its own
// date arithmetic.
TEST(Holidays, EasterAgreesWithAnIndependentComputus) {
  const std::vector<double> v = ParseNumbers(RunPython(
      "import datetime\n"
      "for y in range(1583, 4100):\n"
      "    a = y % 19; b = y // 100; c = y % 100; d = b // 4; e = b % 4\n"
      "    f = (b + 8) // 25; g = (b - f + 1) // 3; h = (19 * a + b - d - g + 15) % 30\n"
      "    i = c // 4; k = c % 4; l = (32 + 2 * e + 2 * i - h - k) % 7\n"
      "    m = (a + 11 * h + 22 * l) // 451\n"
      "    month = (h + l - 7 * m + 114) // 31; day = (h + l - 7 * m + 114) % 31 + 1\n"
      "    print((datetime.date(y, month, day) - datetime.date(y, 3, 22)).days)\n"));
  ASSERT_EQ(v.size(), 4100u - 1583u);
  for (int year = 1583; year < 4100; ++year) ASSERT_EQ(EasterOffset(year), static_cast<int>(v[year - 1583])) << year;
}

struct MonthCase {
  int year, month, day, weekday;
};

// Random months, weekdays and counts; Python finds the answers by walking
// its own dates.
TEST(Holidays, WeekdayRulesAgreeWithPython) {
  std::mt19937 rng(99);
  std::vector<MonthCase> cases;
  std::ostringstream input;
  for (int i = 0; i < 600; ++i) {
    const MonthCase c{1901 + static_cast<int>(rng() % 300), 1 + static_cast<int>(rng() % 12),
                      1 + static_cast<int>(rng() % 28), 1 + static_cast<int>(rng() % 7)};
    cases.push_back(c);
    input << c.year << " " << c.month << " " << c.day << " " << c.weekday << "\n";
  }
  const std::vector<double> v = ParseNumbers(RunPython(
      "import sys, datetime, calendar\n"
      "for line in sys.stdin:\n"
      "    y, m, d, w = map(int, line.split())\n"
      "    length = calendar.monthrange(y, m)[1]\n"
      "    days = [x for x in range(1, 36) if (datetime.date(y, m, 1) + datetime.timedelta(x - 1)).isoweekday() == w]\n"
      "    date = datetime.date(y, m, d)\n"
      "    near = [d + k for k in range(-3, 4) if (date + datetime.timedelta(k)).isoweekday() == w][0]\n"
      "    near = near + 7 if near < 1 else (near - 7 if near > length else near)\n"
      "    print(days[0], days[2], days[4], near)\n",
      input.str()));
  ASSERT_EQ(v.size(), cases.size() * 4);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const MonthCase& c = cases[i];
    EXPECT_EQ(NthWeekdayOfMonth(c.year, c.month, c.weekday, 1), v[4 * i]);
    EXPECT_EQ(NthWeekdayOfMonth(c.year, c.month, c.weekday, 3), v[4 * i + 1]);
    EXPECT_EQ(NthWeekdayOfMonth(c.year, c.month, c.weekday, 5), v[4 * i + 2]);
    EXPECT_EQ(ClosestDayOfWeek(c.year, c.month, c.day, c.weekday), v[4 * i + 3])
        << c.year << "-" << c.month << "-" << c.day << " weekday " << c.weekday;
  }
}

TEST(Holidays, NamedFloatingDates) {
  EXPECT_EQ(NthWeekdayOfMonth(2024, 11, 4, 4), 28);  // fourth Thursday of November 2024
  EXPECT_EQ(NthWeekdayOfMonth(2025, 9, 1, 1), 1);    // first Monday of September 2025
  EXPECT_EQ(NthWeekdayOfMonth(2026, 2, 1, 5), 30);   // a fifth Monday past the end of the month
  EXPECT_EQ(NthWeekdayOfMonth(95, 4, 7, 1), 2);      // 1995: 1 April was a Saturday
}

TEST(Holidays, ClosestWeekdayInMonth) {
  const struct {
    int year, month, day, expected;
  } cases[] = {
      {2026, 8, 1, 3},    // Saturday the 1st: the Monday after
      {2026, 8, 15, 14},  // Saturday: the Friday before
      {2026, 8, 16, 17},  // Sunday: the Monday after
      {2026, 5, 31, 29},  // Sunday, last of the month: the Friday before
      {2026, 3, 1, 2},    // Sunday the 1st: the Monday after
      {2026, 5, 4, 4},    // Monday stays
      {2026, 5, 29, 29},  // Friday stays
      {95, 4, 1, 3},      // 1995: Saturday the 1st
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClosestWeekdayInMonth(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
}

}  // namespace
