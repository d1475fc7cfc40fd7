// The progress box on the Qt back end, offscreen: a worker reports while
// the GUI thread runs its loop; a click on the box's Cancel interrupts the
// worker at its next step and the box is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "gui/framework/windowed_application.h"
#include "tests/support/offscreen_qt.h"

namespace {

class ProgressApplication : public EWindowedApplication {
 public:
  ProgressApplication() : EWindowedApplication("Progress") {}
};

std::atomic<int> qtWorkerSteps{0};
std::atomic<int> qtWorkerInterrupt{-1};
std::atomic<bool> qtWorkerDone{false};

void QtReportingWorker() {
  try {
    Requests().ProgressBegin("Working");
    Requests().ProgressRange(0, 1e9);
    for (int i = 0;; ++i) {
      Requests().ProgressStep(i);
      ++qtWorkerSteps;
    }
  } catch (const InterruptException& e) {
    qtWorkerInterrupt = e.code;
  }
  qtWorkerDone = true;
}

QWidget* ProgressBoxWidget() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == "Progress Box" && w->isVisible()) return w;
  return nullptr;
}

class QtProgressBoxTest : public OffscreenFrameTest<ProgressApplication> {
 protected:
  void SetUp() override { OpenFrame({}); }
  void TearDown() override { CloseFrame(); }
  // Runs the loop until done holds or five seconds pass.
  bool LoopUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) system_->Dispatch(false);
    return done();
  }
};

TEST_F(QtProgressBoxTest, CancelWhileAWorkerReportsInterruptsItAndTheBoxGoes) {
  qtWorkerSteps = 0;
  qtWorkerInterrupt = -1;
  qtWorkerDone = false;
  EThread* worker = app_->StartThread(QtReportingWorker);
  ASSERT_NE(worker, nullptr);
  worker->Resume();
  // The worker's changes reach the box posted: the bar shows once the
  // loop has run them.
  ASSERT_TRUE(LoopUntil([] {
    QWidget* shown = ProgressBoxWidget();
    auto* bar = shown ? shown->findChild<QProgressBar*>() : nullptr;
    return bar && bar->isVisible() && qtWorkerSteps.load() > 1000;
  }));
  QWidget* box = ProgressBoxWidget();
  QPushButton* cancel = nullptr;
  for (QPushButton* b : box->findChildren<QPushButton*>())
    if (b->text() == "Cancel") cancel = b;
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_TRUE(LoopUntil([] { return qtWorkerDone.load(); }));
  worker->Terminate();
  EXPECT_EQ(qtWorkerInterrupt.load(), 1);
  EXPECT_TRUE(LoopUntil([] { return ProgressBoxWidget() == nullptr; }));
}

}  // namespace
