// The statistics and regression wizards with 10^4 series and a last
// regression of 200 regressors: each opened on the Qt back end, offscreen,
// timed from the making of its object to its first paint (a label the
// framework paints itself reports it), with the regressor field filled
// from the last regression.
//   build/bench/bench_wizards --benchmark_filter=RegressionWizards
// Target: every wizard within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "estimation/output/last_regression.h"
#include "gui/windowed_application.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/value_kinds.h"
#include "platform/qt_module.h"
#include "wizards/regression/ddv_wizard.h"
#include "wizards/regression/linear_regression_wizard.h"
#include "wizards/regression/preg_wizard.h"
#include "wizards/regression/rls_wizard.h"
#include "wizards/statistics/stats_wizard.h"
#include "wizards/statistics/vcv_wizard.h"

namespace {

constexpr int kRegressionSeries = 10000;
constexpr int kRegressors = 200;
constexpr int kLagsPerSeries = 4;
constexpr int kOpenings = 20;
// The label the bench paints: "Series" or "Variables" of the two
// statistics wizards, "Dependent Variable" of the others.
constexpr int kFirstLabel = 3;
constexpr int kDependentLabel = 4;

class RegressionBenchApplication : public EWindowedApplication {
 public:
  RegressionBenchApplication() : EWindowedApplication("Regression wizards") {}
};

// 10^4 series and LINREG S00001 with # S00002{0 TO 3} ... over 200 terms.
void MakeSeriesAndLastRegression() {
  InitInterpreter();
  InstallSeriesValueKind();
  ResetLanguageState();
  char name[16];
  for (int i = 1; i <= kRegressionSeries; ++i) {
    std::snprintf(name, sizeof name, "S%05d", i);
    SeriesVariableByName(name);
  }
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

class PaintCount : public platform::WindowHandler {
 public:
  long Handle(platform::WindowId, const platform::WindowEvent& e) override {
    if (e.kind == platform::EventKind::kPaint) ++paints;
    return 0;
  }
  int paints = 0;
};

// A wizard whose label is a surface that counts its paints: the dialog's
// first paint paints it too.
template <class Wizard, int Label>
class TimedWizard : public Wizard {
 public:
  using Wizard::Wizard;
  void InitDialog() override {
    Wizard::InitDialog();
    platform::DialogSystem& dialogs = this->Host().System()->TemplateDialogs();
    dialogs.BindSurface(dialogs.PaintControlItself(this->Window(), this->ControlToId(Label)), &count_);
  }
  bool Painted() const { return count_.paints > 0; }

 private:
  PaintCount count_;
};

// Milliseconds from the making of the wizard to its first paint; the
// regressor field's text (when it has one) in *field.
template <class Wizard, int Label = kDependentLabel>
double OpenWizard(RegressionBenchApplication& app, platform::WindowSystem* system, int regressorField,
                  std::string* field) {
  const auto start = std::chrono::steady_clock::now();
  TimedWizard<Wizard, Label> wizard(app);
  wizard.ShowModeless();
  while (!wizard.Painted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    system->Dispatch(false);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (regressorField) *field = wizard.FieldText(regressorField);
  wizard.Finish();
  system->Dispatch(false);
  return ms;
}

struct TimedKind {
  const char* name;
  std::function<double(RegressionBenchApplication&, platform::WindowSystem*, std::string*)> open;
};

void BM_RegressionWizardsOpenWithTenThousandSeries(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  platform::WindowSystem* system = platform::LoadQtWindowSystem(reason);
  if (!system) {
    state.SkipWithError(reason.c_str());
    return;
  }
  RegressionBenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  MakeSeriesAndLastRegression();
  const TimedKind kinds[] = {
      {"stats", [](auto& a, auto* s, auto* f) { return OpenWizard<StatsDialogClass, kFirstLabel>(a, s, 0, f); }},
      {"vcv", [](auto& a, auto* s, auto* f) { return OpenWizard<VCVDialogClass, kFirstLabel>(a, s, 0, f); }},
      {"linreg",
       [](auto& a, auto* s, auto* f) { return OpenWizard<RegressionDialogClass>(a, s, RegressionDialogClass::kRegressors, f); }},
      {"ddv", [](auto& a, auto* s, auto* f) { return OpenWizard<DDVDialogClass>(a, s, DDVDialogClass::kRegressors, f); }},
      {"preg", [](auto& a, auto* s, auto* f) { return OpenWizard<PRegDialogClass>(a, s, PRegDialogClass::kRegressors, f); }},
      {"rls", [](auto& a, auto* s, auto* f) { return OpenWizard<RLSDialogClass>(a, s, RLSDialogClass::kRegressors, f); }},
  };
  for (auto _ : state) {
    for (const TimedKind& kind : kinds) {
      std::vector<double> times;
      std::string field;
      for (int i = 0; i < kOpenings; ++i) times.push_back(kind.open(app, system, &field));
      std::sort(times.begin(), times.end());
      state.counters[std::string(kind.name) + "_median_ms"] = times[times.size() / 2];
      state.counters[std::string(kind.name) + "_max_ms"] = times.back();
      if (!field.empty()) state.counters[std::string(kind.name) + "_field_chars"] = static_cast<double>(field.size());
    }
  }
  app.ReleaseWindowSystem();
}
BENCHMARK(BM_RegressionWizardsOpenWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
