// The Box-Jenkins, GARCH and unit-root wizards with 10^4 series, 200
// equations and 200 models: each opened on the Qt back end, offscreen,
// timed from the wizard's making to the loop going idle with its first
// paint done (a label of each counts the paints), and the filling of its
// controls on its own.
//   build/bench/bench_wizards --benchmark_filter=BoxJenkinsGarchUnitRoot
// Target: each opens within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "bench/wizards/wizard_open_timer.h"
#include "wizards/box_jenkins/box_jenkins_wizard.h"
#include "wizards/garch/garch_multivariate_wizard.h"
#include "wizards/garch/garch_univariate_wizard.h"
#include "wizards/unit_root/unit_root_wizard.h"

namespace {

// Each of the four has a label 3.
constexpr int kTimeSeriesLabel = 3;

// The openings' counters and "<name>_init_median_ms", the filling's.
template <class Wizard>
void TimeTimeSeriesWizard(benchmark::State& state, WizardOpenBench& bench, const std::string& name) {
  std::vector<double> inits;
  bench.TimeOpenings(name, [&] {
    return OpenLabelWatched<Wizard, kTimeSeriesLabel>(bench, [&](auto& wizard) { inits.push_back(wizard.initMs); });
  });
  state.counters[name + "_init_median_ms"] = benchsupport::Percentile(inits, 0.5);
}

void BM_BoxJenkinsGarchUnitRootWizardsOpen(benchmark::State& state) {
  WizardOpenBench bench(state, "Time Series Wizards");
  if (!bench.Ready()) return;
  MakeWizardWorkspace({.series = 10000, .equations = 200, .models = 200});
  for (auto _ : state) {
    TimeTimeSeriesWizard<BoxJenkDialogClass>(state, bench, "boxjenk");
    TimeTimeSeriesWizard<GARCHUVDialogClass>(state, bench, "garch_uv");
    TimeTimeSeriesWizard<GARCHMVDialogClass>(state, bench, "garch_mv");
    TimeTimeSeriesWizard<UnitRootDialogClass>(state, bench, "unit_root");
  }
}
BENCHMARK(BM_BoxJenkinsGarchUnitRootWizardsOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
