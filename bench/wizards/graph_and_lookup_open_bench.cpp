// The graph wizard, the graph settings wizard, "Function Lookup" (its
// sorted index of the 426 built-in functions included) and the two name
// pickers opened on the Qt back end, offscreen, with 10^4 series and 10^4
// user variables: timed from the dialog's making to the first paint of
// its list (the available series, the fonts, the functions, the names).
//   build/bench/bench_wizards --benchmark_filter=Open
// Target: each opens within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "bench/wizards/wizard_open_timer.h"
#include "wizards/functions/function_catalogue.h"
#include "wizards/functions/function_pick_dialog.h"
#include "wizards/graph/graph_dialog.h"
#include "wizards/graph/graph_dialog_template.h"
#include "wizards/graph_settings/grparm_dialog.h"
#include "wizards/identifiers/identifier_pick_dialog.h"

namespace {

constexpr WizardWorkspace kLookupWorkspace{.series = 10000, .variables = 10000};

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
double OpenOnce(WizardOpenBench& bench, A&... arguments) {
  return OpenWatched<TimedDialog<Dialog, list>>(bench, {}, arguments...);
}

// The graph wizard's time-axis page fills its two series combos when it
// first shows: milliseconds from choosing the page through one pass of the
// loop, the wizard already painted.
double TimeAxisPageOnce(WizardOpenBench& bench) {
  TimedDialog<GraphDialogClass, kGraphWizardAvailable> graph(bench.App());
  graph.ShowModeless();
  while (!graph.Painted()) bench.Dispatch();
  const auto start = WizardClock::now();
  graph.SelectTabPage(kGraphWizardPages, 2);
  bench.Dispatch();
  const double ms = std::chrono::duration<double, std::milli>(WizardClock::now() - start).count();
  bench.Finish(graph);
  return ms;
}

void BM_GraphWizardsAndLookupsOpen(benchmark::State& state) {
  WizardOpenBench bench(state, "Lookups");
  if (!bench.Ready()) return;
  MakeWizardWorkspace(kLookupWorkspace);
  WindowHost& host = bench.App();
  GRPARMFontList fonts;
  for (auto _ : state) {
    bench.TimeOpenings("graph", [&] { return OpenOnce<GraphDialogClass, kGraphWizardAvailable>(bench, host); });
    std::vector<double> page;
    for (int i = 0; i < kWizardOpenSamples; ++i) page.push_back(TimeAxisPageOnce(bench));
    state.counters["graph_time_axis_page_median_ms"] = benchsupport::Percentile(page, 0.5);
    bench.TimeOpenings("grparm",
                       [&] { return OpenOnce<GRPARMDialogClass, kGRPARMFonts>(bench, host, fonts); });
    bench.TimeOpenings("function_lookup", [&] {
      return OpenOnce<FunctionPickDialogClass, FunctionPickDialogClass::kFunctions>(bench, host);
    });
    bench.TimeOpenings("standard_variables", [&] {
      return OpenOnce<IdentifierPickDialogClass, IdentifierLookupDialog::kNames>(bench, host);
    });
    bench.TimeOpenings("user_variables", [&] {
      return OpenOnce<UserVariablePickDialogClass, IdentifierLookupDialog::kNames>(bench, host);
    });
  }
}
BENCHMARK(BM_GraphWizardsAndLookupsOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

// The lookup's index alone: the names of the 426 functions and their sort.
void BM_FunctionIndexBuild(benchmark::State& state) {
  MakeWizardWorkspace({});
  FunctionCatalogue catalogue;
  for (auto _ : state) {
    catalogue.Build();
    benchmark::DoNotOptimize(catalogue.Count());
  }
}
BENCHMARK(BM_FunctionIndexBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
