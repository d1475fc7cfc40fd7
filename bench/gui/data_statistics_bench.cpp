// Statistics of a data window's series of 10^6 values, from the command to
// the filled report in its window, on the recording window system: the
// View menu's Statistics (the "Descriptive Statistics" table) and the
// report on one series ("Statistics: NAME", as the series editor asks for
// it). Each repetition times one command; the report gives the median of
// nine in milliseconds:
//   build/bench/bench_gui --benchmark_filter=DataStatistics
// Target: under 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/command_ids.h"
#include "gui/data/data_document.h"
#include "gui/data/data_statistics.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/recording_window_system.h"

namespace {

constexpr int kStatisticsValues = 1000000;

class StatisticsWindow : public EDataDocument {
 public:
  explicit StatisticsWindow(WindowHost& host) : EWindow(host), EDocument(host), EDataDocument(host, nullptr) {}
};

// The frame, one data window holding the series, selected.
struct StatisticsDesk {
  platform::RecordingWindowSystem system;
  EWindowedApplication app{"Statistics"};
  std::unique_ptr<WindowedRequests> requests;
  StatisticsWindow* window = nullptr;

  bool Open() {
    system.SetScreen({0, 0, 1280, 1024});
    if (!app.SetUpMainWindow(&system, {})) return false;
    requests = std::make_unique<WindowedRequests>(app);
    InstallWindowRequests(requests.get());
    window = new StatisticsWindow(app);
    SeriesListEntry e;
    std::snprintf(e.name, sizeof e.name, "BIG");
    e.dates.scheme = kSchemeDaysPerWeek;
    e.dates.periods = 7;
    e.observations = kStatisticsValues;
    double* values = window->NewValueBuffer(kStatisticsValues);
    std::mt19937 generator(1);
    std::normal_distribution<double> normal(5.0, 2.0);
    for (int i = 0; i < kStatisticsValues; ++i) values[i] = normal(generator);
    window->InsertEntry(e, 0, 0, values);
    window->Activate();
    window->SetModified();
    app.RefreshAfterCommand();
    window->Items().SelectRange(0, 0, 1);
    return true;
  }
  ~StatisticsDesk() {
    app.Documents().CloseDocuments(nullptr, 0);
    InstallWindowRequests(nullptr);
    app.ReleaseWindowSystem();
  }
};

double StatisticsSeconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Times the command on a desk of its own, once per repetition.
template <class Command>
void TimeStatisticsCommand(benchmark::State& state, Command command) {
  StatisticsDesk desk;
  if (!desk.Open()) {
    state.SkipWithError("no frame");
    return;
  }
  for (auto _ : state) {
    desk.window->Activate();
    const auto start = std::chrono::steady_clock::now();
    command(desk);
    state.SetIterationTime(StatisticsSeconds(start));
  }
}

void BM_DataStatisticsTable(benchmark::State& state) {
  TimeStatisticsCommand(state, [](StatisticsDesk& desk) { desk.window->DoDocumentCommand(command::kViewStatistics); });
}
BENCHMARK(BM_DataStatisticsTable)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly()->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DataStatisticsOneSeries(benchmark::State& state) {
  TimeStatisticsCommand(state, [](StatisticsDesk& desk) {
    EDataDocument::ViewLoad load;
    desk.window->LoadSeriesForView(1, load);
    ShowSeriesStatistics(desk.app, load.name.c_str(), load.values, 1, load.count);
  });
}
BENCHMARK(BM_DataStatisticsOneSeries)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly()->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
