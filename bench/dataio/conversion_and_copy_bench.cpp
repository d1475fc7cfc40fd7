// The conversion step compacting five-day-week data into months (goal: at
// least 20 million observations a second) and the table copy of 10 series
// x 10^5 monthly entries into a writer that discards everything (goal: at
// least 50 million cells a second). Neither allocates per observation or
// cell. Rates appear as items_per_second.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/calendar/day_numbers.h"
#include "dataio/base_read.h"
#include "dataio/data_target.h"
#include "dataio/table_copy.h"

namespace {

// Gives the base reader an empty ReadSeries, because the benchmark calls the conversion step
// itself and no file is read.
class NullReader : public EBaseRead {
 public:
  void ReadSeries(EDataTarget&) override {}
};

// Adds up the stored values and ignores their entry numbers, so storing costs almost nothing but
// its result is still used.
class SummingTarget : public EDataTarget {
 public:
  void GetFileDates(CalendarScheme&) override {}
  void GetTargetDates(CalendarScheme&) override {}
  int FileHasDates() override { return 1; }
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }
  void StoreValue(int, ImportCell& cell) override { sum += cell.value; }
  double sum = 0;
};

// Five-day weeks from 1 January 1990 into months; with `datesByEntry` the
// reader also turns each observation number into its date (SetObservation),
// else it takes the dates as a dated file gives them.
void ConvertWeekdaysIntoMonths(benchmark::State& state, bool datesByEntry) {
  const int n = static_cast<int>(state.range(0));
  NullReader reader;
  reader.fileDates.scheme = kSchemeDaysPerWeek;
  reader.fileDates.periods = 5;
  reader.fileDates.startYear = 1990;
  reader.fileDates.startPeriod = 1;
  reader.fileDates.startDay = 1;
  // The base is the day number of the same 1 January 1990 held in the three start fields; change
  // them together.
  reader.fileDates.base = DateToDayNumber(1990, 1, 1);
  reader.targetDates.scheme = kSchemePeriodsPerYear;
  reader.targetDates.periods = 12;
  reader.targetDates.startYear = 1990;
  // Both calendars must be filled in before this call, which prepares the conversion between them.
  reader.SetupDateConversion();
  // Observations count from 1, so there is one slot more than n and slot 0 stays unused.
  std::vector<CalendarDate> dates(static_cast<std::size_t>(n) + 1);
  // Working out the dates here keeps that cost outside the timed loop, which then only copies them
  // when datesByEntry is false.
  for (int i = 1; i <= n; ++i) dates[static_cast<std::size_t>(i)] = reader.fileDates.EntryToDate(i);
  SummingTarget target;
  for (auto _ : state) {
    ImportCell cell;
    cell.weight = 0;
    // The cell and the target entry start afresh at each pass, while the target's sum runs on over
    // all passes.
    int entry = 1;
    for (int i = 1; i <= n; ++i) {
      if (datesByEntry)
        reader.SetObservation(i);
      else
        reader.currentDate = dates[static_cast<std::size_t>(i)];
      cell.raw = i;
      // The returned entry is handed to the next call along with the same cell, so observations
      // must be passed in order.
      entry = reader.ConvertStep(target, entry, cell);
    }
    benchmark::DoNotOptimize(target.sum);
  }
  // Counts the daily observations read, not the months they are compacted into.
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ConvertStepWeekdaysIntoMonths(benchmark::State& state) { ConvertWeekdaysIntoMonths(state, false); }
void BM_ConvertStepWithSetObservation(benchmark::State& state) { ConvertWeekdaysIntoMonths(state, true); }
// With a million observations a pass, the goal of 20 million a second means at most 50 ms per
// pass.
BENCHMARK(BM_ConvertStepWeekdaysIntoMonths)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertStepWithSetObservation)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Serves the same values for every series. SeriesCount rewinds the cursor and GetSeriesInfo
// advances it, so a copy must ask for the count first and then for each series' information once,
// or the names shift.
class MonthlySource : public ECopySource {
 public:
  MonthlySource(int series, int entries) : series_(series), values_(static_cast<std::size_t>(entries)) {
    for (int i = 0; i < entries; ++i) values_[static_cast<std::size_t>(i)] = i * 0.5;
  }
  int SeriesCount() override {
    cursor_ = 0;
    return series_;
  }
  void GetSeriesInfo(CopySeriesInfo& info, SeriesHeader*) override {
    info.calendar.scheme = kSchemePeriodsPerYear;
    info.calendar.periods = 12;
    info.calendar.startYear = 1900;
    info.firstWrite = 1;
    info.lastWrite = static_cast<int>(values_.size());
    info.valid = 1;
    // Names are single letters taken in call order: ten series become A to J.
    info.name[0] = static_cast<char>('A' + cursor_++);
  }
  // Entries count from 1, matching firstWrite, so entry 1 reads values_[0]. There is no range
  // check: the entry must lie between firstWrite and lastWrite.
  void GetValue(int entry, CopySeriesInfo& info) override { info.value = values_[static_cast<std::size_t>(entry - 1)]; }
  int GetOptions(CopyOptions& options) override {
    options.withDates = 1;
    return 1;
  }

 private:
  int series_;
  int cursor_ = 0;
  std::vector<double> values_;
};

// Discards the table but adds each real value and the first character of each date to a sum, so
// the arguments are really read. WriteDate therefore needs a valid pointer.
class NullWriter : public ETableCopy {
 public:
  void EndRow(std::int32_t) override {}
  void WriteLabel(std::int32_t, std::int32_t, const char*) override {}
  void WriteReal(std::int32_t, std::int32_t, double value, const char*) override { sum += value; }
  void WriteInteger(std::int32_t, std::int32_t, std::int32_t) override {}
  void WriteDate(std::int32_t, std::int32_t, const char* date) override { sum += date[0]; }
  void CloseOutput() override {}
  double sum = 0;
};

void BM_TableCopyMonthlyColumns(benchmark::State& state) {
  const int series = 10, entries = static_cast<int>(state.range(0));
  MonthlySource source(series, entries);
  for (auto _ : state) {
    // A new writer at each pass starts its sum at zero; the source is reused, since SeriesCount
    // resets it.
    NullWriter writer;
    writer.Copy(source);
    benchmark::DoNotOptimize(writer.sum);
  }
  // Only series values count as cells, not the dates: 10 x 100,000 is a million a pass, so 50
  // million a second means 20 ms.
  state.SetItemsProcessed(state.iterations() * series * static_cast<long long>(entries));
}
BENCHMARK(BM_TableCopyMonthlyColumns)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
