// The series window over a workspace of 1,000 series of 10^5 entries each
// on the Qt back end, offscreen:
//   build/bench/bench_gui --benchmark_filter=SeriesWindow
// Targets: the rebuild after a command that made or released a series
// (series-changed notice, then the refresh after the command: the list
// read again from the series table, its rows rebuilt and sorted and the
// window repainted) under 20 ms, median of 21; the Data View of 10 series
// of 10^5 entries (the table filled, the report window made and shown,
// its first paint done) under 0.5 s, median of 5 (the largest is the
// first of the process, which takes the report's memory fresh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

constexpr int kSeriesWindowSeries = 1000;
constexpr int kSeriesWindowEntries = 100000;
constexpr int kSeriesWindowViewed = 10;

class SeriesWindowBenchApplication : public EWindowedApplication {
 public:
  SeriesWindowBenchApplication() : EWindowedApplication("Series window") {}
};

// The workspace: a type table and a series table of named series filled
// with noise over entries 1 .. 10^5.
struct SeriesWindowWorkspace {
  TypeTable* types = new TypeTable;
  SeriesWindowWorkspace() {
    SetCurrentTypeTable(types);
    ResetSeriesTable();
    benchsupport::MakeNoiseSeries(kSeriesWindowSeries, kSeriesWindowEntries, 1214, [](int k) {
      char name[17];
      std::snprintf(name, sizeof name, "S%04d", kSeriesWindowSeries - k);
      return std::string(name);
    });
  }
  ~SeriesWindowWorkspace() {
    for (std::int32_t n = 1; n < SeriesTableCount(); ++n)
      if (SERIES* s = SeriesByNumber(n)) s->Release();
    ClearSeriesState();
    SetCurrentTypeTable(nullptr);
    delete types;
  }
};

// The workbench offscreen with the workspace and its series window, shown
// and sorted by name as a person sorts it; closed and let go at the end.
struct SeriesWindowBench {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<SeriesWindowBenchApplication> app;
  std::unique_ptr<SeriesWindowWorkspace> workspace;
  ZOLTSeriesList* list = nullptr;
  std::string failure;

  SeriesWindowBench() {
    if (!benchsupport::StartOffscreenFrame("/tmp/zolt_series_window_bench_screen.json", system, app, failure)) return;
    workspace = std::make_unique<SeriesWindowWorkspace>();
    list = OpenSeriesWindow(*app);
    benchsupport::SettleUntil(system, [&] { return list->IsReady() && !list->RebuildPending(); });
    list->Layout().sortOrder = kSortByName;
    list->RefreshRows();
  }
  ~SeriesWindowBench() {
    if (!app) return;
    app->Documents().CloseDocuments(nullptr, 0);
    workspace.reset();
    app->ReleaseWindowSystem();
  }
};

void BM_SeriesWindowRebuild(benchmark::State& state) {
  SeriesWindowBench bench;
  if (!bench.list) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<double> times;
    for (int k = 0; k < 21; ++k) {
      const auto start = std::chrono::steady_clock::now();
      bench.app->Documents().Broadcast(kSeriesChangedNotice, 0);
      bench.app->RefreshAfterCommand();
      benchsupport::SettleUntil(bench.system, [] { return true; });
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (bench.list->Items().Count() != kSeriesWindowSeries) state.SkipWithError("the window lists another count");
    state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
    state.counters["max_ms"] = benchsupport::Percentile(times, 1.0);
  }
}

void BM_SeriesWindowDataView(benchmark::State& state) {
  SeriesWindowBench bench;
  if (!bench.list) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  ZOLTSeriesList* list = bench.list;
  for (auto _ : state) {
    std::vector<double> times;
    for (int k = 0; k < 5; ++k) {
      list->Activate();
      list->Items().SelectAll(0);
      list->Items().SelectRange(0, kSeriesWindowViewed - 1, 1);
      const auto start = std::chrono::steady_clock::now();
      list->DoToolbarCommand(ZOLTSeriesList::kButtonDataView);
      auto* view = dynamic_cast<EReport*>(bench.app->Documents().GetActiveDocument());
      if (!view || !benchsupport::SettleUntil(bench.system, [&] { return view->IsReady(); })) {
        state.SkipWithError("the Data View never showed");
        return;
      }
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      view->Close();
      benchsupport::SettleUntil(bench.system, [] { return true; });
    }
    state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
    state.counters["max_ms"] = benchsupport::Percentile(times, 1.0);
  }
}

BENCHMARK(BM_SeriesWindowRebuild)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesWindowDataView)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
