/*
 * Prepares the language state and the windows that the wizard benchmarks run in, and measures how
 * long a dialog takes to open. The constructor loads the window system and then sets up the
 * application frame; both must succeed before a dialog can be shown. TimeOpenings calls a
 * benchmark's opening function repeatedly, which usually goes through ShowUntilPainted and then
 * Finish, and turns the returned times into counters on the benchmark state.
 */
#include "bench/wizards/wizard_open_timer.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/equation_value.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "platform/qt_module.h"

// The value kinds are installed and the state reset before any variable is made. Numbering starts
// at 1, and a count of zero skips its loop.
void MakeWizardWorkspace(const WizardWorkspace& counts) {
  InitInterpreter();
  InstallSeriesValueKind();
  InstallEquationValues();
  InstallModelValues();
  ResetLanguageState();
  // Room for the longest possible name: MOD, ten digits and the terminator take 14 bytes.
  char name[16];
  for (int i = 1; i <= counts.series; ++i) {
    std::snprintf(name, sizeof name, "S%05d", i);
    SeriesVariableByName(name);
  }
  for (int i = 1; i <= counts.equations; ++i) {
    std::snprintf(name, sizeof name, "EQ%03d", i);
    FindOrCreateVariable(name, typeid_::kEquation);
  }
  for (int i = 1; i <= counts.models; ++i) {
    std::snprintf(name, sizeof name, "MOD%03d", i);
    FindOrCreateVariable(name, typeid_::kModel);
  }
  for (int i = 1; i <= counts.variables; ++i) {
    std::snprintf(name, sizeof name, "V%05d", i);
    FindOrCreateVariable(name, typeid_::kReal);
  }
}

WizardOpenBench::WizardOpenBench(benchmark::State& state, const char* title) : state_(state) {
  // Set before Qt loads, and only if the caller has not chosen a platform.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  system_ = platform::LoadQtWindowSystem(reason);
  if (!system_) {
    state.SkipWithError(reason.c_str());
    // Leaves app_ empty and ready_ false, so App() may not be used after this.
    return;
  }
  app_.emplace(title);
  ready_ = app_->SetUpMainWindow(system_, {});
  if (!ready_) state.SkipWithError("no frame");
}

WizardOpenBench::~WizardOpenBench() {
  // Runs while app_ still exists, as members are destroyed after this body.
  if (ready_) app_->ReleaseWindowSystem();
}

double WizardOpenBench::ShowUntilPainted(EDialog& dialog, WizardClock::time_point start,
                                         const std::function<bool()>& painted) {
  dialog.ShowModeless();
  while (!painted() && WizardClock::now() - start < std::chrono::seconds(5)) Dispatch();
  // Reached on timeout too: a dialog that never paints yields 5000 ms or more, not an error.
  return std::chrono::duration<double, std::milli>(WizardClock::now() - start).count();
}

void WizardOpenBench::Finish(EDialog& dialog) {
  dialog.Finish();
  Dispatch();
}

void WizardOpenBench::TimeOpenings(const std::string& name, const std::function<double()>& open) {
  std::vector<double> times;
  for (int i = 0; i < kWizardOpenSamples; ++i) times.push_back(open());
  // 0.5 picks the median and 1.0 the slowest sample; reusing a name overwrites its counters.
  state_.counters[name + "_median_ms"] = benchsupport::Percentile(times, 0.5);
  state_.counters[name + "_max_ms"] = benchsupport::Percentile(times, 1.0);
}

long WizardPaintCounter::Handle(platform::WindowId, const platform::WindowEvent& e) {
  if (e.kind == platform::EventKind::kPaint) ++paints;
  return 0;
}
