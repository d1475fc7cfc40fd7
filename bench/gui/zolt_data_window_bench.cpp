// The native data file window on a file of 100 series of 10^5 values each
// (82 MB), on the Qt back end offscreen. Opening reads the series
// directory alone, so the window shows its 100 lines without reading a
// value; a Save after one series was renamed writes that series'
// directory record and nothing else:
//   build/bench/bench_gui --benchmark_filter=ZOLTDataWindow
// Reports the median and 95th percentile over 20 windows of the time from
// the start of the open to the first paint done, and, for the Save, its
// time and the 256-byte records of the file that changed.
// Target: the window shows its lines in under 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "core/text/disk_file.h"
#include "gui/data_file/zolt_data_document.h"
#include "gui/data_file/zolt_file_save.h"
#include "gui/framework/windowed_application.h"

namespace {

constexpr int kSeries = 100;
constexpr int kValues = 100000;
constexpr int kWindows = 20;

class ZOLTBenchApplication : public EWindowedApplication {
 public:
  ZOLTBenchApplication() : EWindowedApplication("Native data window") {}
};

struct ZOLTWindowBench {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<ZOLTBenchApplication> app;
  std::string folder, path, failure;

  ZOLTWindowBench() {
    if (!benchsupport::StartOffscreenFrame("/tmp/zolt_data_window_bench_screen.json", system, app, failure)) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zolt-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      failure = "no folder";
      return;
    }
    folder = pattern;
    path = folder + "/hundred.zol";
    // Series S000 .. S099, each its own ramp of values.
    std::vector<SeriesListEntry> entries(kSeries);
    std::vector<const SeriesListEntry*> pointers;
    for (int s = 0; s < kSeries; ++s) {
      std::snprintf(entries[s].name, sizeof entries[s].name, "S%03d", s);
      entries[s].observations = kValues;
      entries[s].commentCount = 1;
      std::snprintf(entries[s].comment1, sizeof entries[s].comment1, "ramp number %d", s);
      pointers.push_back(&entries[s]);
    }
    WriteEntriesReplacing(
        path, pointers,
        [](const SeriesListEntry& e, double* values) {
          for (int i = 0; i < e.observations; ++i) values[i] = e.name[3] + 0.001 * i;
        },
        "Saving File");
  }
  ~ZOLTWindowBench() {
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
    std::remove(folder.c_str());
  }

  // Opens a window on the file; the milliseconds until its first paint.
  double Open(ZOLTDataDocument*& window) {
    const auto start = std::chrono::steady_clock::now();
    window = new ZOLTDataDocument(*app);
    window->Activate();
    system->SizeClient(window->GetFrameWindow(), 900, 1500);
    window->OpenPath(path);
    ZOLTDataDocument* w = window;
    benchsupport::SettleUntil(system, [w] { return w->IsReady(); });
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
};

ZOLTWindowBench& TheZOLTWindowBench() {
  // Never destroyed: at exit Qt is gone before static objects are, and closing
  // the frame then crashed the run.
  static ZOLTWindowBench* bench = new ZOLTWindowBench;
  return *bench;
}

// 256-byte records that differ between two images of the file.
long ChangedRecords(const std::string& a, const std::string& b) {
  long changed = 0;
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t at = 0; at < n; at += 256)
    if (a.compare(at, 256, b, at, 256) != 0) ++changed;
  return changed;
}

std::string FileBytes(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

void BM_ZOLTDataWindowOpens(benchmark::State& state) {
  ZOLTWindowBench& bench = TheZOLTWindowBench();
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<double> times;
    int lines = 0, loaded = 0;
    for (int i = 0; i < kWindows; ++i) {
      ZOLTDataDocument* window = nullptr;
      times.push_back(bench.Open(window));
      lines = window->Items().Count();
      for (int item = 1; item <= window->EntryCount(); ++item) loaded += window->Entry(item)->loadedValues != nullptr;
      window->CloseWithoutPrompt();
      bench.system->Dispatch(false);
    }
    state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
    state.counters["p95_ms"] = benchsupport::Percentile(times, 0.95);
    state.counters["lines"] = lines;
    state.counters["series_loaded"] = loaded;
  }
}

void BM_ZOLTDataWindowSavesARename(benchmark::State& state) {
  ZOLTWindowBench& bench = TheZOLTWindowBench();
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  for (auto _ : state) {
    ZOLTDataDocument* window = nullptr;
    bench.Open(window);
    const std::string before = FileBytes(bench.path);
    SeriesListEntry image = *window->Entry(50);
    std::snprintf(image.name, sizeof image.name, "RENAMED");
    window->SetEntryImage(50, kEntryHeaderChanged, image);
    const auto start = std::chrono::steady_clock::now();
    window->Save();
    state.counters["save_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["records_changed"] = static_cast<double>(ChangedRecords(before, FileBytes(bench.path)));
    // The name back, for the next run.
    image = *window->Entry(50);
    std::snprintf(image.name, sizeof image.name, "S050");
    window->SetEntryImage(50, kEntryHeaderChanged, image);
    window->Save();
    window->CloseWithoutPrompt();
    bench.system->Dispatch(false);
  }
}

BENCHMARK(BM_ZOLTDataWindowOpens)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZOLTDataWindowSavesARename)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
