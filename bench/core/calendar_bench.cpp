// Date arithmetic, labels and entry conversion: the per-entry work of data
// readers, printed series and frequency conversion.
#include <benchmark/benchmark.h>

#include "core/calendar/calendar_conversion.h"
#include "core/calendar/day_numbers.h"

namespace {

// Scheme and periods are set before SetStartDate runs. Year, period and day are narrowed to 16
// bits, so they must fit that range.
CalendarScheme Calendar(int scheme, int periods, int year, int period, int day) {
  CalendarScheme c;
  c.SetDefault();
  c.scheme = static_cast<std::int16_t>(scheme);
  c.periods = periods;
  c.SetStartDate({static_cast<std::int16_t>(year), static_cast<std::int16_t>(period), static_cast<std::int16_t>(day), 0});
  return c;
}

void BM_DayNumberRoundTrip(benchmark::State& state) {
  std::int32_t n = 700000;
  for (auto _ : state) {
    const YearMonthDay d = DayNumberToDate(n);
    benchmark::DoNotOptimize(DateToDayNumber(d.year, d.month, d.day));
    // Steps through 700000 to 760000 inclusive and then starts over, so the input changes at each
    // pass yet stays bounded for any iteration count.
    n = n < 760000 ? n + 1 : 700000;
  }
}
BENCHMARK(BM_DayNumberRoundTrip);

void BM_BusinessDayEntryToDate(benchmark::State& state) {
  // 3 January 2000 is a Monday, so entry 1 opens a full five-day week and entry 6 is the next
  // Monday.
  const CalendarScheme c = Calendar(kSchemeDaysPerWeek, 5, 2000, 1, 3);
  int entry = 1;
  for (auto _ : state) {
    // Both directions are timed together: the entry becomes a date and that date is turned back
    // into an entry.
    benchmark::DoNotOptimize(c.EntryOfDate(c.EntryToDate(entry)));
    entry = entry < 10000 ? entry + 1 : 1;
  }
}
BENCHMARK(BM_BusinessDayEntryToDate);

void BM_DailyLabel(benchmark::State& state) {
  const CalendarScheme c = Calendar(kSchemeEveryNDays, 1, 2000, 1, 1);
  int entry = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.EntryToText(entry, true));
    entry = entry < 10000 ? entry + 1 : 1;
  }
}
BENCHMARK(BM_DailyLabel);

void BM_ConvertDailyToMonthly(benchmark::State& state) {
  const CalendarScheme daily = Calendar(kSchemeEveryNDays, 1, 2000, 1, 1);
  const CalendarScheme monthly = Calendar(kSchemePeriodsPerYear, 12, 2000, 1, 0);
  int entry = 1;
  for (auto _ : state) {
    // Source and target calendars both start in January 2000. Daily entry 32, for instance, is 1
    // February 2000 and falls in the second month.
    benchmark::DoNotOptimize(ConvertEntry(entry, daily, monthly, false));
    entry = entry < 10000 ? entry + 1 : 1;
  }
}
BENCHMARK(BM_ConvertDailyToMonthly);

void BM_ParseDate(benchmark::State& state) {
  const CalendarScheme c = Calendar(kSchemePeriodsPerYear, 4, 2000, 1, 0);
  CalendarDate date;
  // The text has leading blanks, so skipping them is part of the measured work; on this quarterly
  // calendar 2013:3 names a third quarter.
  for (auto _ : state) benchmark::DoNotOptimize(c.ParseDate("  2013:3", date, nullptr));
}
BENCHMARK(BM_ParseDate);

}  // namespace
