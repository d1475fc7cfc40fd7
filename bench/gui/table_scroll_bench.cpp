// A table document of 10^6 rows by 10 numeric columns on the Qt back end,
// offscreen, in a client area of 1600 by 1000 pixels. Each scrolling
// sample runs one input through the document window procedure and the
// loop until its paint is done; the report gives the median and 95th
// percentile of 200 samples in milliseconds, with the most cells one
// paint asked for. The copy runs Select All and Copy on 10^5 by 10 cells,
// from the first command to the text on the clipboard (median of 5):
//   build/bench/bench_gui --benchmark_filter=Table
// Targets: a one-row step at most 1 ms (median); line, page and thumb
// scrolling a median of at most 5 ms and a 95th percentile of at most
// 10 ms; the copy at most 0.5 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gui/framework/command_ids.h"
#include "gui/framework/windowed_application.h"
#include "platform/clipboard.h"
#include "bench/support/offscreen_window_bench.h"
#include "tests/gui/table/numeric_table_document.h"

namespace {

constexpr int kTableRows = 1000000;
constexpr int kCopyRows = 100000;
constexpr int kTableWidth = 1600, kTableHeight = 1000;
constexpr int kTableSamples = 200;

class TableBenchApplication : public EWindowedApplication {
 public:
  TableBenchApplication() : EWindowedApplication("Table scrolling") {}
};

struct TableBench {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<TableBenchApplication> app;
  NumericTableDocument* document = nullptr;
  std::string failure;

  TableBench() {
    if (!benchsupport::StartOffscreenFrame("/tmp/zolt_table_bench_screen.json", system, app, failure)) return;
    document = Open(kTableRows);
  }

  NumericTableDocument* Open(int rows) {
    auto* d = new NumericTableDocument(*app, rows);
    d->Activate();
    system->SizeClient(d->GetFrameWindow(), kTableWidth, kTableHeight);
    if (!Settle([&] { return d->IsReady() && d->paints > 0; })) failure = "never painted";
    const platform::Rect client = system->ClientRect(d->GetFrameWindow());
    if (client.width != kTableWidth || client.height != kTableHeight)
      failure = "client " + std::to_string(client.width) + "x" + std::to_string(client.height);
    return d;
  }

  bool Settle(const std::function<bool()>& done) { return benchsupport::SettleUntil(system, done); }
};

TableBench& TheTableBench() {
  static TableBench bench;
  return bench;
}

void TableScroll(benchmark::State& state, const std::function<platform::WindowEvent(int)>& next) {
  TableBench& bench = TheTableBench();
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  for (auto _ : state) {
    // The current cell far below, so its box adds nothing to a paint.
    bench.document->SetCurrentCell(kTableRows - 1, 0, 0);
    bench.document->VViewScroll::ScrollTo(0);
    bench.Settle([] { return true; });
    benchsupport::ReportInputsToPaint(state, bench.system, bench.app->Documents(), *bench.document, kTableSamples,
                                      next);
  }
}

void BM_TableLineStep(benchmark::State& state) {
  TableScroll(state, [](int) { return platform::WindowEvent{platform::EventKind::kVScroll, platform::kSbLineDown}; });
}

void BM_TablePageDown(benchmark::State& state) {
  TableScroll(state, [](int) { return platform::WindowEvent{platform::EventKind::kVScroll, platform::kSbPageDown}; });
}

void BM_TableThumb(benchmark::State& state) {
  std::mt19937 random(68126);
  std::uniform_int_distribution<int> position(0, kTableRows - 1);
  std::vector<int> thumbs(kTableSamples);
  for (int& t : thumbs) t = position(random);
  TableScroll(state, [thumbs](int i) {
    return platform::WindowEvent{platform::EventKind::kVScroll, platform::kSbThumbTrack, thumbs[i]};
  });
}

// Line, page and thumb steps in turn.
void BM_TableMixed(benchmark::State& state) {
  std::mt19937 random(1207);
  std::uniform_int_distribution<int> position(0, kTableRows - 1);
  std::vector<int> thumbs(kTableSamples);
  for (int& t : thumbs) t = position(random);
  TableScroll(state, [thumbs](int i) {
    switch (i % 3) {
      case 0: return platform::WindowEvent{platform::EventKind::kVScroll, platform::kSbLineDown};
      case 1: return platform::WindowEvent{platform::EventKind::kVScroll, platform::kSbPageDown};
      default: return platform::WindowEvent{platform::EventKind::kVScroll, platform::kSbThumbTrack, thumbs[i]};
    }
  });
}

void BM_TableSelectAllCopy(benchmark::State& state) {
  TableBench& bench = TheTableBench();
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  NumericTableDocument* d = bench.Open(kCopyRows);
  std::vector<double> times;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bench.system->SystemClipboard().Put({{platform::kTextFormat, "-"}});
    const auto start = std::chrono::steady_clock::now();
    bench.app->RunFrameCommand(command::kSelectAll);
    bench.app->RunFrameCommand(command::kCopy);
    const bool there = bench.system->SystemClipboard().Has(platform::kTextFormat);
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double>(end - start).count());
    // Read back outside the time: the bytes the copy left.
    std::string text;
    if (there) bench.system->SystemClipboard().Get(platform::kTextFormat, text);
    bytes = text.size();
  }
  state.counters["median_s"] = benchsupport::Percentile(times, 0.5);
  state.counters["bytes"] = static_cast<double>(bytes);
  d->Close();
}

BENCHMARK(BM_TableLineStep)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePageDown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableThumb)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableMixed)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableSelectAllCopy)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
