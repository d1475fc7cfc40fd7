// The data file open for editing at scale: a native file of 10,000 series
// of 100 values each is opened (DEDIT), 1,000 new series are added (INC)
// and the changes written (SAV). The file's records are compared before
// and after: SAV must append the new series' records and rewrite only the
// link and header that change, nothing of the 10,000 series already there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/text/format.h"
#include "dataio/dedit_file.h"
#include "dataio/zolt_core.h"

namespace {

constexpr int kSeries = 10000;
constexpr int kValues = 100;
constexpr int kAdded = 1000;

std::string Folder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zolt_dedit_XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  return folder;
}

// The file of 10,000 quarterly series, written once.
const std::string& MasterFile() {
  static const std::string path = [] {
    const std::string file = Folder() + "/master.zol";
    const int mode = unitmode::kWrite | unitmode::kCreate | unitmode::kBinary | unitmode::kGiveUp;
    UNIT* unit = OpenUnit("BENCHMAKE", file, mode);
    unit->Open(mode, 0);
    ZOLTCore core;
    core.Attach(unit);
    core.InitNewFile(4);
    CalendarScheme quarterly;
    quarterly.scheme = kSchemePeriodsPerYear;
    quarterly.periods = 4;
    quarterly.startYear = 1980;
    std::vector<double> values(kValues);
    char name[17];
    for (int s = 0; s < kSeries; ++s) {
      for (int i = 0; i < kValues; ++i) values[static_cast<std::size_t>(i)] = s + 0.01 * i;
      std::snprintf(name, sizeof name, "S%05d", s);
      core.NewEntry(0);
      core.SetName(name);
      core.SetDates(quarterly);
      core.WriteValues(kValues, values.data());
    }
    core.Flush();
    unit->Close();
    DeleteUnit(unit);
    return file;
  }();
  return path;
}

// Records of `after` that differ from `before` within its length, and
// records past it.
void CompareRecords(const std::string& before, const std::string& after, long& rewritten, long& appended) {
  std::ifstream a(before, std::ios::binary), b(after, std::ios::binary);
  const std::string x((std::istreambuf_iterator<char>(a)), {}), y((std::istreambuf_iterator<char>(b)), {});
  rewritten = 0;
  for (std::size_t at = 0; at < x.size() && at < y.size(); at += 256) rewritten += x.compare(at, 256, y, at, 256) != 0;
  appended = y.size() > x.size() ? static_cast<long>((y.size() - x.size()) / 256) : 0;
}

void AddSeries(Dedit& dedit) {
  char name[17];
  for (int s = 0; s < kAdded; ++s) {
    std::snprintf(name, sizeof name, "NEW%05d", s);
    DeditSeries& record = dedit.ReplaceSeries(name, kValues);
    for (int i = 0; i < kValues; ++i) record.values.push_back(-s - 0.5 * i);
    record.count = kValues;
  }
}

void BM_DeditOpenTenThousandSeries(benchmark::State& state) {
  SetOutputSink(nullptr);
  const std::string& master = MasterFile();
  for (auto _ : state) {
    OpenDeditFile(master, false, false);
    benchmark::DoNotOptimize(CurrentDedit());
    state.PauseTiming();
    if (CurrentDedit()->LiveCount() != kSeries) state.SkipWithError("series missing");
    DiscardDedit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeditOpenTenThousandSeries)->Unit(benchmark::kMillisecond);

void BM_DeditSaveThousandNewSeries(benchmark::State& state) {
  SetOutputSink(nullptr);
  const std::string& master = MasterFile();
  const std::string work = Folder() + "/work.zol";
  long rewritten = 0, appended = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(master, work, std::filesystem::copy_options::overwrite_existing);
    OpenDeditFile(work, false, false);
    AddSeries(*CurrentDedit());
    state.ResumeTiming();
    SaveDedit();
    state.PauseTiming();
    CompareRecords(master, work, rewritten, appended);
    if (CurrentDedit()->LiveCount() != kSeries + kAdded) state.SkipWithError("series missing");
    DiscardDedit();
    state.ResumeTiming();
  }
  // Each new series appends its directory record and four data records
  // (31 values each); of the old file only the header and the last
  // entry's next link change.
  state.counters["rewritten"] = static_cast<double>(rewritten);
  state.counters["rewritten_expected"] = 2;
  state.counters["appended"] = static_cast<double>(appended);
  state.counters["appended_expected"] = static_cast<double>(kAdded * (1 + ((kValues - 1) / 31 + 1)));
}
BENCHMARK(BM_DeditSaveThousandNewSeries)->Unit(benchmark::kMillisecond);

}  // namespace
