// Entry labels, label widths, frequency texts and range descriptions.
#include <gtest/gtest.h>

#include <string>

#include "core/calendar/calendar_scheme.h"
#include "tests/core/calendar/calendar_fixtures.h"

namespace {

using calendartest::MakeCalendar;
using calendartest::Monthly;
using calendartest::Quarterly;
using calendartest::Undated;

// The table is attached after MakeCalendar because SetDefault, which runs inside it, clears
// dayTable. The numbers are not copied here, so the array must outlive the calendar and its
// copies.
CalendarScheme WithDayTable(const double* table, int entries) {
  CalendarScheme c = MakeCalendar(kSchemeIrregular, 1, 2000, 1, 1);
  c.dayTable = table;
  c.dayTableEntries = entries;
  return c;
}

// Entries count from 1, so element 0 is filler and the count passed with this array is 3, one less
// than its length. The values are day numbers: 730120 is 1 January 2000, so entry 2, 730123, is
// labelled 2000:01:04.
const double kDays[] = {0, 730120, 730123, 730124};

struct LabelCase {
  const char* what;
  CalendarScheme calendar;
  // Negative entries are valid and lie before the start: entry -11 of a monthly calendar from
  // 1999:12 is 12 months back, at 1998:12.
  int entry;
  const char* asDate;    // EntryToText with the flag
  const char* asNumber;  // EntryToText without it
};

// Entry 1 is the start, so quarterly entry 999 lies 998 quarters, or 249 years and 2 quarters,
// after 2000:01, at 2249:03. The panel kinds order their parts differently. With 20 periods per
// individual, entry 47 is 3//07: 46 / 20 = 2 gives the third individual, and 47 - 40 = 7 the
// period. Intraday labels put the date first, and hourly entry 48 is hour 24 of day 2, not hour 0
// of day 3.
TEST(CalendarLabels, EntryLabels) {
  const LabelCase cases[] = {
      {"quarterly", Quarterly(1990, 1), 1, "1990:01", "1"},
      {"quarterly entry 999", Quarterly(2000, 1), 999, "2249:03", "999"},
      {"monthly", Monthly(1999, 12), 2, "2000:01", "2"},
      {"monthly before the start", Monthly(1999, 12), -11, "1998:12", "-11"},
      {"two-digit year", Monthly(95, 1), 1, "95:01", "1"},
      {"annual", MakeCalendar(kSchemePeriodsPerYear, 1, 1950, 1, 0), 3, "1952:01", "3"},
      {"every 5 years", MakeCalendar(kSchemeEveryNYears, 5, 1950, 1, 1), 3, "1960:01", "3"},
      {"weekly", MakeCalendar(kSchemeEveryNDays, 7, 2000, 1, 1), 2, "2000:01:08", "2"},
      {"business days", MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 1), 6, "2000:01:10", "6"},
      {"daily two-digit", MakeCalendar(kSchemeEveryNDays, 1, 95, 12, 30), 3, "96:01:01", "3"},
      {"undated", Undated(), 17, "17", "17"},
      {"dated irregular", WithDayTable(kDays, 3), 2, "2000:01:04", "2"},
      {"undated panel of 20", MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, 20), 47, "3//07", "47"},
      {"undated panel of 5", MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, 5), 12, "3//2", "12"},
      {"quarterly panel", MakeCalendar(kSchemePeriodsPerYear, 4, 2000, 1, 0, kPanelIndividuals, 5), 7,
       "2//2000:02", "7"},
      {"hourly", MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24), 25, "2000:01:02//01", "25"},
      {"hourly, last of a day", MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24), 48,
       "2000:01:02//24", "48"},
      {"undated intraday", MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIntraday, 8), 13, "2//5", "13"},
      {"minutes of a day", MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 3, kPanelIntraday, 1440), 1441,
       "2000:01:04//0001", "1441"},
  };
  for (const LabelCase& c : cases) {
    EXPECT_EQ(c.calendar.EntryToText(c.entry, true), c.asDate) << c.what;
    EXPECT_EQ(c.calendar.EntryToText(c.entry, false), c.asNumber) << c.what;
  }
  // The date part alone, without the panel decoration.
  const CalendarScheme hourly = MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24);
  // The argument is still an entry, not a day: with 24 entries per day, entry 25 falls on the
  // second day. Without the flag the number comes back undivided.
  EXPECT_EQ(hourly.FormatEntryDate(25, true), "2000:01:02");
  EXPECT_EQ(hourly.FormatEntryDate(25, false), "25");
}

