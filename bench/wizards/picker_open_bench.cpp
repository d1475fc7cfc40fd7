// The pickers with 10^4 series: "Select Variables" and "Select Regressors"
// opened on the Qt back end, offscreen, timed from the dialog's making to
// the loop going idle with its first paint done; and a 4000-character
// regressor field parsed into the regressor list; the series-table
// snapshot both pickers take.
//   build/bench/bench_wizards
// Targets: a picker open within one frame (16 ms); the field in 1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/wizards/wizard_open_timer.h"
#include "wizards/framework/picker_templates.h"
#include "wizards/framework/pickers.h"

namespace {

constexpr WizardWorkspace kPickerWorkspace{.series = 10000};
constexpr std::size_t kFieldLength = 4000;

// A field of regressors with lag lists, cut at a blank before 4000 characters.
std::string RegressorField() {
  std::string field;
  for (int i = 1;; ++i) {
    char item[32];
    std::snprintf(item, sizeof item, i % 3 ? "S%05d " : "S%05d{1 TO 4 12} ", i);
    if (field.size() + std::strlen(item) > kFieldLength) break;
    field += item;
  }
  return field;
}

// The picker opened on an empty choice of the kind it edits.
template <class Picker, class Chosen>
double OpenPicker(WizardOpenBench& bench) {
  const auto start = WizardClock::now();
  Chosen chosen;
  AvailableSeriesWatched<Picker, kPickerAvailable> picker(bench.App(), chosen);
  const double ms = bench.ShowUntilPainted(picker, start, [&] { return picker.Painted(); });
  bench.Finish(picker);
  return ms;
}

void BM_PickersOpenWithTenThousandSeries(benchmark::State& state) {
  WizardOpenBench bench(state, "Pickers");
  if (!bench.Ready()) return;
  MakeWizardWorkspace(kPickerWorkspace);
  for (auto _ : state) {
    bench.TimeOpenings("variables", [&] { return OpenPicker<DepvarDialogClass, DepvarList>(bench); });
    bench.TimeOpenings("regressors", [&] { return OpenPicker<RegressorsDialogClass, RegressItemList>(bench); });
  }
}
BENCHMARK(BM_PickersOpenWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RegressorFieldOf4000Characters(benchmark::State& state) {
  MakeWizardWorkspace(kPickerWorkspace);
  const std::string field = RegressorField();
  RegressItemList list;
  int error = 0;
  if (!list.ParseText(field.c_str(), &error)) {
    state.SkipWithError("the field did not parse");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(list.ParseText(field.c_str(), &error));
  state.counters["items"] = list.Count();
  state.counters["characters"] = static_cast<double>(field.size());
}
BENCHMARK(BM_RegressorFieldOf4000Characters)->Unit(benchmark::kMicrosecond);

// The snapshot of the series table both pickers take when they open.
void BM_SeriesListSnapshotOfTenThousand(benchmark::State& state) {
  MakeWizardWorkspace(kPickerWorkspace);
  for (auto _ : state) {
    SeriesList list(true);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_SeriesListSnapshotOfTenThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
