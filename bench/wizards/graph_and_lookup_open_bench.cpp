// The graph wizard, the graph settings wizard, "Function Lookup" (its
// sorted index of the 426 built-in functions included) and the two name
// pickers opened on the Qt back end, offscreen, with 10^4 series and 10^4
// user variables: timed from the dialog's making to the first paint of
// its list (the available series, the fonts, the functions, the names).
//   build/bench/bench_wizards --benchmark_filter=Open
// Target: each opens within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "wizards/functions/function_catalogue.h"
#include "wizards/functions/function_pick_dialog.h"
#include "wizards/graph/graph_dialog.h"
#include "wizards/graph_settings/grparm_dialog.h"
#include "wizards/identifiers/identifier_pick_dialog.h"

namespace {

constexpr int kBenchSeries = 10000;
constexpr int kBenchVariables = 10000;
constexpr int kOpenSamples = 20;

class LookupBenchApplication : public EWindowedApplication {
 public:
  LookupBenchApplication() : EWindowedApplication("Lookups") {}
};

// The language's tables, made once for every benchmark of this file.
void StartLanguage() {
  static const bool started = [] {
    InitInterpreter();
    InstallSeriesValueKind();
    return true;
  }();
  (void)started;
  ResetLanguageState();
}

void MakeSeriesAndVariables() {
  StartLanguage();
  char name[16];
  for (int i = 1; i <= kBenchSeries; ++i) {
    std::snprintf(name, sizeof name, "S%05d", i);
    SeriesVariableByName(name);
  }
  for (int i = 1; i <= kBenchVariables; ++i) {
    std::snprintf(name, sizeof name, "V%05d", i);
    FindOrCreateVariable(name, typeid_::kReal);
  }
}

// A list control showing another one's rows and counting those it draws:
// its first paint is the dialog's.
class CountingRows : public DialogSelectList {
 public:
  explicit CountingRows(DialogSelectList& shown) : DialogSelectList(kNameListStyle, shown.List()), shown_(shown) {}
  int GetItemText(int row, std::string& text, int* selected) override {
    ++drawn;
    return shown_.GetItemText(row, text, selected);
  }
  int drawn = 0;

 private:
  DialogSelectList& shown_;
};

// A dialog whose list control `list`, once made, is shown by a counting
// list.
template <class Dialog, int list>
class TimedDialog : public Dialog {
 public:
  using Dialog::Dialog;
  void InitDialog() override {
    Dialog::InitDialog();
    counting_ = std::make_unique<CountingRows>(*this->AttachedList(list));
    this->AttachSelectList(list, counting_.get());
  }
  bool Painted() const { return counting_ && counting_->drawn > 0; }

 private:
  std::unique_ptr<CountingRows> counting_;
};

// Milliseconds from the making of the dialog to the first paint of its
// list; the dialog is closed afterwards.
template <class Dialog, int list, class... A>
double OpenOnce(platform::WindowSystem* system, A&... arguments) {
  const auto start = std::chrono::steady_clock::now();
  TimedDialog<Dialog, list> dialog(arguments...);
  dialog.ShowModeless();
  while (!dialog.Painted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    system->Dispatch(false);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  dialog.Finish();
  system->Dispatch(false);
  return ms;
}

template <class Dialog, int list, class... A>
void Report(benchmark::State& state, const char* name, platform::WindowSystem* system, A&... arguments) {
  std::vector<double> times;
  for (int i = 0; i < kOpenSamples; ++i) times.push_back(OpenOnce<Dialog, list>(system, arguments...));
  std::sort(times.begin(), times.end());
  state.counters[std::string(name) + "_median_ms"] = times[times.size() / 2];
  state.counters[std::string(name) + "_max_ms"] = times.back();
}

void BM_GraphWizardsAndLookupsOpen(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  platform::WindowSystem* system = platform::LoadQtWindowSystem(reason);
  if (!system) {
    state.SkipWithError(reason.c_str());
    return;
  }
  LookupBenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  MakeSeriesAndVariables();
  WindowHost& host = app;
  GRPARMFontList fonts;
  for (auto _ : state) {
    Report<GraphDialogClass, GraphDialogClass::kAvailable>(state, "graph", system, host);
    // The graph wizard's time-axis page fills its two series combos when
    // it first shows.
    std::vector<double> page;
    for (int i = 0; i < kOpenSamples; ++i) {
      TimedDialog<GraphDialogClass, GraphDialogClass::kAvailable> graph(host);
      graph.ShowModeless();
      while (!graph.Painted()) system->Dispatch(false);
      const auto start = std::chrono::steady_clock::now();
      graph.SelectTabPage(GraphDialogClass::kPages, 2);
      system->Dispatch(false);
      page.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      graph.Finish();
      system->Dispatch(false);
    }
    std::sort(page.begin(), page.end());
    state.counters["graph_time_axis_page_median_ms"] = page[page.size() / 2];
    Report<GRPARMDialogClass, GRPARMDialogClass::kFonts>(state, "grparm", system, host, fonts);
    Report<FunctionPickDialogClass, FunctionPickDialogClass::kFunctions>(state, "function_lookup", system, host);
    Report<IdentifierPickDialogClass, IdentifierLookupDialog::kNames>(state, "standard_variables", system, host);
    Report<UserVariablePickDialogClass, IdentifierLookupDialog::kNames>(state, "user_variables", system, host);
  }
  app.ReleaseWindowSystem();
}
BENCHMARK(BM_GraphWizardsAndLookupsOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

// The lookup's index alone: the names of the 426 functions and their sort.
void BM_FunctionIndexBuild(benchmark::State& state) {
  StartLanguage();
  FunctionCatalogue catalogue;
  for (auto _ : state) {
    catalogue.Build();
    benchmark::DoNotOptimize(catalogue.Count());
  }
}
BENCHMARK(BM_FunctionIndexBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
