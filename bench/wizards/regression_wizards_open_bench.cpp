// The statistics and regression wizards with 10^4 series and a last
// regression of 200 regressors: each opened on the Qt back end, offscreen,
// timed from the making of its object to its first paint (a label the
// framework paints itself reports it), with the regressor field filled
// from the last regression.
//   build/bench/bench_wizards --benchmark_filter=RegressionWizards
// Target: every wizard within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/wizards/wizard_open_timer.h"
#include "estimation/output/last_regression.h"
#include "language/values/series_table.h"
#include "wizards/regression/ddv_wizard.h"
#include "wizards/regression/linear_regression_wizard.h"
#include "wizards/regression/preg_wizard.h"
#include "wizards/regression/rls_wizard.h"
#include "wizards/statistics/stats_wizard.h"
#include "wizards/statistics/vcv_wizard.h"

namespace {

constexpr int kRegressors = 200;
constexpr int kLagsPerSeries = 4;
// The label the bench paints: "Series" or "Variables" of the two
// statistics wizards, "Dependent Variable" of the others.
constexpr int kFirstLabel = 3;
constexpr int kDependentLabel = 4;

// LINREG S00001 with # S00002{0 TO 3} ... over 200 terms.
void MakeLastRegression() {
  RegWork w;
  InitRegWork(w);
  w.capabilities = 0x3f;
  w.regressorCount = kRegressors;
  AllocRegWork(w, 0);
  for (int i = 0; i < kRegressors; ++i)
    w.terms[i] = {SeriesByNumber(2 + i / kLagsPerSeries), static_cast<std::int32_t>(i % kLagsPerSeries)};
  w.dependent = SeriesByNumber(1);
  SaveLastRegression(w);
}

// The openings' counters, and "<name>_field_chars", the length of the
// regressor field (control regressorField, 0 for none) as it opened.
template <class Wizard, int Label = kDependentLabel>
void TimeRegressionWizard(benchmark::State& state, WizardOpenBench& bench, const std::string& name,
                          int regressorField) {
  std::string field;
  bench.TimeOpenings(name, [&] {
    return OpenLabelWatched<Wizard, Label>(bench, [&](auto& wizard) {
      if (regressorField) field = wizard.FieldText(regressorField);
    });
  });
  if (!field.empty()) state.counters[name + "_field_chars"] = static_cast<double>(field.size());
}

void BM_RegressionWizardsOpenWithTenThousandSeries(benchmark::State& state) {
  WizardOpenBench bench(state, "Regression wizards");
  if (!bench.Ready()) return;
  MakeWizardWorkspace({.series = 10000});
  MakeLastRegression();
  for (auto _ : state) {
    TimeRegressionWizard<StatsDialogClass, kFirstLabel>(state, bench, "stats", 0);
    TimeRegressionWizard<VCVDialogClass, kFirstLabel>(state, bench, "vcv", 0);
    TimeRegressionWizard<RegressionDialogClass>(state, bench, "linreg", kRegressionRegressors);
    TimeRegressionWizard<DDVDialogClass>(state, bench, "ddv", kDDVRegressors);
    TimeRegressionWizard<PRegDialogClass>(state, bench, "preg", kPRegRegressors);
    TimeRegressionWizard<RLSDialogClass>(state, bench, "rls", kRLSRegressors);
  }
}
BENCHMARK(BM_RegressionWizardsOpenWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
