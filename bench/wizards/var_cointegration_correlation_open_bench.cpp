// The cointegration, correlation, series-creation, VAR and forecast
// wizards opened on the Qt back end, offscreen, with 10^4 series, 200
// equations and 200 models defined: each sample makes the wizard's
// dialog, shows it and runs the loop until the dialog's first paint is
// done. The report gives each wizard's median and slowest of 20 samples
// in milliseconds:
//   build/bench/bench_wizards --benchmark_filter=VarCointegrationCorrelation
// Target: each opens within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <memory>
#include <utility>

#include "bench/wizards/wizard_open_timer.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/var/var_wizards.h"

namespace {

// Counts the paints of widgets in windows with a given title.
class TsPaintWatch : public QObject {
 public:
  explicit TsPaintWatch(QString title) : title_(std::move(title)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~TsPaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* widget = qobject_cast<QWidget*>(object);
      if (widget && widget->window()->windowTitle() == title_) ++paints;
    }
    return false;
  }
  int paints = 0;

 private:
  QString title_;
};

struct TsWizard {
  const char* name;
  const char* title;
  std::unique_ptr<WizardDialogClass> (*make)(WindowHost&);
};
const TsWizard kTsWizards[] = {
    {"vorn", "VORN Wizard", &MakeVORNDialog},
    {"coint_test", "Cointegration Test Wizard", &MakeCointTestDialog},
    {"coint_estimate", "Cointegration Estimation Wizard", &MakeCointEstimateDialog},
    {"autocorrelations", "Autocorrelations Wizard", &MakeCorrsDialog},
    {"cross", "Cross-Correlations/Covariances", &MakeCrossDialog},
    {"create", "Data Creation", &MakeCreateDialog},
    {"var", "VAR Wizard", &MakeVARDialog},
    {"var_forecast", "Linear Systems Forecasts", &MakeVARForecastDialog},
    {"uforecast", "Univariate Forecasting/Simulation", &MakeUForecastDialog},
};

double OpenTsWizard(WizardOpenBench& bench, const TsWizard& wizard) {
  TsPaintWatch watch(wizard.title);
  const auto start = WizardClock::now();
  std::unique_ptr<WizardDialogClass> dialog = wizard.make(bench.App());
  const double ms = bench.ShowUntilPainted(*dialog, start, [&] { return watch.paints > 0; });
  // Cancel: the dialog goes without writing anything.
  dialog->Handle(dialog->Window(),
                 {platform::DialogEventKind::kCommand, platform::kCancelId, platform::kNotifyClicked});
  bench.Dispatch();
  return ms;
}

void BM_VarCointegrationCorrelationWizardsOpen(benchmark::State& state) {
  WizardOpenBench bench(state, "Time Series Wizards");
  if (!bench.Ready()) return;
  MakeWizardWorkspace({.series = 10000, .equations = 200, .models = 200});
  for (auto _ : state)
    for (const TsWizard& wizard : kTsWizards)
      bench.TimeOpenings(wizard.name, [&] { return OpenTsWizard(bench, wizard); });
}
BENCHMARK(BM_VarCointegrationCorrelationWizardsOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
