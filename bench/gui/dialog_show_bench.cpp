// Showing an in-memory dialog of 200 controls on the Qt back end,
// offscreen: each sample lays the template out, makes the dialog through
// EDialog and runs the loop until its first paint is done (the loop has
// nothing left). The report gives the median and the slowest of 20
// samples in milliseconds:
//   build/bench/bench_gui --benchmark_filter=DialogShow
// Target: at most 100 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_template_builder.h"
#include "gui/framework/windowed_application.h"
#include "platform/qt_module.h"

namespace {

constexpr int kSamples = 20;
constexpr int kPairsPerRow = 4;
constexpr int kControls = 200;

class BenchApplication : public EWindowedApplication {
 public:
  BenchApplication() : EWindowedApplication("Dialogs") {}
};

// OK and Cancel, rows of four label and field pairs, then a labelled
// "DialogList" (the last control) whose paint shows the dialog's.
platform::DialogTemplate Template(platform::WindowSystem& system, int& count) {
  DialogTemplateBuilder b(system.Measurer(), system.PixelsPerInch());
  b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "OK");
  b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "Cancel");
  for (int pair = 0; 2 + 2 * pair + 2 < kControls; ++pair) {
    const std::string label = "Field " + std::to_string(pair + 1) + ":";
    b.AddControl(TemplateControlType::kStaticText, pair % kPairsPerRow ? kBesideCentred : 0, 0, label.c_str());
    b.AddSizedControl(TemplateControlType::kEdit, kBesideCentred, 6, 1);
  }
  b.AddControl(TemplateControlType::kStaticText, kNewSection, 0, "Series:");
  b.AddSizedControl(TemplateControlType::kList, kBesideCentred, 30, 4);
  count = b.Layout();
  return b.BuildTemplate("Two Hundred Controls");
}

class ShownDialog : public EDialog {
 public:
  ShownDialog(WindowHost& host, platform::DialogTemplate t, int n) : EDialog(host, std::move(t), n) {}
  void InitDialog() override {
    Host().System()->TemplateDialogs().BindSurface(ControlWindow(ControlCount()), &list_);
  }
  bool Painted() const { return list_.paints > 0; }

 private:
  struct List : platform::WindowHandler {
    int paints = 0;
    long Handle(platform::WindowId, const platform::WindowEvent& e) override {
      if (e.kind == platform::EventKind::kPaint) ++paints;
      return 0;
    }
  } list_;
};

void BM_DialogShow(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  platform::WindowSystem* system = platform::LoadQtWindowSystem(reason);
  if (!system) {
    state.SkipWithError(reason.c_str());
    return;
  }
  BenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  for (auto _ : state) {
    std::vector<double> times;
    int count = 0;
    for (int i = 0; i < kSamples; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const platform::DialogTemplate t = Template(*system, count);
      ShownDialog dialog(app, t, count);
      dialog.ShowModeless();
      while (!dialog.Painted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        system->Dispatch(false);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    state.counters["controls"] = count;
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
  }
  app.ReleaseWindowSystem();
}

BENCHMARK(BM_DialogShow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
