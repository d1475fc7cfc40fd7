// Test driver: a worker reports slow progress in two nested levels while
// the frame's loop runs, so that a script can look at the progress box
// and press its Cancel as a person would under Xvfb. Prints
// "interrupted N after S steps" (N the interrupt's code) or "finished".
// Usage: progress_box_driver
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/gui_calls.h"
#include "platform/qt_module.h"

namespace {

std::atomic<bool> workerDone{false};
std::atomic<int> interruptCode{-1};
std::atomic<int> steps{0};

// Ten series of a thousand observations, each observation a millisecond:
// about ten seconds, time for a person to look and cancel.
void Reporting() {
  try {
    Requests().ProgressBegin("Reading Data");
    Requests().ProgressRange(0, 10);
    for (int series = 0; series < 10; ++series) {
      Requests().ProgressStep(series);
      Requests().ProgressBegin(("Series " + std::to_string(series + 1)).c_str());
      Requests().ProgressRange(0, 1000);
      for (int i = 1; i <= 1000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Requests().ProgressStep(i);
        ++steps;
      }
      Requests().ProgressEnd();
    }
    Requests().ProgressEnd();
  } catch (const InterruptException& e) {
    interruptCode = e.code;
  }
  workerDone = true;
  platform::GuiCalls::Instance().Post([] {});  // wakes the loop
}

class DriverApplication : public EWindowedApplication {
 public:
  DriverApplication() : EWindowedApplication("Progress driver") {}
  int RunFinished() override { return workerDone.load() ? 1 : 0; }
};

}  // namespace

int main() {
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system) {
    std::fprintf(stderr, "no window system: %s\n", reason.c_str());
    return 2;
  }
  {
    DriverApplication app;
    if (!app.SetUpMainWindow(system.get(), {})) {
      std::fprintf(stderr, "no frame\n");
      return 2;
    }
    WindowedRequests requests(app);
    InstallWindowRequests(&requests);
    EThread* worker = app.StartThread(Reporting);
    if (!worker) return 2;
    worker->Resume();
    app.Run();
    worker->Terminate();
    InstallWindowRequests(nullptr);
    app.ReleaseWindowSystem();
  }
  if (interruptCode.load() >= 0)
    std::printf("interrupted %d after %d steps\n", interruptCode.load(), steps.load());
  else
    std::puts("finished");
  return 0;
}
