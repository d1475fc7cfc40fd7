// Defaults, the saved record, start dates and moved starts.
#include "core/calendar/calendar_scheme.h"

#include <gtest/gtest.h>

#include "core/calendar/calendar_conversion.h"
#include "core/calendar/day_numbers.h"
#include "tests/core/calendar/calendar_fixtures.h"

namespace {

using calendartest::MakeCalendar;
using calendartest::Monthly;
using calendartest::Quarterly;
using calendartest::Undated;

// SetDefault resets the scheme, start, base, day table and spare words but keeps panelSize and
// panelDigits, so code that reuses a calendar must set the panel size itself. The values 20 and 2
// differ from what Quarterly sets, which makes their survival visible.
TEST(CalendarScheme, DefaultsLeaveThePanelSize) {
  CalendarScheme c = Quarterly(1990, 3);
  c.panelSize = 20;
  c.panelDigits = 2;
  c.spare = {5, 6};
  EXPECT_EQ(c.SetDefault(), 1);
  EXPECT_EQ(c.base, 1);
  EXPECT_EQ(c.panelKind, kPanelNone);
  EXPECT_EQ(c.scheme, kSchemeUndated);
  EXPECT_EQ(c.periods, 1);
  EXPECT_EQ(c.startYear, 2000);
  EXPECT_EQ(c.startPeriod, 1);
  EXPECT_EQ(c.startDay, 1);
  EXPECT_EQ(c.dayTable, nullptr);
  EXPECT_EQ(c.panelSize, 20);
  EXPECT_EQ(c.panelDigits, 2);
  EXPECT_EQ(c.spare[0], 0);
  EXPECT_EQ(c.spare[1], 0);
}

// The digit count is the zero-padding width of the panel part in labels, so the cases sit on both
// sides of each power of ten: 9 needs 1 digit, 10 needs 2.
TEST(CalendarScheme, PanelDigits) {
  const struct {
    int size, digits;
  } cases[] = {{1, 1}, {9, 1}, {10, 2}, {20, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 4}, {1440, 4}, {100000, 6}};
  for (const auto& c : cases) {
    CalendarScheme calendar = MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, c.size);
    EXPECT_EQ(calendar.panelDigits, c.digits) << c.size;
  }
  CalendarScheme plain = Undated();
  plain.panelSize = 1000;
  plain.panelDigits = 1;
  plain.UpdatePanelDigits();  // not a panel: left alone
  EXPECT_EQ(plain.panelDigits, 1);
}

// Every scheme and panel kind survives Save and LoadSaved; the loaded
// calendar labels every entry as the original did.
TEST(CalendarScheme, SavedCalendarRoundTrip) {
  const CalendarScheme calendars[] = {
      Undated(),
      MakeCalendar(kSchemeUndatedAlt, 1, 1, 1, 1),
      Quarterly(1990, 2),
      Monthly(95, 7),
      MakeCalendar(kSchemePeriodsPerYear, 13, 2001, 4, 0),
      MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 1),
      MakeCalendar(kSchemeDaysPerWeek, 1, 2026, 1, 1),
      MakeCalendar(kSchemeEveryNDays, 7, 2000, 1, 8),
      MakeCalendar(kSchemeEveryNYears, 5, 1900, 1, 1),
      MakeCalendar(kSchemeIrregular, 1, 2000, 1, 1),
      MakeCalendar(kSchemeUndated, 1, 1, 1, 1, kPanelIndividuals, 20),
      MakeCalendar(kSchemePeriodsPerYear, 4, 2000, 1, 0, kPanelIndividuals, 150),
      MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24),
  };
  for (const CalendarScheme& original : calendars) {
    const SavedCalendar saved = original.Save();
    // Word 0 marks the record; LoadSaved refuses one that holds another value there.
    EXPECT_EQ(saved[0], 52719);
    // The order of these words is the saved format, and the damaged-record test below addresses
    // them by index. Neither panelDigits nor dayTable has a word.
    const SavedCalendar expected{52719, original.base, original.panelKind, original.panelSize, original.scheme,
                                 original.periods, original.startYear, original.startPeriod, original.startDay};
    EXPECT_EQ(saved, expected);
    CalendarScheme loaded = Monthly(1960, 1);
    // A deliberately wrong digit count: because the record does not carry it, LoadSaved must work
    // it out again from the panel size.
    loaded.panelDigits = 9;
    ASSERT_EQ(loaded.LoadSaved(saved), 1);
    EXPECT_EQ(loaded.Save(), saved);
    // Without a panel the digit count is not recomputed, so the 9 set above may remain and is not
    // compared.
    if (original.panelKind != kPanelNone) {
      EXPECT_EQ(loaded.panelDigits, original.panelDigits);
    }
    // The range starts below entry 1 so that labels before the start date are compared too, and it
    // is long enough to cross from one individual or day to the next.
    for (int entry = -30; entry <= 300; entry += 7)
      ASSERT_EQ(loaded.EntryToText(entry, true), original.EntryToText(entry, true))
          << original.FrequencyText(false) << " entry " << entry;
  }
}

