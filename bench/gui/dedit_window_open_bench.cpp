// EDI's series window over a series of 10^5 quarterly values held by the
// record of the file open for editing, on the Qt back end, offscreen: the
// window made, bound to the record, its values loaded, activated and the
// loop run until its first paint is done, after one opening took the first
// window's one-time costs. The report gives the median and the largest of
// 9 openings in milliseconds:
//   build/bench/bench_gui --benchmark_filter=DeditWindowOpen
// Target: under 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "gui/dedit/dedit_edit_document.h"
#include "gui/windowed_application.h"
#include "instructions/dataio/dedit_file.h"

namespace {

constexpr int kDeditBenchValues = 100000;
constexpr int kDeditBenchOpenings = 9;
constexpr int kDeditBenchWidth = 1200, kDeditBenchHeight = 800;

class DeditBenchApplication : public EWindowedApplication {
 public:
  DeditBenchApplication() : EWindowedApplication("Dedit windows") {}
};

// A window that counts its paints.
class DeditBenchWindow : public DeditEditDocument {
 public:
  DeditBenchWindow(WindowHost& host, Dedit& dedit)
      : EWindow(host), EDocument(host), DeditEditDocument(host, dedit, false, nullptr) {}
  void Redraw() override {
    DeditEditDocument::Redraw();
    ++paints;
  }
  int paints = 0;
};

void BM_DeditWindowOpen100k(benchmark::State& state) {
  std::unique_ptr<DeditBenchApplication> app;
  platform::WindowSystem* system = nullptr;
  std::string failure;
  if (!benchsupport::StartOffscreenFrame("/tmp/zolt_dedit_bench_screen.json", system, app, failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  Dedit dedit;
  dedit.fileName = "bench.zol";
  dedit.open = true;
  DeditSeries& record = dedit.AppendSeries("LONG");
  std::mt19937 random(1104);
  std::normal_distribution<double> noise(100.0, 15.0);
  for (int i = 0; i < kDeditBenchValues; ++i) record.values.push_back(noise(random));
  record.count = kDeditBenchValues;
  record.inMemory = true;
  record.dates.SetDefault();
  record.dates.scheme = kSchemePeriodsPerYear;
  record.dates.periods = 4;
  record.dates.SetStartDate({1900, 1, 0, 0});

  // Seconds from the request to the first paint done.
  const auto open = [&] {
    const auto start = std::chrono::steady_clock::now();
    auto* window = new DeditBenchWindow(*app, dedit);
    window->OpenSeries("LONG");
    window->LoadSeries();
    window->Activate();
    system->SizeClient(window->GetFrameWindow(), kDeditBenchWidth, kDeditBenchHeight);
    if (!benchsupport::SettleUntil(system, [&] { return window->IsReady() && window->paints > 0; }))
      failure = "never painted";
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (window->ObservationCount() != kDeditBenchValues) failure = "values not loaded";
    window->Close();
    benchsupport::SettleUntil(system, [] { return true; });
    return ms;
  };
  open();
  std::vector<double> times;
  for (auto _ : state)
    for (int i = 0; i < kDeditBenchOpenings; ++i) times.push_back(open());
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
  state.counters["max_ms"] = benchsupport::Percentile(times, 1.0);
  app->Documents().CloseDocuments(nullptr, 0);
  app->ReleaseWindowSystem();
}

BENCHMARK(BM_DeditWindowOpen100k)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
