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

#include "gui/document_window_proc.h"
#include "gui/windowed_application.h"
#include "platform/qt_module.h"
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

// The offscreen screen is made large enough for the window: a window
// outside the screen would not be painted whole.
platform::WindowSystem* LoadOffscreen(std::string& reason) {
  const std::string config = "/tmp/zolt_scroll_bench_screen.json";
  if (FILE* f = std::fopen(config.c_str(), "w")) {
    std::fputs("{\"screens\": [{\"name\": \"Bench\", \"x\": 0, \"y\": 0, \"width\": 2400, \"height\": 1600, "
               "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
               f);
    std::fclose(f);
  }
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  // Without a display the module starts Qt offscreen with its own default
  // screen; a display name (never connected to offscreen) keeps ours.
  if (!std::getenv("DISPLAY")) setenv("DISPLAY", ":offscreen", 1);
  return platform::LoadQtWindowSystem(reason);
}

struct Bench {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<BenchApplication> app;
  RowDocument* document = nullptr;
  std::string failure;

  Bench() {
    system = LoadOffscreen(failure);
    if (!system) return;
    app = std::make_unique<BenchApplication>();
    if (!app->SetUpMainWindow(system, {})) {
      failure = "no frame";
      return;
    }
    document = new RowDocument(*app, kRows, kRowHeight);
    document->Activate();
    system->SizeClient(document->GetFrameWindow(), kWidth, kHeight);
    if (!SettleUntil([&] { return document->IsReady() && document->paints > 0; })) failure = "never painted";
    const platform::Rect client = system->ClientRect(document->GetFrameWindow());

    if (client.width != kWidth || client.height != kHeight)
      failure = "client " + std::to_string(client.width) + "x" + std::to_string(client.height);
  }

  bool SettleUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
      if (std::chrono::steady_clock::now() > end) return false;
      else system->Dispatch(false);
    for (int i = 0; i < 3; ++i) system->Dispatch(false);
    return true;
  }

  // Milliseconds from the input to its finished paint, and the cells
  // that paint drew.
  double Sample(const platform::WindowEvent& input, long& cells) {
    const int paints = document->paints;
    const long before = document->cells;
    const auto start = std::chrono::steady_clock::now();
    DocumentWindowProc(app->Documents(), document->GetFrameWindow(), input);
    // An input that moved nothing paints nothing: give up after a second.
    while (document->paints == paints && std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
      system->Dispatch(false);
    const auto end = std::chrono::steady_clock::now();
    cells = document->cells - before;
    return std::chrono::duration<double, std::milli>(end - start).count();
  }
};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * (v.size() - 1) + 0.5)];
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
    std::vector<double> times;
    long cells = 0, maxCells = 0;
    for (int i = 0; i < kSamples; ++i) {
      times.push_back(bench.Sample(next(i), cells));
      maxCells = std::max(maxCells, cells);
    }
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p95_ms"] = Percentile(times, 0.95);
    state.counters["cells_per_paint"] = static_cast<double>(maxCells);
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
