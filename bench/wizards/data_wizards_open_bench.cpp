// The data, pseudo-code, scatter, transformation and X11 wizards with 10^4
// series and 10^4 user variables, opened on the Qt back end, offscreen,
// timed from the dialog's making through two passes of the loop, which
// deliver the paint the show posts (the scatter wizard: until its list of
// available series has drawn rows as well).
//   build/bench/bench_wizards --benchmark_filter=WizardsOpen
// Target: each wizard open within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/wizards/wizard_open_timer.h"
#include "wizards/data/zolt_data_wizard.h"
#include "wizards/pseudo_code/monte_carlo_wizard.h"
#include "wizards/pseudo_code/rolling_wizard.h"
#include "wizards/scatter/scatter_wizard.h"
#include "wizards/transform/transform_wizard.h"
#include "wizards/transform/x11_wizard.h"

namespace {

// A wizard opened only to be closed: closing writes nothing.
template <class Wizard>
class OpenedOnly : public Wizard {
 public:
  using Wizard::Wizard;
  void ApplyResults() override {}
};

// One opening of the wizard, made by the caller: at least two passes of
// the loop (the show posts the paint, the paint may post more), then until
// painted(), when given, holds.
template <class Wizard>
double OpenDataWizard(WizardOpenBench& bench, Wizard&& wizard, const std::function<bool()>& painted = {}) {
  const auto start = WizardClock::now();
  int passes = 0;
  const double ms =
      bench.ShowUntilPainted(wizard, start, [&] { return passes++ >= 2 && (!painted || painted()); });
  bench.Finish(wizard);
  return ms;
}

void BM_DataWizardsOpenWithTenThousandSeries(benchmark::State& state) {
  WizardOpenBench bench(state, "Data wizards");
  if (!bench.Ready()) return;
  MakeWizardWorkspace({.series = 10000, .variables = 10000});
  ZOLTDataWiz native;
  native.calendar.SetDefault();
  native.entries = 100;
  EWindowedApplication& app = bench.App();
  for (auto _ : state) {
    bench.TimeOpenings("transform", [&] { return OpenDataWizard(bench, OpenedOnly<TransformDialogClass>(app)); });
    bench.TimeOpenings("x11", [&] { return OpenDataWizard(bench, OpenedOnly<X11DialogClass>(app)); });
    bench.TimeOpenings("scatter", [&] {
      OpenedOnly<AvailableSeriesWatched<ScatterDialogClass, ScatterDialogClass::kAvailable>> scatter(app);
      return OpenDataWizard(bench, scatter, [&] { return scatter.Painted(); });
    });
    bench.TimeOpenings("monte_carlo", [&] { return OpenDataWizard(bench, OpenedOnly<MCWizardDialogClass>(app)); });
    bench.TimeOpenings("rolling", [&] { return OpenDataWizard(bench, OpenedOnly<RollingWizardDialogClass>(app)); });
    bench.TimeOpenings("zolt_data",
                       [&] { return OpenDataWizard(bench, OpenedOnly<ZOLTWizardClass>(app, native)); });
  }
}
BENCHMARK(BM_DataWizardsOpenWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
