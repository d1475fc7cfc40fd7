// The report grid: filling a report of statistics cell by cell, sorting
// its rows and printing it as text.
#include <benchmark/benchmark.h>

#include <string_view>

#include "core/memory/ememory.h"
#include "core/report/spread_report.h"
#include "core/text/output_sink.h"

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 5;

void Fill(SPREADREPORT& report) {
  for (int r = 0; r < kRows; ++r) {
    report.AddText(r, 0, kCellLeft, "coefficient", 0);
    for (int c = 1; c < kColumns; ++c) report.AddNumber(r, c, kCellDecimal, (r * 7919 % 1000) * 0.001 + c);
  }
}

// An empty report made and deleted: normal (0) and small (1) capacities.
void BM_CreateEmpty(benchmark::State& state) {
  for (auto _ : state) {
    SPREADREPORT* report = CreateReport(kPoolPermanent, static_cast<int>(state.range(0)));
    delete report;
  }
}
BENCHMARK(BM_CreateEmpty)->Arg(0)->Arg(1);

void BM_FillReport(benchmark::State& state) {
  for (auto _ : state) {
    SPREADREPORT* report = CreateReport(kPoolPermanent, 0);
    Fill(*report);
    delete report;
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_FillReport);

// Refilling a cleared report: the arrays are kept, so this is the cost of
// the cells alone.
void BM_RefillReport(benchmark::State& state) {
  SPREADREPORT* report = CreateReport(kPoolPermanent, 0);
  for (auto _ : state) {
    report->Clear();
    Fill(*report);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
  delete report;
}
BENCHMARK(BM_RefillReport);

void BM_SortRows(benchmark::State& state) {
  SPREADREPORT* report = CreateReport(kPoolPermanent, 0);
  Fill(*report);
  for (auto _ : state) {
    report->SortRows(1, 0, kReportLast);
    report->ReverseRows(0, kRows - 1);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  delete report;
}
BENCHMARK(BM_SortRows);

class NullSink : public OutputSink {
 public:
  bool PutLine(std::string_view) override { return true; }
};

void BM_PrintReport(benchmark::State& state) {
  SPREADREPORT* report = CreateReport(kPoolPermanent, 0);
  Fill(*report);
  report->FormatColumns(1, kReportLast, 10);
  NullSink sink;
  for (auto _ : state) report->PrintToUnit(&sink);
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
  delete report;
}
BENCHMARK(BM_PrintReport);

}  // namespace
