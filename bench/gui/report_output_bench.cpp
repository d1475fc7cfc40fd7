// A titled report of 10^4 rows and 10 columns handed to OutputReport on
// the Qt back end, offscreen, as an estimation instruction hands over its
// table: the copy kept in the report history (with the "Report Windows"
// menu rebuilt), the report window made on its own copy, activated, and
// the loop run until its first paint is done, after a small report took
// the first window's one-time costs. The report gives the median and the
// largest of 9 in milliseconds:
//   build/bench/bench_gui --benchmark_filter=ReportOutput
// Target: under 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "core/app/window_requests.h"
#include "core/report/output_report.h"
#include "core/report/report_history.h"
#include "core/report/spread_report.h"
#include "gui/framework/document_manager.h"
#include "gui/report/zolt_report.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"

namespace {

constexpr int kReportBenchRows = 10000;
constexpr int kReportBenchColumns = 10;
constexpr int kReportBenchOpenings = 9;

class ReportBenchApplication : public EWindowedApplication {
 public:
  ReportBenchApplication() : EWindowedApplication("Report windows") {}
};

// A label column and nine columns of reals, under headings.
SPREADREPORT* MakeBenchReport(int rows) {
  SPREADREPORT* report = CreateReport(kPoolPermanent, 0);
  report->SetTitle("Benchmark Report");
  std::mt19937_64 random(20261214);
  std::normal_distribution<double> normal(0.0, 100.0);
  for (int c = 0; c < kReportBenchColumns; ++c)
    report->DefineColumn(c, 0, c == 0 ? 'N' : 0, ("C" + std::to_string(c)).c_str(), ReportAttribute::kHeaderCentred);
  for (int r = 0; r < rows; ++r) {
    report->AddLabel(r, 0, kCellLeft, ("row" + std::to_string(r)).c_str());
    for (int c = 1; c < kReportBenchColumns; ++c) report->AddNumber(r, c, kCellDecimal, normal(random));
  }
  return report;
}

// The report window made last, settled until painted; null when none.
ZOLTReport* ShowAndSettle(platform::WindowSystem* system, EDocumentManager& documents, SPREADREPORT* report) {
  OutputReport(report, report->Title());
  auto* window = dynamic_cast<ZOLTReport*>(documents.GetActiveDocument());
  if (!window || !benchsupport::SettleUntil(system, [&] { return window->IsReady(); })) return nullptr;
  return window;
}

void BM_ReportOutput10000x10(benchmark::State& state) {
  std::string failure;
  platform::WindowSystem* system = nullptr;
  std::unique_ptr<ReportBenchApplication> frame;
  if (!benchsupport::StartOffscreenFrame("/tmp/zolt_report_bench_screen.json", system, frame, failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  ReportBenchApplication& app = *frame;
  WindowedRequests requests(app);
  InstallWindowRequests(&requests);
  SPREADREPORT* small = MakeBenchReport(2);
  if (ZOLTReport* window = ShowAndSettle(system, app.Documents(), small)) {
    window->Close();
    benchsupport::SettleUntil(system, [] { return true; });
  }
  delete small;
  SPREADREPORT* report = MakeBenchReport(kReportBenchRows);
  for (auto _ : state) {
    std::vector<double> times;
    for (int k = 0; k < kReportBenchOpenings; ++k) {
      const auto start = std::chrono::steady_clock::now();
      ZOLTReport* window = ShowAndSettle(system, app.Documents(), report);
      if (!window) {
        state.SkipWithError("the window never showed");
        break;
      }
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      window->Close();
      benchsupport::SettleUntil(system, [] { return true; });
    }
    if (!times.empty()) {
      state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
      state.counters["max_ms"] = benchsupport::Percentile(times, 1.0);
    }
  }
  delete report;
  TheReportHistory().Clear();
  InstallWindowRequests(nullptr);
  app.Documents().CloseDocuments(nullptr, 0);
  app.ReleaseWindowSystem();
}

BENCHMARK(BM_ReportOutput10000x10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
