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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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
#include "wizards/nonparametric/nonparametric_wizards.h"
#include "wizards/regression_tests/regression_test_wizards.h"
#include "wizards/smoothing/smoothing_wizards.h"

namespace {

constexpr int kStatisticsSeries = 10000;
constexpr int kStatisticsRegressors = 200;
constexpr int kStatisticsSamples = 20;

class StatisticsBenchApplication : public EWindowedApplication {
 public:
  StatisticsBenchApplication() : EWindowedApplication("Statistics Wizards") {}
};

// 10^4 series, and a regression on the first 200 of them as the last one.
std::string MakeSeriesAndRegression() {
  InitInterpreter();
  InstallSeriesValueKind();
  ResetLanguageState();
  std::vector<SERIES*> series;
  char name[16];
  for (int i = 1; i <= kStatisticsSeries; ++i) {
    std::snprintf(name, sizeof name, "S%05d", i);
    series.push_back(SeriesVariableByName(name));
  }
  RegWork w;
  InitRegWork(w);
  w.regressorCount = kStatisticsRegressors;
  AllocRegArraysPermanent(w);
  std::string field;
  for (int i = 0; i < kStatisticsRegressors; ++i) {
    w.terms[i] = {series[static_cast<std::size_t>(i)], 0};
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
    SetMultilineText(kList, field_.c_str());
  }

 private:
  std::string field_;
};

// Milliseconds from making the dialog until the loop has handled what its
// showing posted, the first paint among it (a second pass takes what the
// first posted in turn).
double OpenStatisticsWizard(platform::WindowSystem* system, const std::function<std::unique_ptr<EDialog>()>& make) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<EDialog> dialog = make();
  dialog->ShowModeless();
  system->Dispatch(false);
  system->Dispatch(false);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  dialog.reset();
  system->Dispatch(false);
  return ms;
}

void BM_StatisticsWizardsOpenWithTenThousandSeries(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  platform::WindowSystem* system = platform::LoadQtWindowSystem(reason);
  if (!system) {
    state.SkipWithError(reason.c_str());
    return;
  }
  StatisticsBenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  const std::string field = MakeSeriesAndRegression();
  WindowHost& host = app;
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
  for (auto _ : state) {
    for (const auto& [name, make] : wizards) {
      std::vector<double> times;
      for (int i = 0; i < kStatisticsSamples; ++i) times.push_back(OpenStatisticsWizard(system, make));
      std::sort(times.begin(), times.end());
      state.counters[std::string(name) + "_median_ms"] = times[times.size() / 2];
      state.counters[std::string(name) + "_max_ms"] = times.back();
    }
  }
  app.ReleaseWindowSystem();
}
BENCHMARK(BM_StatisticsWizardsOpenWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
