// The FRED series window of a release listing 5,000 series on the Qt back
// end, offscreen, its list served as one reply by the test web server on
// 127.0.0.1 (tests/support/loopback_server.py; nothing else is
// contacted). Timed: from the window's making (the request, the reply
// read and parsed, the entries and rows) through its title and activation
// to its first paint (median and largest of 11 windows):
//   build/bench/bench_gui --benchmark_filter=FREDSeriesWindow
// Target: under 0.3 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "dataio/sources/web_service_settings.h"
#include "gui/browsers/fred_series_window.h"
#include "gui/framework/windowed_application.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kFREDBenchSeries = 5000;
constexpr int kFREDBenchWindows = 11;
constexpr int kFREDBenchWidth = 1200, kFREDBenchHeight = 600;
constexpr char kFREDBenchKey[] = "benchkey";

class FREDBenchApplication : public EWindowedApplication {
 public:
  FREDBenchApplication() : EWindowedApplication("FRED series window") {}
};

// The series window counting its paints.
class FREDBenchWindow : public FREDSeriesWindow {
 public:
  explicit FREDBenchWindow(WindowHost& host)
      : EWindow(host), EDocument(host), FREDSeriesWindow(host, "release", "53") {}
  void Redraw() override {
    FREDSeriesWindow::Redraw();
    ++paints;
  }
  int paints = 0;
};

// Monthly, quarterly and annual series of varied spans, as a release
// lists them.
std::string FREDBenchReply() {
  static const char* const kFrequencies[] = {"M", "Q", "A"};
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<seriess count=\"5000\">\n";
  char line[512];
  for (int i = 0; i < kFREDBenchSeries; ++i) {
    std::snprintf(line, sizeof line,
                  "  <series id=\"SER%05d\" realtime_start=\"2024-01-01\" title=\"Benchmark series number %d of the "
                  "release\" observation_start=\"%d-%02d-01\" observation_end=\"2023-12-01\" frequency=\"x\" "
                  "frequency_short=\"%s\" units=\"Index\" seasonal_adjustment_short=\"SA\"/>\n",
                  i, i, 1950 + i % 60, 1 + i % 12, kFrequencies[i % 3]);
    text += line;
  }
  return text + "</seriess>\n";
}

void BM_FREDSeriesWindowOpen(benchmark::State& state) {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<FREDBenchApplication> app;
  std::string failure;
  if (!benchsupport::StartOffscreenFrame("/tmp/zolt_fred_window_bench_screen.json", system, app, failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  testsupport::TempDir root;
  std::filesystem::create_directories(root.path() + "/fred/release");
  root.Write("fred/release/series", FREDBenchReply());
  testsupport::LoopbackServer::Options options;
  options.fredKey = kFREDBenchKey;
  testsupport::LoopbackServer server(root.path(), options);
  if (!server.started()) {
    state.SkipWithError("the test web server did not start");
    return;
  }
  const WebServiceSettings saved = CurrentWebServiceSettings();
  CurrentWebServiceSettings().fredAddress = server.Url("/");
  CurrentWebServiceSettings().fredKey = kFREDBenchKey;
  std::vector<double> times;
  for (auto _ : state) {
    for (int i = 0; i < kFREDBenchWindows; ++i) {
      const auto start = std::chrono::steady_clock::now();
      auto* window = new FREDBenchWindow(*app);
      window->SetTitleFromPath("FRED - Series from Benchmark");
      system->SizeClient(window->GetFrameWindow(), kFREDBenchWidth, kFREDBenchHeight);
      window->Activate();
      const bool painted = benchsupport::SettleUntil(system, [&] { return window->paints > 0; });
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      if (!painted || window->EntryCount() != kFREDBenchSeries) state.SkipWithError("the window never listed them");
      window->Close();
      benchsupport::SettleUntil(system, [] { return true; });
    }
  }
  CurrentWebServiceSettings() = saved;
  app->Documents().CloseDocuments(nullptr, 0);
  app->ReleaseWindowSystem();
  state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
  state.counters["max_ms"] = benchsupport::Percentile(times, 1.0);
}

BENCHMARK(BM_FREDSeriesWindowOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
