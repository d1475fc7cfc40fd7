// The first Data View of a process, each time in a fresh process: the
// workbench offscreen with a workspace of 10 series of 10^4 entries and
// its series window shown; the series window's Data View of all ten timed
// from the toolbar button to the end of its first paint. Seven processes
// in turn; the median and the largest in milliseconds, and the median of
// a second Data View in the same processes beside them.
//   build/bench/bench_gui --benchmark_filter=DataViewFirstOpen
// Target: under 300 ms, median of 7.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/noise_series.h"
#include "bench/support/offscreen_window_bench.h"
#include "gui/report/report_document.h"
#include "gui/series_list/series_window.h"
#include "gui/series_list/zolt_series_list.h"
#include "gui/framework/windowed_application.h"
#include "language/values/series_table.h"
#include "language/values/type_table.h"

namespace {

constexpr int kFirstOpenSeries = 10;
constexpr int kFirstOpenEntries = 10000;
constexpr int kFirstOpenProcesses = 7;
// Set in the processes the benchmark starts: the file their time goes to.
constexpr const char* kFirstOpenTimeFile = "ZOLT_BENCH_DATA_VIEW_TIME_FILE";

class FirstOpenApplication : public EWindowedApplication {
 public:
  FirstOpenApplication() : EWindowedApplication("Data View first open") {}
};

// In a started process: milliseconds from the Data View button to its
// first paint, and those of a second Data View, or a negative value (with
// the reason) when it failed.
double TimeFirstDataView(double& second, std::string& failure) {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<FirstOpenApplication> app;
  if (!benchsupport::StartOffscreenFrame("/tmp/zolt_data_view_first_open_screen.json", system, app, failure)) return -1;
  auto* types = new TypeTable;
  SetCurrentTypeTable(types);
  ResetSeriesTable();
  benchsupport::MakeNoiseSeries(kFirstOpenSeries, kFirstOpenEntries, 1215,
                                [](int k) { return "S" + std::to_string(k + 1); });
  ZOLTSeriesList* list = OpenSeriesWindow(*app);
  benchsupport::SettleUntil(system, [&] { return list->IsReady() && !list->RebuildPending(); });
  list->Items().SelectAll(1);
  // The first, and for comparison a second once the first is closed.
  const auto open = [&]() -> double {
    list->Activate();
    const auto start = std::chrono::steady_clock::now();
    list->DoToolbarCommand(ZOLTSeriesList::kButtonDataView);
    auto* view = dynamic_cast<EReport*>(app->Documents().GetActiveDocument());
    if (!view || !benchsupport::SettleUntil(system, [&] { return view->IsReady(); })) return -1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    view->Close();
    benchsupport::SettleUntil(system, [] { return true; });
    return ms;
  };
  const double ms = open();
  second = ms < 0 ? -1 : open();
  if (ms < 0 || second < 0) failure = "the Data View never showed";
  app->Documents().CloseDocuments(nullptr, 0);
  app->ReleaseWindowSystem();
  return second < 0 ? -1 : ms;
}

void BM_DataViewFirstOpenStarted(benchmark::State& state) {
  for (auto _ : state) {
    std::string failure;
    double second = -1;
    const double ms = TimeFirstDataView(second, failure);
    std::ofstream(std::getenv(kFirstOpenTimeFile)) << ms << " " << second << "\n";
    if (ms < 0) state.SkipWithError(failure.c_str());
  }
}

// The process's own program, started again to run only the timing above.
double RunFreshProcess(const std::string& timeFile, double& second) {
  std::remove(timeFile.c_str());
  const pid_t pid = fork();
  if (pid == 0) {
    setenv(kFirstOpenTimeFile, timeFile.c_str(), 1);
    // Its own report is not wanted: the time comes back in the file.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    execl("/proc/self/exe", "bench_gui", "--benchmark_filter=^BM_DataViewFirstOpenStarted/",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  double ms = -1;
  second = -1;
  std::ifstream(timeFile) >> ms >> second;
  return ms;
}

void BM_DataViewFirstOpenFreshProcess(benchmark::State& state) {
  const std::string timeFile = "/tmp/zolt_data_view_first_open_" + std::to_string(getpid()) + ".txt";
  for (auto _ : state) {
    std::vector<double> times, seconds;
    for (int k = 0; k < kFirstOpenProcesses; ++k) {
      double second = -1;
      const double ms = RunFreshProcess(timeFile, second);
      if (ms < 0) {
        state.SkipWithError("a started process timed no Data View");
        return;
      }
      times.push_back(ms);
      seconds.push_back(second);
    }
    state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
    state.counters["max_ms"] = benchsupport::Percentile(times, 1.0);
    state.counters["second_median_ms"] = benchsupport::Percentile(seconds, 0.5);
  }
  std::remove(timeFile.c_str());
}

BENCHMARK(BM_DataViewFirstOpenFreshProcess)->Iterations(1)->Unit(benchmark::kMillisecond);
// Only the started processes run the timing itself.
const bool kStartedRegistered =
    std::getenv(kFirstOpenTimeFile) &&
    benchmark::RegisterBenchmark("BM_DataViewFirstOpenStarted", BM_DataViewFirstOpenStarted)->Iterations(1);

}  // namespace
