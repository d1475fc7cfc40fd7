// A graph window holding a line of 10^6 points on the Qt back end,
// offscreen, in a client area of 1280 by 1024 pixels; each repaint is
// measured until the paint it caused is done:
//   build/bench/bench_gui --benchmark_filter=GraphWindow
// Target: a whole repaint a median of at most 100 ms (20 samples).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "core/calendar/calendar_scheme.h"
#include "gui/data/data_views.h"
#include "gui/graph/graph_document.h"
#include "gui/framework/windowed_application.h"
#include "core/app/batch_requests.h"

namespace {

constexpr int kGraphWindowPoints = 1000000;
constexpr int kGraphWindowWidth = 1280, kGraphWindowHeight = 1024;
constexpr int kGraphWindowRepaints = 20;

class GraphWindowBenchApplication : public EWindowedApplication {
 public:
  GraphWindowBenchApplication() : EWindowedApplication("Graph window") {}
};

// Counts its paints, so a repaint can be timed to its end.
class CountingGraphWindow : public EGraphWindow {
 public:
  CountingGraphWindow(WindowHost& host, const std::string& title, double width, double height)
      : EWindow(host), EDocument(host), EGraphWindow(host, title, width, height) {}
  void Redraw() override {
    EGraphWindow::Redraw();
    ++paints;
  }
  int paints = 0;
};

// Hands the finished graph to the counting window.
class HandOverRequests : public BatchRequests {
 public:
  explicit HandOverRequests(EGraphWindow& window) : window_(window) {}
  int OpenGraphWindow(const std::string&, double, double) override { return 1; }
  void FinishGraphWindow(int, std::unique_ptr<GraphWindowContent> content) override {
    window_.TakeGraph(std::move(content));
  }

 private:
  EGraphWindow& window_;
};

void BM_GraphWindowRepaint(benchmark::State& state) {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<GraphWindowBenchApplication> app;
  std::string failure;
  if (!benchsupport::StartOffscreenFrame("/tmp/zolt_graph_window_bench_screen.json", system, app, failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  // A random walk of 10^6 undated entries, drawn as the data windows draw
  // a series, in a window the benchmark counts the paints of.
  std::mt19937 random(6907);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> values(kGraphWindowPoints);
  double level = 0;
  for (double& v : values) v = level += step(random);
  CalendarScheme undated;
  undated.SetDefault();
  auto* w = new CountingGraphWindow(*app, "WALK", 0, 0);
  HandOverRequests requests(*w);
  InstallWindowRequests(&requests);
  DrawSeriesGraph("WALK", values.data(), 1, kGraphWindowPoints, undated);
  InstallWindowRequests(nullptr);
  w->Activate();
  system->SizeClient(w->GetFrameWindow(), kGraphWindowWidth, kGraphWindowHeight);
  if (!benchsupport::SettleUntil(system, [&] { return w->IsReady() && w->paints > 0; })) {
    state.SkipWithError("never painted");
    return;
  }
  std::vector<double> times;
  for (auto _ : state)
    for (int i = 0; i < kGraphWindowRepaints; ++i) {
      const int before = w->paints;
      const auto start = std::chrono::steady_clock::now();
      w->InvalidateAll();
      while (w->paints == before && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        system->Dispatch(false);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
  state.counters["p95_ms"] = benchsupport::Percentile(times, 0.95);
  app->Documents().CloseDocuments(nullptr, 0);
  benchsupport::SettleUntil(system, [] { return true; });
  app->ReleaseWindowSystem();
}

BENCHMARK(BM_GraphWindowRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
