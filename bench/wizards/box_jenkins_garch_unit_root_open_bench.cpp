// The Box-Jenkins, GARCH and unit-root wizards with 10^4 series, 200
// equations and 200 models: each opened on the Qt back end, offscreen,
// timed from the wizard's making to the loop going idle with its first
// paint done (a label of each counts the paints).
//   build/bench/bench_wizards --benchmark_filter=BoxJenkinsGarchUnitRoot
// Target: each opens within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/memory/eobject.h"
#include "gui/windowed_application.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/equation_value.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "platform/qt_module.h"
#include "wizards/box_jenkins/box_jenkins_wizard.h"
#include "wizards/garch/garch_multivariate_wizard.h"
#include "wizards/garch/garch_univariate_wizard.h"
#include "wizards/unit_root/unit_root_wizard.h"

namespace {

constexpr int kTimeSeriesSeries = 10000;
constexpr int kTimeSeriesEquations = 200;
constexpr int kTimeSeriesModels = 200;
constexpr int kTimeSeriesSamples = 20;

class TimeSeriesBenchApplication : public EWindowedApplication {
 public:
  TimeSeriesBenchApplication() : EWindowedApplication("Time Series Wizards") {}
};

void MakeTimeSeriesWorkspace() {
  InitInterpreter();
  InstallSeriesValueKind();
  ResetLanguageState();
  char name[16];
  for (int i = 1; i <= kTimeSeriesSeries; ++i) {
    std::snprintf(name, sizeof name, "S%05d", i);
    SeriesVariableByName(name);
  }
  EnsureEquationCount(kTimeSeriesEquations);
  for (int i = 0; i < kTimeSeriesModels; ++i) MODEL::Create(kPoolPermanent)->Register();
}

// A wizard whose label 3 (each of the four has one) is painted by a
// counter once the wizard has filled its controls: the first paint of the
// dialog paints it.
template <class Wizard>
class TimedTimeSeriesWizard : public Wizard {
 public:
  using Wizard::Wizard;
  void InitDialog() override {
    const auto start = std::chrono::steady_clock::now();
    Wizard::InitDialog();
    initMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    platform::DialogSystem& dialogs = this->Host().System()->TemplateDialogs();
    const platform::WindowId label = dialogs.PaintControlItself(this->Window(), this->ControlToId(3));
    dialogs.BindSurface(label, &counter_);
  }
  bool Painted() const { return counter_.paints > 0; }
  double initMs = 0;  // filling the controls

 private:
  struct PaintCounter : platform::WindowHandler {
    int paints = 0;
    long Handle(platform::WindowId, const platform::WindowEvent& e) override {
      if (e.kind == platform::EventKind::kPaint) ++paints;
      return 0;
    }
  } counter_;
};

// Made, filled, shown and painted; the time, and that of filling in init.
template <class Wizard>
double OpenTimeSeriesWizard(platform::WindowSystem* system, EWindowedApplication& app, double& init) {
  const auto start = std::chrono::steady_clock::now();
  TimedTimeSeriesWizard<Wizard> wizard(app);
  wizard.ShowModeless();
  while (!wizard.Painted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    system->Dispatch(false);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  init = wizard.initMs;
  wizard.Finish();
  system->Dispatch(false);
  return ms;
}

template <class Wizard>
void TimeWizard(benchmark::State& state, platform::WindowSystem* system, EWindowedApplication& app,
                const char* name) {
  std::vector<double> times, inits;
  for (int i = 0; i < kTimeSeriesSamples; ++i) {
    double init = 0;
    times.push_back(OpenTimeSeriesWizard<Wizard>(system, app, init));
    inits.push_back(init);
  }
  std::sort(times.begin(), times.end());
  std::sort(inits.begin(), inits.end());
  state.counters[std::string(name) + "_median_ms"] = times[times.size() / 2];
  state.counters[std::string(name) + "_max_ms"] = times.back();
  state.counters[std::string(name) + "_init_median_ms"] = inits[inits.size() / 2];
}

void BM_BoxJenkinsGarchUnitRootWizardsOpen(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  platform::WindowSystem* system = platform::LoadQtWindowSystem(reason);
  if (!system) {
    state.SkipWithError(reason.c_str());
    return;
  }
  TimeSeriesBenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  MakeTimeSeriesWorkspace();
  for (auto _ : state) {
    TimeWizard<BoxJenkDialogClass>(state, system, app, "boxjenk");
    TimeWizard<GARCHUVDialogClass>(state, system, app, "garch_uv");
    TimeWizard<GARCHMVDialogClass>(state, system, app, "garch_mv");
    TimeWizard<UnitRootDialogClass>(state, system, app, "unit_root");
  }
  app.ReleaseWindowSystem();
}
BENCHMARK(BM_BoxJenkinsGarchUnitRootWizardsOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
