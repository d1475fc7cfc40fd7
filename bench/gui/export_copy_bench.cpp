// Copying a selection of 10^5 rows by 10 numeric columns from an export
// document onto the system clipboard, on the Qt back end offscreen: from
// the command to the data on the clipboard, as tab-delimited text (Copy)
// and in the seven formats of Copy Special. The report gives the median
// of the runs in milliseconds, wall clock and processor time (a busy
// machine stretches the first), the bytes put in one format and the
// formats on the clipboard (a Lotus worksheet holds 65536 rows, so Copy
// Special of 10^5 rows puts six):
//   build/bench/bench_gui --benchmark_filter=Copy
// Target: Copy at most 500 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/clipboard_kinds.h"
#include "gui/export/export_document.h"
#include "gui/framework/windowed_application.h"
#include "platform/clipboard.h"
#include "platform/qt_module.h"

namespace {

constexpr int kCopyRows = 100000, kCopyColumns = 10;
constexpr int kCopyRuns = 5;

class CopyBenchApplication : public EWindowedApplication {
 public:
  CopyBenchApplication() : EWindowedApplication("Copying") {}
};

// Every cell a number, the whole table selected.
class NumberTable : public EExportDocument {
 public:
  explicit NumberTable(WindowHost& host) : EWindow(host), EDocument(host), EExportDocument(host) {}
  int GetExportRowCount(int) override { return kCopyRows; }
  int GetExportColumnCount(int) override { return kCopyColumns; }
  int IsRowExported(int, int row) override { return row < kCopyRows; }
  int IsColumnExported(int, int column) override { return column < kCopyColumns; }
  void GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) override {
    text = "Series" + std::to_string(column + 1);
    info.width = 12;
  }
  void GetExportCell(int row, int column, std::string&, double* value, int* kind, ExportCellInfo&) override {
    *value = row * 0.25 + column * 1000.125;
    *kind = kExportReal;
  }
};

struct CopyBench {
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<CopyBenchApplication> app;
  NumberTable* document = nullptr;
  std::string failure;

  CopyBench() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    system = platform::LoadQtWindowSystem(failure);
    if (!system) return;
    app = std::make_unique<CopyBenchApplication>();
    if (!app->SetUpMainWindow(system, {})) {
      failure = "no frame";
      return;
    }
    document = new NumberTable(*app);
  }
};

CopyBench& TheCopyBench() {
  static CopyBench bench;
  return bench;
}

// kCopyRuns copies made by copy(), timed from the command until it
// returns with the data on the clipboard.
template <class Copy>
void TimeCopies(benchmark::State& state, Copy copy, const std::string& format) {
  CopyBench& bench = TheCopyBench();
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<double> times, processor;
    for (int i = 0; i < kCopyRuns; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const std::clock_t cpuStart = std::clock();
      if (!copy(*bench.document)) {
        state.SkipWithError("the clipboard refused the copy");
        return;
      }
      processor.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::sort(processor.begin(), processor.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["cpu_median_ms"] = processor[processor.size() / 2];
    std::string bytes;
    bench.system->SystemClipboard().Get(format, bytes);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    int formats = 0;
    for (const ClipboardKind kind : kCopyFormatOrder) formats += IsClipboardKindAvailable(*bench.system, kind);
    state.counters["formats"] = formats;
  }
}

void BM_CopyTabDelimited(benchmark::State& state) {
  TimeCopies(state, [](NumberTable& d) { return d.CopyToClipboard(EExportDocument::kCopyFormat); }, "Text");
}

void BM_CopySpecialSevenFormats(benchmark::State& state) {
  TimeCopies(state, [](NumberTable& d) { return d.CopySpecialToClipboard(); }, "Biff3");
}

BENCHMARK(BM_CopyTabDelimited)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySpecialSevenFormats)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
