// The native file writer and reader over a real file, page cache warm: 10
// series x 10^6 values (80 MB of values) each way. Goal: at least 400 MB/s
// in each direction (under 0.2 s per pass), the writer going through the
// unit's buffer rather than one system call per record. Rates appear as
// bytes_per_second. BM_NativeRead includes the drive's conversion step into
// the target, BM_NativeReadValues is the reader alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "dataio/base_copy.h"
#include "dataio/data_factories.h"
#include "dataio/data_target.h"
#include "dataio/format_registry.h"
#include "dataio/series_read.h"

namespace {

constexpr int kSeries = 10;
constexpr int kValues = 1000000;

// Undated: a million dated periods would run past the calendars' years.
CalendarScheme Undated() { return CalendarScheme(); }

class ValuesSource : public ECopySource {
 public:
  ValuesSource() : values_(kValues) {
    for (int i = 0; i < kValues; ++i) values_[static_cast<std::size_t>(i)] = 0.5 * i;
  }
  int SeriesCount() override {
    next_ = 0;
    return kSeries;
  }
  void GetSeriesInfo(CopySeriesInfo& info, SeriesHeader* header) override {
    info.calendar = Undated();
    info.firstWrite = info.firstDefined = 1;
    info.lastWrite = info.lastDefined = kValues;
    info.valid = 1;
    if (header) std::snprintf(header->name, sizeof header->name, "S%d", next_++);
  }
  void GetValue(int entry, CopySeriesInfo& info) override { info.value = values_[static_cast<std::size_t>(entry - 1)]; }

 private:
  std::vector<double> values_;
  int next_ = 0;
};

class SummingTarget : public EDataTarget {
 public:
  void GetTargetDates(CalendarScheme& scheme) override { scheme = Undated(); }
  int FileHasDates() override { return 1; }
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }
  int AcceptSeries(ImportCell&, const char*) override { return 1; }
  void StoreValue(int, ImportCell& cell) override { sum += cell.value; }
  double sum = 0;
};

std::string BenchPath() { return "/tmp/zolt_file_bench_" + std::to_string(::getpid()) + ".zol"; }

UNIT* OpenUnit(const std::string& path, const char* mode) {
  auto* unit = new UNIT("BENCH");
  unit->Device()->SetHandle(std::fopen(path.c_str(), mode));
  return unit;
}

void WriteFile(const std::string& path, ValuesSource& source) {
  std::unique_ptr<UNIT> unit(OpenUnit(path, "w+b"));
  std::unique_ptr<EBaseCopy> writer(MakeDataWriter(kFormatZOLT));
  writer->unit = unit.get();
  writer->Copy(source);
  unit->Device()->Close();
}

void BM_NativeWrite(benchmark::State& state) {
  ValuesSource source;
  const std::string path = BenchPath();
  for (auto _ : state) WriteFile(path, source);
  state.SetBytesProcessed(state.iterations() * int64_t{kSeries} * kValues * 8);
  std::remove(path.c_str());
}
BENCHMARK(BM_NativeWrite)->Unit(benchmark::kMillisecond);

void BM_NativeRead(benchmark::State& state) {
  ValuesSource source;
  const std::string path = BenchPath();
  WriteFile(path, source);
  for (auto _ : state) {
    std::unique_ptr<UNIT> unit(OpenUnit(path, "rb"));
    std::unique_ptr<EBaseRead> reader(MakeDataReader(kFormatZOLT));
    reader->SetUnit(unit.get());
    SummingTarget target;
    reader->ReadSeries(target);
    benchmark::DoNotOptimize(target.sum);
    unit->Device()->Close();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kSeries} * kValues * 8);
  std::remove(path.c_str());
}
BENCHMARK(BM_NativeRead)->Unit(benchmark::kMillisecond);

// The reader's own part: every series and value through its operations,
// without the drive's conversion into a target calendar.
void BM_NativeReadValues(benchmark::State& state) {
  ValuesSource source;
  const std::string path = BenchPath();
  WriteFile(path, source);
  for (auto _ : state) {
    std::unique_ptr<UNIT> unit(OpenUnit(path, "rb"));
    std::unique_ptr<EBaseRead> base(MakeDataReader(kFormatZOLT));
    auto* reader = static_cast<ESeriesRead*>(base.get());
    reader->SetUnit(unit.get());
    reader->Open();
    SeriesHeader header;
    double sum = 0;
    while (reader->NextSeries(header)) {
      reader->ReadHeader(header);
      for (int i = 0; i < reader->observations; ++i) {
        reader->NextValue();
        if (reader->ValueKind() == kReadReal) sum += reader->Value();
      }
    }
    benchmark::DoNotOptimize(sum);
    unit->Device()->Close();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kSeries} * kValues * 8);
  std::remove(path.c_str());
}
BENCHMARK(BM_NativeReadValues)->Unit(benchmark::kMillisecond);

}  // namespace
