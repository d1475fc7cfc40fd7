// The series editor over 10^6 quarterly observations on the Qt back end,
// offscreen, in a client area of 1200 by 800 pixels, each time measured
// until the paint it caused is done:
//   build/bench/bench_gui --benchmark_filter=SeriesEdit
// Targets: loading and the first paint at most 0.2 s (median of 5); a
// whole repaint a median of at most 5 ms (200 samples); inserting or
// removing at the first observation at most 10 ms (median of 50 each);
// pasting 10^5 values (one a line) at the last observation at most 0.5 s
// (median of 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "gui/series_edit/ts_edit_document.h"
#include "gui/framework/windowed_application.h"
#include "platform/clipboard.h"

namespace {

constexpr int kSeriesEditObservations = 1000000;
constexpr int kSeriesEditPasted = 100000;
constexpr int kSeriesEditWidth = 1200, kSeriesEditHeight = 800;

class SeriesEditBenchApplication : public EWindowedApplication {
 public:
  SeriesEditBenchApplication() : EWindowedApplication("Series editing") {}
};

class BenchSeriesEditor : public TSEditDocument {
 public:
  explicit BenchSeriesEditor(WindowHost& host) : EWindow(host), EDocument(host), TSEditDocument(host) {}
  void LoadValues() override {
    std::mt19937 random(6907);
    std::normal_distribution<double> noise(100.0, 15.0);
    double* values = Values();
    for (int i = 0; i < kSeriesEditObservations; ++i) values[i] = noise(random);
  }
  void Redraw() override {
    TSEditDocument::Redraw();
    ++paints;
  }
  int paints = 0;
};

struct SeriesEditBench {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<SeriesEditBenchApplication> app;
  std::string failure;

  SeriesEditBench() {
    benchsupport::StartOffscreenFrame("/tmp/zolt_series_edit_bench_screen.json", system, app, failure);
  }

  // Seconds from the start of loading to the first paint done.
  BenchSeriesEditor* Open(double* seconds) {
    const auto start = std::chrono::steady_clock::now();
    auto* d = new BenchSeriesEditor(*app);
    CalendarScheme quarterly;
    quarterly.SetDefault();
    quarterly.scheme = kSchemePeriodsPerYear;
    quarterly.periods = 4;
    quarterly.SetStartDate({1900, 1, 0, 0});
    d->SetSeries("BENCH", quarterly, kSeriesEditObservations);
    d->LoadSeries();
    d->Activate();
    system->SizeClient(d->GetFrameWindow(), kSeriesEditWidth, kSeriesEditHeight);
    if (!benchsupport::SettleUntil(system, [&] { return d->IsReady() && d->paints > 0; })) failure = "never painted";
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return d;
  }

  // Milliseconds of an action and the paint it causes.
  double TimeToPaint(BenchSeriesEditor* d, const std::function<void()>& action) {
    const int before = d->paints;
    const auto start = std::chrono::steady_clock::now();
    action();
    while (d->paints == before && std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
      system->Dispatch(false);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
};

// The shared bench, or null (the benchmark skipped) when it could not start.
SeriesEditBench* ReadySeriesEditBench(benchmark::State& state) {
  static SeriesEditBench bench;
  if (bench.failure.empty()) return &bench;
  state.SkipWithError(bench.failure.c_str());
  return nullptr;
}

void BM_SeriesEditLoad(benchmark::State& state) {
  SeriesEditBench* ready = ReadySeriesEditBench(state);
  if (!ready) return;
  SeriesEditBench& bench = *ready;
  std::vector<double> times;
  for (auto _ : state) {
    double seconds = 0;
    BenchSeriesEditor* d = bench.Open(&seconds);
    times.push_back(seconds);
    d->Close();
    benchsupport::SettleUntil(bench.system, [] { return true; });
  }
  state.counters["median_s"] = benchsupport::Percentile(times, 0.5);
}

void BM_SeriesEditRepaint(benchmark::State& state) {
  SeriesEditBench* ready = ReadySeriesEditBench(state);
  if (!ready) return;
  SeriesEditBench& bench = *ready;
  double seconds = 0;
  BenchSeriesEditor* d = bench.Open(&seconds);
  std::vector<double> times;
  for (auto _ : state)
    for (int i = 0; i < 200; ++i)
      times.push_back(bench.TimeToPaint(d, [&] {
        const ZoneRect zone = d->GetZoneRect();
        d->InvalidateZoneRect(zone.top, zone.left, zone.bottom, zone.right);
      }));
  state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
  state.counters["p95_ms"] = benchsupport::Percentile(times, 0.95);
  d->Close();
}

void BM_SeriesEditInsertRemoveFirst(benchmark::State& state) {
  SeriesEditBench* ready = ReadySeriesEditBench(state);
  if (!ready) return;
  SeriesEditBench& bench = *ready;
  double seconds = 0;
  BenchSeriesEditor* d = bench.Open(&seconds);
  std::vector<double> inserts, removes;
  for (auto _ : state)
    for (int i = 0; i < 50; ++i) {
      d->MoveTo(d->FirstEntry(), 0);
      inserts.push_back(bench.TimeToPaint(d, [&] { d->InsertValue(); }));
      removes.push_back(bench.TimeToPaint(d, [&] { d->RemoveValue(); }));
    }
  state.counters["insert_median_ms"] = benchsupport::Percentile(inserts, 0.5);
  state.counters["remove_median_ms"] = benchsupport::Percentile(removes, 0.5);
  state.counters["count"] = d->ObservationCount();
  // The edits are dropped: the editor's own close would ask about them and wait for a person.
  d->EDocument::CloseWithoutPrompt();
}

void BM_SeriesEditPaste(benchmark::State& state) {
  SeriesEditBench* ready = ReadySeriesEditBench(state);
  if (!ready) return;
  SeriesEditBench& bench = *ready;
  double seconds = 0;
  BenchSeriesEditor* d = bench.Open(&seconds);
  std::string text;
  for (int i = 0; i < kSeriesEditPasted; ++i) text += std::to_string(0.5 * i) + "\r\n";
  std::vector<double> times;
  for (auto _ : state) {
    bench.system->SystemClipboard().Put({{platform::kTextFormat, text}});
    d->MoveTo(d->LastEntry(), 0);
    times.push_back(bench.TimeToPaint(d, [&] { d->Paste(); }) / 1000);
    state.counters["count"] = d->ObservationCount();
    d->Undo();
    benchsupport::SettleUntil(bench.system, [] { return true; });
  }
  state.counters["median_s"] = benchsupport::Percentile(times, 0.5);
  d->EDocument::CloseWithoutPrompt();
}

BENCHMARK(BM_SeriesEditLoad)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesEditRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesEditInsertRemoveFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesEditPaste)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