// Each case spoils one word of a good record. A refused load must return 0 and leave the target as
// it was, so the checks have to come before the first field is written. The target is a different
// calendar from the record, which makes a partial load show up in the second Save.
TEST(CalendarScheme, LoadSavedRefusesDamagedRecords) {
  const SavedCalendar good = Quarterly(1990, 2).Save();
  const struct {
    const char* what;
    int word;
    std::int32_t value;
  } cases[] = {
      {"magic", 0, 52718},
      {"panel kind", 2, 3},
      {"panel size 0 of a panel", 3, 0},
      {"scheme", 4, 7},
      {"negative scheme", 4, -1},
      {"no periods", 5, 0},
      {"start year beyond 16 bits", 6, 40000},
      {"start period beyond 16 bits", 7, -40000},
  };
  for (const auto& c : cases) {
    SavedCalendar bad = good;
    bad[c.word] = c.value;
    // The good record is no panel, so its kind is changed as well to make size 0 the size of a
    // real panel.
    if (c.word == 3) bad[2] = kPanelIndividuals;
    CalendarScheme target = Monthly(1960, 5);
    const SavedCalendar before = target.Save();
    EXPECT_EQ(target.LoadSaved(bad), 0) << c.what;
    EXPECT_EQ(target.Save(), before) << c.what;
  }
  // The limit on periods depends on the scheme: 13 is accepted for periods per year, but a week
  // has no 8 days.
  SavedCalendar eightDays = MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 3).Save();
  eightDays[5] = 8;
  CalendarScheme target;
  EXPECT_EQ(target.LoadSaved(eightDays), 0);
}

TEST(CalendarScheme, StartDates) {
  CalendarScheme quarterly = Quarterly(2000, 1);
  // The non-zero day marks 5 as a month, so 17 May is turned into quarter 2, and the stored day
  // becomes 0 to mark a period.
  quarterly.SetStartDate({1999, 5, 17, 0});  // a month and day become the quarter
  EXPECT_EQ(quarterly.startYear, 1999);
  EXPECT_EQ(quarterly.startPeriod, 2);
  EXPECT_EQ(quarterly.startDay, 0);
  EXPECT_EQ(quarterly.EntryToText(1, true), "1999:02");

  CalendarDate date{2001, 3, 1, 0};
  MakeCalendar(kSchemePeriodsPerYear, 13, 2001, 1, 0).DateToPeriod(date);
  // 59 days precede 1 March 2001, so 59 * 13 / 365 = 2 in integer division, and adding 1 gives
  // period 3.
  EXPECT_EQ(date.period, (31 + 28) * 13 / 365 + 1);
  EXPECT_EQ(date.day, 0);
  date = {2001, 3, 0, 0};
  quarterly.DateToPeriod(date);  // day 0: already a period
  EXPECT_EQ(date.period, 3);

  const CalendarScheme business = MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 1);
  // The base is the start date's own day number, even though 1 January 2000 is a Saturday and the
  // calendar has five-day weeks.
  EXPECT_EQ(business.base, 730120);
  const CalendarScheme weekly = MakeCalendar(kSchemeEveryNDays, 7, 95, 1, 6);
  // For the base, year 95 is taken literally and not as 1995.
  EXPECT_EQ(weekly.base, DateToDayNumber(95, 1, 6));
}

TEST(CalendarScheme, MovedStartsKeepTheDatesOfEntries) {
  const CalendarScheme calendars[] = {
      Monthly(1999, 12),
      MakeCalendar(kSchemeDaysPerWeek, 5, 2000, 1, 1),
      MakeCalendar(kSchemeEveryNDays, 7, 2000, 1, 1),
      MakeCalendar(kSchemeEveryNYears, 2, 1990, 1, 1),
      MakeCalendar(kSchemeEveryNDays, 1, 2000, 1, 1, kPanelIntraday, 24),
  };
  for (const CalendarScheme& original : calendars) {
    const int periodEntry = 13;
    // ComposeEntry turns a period and a position within it into an entry. For the hourly calendar,
    // period 13 and hour 1 give 12 * 24 + 1 = 289.
    const int entry = original.ComposeEntry(periodEntry, 1);
    CalendarScheme moved = original;
    moved.MoveStart(entry);
    CalendarScheme copy;
    MakeCalendarStartingAt(entry, original, copy);
    // The old period 13 is the new period 1, so 13 + k and 1 + k must carry the same label.
    // Negative k checks dates before the new start.
    for (int k = -5; k <= 40; ++k) {
      const std::string label = original.EntryToText(original.ComposeEntry(periodEntry + k, 1), true);
      ASSERT_EQ(moved.EntryToText(moved.ComposeEntry(1 + k, 1), true), label) << original.FrequencyText(false);
      ASSERT_EQ(copy.EntryToText(copy.ComposeEntry(1 + k, 1), true), label) << original.FrequencyText(false);
    }
    EXPECT_EQ(moved.panelKind, original.panelKind);
    EXPECT_EQ(moved.panelSize, original.panelSize);
  }
  CalendarScheme monthly = Monthly(1999, 12);
  // Entry 5 from 1999:12 is 2000:04, hence start period 4.
  monthly.MoveStart(5);
  EXPECT_EQ(monthly.base, 0);
  EXPECT_EQ(monthly.startPeriod, 4);

  // Undated: MoveStart renumbers (entry 8 becomes entry 1, keeping its
  // serial value); a copy keeps the entry numbers.
  CalendarScheme undated = Undated();
  undated.MoveStart(8);
  EXPECT_EQ(undated.base, 8);
  EXPECT_EQ(undated.EntryToText(1, true), "8");
  CalendarScheme copy;
  MakeCalendarStartingAt(8, Undated(), copy);
  EXPECT_EQ(copy.base, 1);
  EXPECT_EQ(copy.startYear, 1);
  EXPECT_EQ(copy.EntryToText(8, true), "8");
}

}  // namespace
