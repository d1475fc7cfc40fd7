// Reading typed dates.
#include <gtest/gtest.h>

#include "core/calendar/calendar_scheme.h"
#include "tests/core/calendar/calendar_fixtures.h"

namespace {

using calendartest::MakeCalendar;
using calendartest::Quarterly;

struct ParseCase {
  const char* text;
  int result;
  int year, period, day, index;
};

void ExpectParses(const CalendarScheme& calendar, const ParseCase& c) {
  CalendarDate date;
  int index = -99;
  EXPECT_EQ(calendar.ParseDate(c.text, date, &index), c.result) << '"' << c.text << '"';
  if (c.result != 1) return;
  EXPECT_EQ(date.year, c.year) << c.text;
  EXPECT_EQ(date.period, c.period) << c.text;
  EXPECT_EQ(date.day, c.day) << c.text;
  EXPECT_EQ(date.dayNumber, c.year) << c.text;
  EXPECT_EQ(index, c.index) << c.text;
}

TEST(ParseDate, PlainCalendars) {
  const CalendarScheme quarterly = Quarterly(2000, 1);
  const ParseCase cases[] = {
      {"2000:1", 1, 2000, 1, 0, 1},
      {"   2000:1", 1, 2000, 1, 0, 1},      // leading blanks are skipped
      {"2000:1 ", 0, 0, 0, 0, 0},          // a trailing blank is one item too many
      {"2000", 1, 2000, 0, 0, 1},          // a single number: period 0
      {"2000 ", 0, 0, 0, 0, 0},
      {"2000:", 0, 0, 0, 0, 0},            // empty part after a separator
      {"2000:1:15", 1, 2000, 1, 15, 1},
      {"2000/1/15", 1, 2000, 1, 15, 1},    // any one character separates
      {"2000: 3", 1, 2000, 3, 0, 1},       // blanks before a number are skipped
      {"2000:1:15x", 0, 0, 0, 0, 0},
      {"2000::1", 0, 0, 0, 0, 0},
      {"-5", 1, -5, 0, 0, 1},
      {"x2000", 0, 0, 0, 0, 0},
      {"", -1, 0, 0, 0, 0},
      {"   \t ", -1, 0, 0, 0, 0},
      {"3//2000:1", 0, 0, 0, 0, 0},        // "//" needs a panel or intraday calendar
  };
  for (const ParseCase& c : cases) ExpectParses(quarterly, c);
  CalendarDate date;
  EXPECT_EQ(quarterly.ParseDate(nullptr, date, nullptr), -1);
  EXPECT_EQ(quarterly.ParseDate("1999:4", date, nullptr), 1);  // the index is optional
  EXPECT_EQ(quarterly.EntryOfDate(date), 0);
  // A number too long for 32 bits saturates instead of overflowing.
  EXPECT_EQ(quarterly.ParseDate("99999999999999999999", date, nullptr), 1);
  EXPECT_EQ(date.dayNumber, 2147483647);
}

TEST(ParseDate, PanelAndIntradayCalendars) {
  const CalendarScheme panel = MakeCalendar(kSchemePeriodsPerYear, 4, 2000, 1, 0, kPanelIndividuals, 20);
  const ParseCase panelCases[] = {
      {"3//2000:2", 1, 2000, 2, 0, 3},
      {" 12//7", 1, 7, 0, 0, 12},
      {"2000:2", 1, 2000, 2, 0, 1},       // without "//" the index is 1
      {"x//2000:2", 0, 0, 0, 0, 0},       // the individual does not read
      {"3//", 0, 0, 0, 0, 0},
      {"3//2000:2 ", 0, 0, 0, 0, 0},
  };
  for (const ParseCase& c : panelCases) ExpectParses(panel, c);

  const CalendarScheme hourly = MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24);
  const ParseCase hourlyCases[] = {
      {"2000:1:2//05", 1, 2000, 1, 2, 5},
      {"2000:1:2", 1, 2000, 1, 2, 1},
      {"2000:1:2//", 0, 0, 0, 0, 0},       // the sub-period does not read
      {"//5", 0, 0, 0, 0, 0},              // nothing before "//"
      {"2000:1:2 //5", 0, 0, 0, 0, 0},
  };
  for (const ParseCase& c : hourlyCases) ExpectParses(hourly, c);
}

}  // namespace
