// Scrolling a document window of 10^6 rows on the Qt back end, offscreen,
// with a client area of 1600 by 1000 pixels (71 rows of ten cells). Each
// sample runs one input through the document window procedure and the
// loop until its paint is done, and the report gives the median and 95th
// percentile of 200 samples in milliseconds, with the cells each paint
// drew:
//   build/bench/bench_gui --benchmark_filter=Scroll
// Targets: a one-row scroll moves the pixels and paints the strip only
// (10 cells, median at most 1 ms); Page Down and thumb jumps paint the
// whole view (710 cells, median at most 5 ms, 95th percentile at most
// 10 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/windowed_application.h"
#include "bench/support/offscreen_window_bench.h"
#include "tests/gui/row_document.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kRowHeight = 14;
constexpr int kWidth = 1600, kHeight = 1000;
constexpr int kSamples = 200;

class BenchApplication : public EWindowedApplication {
 public:
  BenchApplication() : EWindowedApplication("Scrolling") {}
};

struct Bench {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<BenchApplication> app;
  RowDocument* document = nullptr;
  std::string failure;

  Bench() {
    if (!benchsupport::StartOffscreenFrame("/tmp/zolt_scroll_bench_screen.json", system, app, failure)) return;
    document = new RowDocument(*app, kRows, kRowHeight);
    document->Activate();
    system->SizeClient(document->GetFrameWindow(), kWidth, kHeight);
    if (!SettleUntil([&] { return document->IsReady() && document->paints > 0; })) failure = "never painted";
    const platform::Rect client = system->ClientRect(document->GetFrameWindow());

    if (client.width != kWidth || client.height != kHeight)
      failure = "client " + std::to_string(client.width) + "x" + std::to_string(client.height);
  }

  bool SettleUntil(const std::function<bool()>& done) { return benchsupport::SettleUntil(system, done); }

};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

// Runs kSamples inputs made by next(i), after a reset to the top.
void Scroll(benchmark::State& state, const std::function<platform::WindowEvent(int)>& next) {
  Bench& bench = TheBench();
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  for (auto _ : state) {
    // The focus row is out of view, so its box adds nothing to a paint.
    bench.document->VViewScroll::SetFocusItem(kRows - 1, EFocusObject::kFocusNoScroll);
    bench.document->VViewScroll::ScrollTo(0);
    bench.document->RedrawFocusBox(1);
    bench.SettleUntil([] { return true; });
    benchsupport::ReportInputsToPaint(state, bench.system, bench.app->Documents(), *bench.document, kSamples, next);
  }
}

void BM_ScrollOneRow(benchmark::State& state) {
  Scroll(state, [](int) { return platform::WindowEvent{platform::EventKind::kWheel, -120}; });
}

void BM_ScrollPageDown(benchmark::State& state) {
  Scroll(state, [](int) { return platform::WindowEvent{platform::EventKind::kVScroll, platform::kSbPageDown}; });
}

void BM_ScrollThumbJump(benchmark::State& state) {
  // Thumb positions spread over the whole range, never twice the same.
  Scroll(state, [](int i) {
    return platform::WindowEvent{platform::EventKind::kVScroll, platform::kSbThumbTrack, (i * 7919 + 4243) % kRows};
  });
}

BENCHMARK(BM_ScrollOneRow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPageDown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollThumbJump)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
