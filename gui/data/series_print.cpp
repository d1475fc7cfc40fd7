/*
 * Prints a series as a heading followed by dated lines of values. SeriesPrintBlocks derives from
 * the calendar how many entries form a block and how far into a block the series starts;
 * PrintSeriesData uses both to break and pad the lines. The whole text is collected first and then
 * sent to the printer in one piece.
 */
#include "gui/data/series_print.h"

#include <algorithm>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/calendar/day_numbers.h"
#include "core/report/number_formatter.h"
#include "core/text/format.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/base_printer.h"
#include "graphics/printing/print_text_block.h"

namespace {

constexpr int kPrintFieldWidth = 12;
constexpr int kValuesPerLine = 6;
constexpr int kDaysPerWeek = 7;
// Two-digit start years count from 1900 in day numbers: a weekday shifts
// by six days against the same date in the first century.
constexpr int kCenturyWeekdayShift = 6;

}  // namespace

// The first matching rule wins: a panel, then a week of five or six days, then periods per year.
// Other calendars keep the defaults of PrintBlocks.
PrintBlocks SeriesPrintBlocks(const CalendarScheme& calendar) {
  PrintBlocks blocks;
  if (calendar.panelKind != kPanelNone) {
    // At least 1, because the size is used as a divisor when printing.
    blocks.size = std::max(calendar.panelSize, 1);
    return blocks;
  }
  if (calendar.scheme == kSchemeDaysPerWeek && (calendar.periods == 5 || calendar.periods == 6)) {
    blocks.size = calendar.periods;
    const int day = DateToDayNumber(calendar.startYear, calendar.startPeriod, calendar.startDay);
    const int shift = calendar.startYear >= 100 ? kCenturyWeekdayShift : 0;
    // The remainder of a negative number is negative in C++; adding 7 and reducing again gives
    // 0..6, so -3 becomes 4.
    blocks.offset = ((day + shift) % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek;
    return blocks;
  }
  if (calendar.scheme == kSchemePeriodsPerYear) {
    const int period = std::max<int>(calendar.startPeriod, 1) - 1;
    if (calendar.periods == 12) {
      // A monthly series starting in period 9 has period 8 here and so offset 2.
      blocks.offset = period % 6;
    } else if (calendar.periods == 2 || calendar.periods % 4 == 0) {
      blocks.size = 4;
      blocks.offset = period % 4;
    }
  }
  return blocks;
}

int PrintSeriesData(BasePrinter& printer, const double* values, std::int32_t first, std::int32_t last,
                    const char* name, const CalendarScheme& calendar, const char* comment1, const char* comment2) {
  // Finishes a page left open by earlier output, so the series starts on its own.
  if (printer.PageOpen()) printer.EjectPage();
  printer.NewPage();
  std::string text;
  const auto append = [&](const char* format, const auto&... a) {
    char line[512];
    FormatToBuffer(line, sizeof line, format, a...);
    text += line;
  };
  append("\n%s\n", name);
  append("%s Data From %s To %s\n", calendar.FrequencyText(false).c_str(), calendar.EntryToText(first, true).c_str(),
         calendar.EntryToText(last, true).c_str());
  if (comment1 && *comment1) append("%s\n", comment1);
  if (comment2 && *comment2) append("%s\n", comment2);

  const PrintBlocks blocks = SeriesPrintBlocks(calendar);
  NumberFormatter formatter;
  formatter.Init(kPrintFieldWidth);
  // The formatter must see all values before the format is built, so that one width serves the
  // whole table.
  for (std::int32_t e = first; e <= last; ++e) formatter.AddValue(values[e - first]);
  char format[16];
  formatter.BuildFormat(format);
  // The padding before the first value is as wide as the values.
  const int width = std::max(formatter.Width(), 1);
  // A block longer than six values wraps: a size of 8 gives lines of 6 and 2.
  const int perLine = std::min(blocks.size, kValuesPerLine);
  // With first 1 and offset 2 the loop starts at -1, and entries -1 and 0 print as blanks. They
  // must not index values, which begins at first.
  const std::int32_t start = first - blocks.offset;
  for (std::int32_t e = start; e <= last; ++e) {
    const std::int32_t inBlock = (e - start) % blocks.size;
    if (inBlock % perLine == 0) append("\n%10.10s", calendar.EntryToText(e, true).c_str());
    if (e < first) {
      append(" %*s", width, "");
    } else {
      text += ' ';
      append(format, values[e - first]);
    }
  }
  text += "\n";
  PrintTextBlock(printer, text);
  printer.EjectPage();
  return 1;
}

int PrintSeriesData(const double* values, std::int32_t first, std::int32_t last, const char* name,
                    const CalendarScheme& calendar, const char* comment1, const char* comment2) {
  BasePrinter* printer = ApplicationPrinter();
  // Without an application printer nothing is printed and the result is 0.
  if (!printer) return 0;
  return PrintSeriesData(*printer, values, first, last, name, calendar, comment1, comment2);
}
