// Copying a selection of 10^5 rows by 10 numeric columns from an export
// document onto the system clipboard, on the Qt back end offscreen, and
// reading it back as a paste does. Copy takes the selection and offers
// its formats; a format is written when it is read. The runs time, from
// the command on: Copy then its text read back; Copy Special (what a
// matrix or report window's Ctrl+C does) then the text read back; Copy
// Special then every format it offers read back. The report gives the
// median of the runs in milliseconds, wall clock and processor time (a
// busy machine stretches the first), the time of the command alone, the
// bytes of the text and the formats offered (a Lotus worksheet holds
// 65536 rows and a BIFF sheet 65535, so Copy Special of 10^5 rows offers
// five):
//   build/bench/bench_gui --benchmark_filter=Copy
// Target: Copy Special then the text read back under 2 s.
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

// The formats read back after each copy.
enum class ReadBack { kText, kEveryFormat };

// kCopyRuns copies made by copy(), each timed from the command until the
// formats asked for were read back from the clipboard.
template <class Copy>
void TimeCopies(benchmark::State& state, Copy copy, ReadBack read) {
  CopyBench& bench = TheCopyBench();
  if (!bench.failure.empty()) {
    state.SkipWithError(bench.failure.c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<double> times, processor, commands;
    std::size_t textBytes = 0;
    int formats = 0;
    for (int i = 0; i < kCopyRuns; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const std::clock_t cpuStart = std::clock();
      if (!copy(*bench.document)) {
        state.SkipWithError("the clipboard refused the copy");
        return;
      }
      commands.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      std::string text;
      GetClipboardText(*bench.system, text);
      formats = 0;
      for (const ClipboardKind kind : kCopyFormatOrder) {
        if (!IsClipboardKindAvailable(*bench.system, kind)) continue;
        ++formats;
        std::string bytes;
        if (read == ReadBack::kEveryFormat) GetClipboardBytes(*bench.system, kind, bytes);
      }
      processor.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      textBytes = text.size();
    }
    std::sort(times.begin(), times.end());
    std::sort(processor.begin(), processor.end());
    std::sort(commands.begin(), commands.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["cpu_median_ms"] = processor[processor.size() / 2];
    state.counters["command_median_ms"] = commands[commands.size() / 2];
    state.counters["text_bytes"] = static_cast<double>(textBytes);
    state.counters["formats"] = formats;
  }
}

void BM_CopyThenText(benchmark::State& state) {
  TimeCopies(state, [](NumberTable& d) { return d.CopyToClipboard(EExportDocument::kCopyFormat); }, ReadBack::kText);
}

void BM_CopySpecialThenText(benchmark::State& state) {
  TimeCopies(state, [](NumberTable& d) { return d.CopySpecialToClipboard(); }, ReadBack::kText);
}

void BM_CopySpecialThenEveryFormat(benchmark::State& state) {
  TimeCopies(state, [](NumberTable& d) { return d.CopySpecialToClipboard(); }, ReadBack::kEveryFormat);
}

BENCHMARK(BM_CopyThenText)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySpecialThenText)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySpecialThenEveryFormat)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
