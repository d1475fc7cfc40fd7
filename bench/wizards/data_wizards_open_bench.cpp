// The data, pseudo-code, scatter, transformation and X11 wizards with 10^4
// series and 10^4 user variables, opened on the Qt back end, offscreen,
// timed from the dialog's making through two passes of the loop, which
// deliver the paint the show posts (the scatter wizard: until its list of
// available series has drawn rows as well).
//   build/bench/bench_wizards --benchmark_filter=WizardsOpen
// Target: each wizard open within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/windowed_application.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/value_kinds.h"
#include "platform/qt_module.h"
#include "wizards/data/zolt_data_wizard.h"
#include "wizards/pseudo_code/monte_carlo_wizard.h"
#include "wizards/pseudo_code/rolling_wizard.h"
#include "wizards/scatter/scatter_wizard.h"
#include "wizards/transform/transform_wizard.h"
#include "wizards/transform/x11_wizard.h"

namespace {

constexpr int kDataWizardSeries = 10000;
constexpr int kDataWizardVariables = 10000;
constexpr int kDataWizardSamples = 20;

class DataWizardBenchApplication : public EWindowedApplication {
 public:
  DataWizardBenchApplication() : EWindowedApplication("Data wizards") {}
};

void MakeSeriesAndVariables() {
  InitInterpreter();
  InstallSeriesValueKind();
  ResetLanguageState();
  char name[16];
  for (int i = 1; i <= kDataWizardSeries; ++i) {
    std::snprintf(name, sizeof name, "S%05d", i);
    SeriesVariableByName(name);
  }
  for (int i = 1; i <= kDataWizardVariables; ++i) {
    std::snprintf(name, sizeof name, "V%05d", i);
    FindOrCreateVariable(name, typeid_::kReal);
  }
}

// A wizard opened only to be closed: closing writes nothing.
template <class Wizard>
class OpenedOnly : public Wizard {
 public:
  using Wizard::Wizard;
  void ApplyResults() override {}
};

// The scatter wizard's available series, counting the rows they draw.
class CountingScatterSeries : public SeriesSelectList {
 public:
  explicit CountingScatterSeries(EList* list) : SeriesSelectList(list, kWizardListStyle) {}
  int FormatItem(EList::Value value, std::string& text) override {
    ++formatted;
    return SeriesSelectList::FormatItem(value, text);
  }
  int formatted = 0;
};

class TimedScatter : public ScatterDialogClass {
 public:
  using ScatterDialogClass::ScatterDialogClass;
  void ApplyResults() override {}
  void InitDialog() override {
    ScatterDialogClass::InitDialog();
    counting_ = std::make_unique<CountingScatterSeries>(AttachedList(kAvailable)->List());
    AttachSelectList(kAvailable, counting_.get());
  }
  bool Painted() const { return counting_ && counting_->formatted > 0; }

 private:
  std::unique_ptr<CountingScatterSeries> counting_;
};

// Shows the dialog and runs the loop until it is painted; ms.
double OpenDataWizard(platform::WindowSystem* system, EDialog& dialog, const std::function<bool()>& painted) {
  const auto start = std::chrono::steady_clock::now();
  dialog.ShowModeless();
  // The show posts the paint; two passes of the loop deliver it and what
  // it posts in turn.
  for (int passes = 1; std::chrono::steady_clock::now() - start < std::chrono::seconds(5); ++passes) {
    system->Dispatch(false);
    if (passes >= 2 && painted()) break;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_DataWizardsOpenWithTenThousandSeries(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  platform::WindowSystem* system = platform::LoadQtWindowSystem(reason);
  if (!system) {
    state.SkipWithError(reason.c_str());
    return;
  }
  DataWizardBenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  MakeSeriesAndVariables();
  const auto always = [] { return true; };
  ZOLTDataWiz native;
  native.calendar.SetDefault();
  native.entries = 100;
  // Makes the wizard, opens it, closes it; the opening's time.
  const auto timed = [&](auto&& wizard, const std::function<bool()>& painted) {
    const double t = OpenDataWizard(system, wizard, painted);
    wizard.Finish();
    return t;
  };
  struct Wizard {
    const char* name;
    std::function<double()> open;
  };
  const Wizard wizards[] = {
      {"transform", [&] { return timed(OpenedOnly<TransformDialogClass>(app), always); }},
      {"x11", [&] { return timed(OpenedOnly<X11DialogClass>(app), always); }},
      {"scatter",
       [&] {
         TimedScatter scatter(app);
         return timed(scatter, [&] { return scatter.Painted(); });
       }},
      {"monte_carlo", [&] { return timed(OpenedOnly<MCWizardDialogClass>(app), always); }},
      {"rolling", [&] { return timed(OpenedOnly<RollingWizardDialogClass>(app), always); }},
      {"zolt_data", [&] { return timed(OpenedOnly<ZOLTWizardClass>(app, native), always); }},
  };
  for (auto _ : state) {
    for (const Wizard& wizard : wizards) {
      std::vector<double> times;
      for (int i = 0; i < kDataWizardSamples; ++i) {
        times.push_back(wizard.open());
        system->Dispatch(false);
      }
      std::sort(times.begin(), times.end());
      state.counters[std::string(wizard.name) + "_median_ms"] = times[times.size() / 2];
      state.counters[std::string(wizard.name) + "_max_ms"] = times.back();
    }
  }
  app.ReleaseWindowSystem();
}
BENCHMARK(BM_DataWizardsOpenWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
