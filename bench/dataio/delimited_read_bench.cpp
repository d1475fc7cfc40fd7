// Reading a CSV file of 10^6 rows (a minute stamp and six numbers "%.6f")
// through the delimited-text reader and the table drive into six stored
// series, as DATA(FORMAT=CDF,ORG=COL) does; and the loading of the cells
// alone. The whole-process comparison with fread, pandas and gretl is
// bench/peers/csv_read_vs_peers.sh.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "dataio/data_target.h"
#include "dataio/format_registry.h"
#include "dataio/formats/delimited_text.h"

namespace {

const std::string& CsvFile() {
  static const std::string path = [] {
    std::string p = "/tmp/zolt_bench_" + std::to_string(::getpid()) + ".csv";
    std::FILE* f = std::fopen(p.c_str(), "w");
    std::mt19937_64 rng(4);
    std::normal_distribution<double> x(100.0, 10.0);
    std::fputs("date,a,b,c,d,e,f\n", f);
    for (int i = 0; i < 1000000; ++i) {
      const int minutes = i % 60, hours = i / 60 % 24, days = i / 1440;
      std::fprintf(f, "2000-%02d-%02d %02d:%02d", 1 + days / 28 % 12, 1 + days % 28, hours, minutes);
      for (int k = 0; k < 6; ++k) std::fprintf(f, ",%.6f", x(rng));
      std::fputc('\n', f);
    }
    std::fclose(f);
    std::atexit([] { std::remove(CsvFile().c_str()); });
    return p;
  }();
  return path;
}

// Accepts the six numeric columns by name and stores them entry by entry.
class StoringTarget : public EDataTarget {
 public:
  void GetFileDates(CalendarScheme&) override {}
  void GetTargetDates(CalendarScheme& c) override { c = CalendarScheme(); }
  int FileHasDates() override { return 0; }
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }
  int WantsEntry(int entry) override { return entry <= 1000000; }
  int AcceptSeries(ImportCell& cell, const char* name) override {
    if (name[0] < 'a' || name[0] > 'f' || name[1]) return 0;
    cell.seriesIndex = name[0] - 'a';
    series[static_cast<std::size_t>(cell.seriesIndex)].assign(1000000, 0.0);
    return 1;
  }
  void StoreValue(int entry, ImportCell& cell) override {
    series[static_cast<std::size_t>(cell.seriesIndex)][static_cast<std::size_t>(entry - 1)] = cell.value;
  }
  std::vector<double> series[6];
};

struct OpenUnit {
  OpenUnit() : unit("DATA") {
    auto* device = new FILEDEVICE;
    device->SetHandle(std::fopen(CsvFile().c_str(), "rb"));
    unit.SetDevice(device);
  }
  UNIT unit;
};

void ReadSixSeries(benchmark::State& state) {
  CsvFile();
  for (auto _ : state) {
    OpenUnit u;
    DataPRN reader(kFormatCDF);
    reader.SetUnit(&u.unit);
    StoringTarget target;
    reader.ReadSeries(target);
    benchmark::DoNotOptimize(target.series[5][999999]);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(ReadSixSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadCellsOnly(benchmark::State& state) {
  CsvFile();
  for (auto _ : state) {
    OpenUnit u;
    DataPRN reader(kFormatCDF);
    reader.SetUnit(&u.unit);
    reader.Open();
    reader.LoadCells();
    benchmark::DoNotOptimize(reader.rows);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(LoadCellsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
