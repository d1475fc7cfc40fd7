#pragma once
// What the wizard-opening benchmarks share: the Qt window system (offscreen
// unless QT_QPA_PLATFORM names another platform) with an application frame
// for the dialogs, a workspace of many series, equations and models, and
// the timing of a dialog from its making to its first paint, sampled into
// "<name>_median_ms" and "<name>_max_ms" counters.
//
//   void BM_SomeWizardsOpen(benchmark::State& state) {
//     WizardOpenBench bench(state, "Some Wizards");
//     if (!bench.Ready()) return;  // skipped, with the reason
//     MakeWizardWorkspace({.series = 10000, .equations = 200, .models = 200});
//     for (auto _ : state) bench.TimeOpenings("some", [&] { return OpenLabelWatched<SomeDialogClass, 3>(bench); });
//   }
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "gui/framework/dialog.h"
#include "gui/framework/windowed_application.h"
#include "platform/window_system.h"
#include "wizards/framework/series_lists.h"

using WizardClock = std::chrono::steady_clock;

// Each dialog kind is opened this many times: the median and the slowest
// are reported.
inline constexpr int kWizardOpenSamples = 20;

// Series S00001..., equations EQ001..., models MOD001... and real
// variables V00001..., as a user's program would define them.
struct WizardWorkspace {
  int series = 0;
  int equations = 0;
  int models = 0;
  int variables = 0;
};
// A fresh language state holding just the workspace.
void MakeWizardWorkspace(const WizardWorkspace& counts);

class WizardOpenBench {
 public:
  // Loads the window system and sets up the frame; when either fails the
  // benchmark is skipped with the reason and Ready() is false.
  WizardOpenBench(benchmark::State& state, const char* title);
  ~WizardOpenBench();
  WizardOpenBench(const WizardOpenBench&) = delete;
  WizardOpenBench& operator=(const WizardOpenBench&) = delete;

  bool Ready() const { return ready_; }
  EWindowedApplication& App() { return *app_; }
  platform::WindowSystem& System() { return *system_; }
  // One pass of the loop, taking what was posted.
  void Dispatch() { system_->Dispatch(false); }

  // Shows the dialog and runs the loop until painted() holds (five seconds
  // after start at the most): the milliseconds since start.
  double ShowUntilPainted(EDialog& dialog, WizardClock::time_point start, const std::function<bool()>& painted);
  // Ends the dialog and lets the loop take what that posted.
  void Finish(EDialog& dialog);

  // open() makes, shows and closes one dialog, answering the milliseconds
  // it took to open; run kWizardOpenSamples times into the name's counters.
  void TimeOpenings(const std::string& name, const std::function<double()>& open);

 private:
  benchmark::State& state_;
  platform::WindowSystem* system_ = nullptr;
  std::optional<EWindowedApplication> app_;
  bool ready_ = false;
};

// Counts the paints of the surface it is bound to.
struct WizardPaintCounter : platform::WindowHandler {
  int paints = 0;
  long Handle(platform::WindowId, const platform::WindowEvent& e) override;
};

// A wizard whose control Label (a label) is painted by a counter once the
// wizard has filled its controls, so the dialog's first paint shows as
// the label's; initMs is the filling.
template <class Wizard, int Label>
class LabelWatchedWizard : public Wizard {
 public:
  using Wizard::Wizard;
  void InitDialog() override {
    const auto start = WizardClock::now();
    Wizard::InitDialog();
    initMs = std::chrono::duration<double, std::milli>(WizardClock::now() - start).count();
    platform::DialogSystem& dialogs = this->Host().System()->TemplateDialogs();
    dialogs.BindSurface(dialogs.PaintControlItself(this->Window(), this->ControlToId(Label)), &counter_);
  }
  bool Painted() const { return counter_.paints > 0; }
  double initMs = 0;

 private:
  WizardPaintCounter counter_;
};

// One opening of a dialog, made from the arguments, that tells when it is
// painted: milliseconds from its making to its first paint; seen() looks
// at the dialog before it is finished.
template <class Dialog, class... A>
double OpenWatched(WizardOpenBench& bench, const std::function<void(Dialog&)>& seen, A&&... arguments) {
  const auto start = WizardClock::now();
  Dialog dialog(std::forward<A>(arguments)...);
  const double ms = bench.ShowUntilPainted(dialog, start, [&] { return dialog.Painted(); });
  if (seen) seen(dialog);
  bench.Finish(dialog);
  return ms;
}

// One opening of a label-watched wizard.
template <class Wizard, int Label>
double OpenLabelWatched(WizardOpenBench& bench,
                        const std::function<void(LabelWatchedWizard<Wizard, Label>&)>& seen = {}) {
  return OpenWatched<LabelWatchedWizard<Wizard, Label>>(bench, seen, bench.App());
}

// A select list that counts the rows it formats: the first paint of its
// control formats some.
template <class List>
class FormatCountingList : public List {
 public:
  using List::List;
  int FormatItem(EList::Value value, std::string& text) override {
    ++formatted;
    return List::FormatItem(value, text);
  }
  int formatted = 0;
};

// A wizard whose available series (its control available), once made,
// are shown by a list that counts the rows it formats: the first paint of
// the list is the wizard's.
template <class Wizard, int available>
class AvailableSeriesWatched : public Wizard {
 public:
  using Wizard::Wizard;
  void InitDialog() override {
    Wizard::InitDialog();
    counting_ = std::make_unique<FormatCountingList<SeriesSelectList>>(
        this->AttachedList(available)->List(), kWizardListStyle);
    this->AttachSelectList(available, counting_.get());
  }
  bool Painted() const { return counting_ && counting_->formatted > 0; }

 private:
  std::unique_ptr<FormatCountingList<SeriesSelectList>> counting_;
};
