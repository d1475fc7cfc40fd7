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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/windowed_application.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/equation_value.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "platform/qt_module.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/var/var_wizards.h"

namespace {

constexpr int kTsSeries = 10000;
constexpr int kTsEquations = 200;
constexpr int kTsModels = 200;
constexpr int kTsSamples = 20;

class TsBenchApplication : public EWindowedApplication {
 public:
  TsBenchApplication() : EWindowedApplication("Time Series Wizards") {}
};

void MakeTsWorkspace() {
  InitInterpreter();
  InstallSeriesValueKind();
  InstallEquationValues();
  InstallModelValues();
  ResetLanguageState();
  char name[16];
  for (int i = 1; i <= kTsSeries; ++i) {
    std::snprintf(name, sizeof name, "S%05d", i);
    SeriesVariableByName(name);
  }
  for (int i = 1; i <= kTsEquations; ++i) {
    std::snprintf(name, sizeof name, "EQ%03d", i);
    FindOrCreateVariable(name, typeid_::kEquation);
  }
  for (int i = 1; i <= kTsModels; ++i) {
    std::snprintf(name, sizeof name, "MOD%03d", i);
    FindOrCreateVariable(name, typeid_::kModel);
  }
}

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

void BM_VarCointegrationCorrelationWizardsOpen(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  platform::WindowSystem* system = platform::LoadQtWindowSystem(reason);
  if (!system) {
    state.SkipWithError(reason.c_str());
    return;
  }
  TsBenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  MakeTsWorkspace();
  for (auto _ : state) {
    for (const TsWizard& wizard : kTsWizards) {
      std::vector<double> times;
      for (int i = 0; i < kTsSamples; ++i) {
        TsPaintWatch watch(wizard.title);
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<WizardDialogClass> dialog = wizard.make(app);
        dialog->ShowModeless();
        while (watch.paints == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
          system->Dispatch(false);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Cancel: the dialog goes without writing anything.
        dialog->Handle(dialog->Window(), {platform::DialogEventKind::kCommand, platform::kCancelId,
                                          platform::kNotifyClicked});
        system->Dispatch(false);
      }
      std::sort(times.begin(), times.end());
      state.counters[std::string(wizard.name) + "_median_ms"] = times[times.size() / 2];
      state.counters[std::string(wizard.name) + "_max_ms"] = times.back();
    }
  }
  app.ReleaseWindowSystem();
}
BENCHMARK(BM_VarCointegrationCorrelationWizardsOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
