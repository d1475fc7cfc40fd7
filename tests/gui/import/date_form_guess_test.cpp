// The date form the import dialog proposes, from the fields of the date
// texts of a column.
#include "gui/import/date_form_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string GuessFromTexts(const std::vector<std::string>& texts) {
  DateFieldStatistics stats;
  for (const std::string& t : texts) stats.Add(t);
  return GuessDateForm(stats);
}

TEST(DateFormGuess, FormsFromTheFieldsOfTheDates) {
  struct Case {
    const char* what;
    std::vector<std::string> dates;
    const char* form;
  };
  const Case cases[] = {
      {"month/day/year, the day found by size", {"1/31/1990", "2/28/1990", "3/31/1990"}, "m/d/y"},
      {"day/month/year", {"31/01/1990", "28/02/1990", "31/03/1990"}, "d/m/y"},
      {"quarters", {"1990:1", "1990:2", "1990:3", "1990:4", "1991:1", "1991:2", "1991:3", "1991:4"}, "y:q"},
      {"months before the year", {"1/1990", "2/1990", "3/1990", "4/1990", "5/1990", "6/1990", "7/1990", "8/1990",
                                  "9/1990", "10/1990", "11/1990", "12/1990"}, "m/y"},
      {"other periods", {"1990P1", "1990P2", "1990P3"}, "yPp"},
      {"quoted years", {"'1990'", "'1991'"}, "y"},
      // The year (by size) is the slowest: the day is the fastest.
      {"year-month-day of small days", {"1990-01-05", "1990-01-06", "1990-02-05", "1990-02-06"}, "y-m-d"},
      // A year changing fastest at one end: the day is at the other end.
      {"year first, changing fastest", {"1990.1.1", "1991.1.1", "1992.1.1"}, "y.m.d"},
      {"year last, changing fastest", {"1.1.1990", "1.1.1991", "1.1.1992"}, "d.m.y"},
      // The middle field a year changing fastest: the slower other is the day.
      {"year in the middle, changing fastest", {"1/1990/5", "1/1991/5", "2/1992/5"}, "m/y/d"},
      // ISO dates of a year of months or quarters: every date a period's
      // start, the field that is always 1 the day (not the month read as
      // days of one month).
      {"ISO months of one year", {"2023-01-01", "2023-02-01", "2023-03-01", "2023-04-01", "2023-05-01",
                                  "2023-06-01", "2023-07-01", "2023-08-01", "2023-09-01", "2023-10-01",
                                  "2023-11-01", "2023-12-01"}, "y-m-d"},
      {"ISO quarters of one year", {"2001-01-01", "2001-04-01", "2001-07-01", "2001-10-01"}, "y-m-d"},
      {"ISO months over a year end", {"2022-11-01", "2022-12-01", "2023-01-01", "2023-02-01"}, "y-m-d"},
      // No year by size: the slowest field; no day by size: the fastest.
      {"no field by size", {"3/1/1", "3/1/2", "3/2/3"}, "y/m/d"},
      {"two fields reaching 32", {"1990:2000", "1991:2001"}, ""},
      {"two days by size", {"13/14/1990", "15/16/1990"}, ""},
      {"no date", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GuessFromTexts(c.dates), c.form) << c.what;
}

// Year-first dates of every separator and spacing: the form is y-m-d, as
// a read without a form takes them, whatever runs fastest (days inside
// one month, the same day of each month or year, one date) unless the
// middle field reaches 13, which proves it the day.
TEST(DateFormGuess, AYearWrittenFirstIsFollowedByItsMonthThenItsDay) {
  struct Run {
    const char* what;
    int year, month, day;  // the first date
    int count;
    int yearStep, monthStep, dayStep;  // from one date to the next
    bool dayInTheMiddle;               // written y-d-m
  };
  const Run runs[] = {
      {"ten days inside one month", 2024, 3, 1, 10, 0, 0, 1, false},
      {"nine days to a month's end", 2024, 2, 21, 9, 0, 0, 1, false},
      {"days over a month end", 2023, 1, 25, 20, 0, 0, 1, false},
      {"the 5th of each month", 1999, 1, 5, 12, 0, 1, 0, false},
      {"the 1st of each quarter", 2001, 1, 1, 4, 0, 3, 0, false},
      {"one day a year", 1990, 6, 30, 6, 1, 0, 0, false},
      {"a single date", 2024, 3, 1, 1, 0, 0, 0, false},
      {"written year-day-month, days past 12", 2024, 3, 10, 10, 0, 0, 1, true},
  };
  for (const char separator : {'-', '/', '.'}) {
    for (const Run& r : runs) {
      std::vector<std::string> dates;
      int y = r.year, m = r.month, d = r.day;
      for (int i = 0; i < r.count; ++i) {
        char text[32];
        if (r.dayInTheMiddle) std::snprintf(text, sizeof text, "%d%c%02d%c%02d", y, separator, d, separator, m);
        else std::snprintf(text, sizeof text, "%d%c%02d%c%02d", y, separator, m, separator, d);
        dates.push_back(text);
        y += r.yearStep;
        m += r.monthStep;
        d += r.dayStep;
        const int days = m == 2 ? (y % 4 == 0 ? 29 : 28) : (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31;
        if (d > days) {
          d -= days;
          ++m;
        }
        if (m > 12) {
          m -= 12;
          ++y;
        }
      }
      const std::string form = r.dayInTheMiddle ? std::string("y") + separator + "d" + separator + "m"
                                                : std::string("y") + separator + "m" + separator + "d";
      EXPECT_EQ(GuessFromTexts(dates), form) << r.what << ", " << separator << ": " << dates.front();
    }
  }
}

TEST(DateFormGuess, FieldStatisticsCountChangesAndKeepTheSeparatorLastSeen) {
  DateFieldStatistics s;
  for (const char* t : {"1990:1", "1990:2", "1991:2", "1991-3", "garbage", "1/2/3"}) s.Add(t);
  EXPECT_EQ(s.dates, 4);  // the texts of another field count are left out
  EXPECT_EQ(s.fieldCount, 2);
  EXPECT_EQ(s.separator, '-');
  EXPECT_EQ(s.fields[0].smallest, 1990);
  EXPECT_EQ(s.fields[0].largest, 1991);
  EXPECT_EQ(s.fields[0].changes, 1);
  EXPECT_EQ(s.fields[1].changes, 2);
  EXPECT_EQ(s.fields[1].Range(), 3);
}

}  // namespace
