// EDI's series window over a series of 10^5 quarterly values of the file
// open for editing, on the Qt back end, offscreen: the window made, bound
// to the record, its values loaded (from the record's memory, or read from
// the file), activated and the loop run until its first paint is done,
// after one opening took the first window's one-time costs. The report
// gives the median and the largest of 9 openings in milliseconds:
//   build/bench/bench_gui --benchmark_filter=DeditWindowOpen
// Target: under 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "dataio/dedit_file.h"
#include "gui/dedit/dedit_edit_document.h"
#include "gui/framework/windowed_application.h"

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

// The file at path open for editing, holding the series LONG: its values
// only on the file, or (inMemory) in its record as after an edit.
Dedit* OpenDeditBenchFile(const std::string& path, bool inMemory, std::string& failure) {
  try {
    OpenDeditFile(path, true, false);
    Dedit& made = RequireDedit();
    DeditSeries& record = made.ReplaceSeries("LONG", kDeditBenchValues);
    std::mt19937 random(1104);
    std::normal_distribution<double> noise(100.0, 15.0);
    for (int i = 0; i < kDeditBenchValues; ++i) record.values.push_back(noise(random));
    record.count = kDeditBenchValues;
    record.dates.SetDefault();
    record.dates.scheme = kSchemePeriodsPerYear;
    record.dates.periods = 4;
    record.dates.SetStartDate({1900, 1, 0, 0});
    if (inMemory) return &made;
    SaveDedit();
    QuitDedit();
    OpenDeditFile(path, false, false);
    return &RequireDedit();
  } catch (...) {
    failure = "the bench file cannot be made";
    return nullptr;
  }
}

void DeditWindowOpen(benchmark::State& state, bool inMemory) {
  std::unique_ptr<DeditBenchApplication> app;
  platform::WindowSystem* system = nullptr;
  std::string failure;
  if (!benchsupport::StartOffscreenFrame("/tmp/zolt_dedit_bench_screen.json", system, app, failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const char* folder = std::getenv("TMPDIR");
  const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/zolt_dedit_bench.zol";
  Dedit* file = OpenDeditBenchFile(path, inMemory, failure);
  if (!file) {
    state.SkipWithError(failure.c_str());
    return;
  }
  Dedit& dedit = *file;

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
  DiscardDedit();
  std::remove(path.c_str());
}

void BM_DeditWindowOpen100kInMemory(benchmark::State& state) { DeditWindowOpen(state, true); }
void BM_DeditWindowOpen100kFromFile(benchmark::State& state) { DeditWindowOpen(state, false); }

BENCHMARK(BM_DeditWindowOpen100kInMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeditWindowOpen100kFromFile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
