// The pickers with 10^4 series: "Select Variables" and "Select Regressors"
// opened on the Qt back end, offscreen, timed from the dialog's making to
// the loop going idle with its first paint done; and a 4000-character
// regressor field parsed into the regressor list; the series-table
// snapshot both pickers take.
//   build/bench/bench_wizards
// Targets: a picker open within one frame (16 ms); the field in 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app/framework_hooks.h"
#include "gui/windowed_application.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/value_kinds.h"
#include "platform/qt_module.h"
#include "wizards/framework/pickers.h"

namespace {

constexpr int kSeries = 10000;
constexpr int kSamples = 20;
constexpr std::size_t kFieldLength = 4000;

class PickerBenchApplication : public EWindowedApplication {
 public:
  PickerBenchApplication() : EWindowedApplication("Pickers") {}
};

void MakeSeries() {
  InitInterpreter();
  InstallSeriesValueKind();
  ResetLanguageState();
  char name[16];
  for (int i = 1; i <= kSeries; ++i) {
    std::snprintf(name, sizeof name, "S%05d", i);
    SeriesVariableByName(name);
  }
}

// A field of regressors with lag lists, cut at a blank before 4000 characters.
std::string RegressorField() {
  std::string field;
  for (int i = 1;; ++i) {
    char item[32];
    std::snprintf(item, sizeof item, i % 3 ? "S%05d " : "S%05d{1 TO 4 12} ", i);
    if (field.size() + std::strlen(item) > kFieldLength) break;
    field += item;
  }
  return field;
}

// The available series shown by a list that counts the rows it formats:
// the first paint of the list is the picker's.
class CountingSeriesList : public SeriesSelectList {
 public:
  explicit CountingSeriesList(EList* list) : SeriesSelectList(list, kWizardListStyle) {}
  int FormatItem(EList::Value value, std::string& text) override {
    ++formatted;
    return SeriesSelectList::FormatItem(value, text);
  }
  int formatted = 0;
};

// A picker whose available list, once made, is shown by the counting list.
template <class Picker>
class TimedPicker : public Picker {
 public:
  using Picker::Picker;
  void InitDialog() override {
    Picker::InitDialog();
    counting_ = std::make_unique<CountingSeriesList>(this->AttachedList(Picker::kAvailable)->List());
    this->AttachSelectList(Picker::kAvailable, counting_.get());
  }
  bool Painted() const { return counting_ && counting_->formatted > 0; }

 private:
  std::unique_ptr<CountingSeriesList> counting_;
};

template <class Picker>
double OpenPicker(platform::WindowSystem* system, TimedPicker<Picker>& picker) {
  const auto start = std::chrono::steady_clock::now();
  picker.ShowModeless();
  while (!picker.Painted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    system->Dispatch(false);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_PickersOpenWithTenThousandSeries(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  platform::WindowSystem* system = platform::LoadQtWindowSystem(reason);
  if (!system) {
    state.SkipWithError(reason.c_str());
    return;
  }
  PickerBenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  MakeSeries();
  for (auto _ : state) {
    std::vector<double> variables, regressors;
    for (int i = 0; i < kSamples; ++i) {
      DepvarList chosen;
      TimedPicker<DepvarDialogClass> depvar(app, chosen);
      variables.push_back(OpenPicker(system, depvar));
      depvar.Finish();
      RegressItemList items;
      TimedPicker<RegressorsDialogClass> regressor(app, items);
      regressors.push_back(OpenPicker(system, regressor));
      regressor.Finish();
      system->Dispatch(false);
    }
    std::sort(variables.begin(), variables.end());
    std::sort(regressors.begin(), regressors.end());
    state.counters["variables_median_ms"] = variables[variables.size() / 2];
    state.counters["variables_max_ms"] = variables.back();
    state.counters["regressors_median_ms"] = regressors[regressors.size() / 2];
    state.counters["regressors_max_ms"] = regressors.back();
  }
  app.ReleaseWindowSystem();
}
BENCHMARK(BM_PickersOpenWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RegressorFieldOf4000Characters(benchmark::State& state) {
  MakeSeries();
  const std::string field = RegressorField();
  RegressItemList list;
  int error = 0;
  if (!list.ParseText(field.c_str(), &error)) {
    state.SkipWithError("the field did not parse");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(list.ParseText(field.c_str(), &error));
  state.counters["items"] = list.Count();
  state.counters["characters"] = static_cast<double>(field.size());
}
BENCHMARK(BM_RegressorFieldOf4000Characters)->Unit(benchmark::kMicrosecond);

// The snapshot of the series table both pickers take when they open.
void BM_SeriesListSnapshotOfTenThousand(benchmark::State& state) {
  MakeSeries();
  for (auto _ : state) {
    SeriesList list(true);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_SeriesListSnapshotOfTenThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
