// The data manager's start with a native file of 10,000 series (20
// values each) named on its command line, to its series list painted, on
// the Qt back end offscreen: each run is a process of its own (forked
// before anything of Qt is loaded) that starts as zoltdatav9 starts
// (printers, message file, settings, the PRINTER unit, the Qt module, the
// frame with its menus, the command line's file) and ends once the list
// has painted; the time runs from the fork to the process's end.
//   build/bench/bench_datamanager --benchmark_filter=DataManagerStart
// Reports the median and 95th percentile over 10 processes, the lines the
// list shows and the series whose values were read (none: the directory
// records alone make the list).
// Target: under 500 ms.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "core/app/window_requests.h"
#include "datamanager/data_manager_settings.h"
#include "datamanager/data_manager_startup.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "gui/data_file/zolt_file_save.h"
#include "datamanager/data_manager_requests.h"

namespace {

constexpr int kSeries = 10000;
constexpr int kValues = 20;
constexpr int kProcesses = 10;
// The screen of the tests under Xvfb: the frame fills it.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

struct StartResult {
  int lines = -1, loaded = -1;
};

struct DataManagerStartBench {
  std::string folder, path, failure;

  DataManagerStartBench() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zolt-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      failure = "no folder";
      return;
    }
    folder = pattern;
    path = folder + "/many.zol";
    std::vector<SeriesListEntry> entries(kSeries);
    std::vector<const SeriesListEntry*> pointers;
    for (int s = 0; s < kSeries; ++s) {
      std::snprintf(entries[s].name, sizeof entries[s].name, "S%05d", s);
      entries[s].observations = kValues;
      pointers.push_back(&entries[s]);
    }
    WriteEntriesReplacing(
        path, pointers,
        [](const SeriesListEntry& e, double* values) {
          for (int i = 0; i < e.observations; ++i) values[i] = i;
        },
        "Saving File");
    // The settings the processes read and write stay in the folder.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~DataManagerStartBench() {
    std::remove(path.c_str());
    std::remove((folder + "/Quenmark/ZOLTDATA.ini").c_str());
    std::remove((folder + "/Quenmark").c_str());
    std::remove(folder.c_str());
  }

  // The child: zoltdatav9's start on the file, until the list painted.
  [[noreturn]] void StartChild(int reply) {
    ZOLTDataAppl application;
    PrepareDataManager();
    ReadDataManagerSettings(DataManagerSettingsPath(), application);
    std::string reason;
    platform::WindowSystem* system = benchsupport::LoadOffscreen(folder + "/screen.json", reason, kScreenWidth, kScreenHeight);
    StartResult result;
    if (system && SetUpDataManagerWindow(application, system)) {
      DataManagerRequests requests(application);
      InstallWindowRequests(&requests);
      application.OpenStartupFiles({path});
      ZOLTFileDocument* window = application.CurrentDataWindow();
      if (window && benchsupport::SettleUntil(system, [window] { return window->IsReady(); })) {
        result.lines = window->Items().Count();
        result.loaded = 0;
        for (int item = 1; item <= window->EntryCount(); ++item) result.loaded += window->Entry(item)->loadedValues != nullptr;
      }
    }
    (void)!write(reply, &result, sizeof result);
    _exit(0);
  }

  // One process; the milliseconds from its start to its end.
  double Run(StartResult& result) {
    int pipes[2];
    if (pipe(pipes) != 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      close(pipes[0]);
      StartChild(pipes[1]);
    }
    close(pipes[1]);
    int status = 0;
    waitpid(child, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (read(pipes[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = StartResult();
    close(pipes[0]);
    return ms;
  }
};

void BM_DataManagerStartToPaintedList(benchmark::State& state) {
  static DataManagerStartBench bench;
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<double> times;
    StartResult result;
    for (int i = 0; i < kProcesses; ++i) times.push_back(bench.Run(result));
    if (result.lines != kSeries) {
      state.SkipWithError("the list did not show every series");
      return;
    }
    state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
    state.counters["p95_ms"] = benchsupport::Percentile(times, 0.95);
    state.counters["lines"] = result.lines;
    state.counters["series_loaded"] = result.loaded;
  }
}
BENCHMARK(BM_DataManagerStartToPaintedList)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
