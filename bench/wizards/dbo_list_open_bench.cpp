// A DBO dialog with a series list (DBO(SCR,SER)) over 10^4 series, opened
// on the Qt back end, offscreen: timed from building the list's choices
// to the loop going idle with the list's first paint done.
//   build/bench/bench_wizards --benchmark_filter=Dbo
// Target: open within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "bench/wizards/wizard_open_timer.h"
#include "gui/framework/dialog_template_builder.h"
#include "instructions/control/select_items.h"
#include "language/dialogs/user_dialog_definition.h"
#include "language/values/workspace_calendar.h"
#include "wizards/user_dialogs/user_dbox.h"

namespace {

// Matches the order in which OpenDboSeriesList adds controls: OK, Cancel, then the list as the
// third.
constexpr int kDboListControl = 3;

// Puts a row-counting list in place of the dialog's own, so that the first formatted row reveals
// the first paint.
class TimedUserDBox : public UserDBoxClass {
 public:
  using UserDBoxClass::UserDBoxClass;
  // The base class must run first: it attaches the list whose underlying control the counting list
  // takes over.
  void InitDialog() override {
    UserDBoxClass::InitDialog();
    DialogSelectList* shown = AttachedList(kDboListControl);
    counting_ = std::make_unique<FormatCountingList<UserChoiceList>>(33, shown->List(), choices);
    AttachSelectList(kDboListControl, counting_.get());
  }
  // False until InitDialog has made the counting list, so it can be polled at any time.
  bool Painted() const { return counting_ && counting_->formatted > 0; }
  // To be filled before InitDialog runs, since the counting list is built from it there.
  std::vector<SelectItem> choices;

 private:
  // Owned here; AttachSelectList is handed only a raw pointer.
  std::unique_ptr<FormatCountingList<UserChoiceList>> counting_;
};

// The clock starts before the choices are built, so listing the series counts towards the result
// as well as making and showing the dialog.
double OpenDboSeriesList(WizardOpenBench& bench) {
  const auto start = WizardClock::now();
  UserDialogDefinition definition;
  UserDialogItem item;
  item.kind = userdialog::kScrollingList;
  item.several = true;
  const int widest = BuildSelectItems(nullptr, nullptr, true, false, 0, item.choices);
  // The width follows the widest choice plus 4: a widest of 6 gives 10.
  item.width = widest + 4;
  item.height = userdialog::kMostListRows;
  definition.items.push_back(std::move(item));
  DialogTemplateBuilder b(bench.System().Measurer(), bench.System().PixelsPerInch());
  b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "OK");
  b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "Cancel");
  b.AddSizedControl(TemplateControlType::kList, 0, definition.items[0].width, definition.items[0].height);
  const int controls = b.Layout();
  InterpreterErrands errands;
  TimedUserDBox dialog(bench.App(), b.BuildTemplate(definition.title), controls, definition, errands,
                       WorkspaceCalendar());
  // Taken from the definition, because item was moved into it and no longer holds the choices.
  dialog.choices = definition.items[0].choices;
  const double ms = bench.ShowUntilPainted(dialog, start, [&] { return dialog.Painted(); });
  bench.Finish(dialog);
  return ms;
}

void BM_DboSeriesListOpensWithTenThousandSeries(benchmark::State& state) {
  WizardOpenBench bench(state, "DBO");
  if (!bench.Ready()) return;
  // Done once ahead of the loop, so making the series is not part of any sample.
  MakeWizardWorkspace({.series = 10000});
  for (auto _ : state) bench.TimeOpenings("dbo_list", [&] { return OpenDboSeriesList(bench); });
}
// One iteration is enough, as TimeOpenings repeats the opening itself and reports through
// counters.
BENCHMARK(BM_DboSeriesListOpensWithTenThousandSeries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
