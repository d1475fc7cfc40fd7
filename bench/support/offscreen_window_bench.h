#pragma once
// Benchmarks of document windows on the Qt back end, offscreen: a screen
// large enough for the window, a loop run until a condition holds, one
// input timed until its paint is done, and percentiles of the samples.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "gui/framework/document_manager.h"
#include "gui/framework/document_window_proc.h"
#include "platform/qt_module.h"

namespace benchsupport {

// The offscreen screen is made large enough for the window: a window
// outside the screen would not be painted whole. config names the
// screen's description file; a program's frame fills the screen given.
inline platform::WindowSystem* LoadOffscreen(const std::string& config, std::string& reason, int width = 2400,
                                             int height = 1600) {
  if (FILE* f = std::fopen(config.c_str(), "w")) {
    std::fprintf(f,
                 "{\"screens\": [{\"name\": \"Bench\", \"x\": 0, \"y\": 0, \"width\": %d, \"height\": %d, "
                 "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
                 width, height);
    std::fclose(f);
  }
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  // Without a display the module starts Qt offscreen with its own default
  // screen; a display name (never connected to offscreen) keeps ours.
  if (!std::getenv("DISPLAY")) setenv("DISPLAY", ":offscreen", 1);
  return platform::LoadQtWindowSystem(reason);
}

// Loads the offscreen window system and sets up the application's frame
// on it; false, with the reason, when either fails.
template <class Application>
bool StartOffscreenFrame(const std::string& config, platform::WindowSystem*& system,
                         std::unique_ptr<Application>& app, std::string& failure) {
  system = LoadOffscreen(config, failure);
  if (!system) return false;
  app = std::make_unique<Application>();
  if (app->SetUpMainWindow(system, {})) return true;
  failure = "no frame";
  return false;
}

// Runs the loop until done (at most 10 s), then three rounds more.
inline bool SettleUntil(platform::WindowSystem* system, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done())
    if (std::chrono::steady_clock::now() > end) return false;
    else system->Dispatch(false);
  for (int i = 0; i < 3; ++i) system->Dispatch(false);
  return true;
}

// Milliseconds from the input, run through the document window procedure,
// to the paint it caused (paints counts them); an input that moved nothing
// paints nothing: give up after a second.
inline double TimeInputToPaint(platform::WindowSystem* system, EDocumentManager& documents, platform::WindowId window,
                               const platform::WindowEvent& input, const int& paints) {
  const int before = paints;
  const auto start = std::chrono::steady_clock::now();
  DocumentWindowProc(documents, window, input);
  while (paints == before && std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) system->Dispatch(false);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * (v.size() - 1) + 0.5)];
}

// Times `samples` inputs made by next(i) on the document, which counts its
// paints and the cells they drew, and reports the median and 95th
// percentile in milliseconds and the most cells one paint drew.
template <class Document>
void ReportInputsToPaint(benchmark::State& state, platform::WindowSystem* system, EDocumentManager& documents,
                         Document& document, int samples, const std::function<platform::WindowEvent(int)>& next) {
  std::vector<double> times;
  long maxCells = 0;
  for (int i = 0; i < samples; ++i) {
    const long before = document.cells;
    times.push_back(TimeInputToPaint(system, documents, document.GetFrameWindow(), next(i), document.paints));
    maxCells = std::max(maxCells, static_cast<long>(document.cells - before));
  }
  state.counters["median_ms"] = Percentile(times, 0.5);
  state.counters["p95_ms"] = Percentile(times, 0.95);
  state.counters["cells_per_paint"] = static_cast<double>(maxCells);
}

}  // namespace benchsupport
