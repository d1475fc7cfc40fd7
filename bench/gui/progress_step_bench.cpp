// 10^6 progress steps on a worker thread with the progress box up, on the
// recording window system: the time the steps add to the bare loop, and
// how many changes of the box reach the GUI thread (the worker posts them).
// Each sample times both loops on the worker, in turn; the report gives
// the medians of 7 samples:
//   build/bench/bench_gui --benchmark_filter=ProgressSteps
// Target: at most 50 ms more than the bare loop, at most 200 changes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/progress/progress_dialog.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"

namespace {

constexpr int kSteps = 1000000;
constexpr int kSamples = 7;

std::atomic<bool> stepsDone{false}, counted{false}, workerEnded{false};
double bareMs = 0, steppedMs = 0;

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void StepWorker() {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) benchmark::DoNotOptimize(i);
  bareMs = Milliseconds(start);
  Requests().ProgressBegin("Stepping");
  Requests().ProgressRange(0, kSteps);
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) {
    benchmark::DoNotOptimize(i);
    Requests().ProgressStep(i + 1);
  }
  steppedMs = Milliseconds(start);
  // The box stays until the GUI thread has run and counted the posts.
  stepsDone = true;
  platform::GuiCalls::Instance().Notify();
  platform::GuiCalls::Instance().WaitUntil([] { return counted.load(); });
  Requests().ProgressEnd();
  workerEnded = true;
  platform::GuiCalls::Instance().Notify();
}

// Changes of a progress box that reached the GUI thread: bar moves (each
// with its percentage, when that changed) and the texts of the lines.
int BoxChanges(const std::vector<std::string>& calls) {
  const std::string percent = " " + std::to_string(ProgressControlId(kProgressPercent)) + " ";
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
    return c.rfind("SetPosition ", 0) == 0 || (c.rfind("SetText ", 0) == 0 && c.find(percent) == std::string::npos);
  }));
}

void BM_ProgressSteps(benchmark::State& state) {
  platform::RecordingWindowSystem system;
  system.SetScreen({0, 0, 1280, 1024});
  EWindowedApplication app("Progress");
  if (!app.SetUpMainWindow(&system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  WindowedRequests requests(app);
  InstallWindowRequests(&requests);
  for (auto _ : state) {
    std::vector<double> added;
    int mostChanges = 0;
    for (int i = 0; i < kSamples; ++i) {
      stepsDone = counted = workerEnded = false;
      system.ClearCalls();
      EThread* worker = app.StartThread(StepWorker);
      worker->Resume();
      platform::GuiCalls& calls = platform::GuiCalls::Instance();
      calls.ServeUntil([] { return stepsDone.load(); });
      calls.RunPending();  // what the worker posted
      mostChanges = std::max(mostChanges, BoxChanges(system.Calls()));
      counted = true;
      calls.Notify();
      calls.ServeUntil([] { return workerEnded.load(); });
      worker->Terminate();
      added.push_back(steppedMs - bareMs);
    }
    std::sort(added.begin(), added.end());
    state.counters["added_ms_median"] = added[added.size() / 2];
    state.counters["added_ms_max"] = added.back();
    state.counters["changes_max"] = mostChanges;
  }
  InstallWindowRequests(nullptr);
  app.ReleaseWindowSystem();
}

BENCHMARK(BM_ProgressSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
