// The progress box on the recording window system: ranges, nested levels
// on one bar, when the bar and percentage are drawn, the time remaining,
// and Cancel from the box while a worker reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "gui/progress/progress_dialog.h"
#include "gui/progress/progress_reporting.h"
#include "platform/gui_calls.h"
#include "tests/gui/recording_app_test.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

// Drives the progress calls of Requests() and checks both the ProgressState in the calling
// thread's record and the controls recorded for its box. The tests set progressTestNow before a
// step, and the reporting code reads it as the current time in seconds. Begin and End move a level
// index that starts at -1; Range and Step act on the innermost level, and the box lives as long as
// a level is open. The last test runs the same calls on a worker thread and meets it through
// atomics and GuiCalls notifications.
double progressTestNow = 0;
double ProgressTestClock() { return progressTestNow; }

class ProgressBoxTest : public RecordingAppTest {
 protected:
  void SetUp() override {
    RecordingAppTest::SetUp();
    progressTestNow = 0;
    SetProgressClock(ProgressTestClock);
  }
  // The reset comes first: it closes a box that a failed test left open while the window system
  // still exists. The test clock is withdrawn after that, so later tests do not read
  // progressTestNow.
  void TearDown() override {
    Requests().ProgressReset();
    SetProgressClock(nullptr);
    RecordingAppTest::TearDown();
  }
  ProgressState& State() { return CurrentThreadRecord()->progress; }
  // The state holds the dialog pointer only while a level is open, so this gives kNoWindow before
  // the first ProgressBegin and after the last ProgressEnd.
  WindowId Box() {
    auto* box = static_cast<ProgressDialog*>(State().window);
    return box ? box->Window() : platform::kNoWindow;
  }
  // Takes a real control id, while Text() takes one of the box's own constants and converts it
  // with ProgressControlId. The lookup goes through Box(), so the box must be open.
  const RecordingDialogs::Control& Control(int id) { return system_.RecordedDialogs().GetControl(Box(), id); }
  int BarPosition() { return Control(ProgressControlId(kProgressBar)).position; }
  std::string Text(int control) { return Control(ProgressControlId(control)).text; }
  // Counts the recorded SetPosition calls on the current box. The space after the window number
  // keeps box 1 from matching calls on box 12. The count runs over the whole recording, so compare
  // it with an earlier count, not with a fixed number.
  int BarDraws() {
    const std::string prefix = "SetPosition " + std::to_string(Box()) + " ";
    return static_cast<int>(std::count_if(system_.Calls().begin(), system_.Calls().end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
};

TEST_F(ProgressBoxTest, TheFirstLevelOpensTheBoxAndTheLastEndClosesIt) {
  Requests().ProgressBegin("Reading");
  // Kept in a local because Box() can no longer name the window once the last level has ended.
  const WindowId box = Box();
  ASSERT_NE(box, platform::kNoWindow);
  const RecordingDialogs::Dialog& d = system_.RecordedDialogs().Get(box);
  EXPECT_EQ(d.title, "Progress Box");
  EXPECT_FALSE(d.modal);
  EXPECT_EQ(Text(kProgressFirstLine), "Reading");
  // The percentage and the bar wait for the first range.
  EXPECT_FALSE(Control(ProgressControlId(kProgressPercent)).shown);
  EXPECT_FALSE(Control(ProgressControlId(kProgressBar)).shown);
  Requests().ProgressRange(0, 10);
  EXPECT_TRUE(Control(ProgressControlId(kProgressPercent)).shown);
  EXPECT_TRUE(Control(ProgressControlId(kProgressBar)).shown);
  EXPECT_EQ(Control(ProgressControlId(kProgressBar)).maximum, kProgressBarScale);
  Requests().ProgressBegin("Series 1");
  EXPECT_EQ(Text(kProgressSecondLine), "Series 1");
  Requests().ProgressText("Series 2");
  EXPECT_EQ(Text(kProgressSecondLine), "Series 2");
  // ProgressEnd returns the index of the level that is now innermost: 0 leaves "Reading" open, -1
  // means none is left and the box goes.
  EXPECT_EQ(Requests().ProgressEnd(), 0);
  EXPECT_TRUE(system_.IsWindow(box));
  EXPECT_EQ(Requests().ProgressEnd(), -1);
  EXPECT_FALSE(system_.IsWindow(box));
  EXPECT_EQ(State().window, nullptr);
  EXPECT_EQ(State().active, 0);
  // Without an open level nothing changes.
  Requests().ProgressStep(3);
  // An end too many must not take the depth below -1, or the next begin would land on the wrong
  // level.
  EXPECT_EQ(Requests().ProgressEnd(), -1);
}

TEST_F(ProgressBoxTest, AnEmptyOrReversedRangeBecomesOneStepWide) {
  struct Case {
    double low, high, wantLow, wantHigh;
  };
  // When high is not above low, the given low becomes the upper end and the range starts one below
  // it: 7, 3 turns into [6, 7]. A width of zero would otherwise be a divisor when a step is turned
  // into a bar position. The value starts at the low end.
  for (const Case& c : {Case{5, 5, 4, 5}, Case{7, 3, 6, 7}, Case{0, 10, 0, 10}}) {
    Requests().ProgressBegin("Range");
    Requests().ProgressRange(c.low, c.high);
    EXPECT_EQ(State().levels[0].low, c.wantLow) << c.low << "," << c.high;
    EXPECT_EQ(State().levels[0].high, c.wantHigh) << c.low << "," << c.high;
    EXPECT_EQ(State().levels[0].value, c.wantLow);
    Requests().ProgressEnd();
  }
}

// Outer [0, 10] at 3, inner [0, 4] at 2: 3 x 3276.7 + 2 x 32767 / 40.
TEST_F(ProgressBoxTest, AnInnerLevelSpansOneStepOfTheOuterOnOneBar) {
  Requests().ProgressBegin("Outer");
  Requests().ProgressRange(0, 10);
  Requests().ProgressStep(3);
  // 3 x 3276.7 is 9830.1, and the fraction is cut off for the control. 9830 of 32767 is just under
  // 30 percent, which is shown as 29.
  EXPECT_EQ(BarPosition(), 9830);
  EXPECT_EQ(Text(kProgressPercent), "29%");
  Requests().ProgressBegin("Inner");
  Requests().ProgressRange(0, 4);
  Requests().ProgressStep(2);
  // The state keeps the fraction that the control loses, so nested levels do not add up rounding
  // losses.
  EXPECT_NEAR(State().levels[1].barPosition, 11468.45, 1e-9);
  EXPECT_EQ(BarPosition(), 11468);
  EXPECT_EQ(Text(kProgressPercent), "34%");
  // The inner level's end leaves the outer where it was; its next step
  // goes on from there.
  Requests().ProgressEnd();
  Requests().ProgressStep(4);
  // 4 x 3276.7 is 13106.8, again cut off, not rounded.
  EXPECT_EQ(BarPosition(), 13106);
  // Steps are clamped into the range.
  Requests().ProgressStep(25);
  EXPECT_EQ(BarPosition(), kProgressBarScale);
  EXPECT_EQ(Text(kProgressPercent), "100%");
}

TEST_F(ProgressBoxTest, TheBarIsDrawnOnlyWhenItMovesBackOrMoreThan200Forward) {
  Requests().ProgressBegin("Steps");
  // With the range as wide as the bar, a step value is also the bar position, so the distances
  // below can be read off directly.
  Requests().ProgressRange(0, kProgressBarScale);
  Requests().ProgressStep(1000);
  const int draws = BarDraws();
  Requests().ProgressStep(1150);  // 150 forward
  EXPECT_EQ(BarDraws(), draws);
  EXPECT_EQ(BarPosition(), 1000);
  // The distance is taken from the last drawn position, 1000, not from the last step, 1150.
  // Measured from the step it would be 50, and small steps could go on forever without a draw.
  Requests().ProgressStep(1200);  // 200 forward: still not
  EXPECT_EQ(BarDraws(), draws);
  Requests().ProgressStep(999);  // one back
  EXPECT_EQ(BarDraws(), draws + 1);
  EXPECT_EQ(BarPosition(), 999);
  // The same value that was skipped above is drawn now, because the draw at 999 moved the
  // reference back by one.
  Requests().ProgressStep(1200);  // 201 forward
  EXPECT_EQ(BarDraws(), draws + 2);
}

TEST_F(ProgressBoxTest, TheTimeRemainingComesAfterTenSeconds) {
  Requests().ProgressBegin("Timed");
  Requests().ProgressRange(0, 100);
  progressTestNow = 5;
  Requests().ProgressStep(10);
  progressTestNow = 10;
  // At exactly ten seconds there is still no text; the elapsed time has to be greater than ten.
  Requests().ProgressStep(30);
  EXPECT_EQ(Text(kProgressTime), "");
  // Half way after 20 seconds: (32767 / 16383.5 - 1) x 20 + 1.
  progressTestNow = 20;
  Requests().ProgressStep(50);
  EXPECT_EQ(Text(kProgressTime), "Time remaining: 21 seconds");
  // Less than 1/200 of the bar further: no new prediction.
  progressTestNow = 40;
  // 0.4 of 100 is about 131 bar units, below the 164 that make 1/200. A new prediction would have
  // read about 40 seconds, so the old text shows that none was made.
  Requests().ProgressStep(50.4);
  EXPECT_EQ(Text(kProgressTime), "Time remaining: 21 seconds");
}

TEST(ProgressTimeText, MinutesAndHoursAsTheBoxWritesThem) {
  struct Case {
    double position, elapsed;
    const char* text;
  };
  // The remaining time is (scale / position - 1) x elapsed + 1 seconds. 181 seconds shows the
  // two-digit seconds; 8101 seconds is 2 hours, 15 minutes and 1 second, and the hours form leaves
  // the second out.
  const Case cases[] = {
      {kProgressBarScale / 2.0, 20, "Time remaining: 21 seconds"},
      {kProgressBarScale / 4.0, 60, "Time remaining: 3 minutes and 01 seconds"},   // 3 x 60 + 1
      {kProgressBarScale / 10.0, 900, "Time remaining: 2 hours and 15 minutes"},  // 9 x 900 + 1
  };
  for (const Case& c : cases) EXPECT_EQ(TimeRemainingText(c.position, c.elapsed), c.text);
}

// Levels past the tenth are counted: their ends come back to the tenth.
TEST_F(ProgressBoxTest, LevelsPastTheTenthAreCountedNotStored) {
  for (int i = 0; i < 12; ++i) Requests().ProgressBegin("Deep");
  // The depth counts from -1, so twelve begins give 11, although the stored levels end at index 9.
  // Range and step at this depth must not touch the level array.
  EXPECT_EQ(State().depth, 11);
  Requests().ProgressRange(0, 5);  // ignored
  Requests().ProgressStep(3);
  EXPECT_EQ(Requests().ProgressEnd(), 10);
  // Index 9 is the tenth level, the first one on the way back that has stored values. The reset
  // then drops all the levels still open in one call.
  EXPECT_EQ(Requests().ProgressEnd(), 9);
  Requests().ProgressReset();
  EXPECT_EQ(State().depth, -1);
  EXPECT_EQ(State().window, nullptr);
}

TEST_F(ProgressBoxTest, AMarqueeHidesThePercentageAndRunsTheBar) {
  Requests().ProgressBegin("Waiting");
  Requests().ProgressRange(0, 10);
  Requests().ProgressMarquee();
  EXPECT_FALSE(Control(ProgressControlId(kProgressPercent)).shown);
  EXPECT_TRUE(Control(ProgressControlId(kProgressBar)).shown);
  // A maximum of 0 puts the bar in its running state; stopping the marquee has to restore the
  // scale, or later positions would have no range.
  EXPECT_EQ(Control(ProgressControlId(kProgressBar)).maximum, 0);
  Requests().ProgressMarqueeStop();
  EXPECT_EQ(Control(ProgressControlId(kProgressBar)).maximum, kProgressBarScale);
}

// A box up while instructions run lets the windows close until it goes.
TEST_F(ProgressBoxTest, ABoxUpWhileInstructionsRunPausesTheRun) {
  app_->BeginRun();
  Requests().ProgressBegin("Running");
  EXPECT_FALSE(app_->IsBusy());
  Requests().ProgressEnd();
  // The last end must bring the busy state back, so that EndRun closes the run in the state
  // BeginRun left it.
  EXPECT_TRUE(app_->IsBusy());
  app_->EndRun();
}

std::atomic<WindowId> progressWorkerBox{platform::kNoWindow};
std::atomic<int> progressWorkerSteps{0};
// -1 means no interrupt was caught, -2 that the progress state was not cleared; any other value is
// the code of the exception.
std::atomic<int> progressWorkerInterrupt{-1};
std::atomic<bool> progressWorkerDone{false};

// The loop has no end of its own: the worker leaves it by the InterruptException thrown out of a
// progress call. One bar unit is about 30,500 steps in this range, so nearly all steps pass
// without a draw.
void ReportingWorker() {
  try {
    Requests().ProgressBegin("Working");
    Requests().ProgressRange(0, 1e9);
    // Published after begin and range, so the test thread does not see a window number before the
    // box is set up. The notification wakes its ServeUntil to look again.
    progressWorkerBox = static_cast<ProgressDialog*>(CurrentThreadRecord()->progress.window)->Window();
    platform::GuiCalls::Instance().Notify();
    for (int i = 0;; ++i) {
      Requests().ProgressStep(i);
      ++progressWorkerSteps;
    }
  } catch (const InterruptException& e) {
    progressWorkerInterrupt = e.code;
  }
  const ProgressState& s = CurrentThreadRecord()->progress;
  // By the time the exception arrives here the levels and the box must be gone already.
  // Overwriting the code makes the test's check for 1 fail if they are not.
  if (s.depth != -1 || s.window || s.active) progressWorkerInterrupt = -2;  // not reset
  progressWorkerDone = true;
  platform::GuiCalls::Instance().Notify();
}

TEST_F(ProgressBoxTest, CancelWhileAWorkerReportsInterruptsItsNextStep) {
  // These are globals, so a repeated run in the same process would start with the old values.
  progressWorkerBox = platform::kNoWindow;
  progressWorkerSteps = 0;
  progressWorkerInterrupt = -1;
  progressWorkerDone = false;
  EThread* worker = app_->StartThread(ReportingWorker);
  ASSERT_NE(worker, nullptr);
  worker->Resume();
  platform::GuiCalls& calls = platform::GuiCalls::Instance();
  // The wait has to serve GUI calls, because the worker's window work is posted to this thread; a
  // plain wait would leave both threads stuck.
  calls.ServeUntil([] { return progressWorkerBox.load() != platform::kNoWindow; });
  const WindowId box = progressWorkerBox;
  while (progressWorkerSteps.load() < 1000) std::this_thread::yield();
  // Pressed after a thousand steps, so the worker is known to be inside its loop and not still
  // opening the box.
  system_.RecordedDialogs().Press(box, 1);  // Cancel
  EXPECT_FALSE(system_.IsWindow(box));
  // The worker sets its flag before it notifies, so the condition already holds when this wait is
  // woken.
  calls.ServeUntil([] { return progressWorkerDone.load(); });
  EXPECT_EQ(progressWorkerInterrupt.load(), 1);
  EXPECT_EQ(worker->breakFlag.load(), 0);  // the interrupt took it
  worker->Terminate();
  calls.RunPending();  // the worker's posts to the gone box are dropped
  EXPECT_FALSE(system_.IsWindow(box));
}

}  // namespace