// Where a case notes a label, the width leaves one column more than that label needs: 2249:03 has
// 7 characters, so the width is 8. The undated calendar expects 7, although "999" alone would need
// 4.
TEST(CalendarLabels, LabelWidths) {
  const struct {
    const char* what;
    CalendarScheme calendar;
    int width;
  } cases[] = {
      {"quarterly from 2000", Quarterly(2000, 1), 8},             // 2249:03
      {"monthly from 2000", Monthly(2000, 1), 8},                 // 2083:03
      {"annual two-digit", MakeCalendar(kSchemePeriodsPerYear, 1, 5, 1, 0), 8},  // 1003:01
      {"daily from 2000", MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1), 11},   // 2002:09:26
      {"hourly from 2000", MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24), 15},
      {"undated", Undated(), 7},
      {"undated panel", MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, 20), 7},
      {"dated irregular", WithDayTable(kDays, 3), 10},
  };
  for (const auto& c : cases) EXPECT_EQ(c.calendar.DateLabelWidth(true), c.width) << c.what;
  EXPECT_EQ(MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1).DateLabelWidth(false), 4);  // "999"
}

// The class depends on the scheme and its period count together, so one day per week and every 7
// days both land in row 8, Weekly. An irregular calendar counts as Undated until a day table is
// attached. A panel keeps the row and code of its underlying calendar and changes just the
// description. The code "i" is shared by several rows, so it cannot identify a class by itself.
TEST(CalendarLabels, FrequencyTexts) {
  const struct {
    CalendarScheme calendar;
    int row;
    const char* code;
    const char* description;
  } cases[] = {
      {Undated(), 0, "U", "Undated"},
      {MakeCalendar(kSchemeIrregular, 1, 2000, 1, 1), 0, "U", "Undated"},
      {MakeCalendar(kSchemePeriodsPerYear, 1, 2000, 1, 0), 1, "A", "Annual"},
      {MakeCalendar(kSchemePeriodsPerYear, 2, 2000, 1, 0), 2, "S", "Semi-Annual"},
      {Quarterly(2000, 1), 3, "Q", "Quarterly"},
      {Monthly(2000, 1), 4, "M", "Monthly"},
      {MakeCalendar(kSchemePeriodsPerYear, 13, 2000, 1, 0), 5, "i", "13/Year"},
      {MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 3), 6, "D", "Daily(5)"},
      {MakeCalendar(kSchemeDaysPerWeek, 1, 2000, 1, 3), 8, "W", "Weekly"},
      {MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 3), 7, "7", "Daily(7)"},
      {MakeCalendar(kSchemeEveryNDays, 7, 2000, 1, 3), 8, "W", "Weekly"},
      {MakeCalendar(kSchemeEveryNDays, 14, 2000, 1, 3), 9, "B", "BiWeekly"},
      {MakeCalendar(kSchemeEveryNDays, 10, 2000, 1, 3), 10, "i", "10-Day"},
      {MakeCalendar(kSchemeEveryNYears, 3, 2000, 1, 1), 11, "i", "3-Year"},
      {WithDayTable(kDays, 3), 12, "i", "Irregular"},
      {MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, 20), 0, "U", "Panel(20) of Undated"},
      {MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24), 7, "7", "24/Day of Daily(7)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.calendar.FrequencyClass(), c.row) << c.description;
    EXPECT_EQ(c.calendar.FrequencyText(true), c.code) << c.description;
    EXPECT_EQ(c.calendar.FrequencyText(false), c.description);
  }
}

// Mode 0 gives the two labels, mode 1 puts the frequency code in front, and mode 2 writes a
// sentence from the frequency description. The gaps are part of the expected text: one space
// between full year, month and day labels, two between the shorter ones.
TEST(CalendarLabels, RangeDescriptions) {
  const struct {
    CalendarScheme calendar;
    int first, last, mode;
    const char* text;
  } cases[] = {
      {Quarterly(2000, 1), 1, 8, 0, "2000:01  2001:04"},
      {Quarterly(2000, 1), 1, 8, 1, "Q  2000:01  2001:04"},
      {Quarterly(2000, 1), 1, 8, 2, "Quarterly Data From 2000:01 To 2001:04"},
      {MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 3), 1, 5, 0, "2000:01:03 2000:01:07"},
      {MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 3), 1, 5, 1, "D 2000:01:03 2000:01:07"},
      {Undated(), 1, 100, 0, "1  100"},
      {MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, 20), 1, 60, 2,
       "Panel(20) of Undated Data From 1//01 To 3//20"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.calendar.DescribeRange(c.first, c.last, c.mode), c.text);
}

}  // namespace
