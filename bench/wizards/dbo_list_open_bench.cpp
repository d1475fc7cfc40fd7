// A DBO dialog with a series list (DBO(SCR,SER)) over 10^4 series, opened
// on the Qt back end, offscreen: timed from building the list's choices
// to the loop going idle with the list's first paint done.
//   build/bench/bench_wizards --benchmark_filter=Dbo
// Target: open within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialog_template_builder.h"
#include "gui/windowed_application.h"
#include "instructions/control/query_reply.h"
#include "instructions/control/user_dialog_definition.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/value_kinds.h"
#include "language/values/workspace_calendar.h"
#include "platform/qt_module.h"
#include "wizards/user_dialogs/user_dbox.h"

namespace {

constexpr int kDboSeries = 10000;
constexpr int kDboSamples = 20;
constexpr int kDboListControl = 3;

class DboBenchApplication : public EWindowedApplication {
 public:
  DboBenchApplication() : EWindowedApplication("DBO") {}
};

// The list's rows, counted as the first paint formats them.
class CountingChoiceList : public UserChoiceList {
 public:
  using UserChoiceList::UserChoiceList;
  int FormatItem(EList::Value value, std::string& text) override {
    ++formatted;
    return UserChoiceList::FormatItem(value, text);
  }
  int formatted = 0;
};

class TimedUserDBox : public UserDBoxClass {
 public:
  using UserDBoxClass::UserDBoxClass;
  void InitDialog() override {
    UserDBoxClass::InitDialog();
    DialogSelectList* shown = AttachedList(kDboListControl);
    counting_ = std::make_unique<CountingChoiceList>(33, shown->List(), choices);
    AttachSelectList(kDboListControl, counting_.get());
  }
  bool Painted() const { return counting_ && counting_->formatted > 0; }
  std::vector<SelectItem> choices;

 private:
  std::unique_ptr<CountingChoiceList> counting_;
};

void BM_DboSeriesListOpensWithTenThousandSeries(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  platform::WindowSystem* system = platform::LoadQtWindowSystem(reason);
  if (!system) {
    state.SkipWithError(reason.c_str());
    return;
  }
  DboBenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  InitInterpreter();
  InstallSeriesValueKind();
  ResetLanguageState();
  char name[16];
  for (int i = 1; i <= kDboSeries; ++i) {
    std::snprintf(name, sizeof name, "S%05d", i);
    SeriesVariableByName(name);
  }
  for (auto _ : state) {
    std::vector<double> opened;
    for (int i = 0; i < kDboSamples; ++i) {
      const auto start = std::chrono::steady_clock::now();
      UserDialogDefinition definition;
      UserDialogItem item;
      item.kind = userdialog::kScrollingList;
      item.several = true;
      const int widest = BuildSelectItems(nullptr, nullptr, true, false, 0, item.choices);
      item.width = widest + 4;
      item.height = userdialog::kMostListRows;
      definition.items.push_back(std::move(item));
      DialogTemplateBuilder b(system->Measurer(), system->PixelsPerInch());
      b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "OK");
      b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "Cancel");
      b.AddSizedControl(TemplateControlType::kList, 0, definition.items[0].width, definition.items[0].height);
      const int controls = b.Layout();
      InterpreterErrands errands;
      TimedUserDBox dialog(app, b.BuildTemplate(definition.title), controls, definition, errands,
                           WorkspaceCalendar());
      dialog.choices = definition.items[0].choices;
      dialog.ShowModeless();
      while (!dialog.Painted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        system->Dispatch(false);
      opened.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      dialog.Finish();
      system->Dispatch(false);
    }
    std::sort(opened.begin(), opened.end());
    state.counters["dbo_list_median_ms"] = opened[opened.size() / 2];
    state.counters["dbo_list_max_ms"] = opened.back();
  }
  app.ReleaseWindowSystem();
}
BENCHMARK(BM_DboSeriesListOpensWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
