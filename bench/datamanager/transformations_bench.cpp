// Series/Transformations of one series of 10^6 values in the data
// manager on the Qt back end offscreen, from the menu command to the graph
// window shown and painted (the loop settled after the window was ready):
//   build/bench/bench_datamanager --benchmark_filter=Transformations
// Reports the median and 95th percentile over 10 commands, each graph
// window closed before the next.
// Target: under 500 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "core/app/window_requests.h"
#include "datamanager/data_manager_commands.h"
#include "datamanager/data_manager_startup.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "gui/framework/command_ids.h"
#include "gui/graph/graph_document.h"
#include "datamanager/data_manager_requests.h"

namespace {

constexpr int kTransformedValues = 1000000;
constexpr int kTransformationRuns = 10;

EGraphWindow* FindTransformationsWindow(ZOLTDataAppl& app) {
  for (EDocument* d = app.Documents().FirstDocument(); d; d = d->NextDocument())
    if (auto* g = dynamic_cast<EGraphWindow*>(d)) return g;
  return nullptr;
}

void BM_TransformationsToDrawnWindow(benchmark::State& state) {
  std::string failure;
  platform::WindowSystem* system =
      benchsupport::LoadOffscreen("/tmp/zolt_transformations_bench_screen.json", failure, 1280, 1024);
  if (!system) {
    state.SkipWithError(failure.c_str());
    return;
  }
  PrepareDataManager();
  ZOLTDataAppl app;
  if (!SetUpDataManagerWindow(app, system)) {
    state.SkipWithError("no frame");
    return;
  }
  DataManagerRequests requests(app);
  InstallWindowRequests(&requests);

  // A positive random walk, monthly from 1900:1, in a new window.
  app.RunFrameCommand(command::kNewTextWindow);
  ZOLTFileDocument* window = app.CurrentDataWindow();
  SeriesListEntry entry;
  std::snprintf(entry.name, sizeof entry.name, "WALK");
  entry.dates.scheme = kSchemePeriodsPerYear;
  entry.dates.periods = 12;
  entry.dates.startYear = 1900;
  entry.observations = kTransformedValues;
  double* values = window->NewValueBuffer(kTransformedValues);
  std::mt19937 random(114);
  std::normal_distribution<double> step(0.0, 1.0);
  double level = 1000;
  for (int i = 0; i < kTransformedValues; ++i) values[i] = level += step(random);
  window->InsertEntry(entry, 0, 0, values);
  window->RefreshRows();
  window->Items().SelectAll(1);
  benchsupport::SettleUntil(system, [window] { return window->IsReady(); });

  std::vector<double> times;
  for (auto _ : state)
    for (int i = 0; i < kTransformationRuns; ++i) {
      const auto start = std::chrono::steady_clock::now();
      app.RunFrameCommand(datacommand::kTransformations);
      EGraphWindow* graph = nullptr;
      if (!benchsupport::SettleUntil(system, [&] { return (graph = FindTransformationsWindow(app)) && graph->IsReady(); })) {
        state.SkipWithError("no graph window");
        break;
      }
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      graph->CloseWithoutPrompt();
      benchsupport::SettleUntil(system, [&] { return FindTransformationsWindow(app) == nullptr; });
    }
  if (!times.empty()) {
    state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
    state.counters["p95_ms"] = benchsupport::Percentile(times, 0.95);
  }
  // The window's series is unsaved: it goes without the question.
  window->CloseWithoutPrompt();
  benchsupport::SettleUntil(system, [] { return true; });
  InstallWindowRequests(nullptr);
  app.ReleaseWindowSystem();
}
BENCHMARK(BM_TransformationsToDrawnWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
