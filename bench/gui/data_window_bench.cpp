// A data window of 100 series of 10^5 values each on the Qt back end,
// offscreen. Opening: from the activation of a window whose entries are in
// place to its first paint, through the refresh notice that rebuilds the
// rows and sorts them by name (median of 5 windows). Page Down: one input
// through the document window procedure and the loop until its paint is
// done, in a client area of 1600 by 400 pixels (median and 95th
// percentile of 60 samples, each from the top). The workbench's window
// requests are installed, so the sort shows its progress box as there:
//   build/bench/bench_gui --benchmark_filter=DataWindow
// Targets: opening under 20 ms, each Page Down repaint under 16 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "core/app/window_requests.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "tests/gui/data/hundred_series.h"

namespace {

constexpr int kSeriesValues = 100000;
constexpr int kDataWidth = 1600, kDataHeight = 400;
constexpr int kOpenings = 5;
constexpr int kPageSamples = 60;

class DataBenchApplication : public EWindowedApplication {
 public:
  DataBenchApplication() : EWindowedApplication("Data window") {}
};

// A data window counting its paints.
class BenchDataDocument : public EDataDocument {
 public:
  explicit BenchDataDocument(WindowHost& host) : EWindow(host), EDocument(host), EDataDocument(host, nullptr) {
    SetTitleFromPath("Hundred Series");
  }
  void Redraw() override {
    EDataDocument::Redraw();
    ++paints;
  }
  int paints = 0;
};

struct DataWindowBench {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<DataBenchApplication> app;
  // The workbench's requests: the sort shows its progress box as there.
  std::unique_ptr<WindowedRequests> requests;
  std::string failure;

  DataWindowBench() {
    if (!benchsupport::StartOffscreenFrame("/tmp/zolt_data_window_bench_screen.json", system, app, failure)) return;
    requests = std::make_unique<WindowedRequests>(*app);
    InstallWindowRequests(requests.get());
  }

  // A window with its entries, not yet shown.
  BenchDataDocument* Make() {
    auto* d = new BenchDataDocument(*app);
    FillHundredSeries(*d, kSeriesValues);
    d->Layout().sortOrder = kSortByName;
    d->SetModified();
    system->SizeClient(d->GetFrameWindow(), kDataWidth, kDataHeight);
    return d;
  }
  // Milliseconds from the activation to the first paint of its rows.
  double Open(BenchDataDocument* d) {
    const auto start = std::chrono::steady_clock::now();
    d->Activate();
    if (!benchsupport::SettleUntil(system, [&] { return d->paints > 0 && d->Items().Count() == 100; }))
      failure = "never painted";
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ms;
  }
};

DataWindowBench& TheDataWindowBench() {
  static DataWindowBench bench;
  return bench;
}

void BM_DataWindowOpen(benchmark::State& state) {
  DataWindowBench& bench = TheDataWindowBench();
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    for (int i = 0; i < kOpenings; ++i) {
      BenchDataDocument* d = bench.Make();
      times.push_back(bench.Open(d));
      d->Close();
      benchsupport::SettleUntil(bench.system, [] { return true; });
    }
  }
  state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
  state.counters["max_ms"] = benchsupport::Percentile(times, 1.0);
}

void BM_DataWindowPageDown(benchmark::State& state) {
  DataWindowBench& bench = TheDataWindowBench();
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  BenchDataDocument* d = bench.Make();
  bench.Open(d);
  std::vector<double> times;
  for (auto _ : state) {
    for (int i = 0; i < kPageSamples; ++i) {
      d->VViewScroll::ScrollTo(0);
      benchsupport::SettleUntil(bench.system, [] { return true; });
      times.push_back(benchsupport::TimeInputToPaint(
          bench.system, bench.app->Documents(), d->GetFrameWindow(),
          platform::WindowEvent{platform::EventKind::kVScroll, platform::kSbPageDown}, d->paints));
    }
  }
  state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
  state.counters["p95_ms"] = benchsupport::Percentile(times, 0.95);
  d->Close();
}

BENCHMARK(BM_DataWindowOpen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataWindowPageDown)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
