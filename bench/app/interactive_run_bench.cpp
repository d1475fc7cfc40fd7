// Lines run interactively on the Qt back end, offscreen, with the worker
// thread: Enter on "DISPLAY 1" until its output is in the output window
// (the design polled for queued lines every half second; the target is
// under 20 ms), and a loop that prints 10^5 lines run interactively
// against the same program run as a batch file in this process (the
// target: at most 1.5 times the batch time). Medians of several runs:
//   build/bench/bench_app --benchmark_filter=Interactive
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/application_menu.h"
#include "app/batch/batch_run.h"
#include "app/interpreter_hooks.h"
#include "app/interpreter_session.h"
#include "app/program_text_document.h"
#include "app/program_window_requests.h"
#include "app/batch/settings.h"
#include "app/batch/standard_units.h"
#include "app/batch/startup.h"
#include "app/zolt_application.h"
#include "bench/support/offscreen_window_bench.h"
#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"

namespace {

constexpr int kInteractiveBenchRounds = 9;
const char* const kInteractivePrintProgram = "DO i=1,100000\nDISPLAY i\nEND DO\n";

double InteractiveBenchMilliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The workbench as start-up makes it, with its session open and worker
// running.
struct InteractiveBenchSession {
  std::unique_ptr<ZOLTAppl> app;
  std::unique_ptr<ProgramWindowRequests> requests;
  platform::WindowSystem* system = nullptr;

  bool Start(std::string& failure) {
    system = benchsupport::LoadOffscreen("/tmp/zolt_interactive_bench_screen.json", failure);
    if (!system) return false;
    OpenMessageFile();
    BuildUnitTable();
    InstallInterpreter();
    app = std::make_unique<ZOLTAppl>();
    if (!app->SetUpMainWindow(system, ApplicationMenu())) {
      failure = "no frame";
      return false;
    }
    requests = std::make_unique<ProgramWindowRequests>(*app);
    InstallWindowRequests(requests.get());
    InstallInterpreterHooks(*app);
    Settings().newWind = 0;
    return true;
  }
  void Open() {
    OpenInterpreterSession(*app);
    app->StartWorker();
  }
  // Enter on the window's text; milliseconds until the run has ended and
  // its output is in the window.
  double RunAll(ProgramTextDocument* w) {
    w->SetSelection(0, w->TextLength());
    const auto start = std::chrono::steady_clock::now();
    app->ExecuteInputLines(*w);
    platform::GuiCalls::Instance().ServeUntil([&] { return !app->IsBusy(); });
    return InteractiveBenchMilliseconds(start);
  }
  ~InteractiveBenchSession() {
    if (!app) return;
    app->StopWorker();
    for (EDocument* d = app->Documents().FirstDocument(); d; d = d->NextDocument())
      if (auto* text = dynamic_cast<ETextDocument*>(d)) text->SetTextFlag(0);
    app->Documents().CloseDocuments(nullptr, 0);
    InstallWindowRequests(nullptr);
    app->ReleaseWindowSystem();
  }
};

void BM_InteractiveEnterToFirstOutput(benchmark::State& state) {
  InteractiveBenchSession session;
  std::string failure;
  if (!session.Start(failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  session.Open();
  std::vector<double> samples;
  for (auto _ : state) {
    for (int k = 0; k < kInteractiveBenchRounds; ++k) {
      ProgramTextDocument* w = session.app->MakeProgramWindow();
      w->InitNew();
      w->InsertText("DISPLAY 1");
      benchsupport::SettleUntil(session.system, [] { return true; });
      w->SetCaret(0);
      const auto start = std::chrono::steady_clock::now();
      session.app->ExecuteInputLines(*w);
      platform::GuiCalls::Instance().ServeUntil([&] { return !session.app->IsBusy(); });
      samples.push_back(InteractiveBenchMilliseconds(start));
      if (w->GetTextRange(0, w->TextLength()).find("\n1\n") == std::string::npos) {
        state.SkipWithError("no output");
        return;
      }
      w->SetTextFlag(0);
      w->Close();
    }
  }
  state.counters["median_ms"] = benchsupport::Percentile(samples, 0.5);
  state.counters["max_ms"] = benchsupport::Percentile(samples, 1.0);
}
BENCHMARK(BM_InteractiveEnterToFirstOutput)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InteractivePrintAgainstBatch(benchmark::State& state) {
  InteractiveBenchSession session;
  std::string failure;
  if (!session.Start(failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const std::string program = "/tmp/zolt_interactive_bench_print.zpf";
  if (FILE* f = std::fopen(program.c_str(), "w")) {
    std::fputs(kInteractivePrintProgram, f);
    std::fclose(f);
  }
  std::vector<double> batch, interactive;
  for (auto _ : state) {
    // Batch runs first: the interactive session then takes the units over.
    for (int k = 0; k < 5; ++k) {
      const auto start = std::chrono::steady_clock::now();
      RunBatchFile(program);
      batch.push_back(InteractiveBenchMilliseconds(start));
    }
    session.Open();
    for (int k = 0; k < 5; ++k) {
      ProgramTextDocument* w = session.app->MakeProgramWindow();
      w->InitNew();
      w->InsertText(kInteractivePrintProgram);
      benchsupport::SettleUntil(session.system, [] { return true; });
      interactive.push_back(session.RunAll(w));
      if (w->LineCount() < 100000) {
        state.SkipWithError("the lines did not all arrive");
        return;
      }
      w->SetTextFlag(0);
      w->Close();
    }
  }
  const double b = benchsupport::Percentile(batch, 0.5), i = benchsupport::Percentile(interactive, 0.5);
  state.counters["batch_ms"] = b;
  state.counters["interactive_ms"] = i;
  state.counters["ratio"] = i / b;
}
BENCHMARK(BM_InteractivePrintAgainstBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
