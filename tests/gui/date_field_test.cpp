/*
 * Checks how a date field's text is read, shown and stepped on a quarterly calendar that starts at
 * 1990:1, where a date and an entry number name the same period. One test runs a table of texts
 * through ReadDateField; the other calls DateFieldText and StepDateField with bounds mostly at
 * entries 5 and 22. Each call gets its scheme and bounds as arguments, so the cases can stand in
 * any order.
 */
#include "gui/framework/date_field.h"

#include <gtest/gtest.h>

#include "tests/core/calendar/calendar_fixtures.h"

namespace {

using calendartest::Quarterly;

// Quarters from 1990:1: entry (year - 1990) * 4 + quarter.
TEST(DateField, ReadsDatesAndBareEntriesWithinBounds) {
  const CalendarScheme q = Quarterly(1990, 1);
  struct Case {
    const char* text;
    int lowest, highest;
    bool emptyAllowed;
    // Status is 0 for a date read, 1 for an empty field that is allowed and -1 for a refusal.
    int status, entry;
    const char* error;
  };
  const Case cases[] = {
      {"1995:2", 1, 100, false, 0, 22, ""},
      {"  22", 1, 100, false, 0, 22, ""},                       // a bare number is the entry
      {"2050:1", 5, kNoDateBound, false, 0, 241, ""},           // no highest bound
      {"1990:3", 5, kNoDateBound, false, -1, kNoDateBound, "Date Too Small"},
      {"1995:2", 1, 21, false, -1, kNoDateBound, "Date Too Large"},
      {"", 1, 100, true, 1, kNoDateBound, ""},
      {"  ", 1, 100, false, -1, kNoDateBound, "Illegal Date"},  // empty, not allowed
      {"1995:x", 1, 100, false, -1, kNoDateBound, "Illegal Date"},
  };
  for (const Case& c : cases) {
    const DateFieldValue v = ReadDateField(c.text, q, c.lowest, c.highest, c.emptyAllowed);
    EXPECT_EQ(v.status, c.status) << c.text;
    EXPECT_EQ(v.entry, c.entry) << c.text;
    EXPECT_EQ(v.error, c.error) << c.text;
  }
}

TEST(DateField, ShowsAndStepsWithinTheBounds) {
  const CalendarScheme q = Quarterly(1990, 1);
  const std::string first = "1991:01";  // entry 5
  const std::string last = "1995:02";   // entry 22
  EXPECT_EQ(DateFieldText(q, 2, 5, 22, true), first);  // below the lowest shows the lowest
  EXPECT_EQ(DateFieldText(q, 30, 5, 22, true), last);
  // At the highest, +1 stays there; an empty field starts from the default.
  DateFieldStep s = StepDateField(last, q, 1, 5, 22, 10, true);
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.text, last);
  // Default entry 10 less 1 is entry 9, which is 2 * 4 + 1 and so 1992:1.
  s = StepDateField("", q, -1, 5, 22, 10, true);
  EXPECT_EQ(s.text, "1992:01");
  // 1992:4 is entry 12 and two more make 14, or 1993:2; without bounds nothing holds it back.
  s = StepDateField("1992:4", q, 2, kNoDateBound, kNoDateBound, 10, true);
  EXPECT_EQ(s.text, "1993:02");
  // Text that is not empty but unreadable is an error; it doesn't fall back to the default.
  s = StepDateField("1992:q", q, 1, 5, 22, 10, true);
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.error, "Bad Date Field");
}

}  // namespace
