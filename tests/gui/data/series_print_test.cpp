// The printout of series values on the character printer: the heading
// lines and each value's place in its calendar block.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/calendar/day_numbers.h"
#include "core/text/na_value.h"
#include "gui/data/series_print.h"
#include "graphics/printing/base_printer.h"

namespace {

// Blank lines stay as empty strings, so an index is the line's place in the printout. A newline at
// the very end adds no further line.
std::vector<std::string> PrintedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

CalendarScheme PrintCalendar(int periods, int year, int period) {
  CalendarScheme c;
  c.scheme = kSchemePeriodsPerYear;
  c.periods = periods;
  c.startYear = static_cast<std::int16_t>(year);
  c.startPeriod = static_cast<std::int16_t>(period);
  c.base = 0;
  return c;
}

TEST(SeriesPrint, AMonthlySeriesFromAprilPrintsItsFirstValueInTheFourthField) {
  const CalendarScheme monthly = PrintCalendar(12, 1995, 4);
  std::vector<double> values = {0};  // entries 1..12
  for (int e = 1; e <= 12; ++e) values.push_back(e + 0.5);
  // Entry 5 of a series from April is August, so NA must appear in the second field of the line
  // that starts at 1995:07 and must not pull later values forward.
  values[5] = NAValue;
  BasePrinter printer;
  // The second comment is empty and must print no line of its own: the blank line checked at index
  // 4 follows the first comment directly.
  ASSERT_EQ(PrintSeriesData(printer, values.data() + 1, 1, 12, "SALES", monthly, "Monthly sales", ""), 1);
  const std::vector<std::string> lines = PrintedLines(printer.Text());
  // A blank line, the name, the dates, one comment, a blank line, then
  // values six to a line from January.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[1], "SALES");
  EXPECT_EQ(lines[2], "Monthly Data From 1995:04 To 1996:03");
  EXPECT_EQ(lines[3], "Monthly sales");
  EXPECT_EQ(lines[4], "");
  // April is the fourth month, so three empty fields of five characters come before 1.5. The
  // twelve values then fill 3, 6 and 3 fields.
  const std::vector<std::string> expected = {
      "   1995:01                 1.5  2.5  3.5",
      "   1995:07  4.5  NA   6.5  7.5  8.5  9.5",
      "   1996:01 10.5 11.5 12.5",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 8), expected);
}

TEST(SeriesPrint, BlocksFollowTheCalendar) {
  struct Case {
    const char* what;
    CalendarScheme calendar;
    int size, offset;
  };
  CalendarScheme weekdays;
  weekdays.scheme = kSchemeDaysPerWeek;
  weekdays.periods = 5;
  weekdays.startYear = 2026, weekdays.startPeriod = 12, weekdays.startDay = 16;  // a Wednesday
  weekdays.base = DateToDayNumber(2026, 12, 16);
  CalendarScheme panel = PrintCalendar(1, 2000, 1);
  panel.panelKind = kPanelIndividuals;
  panel.panelSize = 10;
  // The offset is the number of empty places before the first value: the third quarter gives 2 and
  // the second half-year 1. Half-years come in blocks of four, two years at a time, and a panel's
  // block is one individual.
  const Case cases[] = {
      {"quarterly from the third", PrintCalendar(4, 1990, 3), 4, 2},
      {"half-yearly from the second", PrintCalendar(2, 1990, 2), 4, 1},
      {"annual", PrintCalendar(1, 1990, 1), 6, 0},
      {"weekdays from a Wednesday", weekdays, 5, 2},
      {"panel of ten", panel, 10, 0},
      {"undated", CalendarScheme{}, 6, 0},
  };
  for (const Case& c : cases) {
    const PrintBlocks blocks = SeriesPrintBlocks(c.calendar);
    EXPECT_EQ(blocks.size, c.size) << c.what;
    EXPECT_EQ(blocks.offset, c.offset) << c.what;
  }
  // A block of ten prints as lines of six and four.
  std::vector<double> values(21, 1.0);
  BasePrinter printer;
  PrintSeriesData(printer, values.data() + 1, 1, 20, "P", panel, "", "");
  const std::vector<std::string> lines = PrintedLines(printer.Text());
  std::vector<std::size_t> counts;
  // Without comments the values start at index 4, after a blank line, the name, the dates and
  // another blank line. Blank lines further on are skipped and not counted as lines of no values.
  for (std::size_t i = 4; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // The first ten characters are the line's label and would otherwise count as a field. substr
    // throws if a line is shorter than that.
    std::istringstream fields(lines[i].substr(10));
    std::size_t n = 0;
    for (std::string field; fields >> field;) ++n;
    counts.push_back(n);
  }
  // Twenty entries are two individuals of ten. Each breaks after six values, and the second starts
  // a new line instead of filling up the first one's line of four.
  EXPECT_EQ(counts, (std::vector<std::size_t>{6, 4, 6, 4})) << printer.Text();
}

}  // namespace
