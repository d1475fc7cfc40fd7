// The regression-test, moving-window, nonparametric, density,
// differencing, equation, smoothing and filter wizards with 10^4 series
// and a last regression of 200 regressors, opened on the Qt back end,
// offscreen, timed from the dialog's making until the loop has handled
// what showing it posted, its first paint among it: the exclusion list
// holds the 200 coefficients, the general restriction table 200 rows of
// 201 cells, and the equation wizard's regressor field the 200
// regressors. Each series combo holds the 10^4 names.
//   build/bench/bench_wizards --benchmark_filter=StatisticsWizards
// Target: each wizard open within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/wizards/wizard_open_timer.h"
#include "estimation/output/last_regression.h"
#include "language/values/series_table.h"
#include "wizards/nonparametric/nonparametric_wizards.h"
#include "wizards/regression_tests/regression_test_wizards.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"

namespace {

constexpr int kStatisticsRegressors = 200;

// A regression on the first 200 series as the last one; answers its
// regressors as a field lists them.
std::string MakeLastRegressionOnFirstSeries() {
  RegWork w;
  InitRegWork(w);
  w.regressorCount = kStatisticsRegressors;
  AllocRegArraysPermanent(w);
  std::string field;
  char name[16];
  for (int i = 0; i < kStatisticsRegressors; ++i) {
    w.terms[i] = {SeriesByNumber(i + 1), 0};
    std::snprintf(name, sizeof name, "S%05d", i + 1);
    std::memset(LabelAt(w, i), 0, kLabelBytes);
    std::strcpy(LabelAt(w, i), name);
    field += name;
    field += ' ';
  }
  w.capabilities = 0xFF;
  SaveLastRegression(w);
  return field;
}

// The equation wizard with the regression's regressors typed in.
class FilledEquationWizard : public EquationDialogClass {
 public:
  FilledEquationWizard(WindowHost& host, std::string field) : EquationDialogClass(host), field_(std::move(field)) {}
  void InitDialog() override {
    EquationDialogClass::InitDialog();
    SetMultilineText(kEquationList, field_.c_str());
  }

 private:
  std::string field_;
};

// Milliseconds from making the dialog until the loop has handled what its
// showing posted, the first paint among it (a second pass takes what the
// first posted in turn).
double OpenStatisticsWizard(WizardOpenBench& bench, const std::function<std::unique_ptr<EDialog>()>& make) {
  const auto start = WizardClock::now();
  std::unique_ptr<EDialog> dialog = make();
  dialog->ShowModeless();
  bench.Dispatch();
  bench.Dispatch();
  const double ms = std::chrono::duration<double, std::milli>(WizardClock::now() - start).count();
  dialog.reset();
  bench.Dispatch();
  return ms;
}

void BM_StatisticsWizardsOpenWithTenThousandSeries(benchmark::State& state) {
  WizardOpenBench bench(state, "Statistics Wizards");
  if (!bench.Ready()) return;
  MakeWizardWorkspace({.series = 10000});
  const std::string field = MakeLastRegressionOnFirstSeries();
  WindowHost& host = bench.App();
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<EDialog>()>>> wizards = {
      {"exclusion", [&] { return std::make_unique<ExclusionDialogClass>(host); }},
      {"constants", [&] { return std::make_unique<ConstantRestrictionDialogClass>(host, 0); }},
      {"general", [&] { return std::make_unique<ConstantRestrictionDialogClass>(host, 1); }},
      {"mvstats", [&] { return std::make_unique<MVStatsDialogClass>(host); }},
      {"npreg", [&] { return std::make_unique<NPRegDialogClass>(host); }},
      {"density", [&] { return std::make_unique<DensityDialogClass>(host); }},
      {"differ", [&] { return std::make_unique<DifferDialogClass>(host); }},
      {"equation", [&] { return std::make_unique<FilledEquationWizard>(host, field); }},
      {"esmooth", [&] { return std::make_unique<ESmoothDialogClass>(host); }},
      {"filter", [&] { return std::make_unique<FilterDialogClass>(host); }},
  };
  for (auto _ : state)
    for (const auto& wizard : wizards)
      bench.TimeOpenings(wizard.first, [&] { return OpenStatisticsWizard(bench, wizard.second); });
}
BENCHMARK(BM_StatisticsWizardsOpenWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
