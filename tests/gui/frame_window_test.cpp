// The windowed application on the recording window system: layout of the
// frame, command routing, the quit protocol and the message boxes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/messages/message_file.h"
#include "gui/framework/center_dialog.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/dialog_tab_set.h"
#include "gui/framework/modeless_dialogs.h"
#include "gui/framework/idle_operations.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"
#include "tests/support/oracle.h"

namespace {

using platform::EventKind;
using platform::FrameChild;
using platform::Rect;

// Records what the frame routes to it instead of doing the work: toolbar ids, command ids and
// refreshes each go to their own member. Only ids from 10000 up continue to the framework's own
// handling, so tests can use small ids freely and still try the real Exit, Help and recent-file
// commands.
class WindowedTestApplication : public EWindowedApplication {
 public:
  WindowedTestApplication() : EWindowedApplication("Test Frame") {}
  int DoCommand(int id) override {
    commands.push_back(id);
    // Id 60 plays a command interrupted midway. It is recorded before the throw, so a test can
    // tell that it was started.
    if (id == 60) RaiseInterrupt(0);
    return id >= 10000 ? EWindowedApplication::DoCommand(id) : 1;
  }
  bool DoToolbarCommand(int id) override {
    toolbar.push_back(id);
    return true;
  }
  void RefreshAfterCommand() override { ++refreshes; }
  std::vector<int> commands, toolbar;
  int refreshes = 0;
};

// One application object for the binary's windowed tests (it replaces the
// windowless one and lives to the end); each test gives it a new frame.
WindowedTestApplication& App() {
  static auto* app = new WindowedTestApplication;
  return *app;
}

// Gives each test a fresh recording window system and frame around the one shared application.
// Since that application outlives the fixture, SetUp has to reset whatever an earlier test may
// have left in it.
class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    RunState().stopFlag.store(false);
    system_.SetScreen({0, 0, 1280, 1024});
    app_.commands.clear();
    app_.toolbar.clear();
    app_.refreshes = 0;
    // A test may finish with its run still begun, as the stop flag test does; without this the
    // next frame would count as busy and refuse to close.
    app_.EndRun();
    app_.PauseWord().store(0);
    ASSERT_TRUE(app_.SetUpMainWindow(&system_, {}));
    InstallWindowRequests(&requests_);
    frame_ = app_.Frame();
  }
  void TearDown() override {
    RunState().stopFlag.store(false);
    // The application outlives system_, so it has to let go of the window system before the
    // fixture's members are destroyed.
    app_.ReleaseWindowSystem();
  }
  long Command(int id) { return system_.Inject(frame_, {EventKind::kCommand, id}); }

  platform::RecordingWindowSystem system_;
  WindowedTestApplication& app_ = App();
  // Built from app_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  WindowedRequests requests_{app_};
  platform::WindowId frame_ = 0;
};

TEST_F(FrameTest, ClientOf1000By700PlacesToolbarMdiClientAndStatus) {
  system_.Resize(frame_, 1000, 700);
  const auto& w = system_.Get(frame_);
  EXPECT_EQ(w.children.at(FrameChild::kToolbar), (Rect{0, 0, 1000, 27}));
  // The client area starts 6 below the 27 high toolbar, at 33, and ends where the status bar
  // begins: 700 - 27 = 673, and 673 - 33 = 640.
  EXPECT_EQ(w.children.at(FrameChild::kMdiClient), (Rect{0, 33, 1000, 640}));
  EXPECT_EQ(w.children.at(FrameChild::kStatus), (Rect{0, 673, 1000, 27}));
  EXPECT_EQ(platform::kMdiClientControlId, 3244);
  // A screen of at most 640 by 480 has bars of 22.
  EXPECT_EQ(BarHeightForScreen(640, 480), 22);
  // One side above the limit is enough to leave the smallest bars: the height is still 480 here,
  // but the width is not within 640.
  EXPECT_EQ(BarHeightForScreen(800, 480), 24);
}

// The key table is the program's rows' keys (here the framework's alone),
// and a key runs its command.
TEST_F(FrameTest, TheFrameComesWithTheKeysOfItsCommands) {
  const std::vector<platform::Accelerator>& keys = system_.Get(frame_).accelerators;
  const std::vector<platform::Accelerator> rows = app_.Commands().Keys();
  ASSERT_EQ(keys.size(), rows.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].keys, rows[i].keys);
    EXPECT_EQ(keys[i].commandId, rows[i].commandId);
  }
  app_.commands.clear();
  EXPECT_TRUE(system_.PressKey(app_.Frame(), "Ctrl+W"));
  EXPECT_EQ(app_.commands, (std::vector<int>{command::kClose}));
}

TEST_F(FrameTest, ToolbarClicksReachTheToolbarCommandsUnlessGreyedOrSeparators) {
  const platform::ToolbarButton undo{12, {}, {}, "Undo", ""};
  // A button with nothing filled in is a separator, and clicking it must send no command.
  const platform::ToolbarButton separator{};
  const platform::ToolbarButton mode{30, {}, {}, "Switch to Local Edit Mode", "Switch to Ready Mode"};
  system_.SetToolbarButtons(frame_, {undo, separator, mode});
  system_.ClickToolbar(frame_, 0);
  system_.ClickToolbar(frame_, 1);
  system_.ClickToolbar(frame_, 2);
  // Button 2 is now greyed and shows its alternate face. The click that follows must add no second
  // 30 to the list.
  system_.SetToolbarButtonState(frame_, 2, false, true);
  system_.ClickToolbar(frame_, 2);
  EXPECT_EQ(app_.toolbar, (std::vector<int>{12, 30}));
  EXPECT_TRUE(app_.commands.empty());
  EXPECT_EQ(system_.Calls().back(), "ToolbarState " + std::to_string(frame_) + " 2 disabled alternate");
}

TEST_F(FrameTest, IdleOperationsSleepHalfASecondAndRefreshTheCursor) {
  // Measured on the real clock, as IdleSleep really blocks the thread; the window system's manual
  // clock plays no part.
  const auto start = std::chrono::steady_clock::now();
  IdleSleep();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  system_.ClearCalls();
  RefreshCursorShape(app_);
  EXPECT_EQ(system_.Calls(), std::vector<std::string>{"RefreshCursor"});
}

// 49 and 50 are the two sides of the routing limit. Both routes end in one refresh each, hence the
// count of 2.
TEST_F(FrameTest, CommandsBelow50GoToTheToolbarOthersToDoCommand) {
  Command(49);
  Command(50);
  EXPECT_EQ(app_.toolbar, std::vector<int>{49});
  EXPECT_EQ(app_.commands, std::vector<int>{50});
  EXPECT_EQ(app_.refreshes, 2);
}

// The interrupt leaves DoCommand before the refresh is reached. It is used up there: nothing stays
// kept to be rethrown later, and the frame survives.
TEST_F(FrameTest, AnInterruptInACommandEndsItWithoutRefresh) {
  Command(60);
  EXPECT_EQ(app_.commands, std::vector<int>{60});
  EXPECT_EQ(app_.refreshes, 0);
  EXPECT_FALSE(platform::GuiCalls::Instance().HasKept());
  EXPECT_TRUE(system_.IsWindow(frame_));
}

TEST_F(FrameTest, CloseIsRefusedWhileBusyAndExitQuitsOtherwise) {
  // While the run is on, both ways of closing still reach DoCommand and are recorded, but the
  // frame stays open.
  app_.BeginRun();
  system_.Inject(frame_, {EventKind::kClose});
  Command(command::kExit);
  EXPECT_TRUE(system_.IsWindow(frame_));
  // The title-bar button takes File > Exit's way, so a program's Exit
  // serves both.
  EXPECT_EQ(app_.commands, (std::vector<int>{command::kExit, command::kExit}));
  // A dialog up during the run pauses it: then the frame may close.
  app_.PauseWord().store(1);
  // A nonzero pause word makes the application count as not busy although the run has not ended.
  EXPECT_FALSE(app_.IsBusy());
  app_.PauseWord().store(0);
  app_.EndRun();
  system_.Inject(frame_, {EventKind::kClose});
  EXPECT_FALSE(system_.IsWindow(frame_));
  // With the frame already closed, Run has to return at once with 0 instead of waiting for events.
  EXPECT_EQ(app_.Run(), 0);
}

TEST_F(FrameTest, TheRunStopFlagClosesTheFrameAndRunGivesZero) {
  app_.BeginRun();  // busy, but the stop flag wins
  RunState().stopFlag.store(true);
  system_.Inject(frame_, {EventKind::kClose});
  EXPECT_FALSE(system_.IsWindow(frame_));
  EXPECT_EQ(app_.Run(), 0);
}

TEST_F(FrameTest, PostsRunWhenTheLoopDispatchesAndAPostToAClosedWindowIsDropped) {
  auto& calls = platform::GuiCalls::Instance();
  int ran = 0;
  calls.Post([&] { ++ran; });
  calls.PostToWindow(frame_, [&] { ran += 10; });
  // No window has this id, so the post must vanish. The sum shows which posts ran: 1 + 10 = 11,
  // where a delivered stray would make it 111.
  calls.PostToWindow(frame_ + 100, [&] { ran += 100; });
  EXPECT_EQ(ran, 0);
  system_.Dispatch(false);
  EXPECT_EQ(ran, 11);
}

// Scripted answers are used up in order, one to a box. No comes back as 0, Yes and OK as 1, Cancel
// as -1; the second argument of AskYesNo picks the default button, 0 for No and 1 for Yes.
TEST_F(FrameTest, MessageBoxesTakeScriptedAnswersAndAnUnscriptedBoxFails) {
  system_.ScriptAnswer(platform::BoxAnswer::kNo);
  system_.ScriptAnswer(platform::BoxAnswer::kYes);
  system_.ScriptAnswer(platform::BoxAnswer::kCancel);
  system_.ScriptAnswer(platform::BoxAnswer::kOk);
  EXPECT_EQ(Requests().AskYesNo("Save?", 0), 0);
  EXPECT_EQ(Requests().AskYesNo("Save?", 1), 1);
  EXPECT_EQ(Requests().AskYesNoCancel("Go on?"), -1);
  EXPECT_EQ(Requests().Alert("Done"), 1);
  const auto& boxes = system_.Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].defaultButton, platform::BoxAnswer::kNo);
  EXPECT_EQ(boxes[1].defaultButton, platform::BoxAnswer::kYes);
  EXPECT_EQ(boxes[3].title, "Alert");
  EXPECT_EQ(boxes[3].owner, frame_);
  EXPECT_EQ(boxes[0].title, "");
  // The four answers are spent by now, so this fifth box has none and throws instead of hanging
  // the test.
  EXPECT_THROW(Requests().AskOkCancel("Nobody answers"), std::logic_error);
}

TEST_F(FrameTest, ABoxAskedOnAWorkerRunsOnTheGuiThread) {
  system_.ScriptAnswer(platform::BoxAnswer::kYes);
  // -5 is none of the answers a box gives, so it can mark that the worker has no answer yet.
  std::atomic<int> answer{-5};
  std::thread worker([&] {
    answer = Requests().AskYesNo("From the worker", 0);
    // The answer is stored first and the waiting thread woken after, so that its condition is
    // tested again and found true.
    platform::GuiCalls::Instance().Notify();
  });
  // The GUI thread serves the worker's call while it waits for it.
  platform::GuiCalls::Instance().ServeUntil([&] { return answer != -5; });
  // Joining before serving would deadlock: the worker's box waits for this thread, which would be
  // waiting for the worker.
  worker.join();
  EXPECT_EQ(answer, 1);
}

// Messages 1026 and 1027: a worker's modeless dialog is made and destroyed
// on the GUI thread, which serves the requests while it waits on the worker.
TEST_F(FrameTest, AWorkersModelessDialogIsMadeAndDestroyedOnTheGuiThread) {
  // Notes the thread of each event beside its kind, so the test can show afterwards that creation
  // and destruction both ran on the GUI thread.
  struct Recorder : platform::DialogHandler {
    long Handle(platform::WindowId, const platform::DialogEvent& e) override {
      events.push_back({e.kind, std::this_thread::get_id()});
      return 1;
    }
    std::vector<std::pair<platform::DialogEventKind, std::thread::id>> events;
  } recorder;
  platform::DialogTemplate progress;
  progress.title = "Working";
  progress.rect = {0, 0, 160, 40};
  progress.controls = {{platform::ControlKind::kProgressBar, 1003, "", platform::kStyleNone, {10, 10, 140, 10}}};
  std::atomic<platform::WindowId> made{platform::kNoWindow};
  std::atomic<platform::WindowId> owner{platform::kNoWindow};
  std::atomic<bool> stillThere{false}, done{false};
  std::thread worker([&] {
    made = CreateModelessDialog(app_, progress, &recorder);
    stillThere = system_.IsWindow(made);  // the GUI thread waits meanwhile
    owner = system_.RecordedDialogs().Get(made).owner;
    DestroyModelessDialog(app_, made);
    done = true;
    platform::GuiCalls::Instance().Notify();
  });
  platform::GuiCalls::Instance().ServeUntil([&] { return done.load(); });
  worker.join();
  ASSERT_NE(made.load(), platform::kNoWindow);
  EXPECT_TRUE(stillThere);
  EXPECT_FALSE(system_.IsWindow(made));
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[0].first, platform::DialogEventKind::kInit);
  EXPECT_EQ(recorder.events[1].first, platform::DialogEventKind::kDestroy);
  for (const auto& e : recorder.events) EXPECT_EQ(e.second, std::this_thread::get_id());
  EXPECT_EQ(owner.load(), frame_);
}

// The framework centres a dialog by its own rule when it starts.
TEST_F(FrameTest, ADialogCentredByTheFrameworksRuleLandsWhereTheRuleSays) {
  struct Centring : platform::DialogHandler {
    explicit Centring(platform::RecordingWindowSystem& s) : system(s) {}
    long Handle(platform::WindowId dialog, const platform::DialogEvent& e) override {
      if (e.kind == platform::DialogEventKind::kInit) {
        // This rectangle is in pixels and includes borders and caption, unlike the template's,
        // which is in dialog units.
        const Rect r = system.TemplateDialogs().DialogRect(dialog);
        const Rect screen = system.AvailableScreen();
        const DialogPosition p = CenterDialogPosition(r.width, r.height, screen.width, screen.height);
        system.TemplateDialogs().MoveDialog(dialog, p.x, p.y);
      }
      return 1;
    }
    platform::RecordingWindowSystem& system;
  } centring(system_);
  // 224 x 129 units at 7 x 14 px: 392 x 226 client, 400 x 256 with borders and caption.
  platform::DialogTemplate t;
  t.rect = {0, 0, 224, 129};
  const platform::WindowId dialog = system_.TemplateDialogs().CreateModeless(frame_, t, &centring);
  // By the rule, x = (1280 - 400) / 2 + 4 = 444, taken down to 440, and y = (4096 - 1280) / 10 =
  // 281 with the fraction dropped.
  EXPECT_EQ(system_.TemplateDialogs().DialogRect(dialog), (Rect{440, 281, 400, 256}));
  system_.DestroyWindow(dialog);
}

TEST(DialogTabSet, StartsWithFourUnblockedPagesAndNoneCurrent) {
  const DialogTabPage pages[4] = {{"General", 3, 6, 0}, {"Sample", 7, 9, 0}, {"Output", 10, 12, 0}, {"", 0, 0, 0}};
  const DialogTabSet set(pages);
  // This compares addresses: the set points at the caller's array and does not copy it, so the
  // pages must outlive the set.
  EXPECT_EQ(set.pages, pages);
  EXPECT_EQ(set.pageCount, 4);
  EXPECT_EQ(set.currentPage, -1);
  EXPECT_EQ(set.blocked, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(set.owner, nullptr);
  EXPECT_EQ(set.control, 0);
}

TEST_F(FrameTest, TimersFireByTheManualClock) {
  struct Counter : platform::WindowHandler {
    long Handle(platform::WindowId, const platform::WindowEvent& e) override {
      if (e.kind == EventKind::kTimer) ++fired;
      return 0;
    }
    int fired = 0;
  } counter;
  const platform::WindowId w = system_.CreateFrame("timers", &counter);
  system_.SetTimer(w, 1, 100);
  system_.AdvanceClock(99);
  EXPECT_EQ(counter.fired, 0);
  // The clock now stands at 99 + 251 = 350, past the ticks at 100, 200 and 300. One long advance
  // must deliver each of them, not just a single event.
  system_.AdvanceClock(251);
  EXPECT_EQ(counter.fired, 3);
  system_.KillTimer(w, 1);
  system_.AdvanceClock(1000);
  EXPECT_EQ(counter.fired, 3);
}

TEST_F(FrameTest, HelpOpensTheIndexOrSaysItIsMissing) {
  // The test program's folder has no help pages: the alert says so.
  system_.ScriptAnswer(platform::BoxAnswer::kOk);
  Command(command::kHelpContents);
  ASSERT_EQ(system_.Boxes().size(), 1u);
  EXPECT_EQ(system_.Boxes()[0].text, "The help page index.html is not installed");
}

// Yield on the GUI thread pumps through the window system.
TEST_F(FrameTest, EveryFiveHundredthYieldPumpsOnce) {
  // A forced yield pumps at once and clears the count, whatever earlier tests left in it. From
  // there 499 plain yields only count, and the 500th pumps and starts again at zero.
  app_.Yield(1);  // starts the count at zero
  const int before = system_.Dispatches();
  for (int i = 0; i < 499; ++i) app_.Yield(0);
  EXPECT_EQ(system_.Dispatches(), before);
  app_.Yield(0);
  EXPECT_EQ(system_.Dispatches(), before + 1);
  EXPECT_EQ(EApplication::YieldCounter(), 0);
  app_.Yield(1);
  EXPECT_EQ(system_.Dispatches(), before + 2);
}

TEST_F(FrameTest, WhatAWindowThrewDuringAPumpIsRethrownByYield) {
  // The exception is thrown inside the pump, kept there, and handed to Yield's caller once;
  // afterwards nothing is left kept.
  platform::GuiCalls::Instance().Post([] { throw InterruptException{0}; });
  EXPECT_THROW(app_.Yield(1), InterruptException);
  EXPECT_FALSE(platform::GuiCalls::Instance().HasKept());
}

std::atomic<int> workerSteps{0};
std::atomic<int> workerInterrupts{0};
// -1 means the worker has not passed its forced yield yet; the test spins until the value changes.
std::atomic<int> workerCounterAfterForce{-1};
std::atomic<bool> workerMayGo{false};

// Counts its start, does one forced yield, then yields until interrupted. The test leaves
// workerMayGo false, so the break flag is what gets it out of the loop.
void CountingWorker() {
  workerSteps.fetch_add(1);
  // A forced yield on a worker pumps nothing; it only resets the count.
  EApplication::Instance()->Yield(1);
  workerCounterAfterForce.store(EApplication::YieldCounter());
  try {
    while (!workerMayGo.load()) EApplication::Instance()->Yield(0);
  } catch (const InterruptException& e) {
    // Any code but 1 adds 100, so a final total of 1 proves both that there was one interrupt and
    // that its code was right.
    workerInterrupts.fetch_add(e.code == 1 ? 1 : 100);
  }
}

TEST_F(FrameTest, AWorkerRunsOnlyAfterResumeAndABreakGivesOneInterrupt) {
  workerSteps = 0;
  workerInterrupts = 0;
  workerMayGo = false;
  for (int i = 0; i < 300; ++i) app_.Yield(0);
  // Read after the plain yields, since one of them may pump if earlier tests left the count high.
  const int dispatches = system_.Dispatches();
  EThread* worker = app_.StartThread(CountingWorker);
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(app_.FindThread(worker->threadId), worker);
  // Gives a thread that wrongly started by itself time to show up in workerSteps.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(workerSteps.load(), 0);  // suspended until resumed
  worker->Resume();
  while (workerCounterAfterForce.load() < 0) std::this_thread::yield();
  EXPECT_EQ(workerCounterAfterForce.load(), 0);
  // The worker's next yield finds the flag, clears it and throws the interrupt with code 1.
  worker->breakFlag.store(1);
  while (workerInterrupts.load() == 0) std::this_thread::yield();
  EXPECT_EQ(worker->breakFlag.load(), 0);  // the interrupt cleared it
  worker->Terminate();
  EXPECT_EQ(workerSteps.load(), 1);
  EXPECT_EQ(workerInterrupts.load(), 1);
  EXPECT_EQ(system_.Dispatches(), dispatches);  // the worker never pumped
  // The test does not set this at its start, so a repeated run would otherwise skip the wait for
  // the worker.
  workerCounterAfterForce = -1;
}

std::atomic<bool> waitStarted{false};
std::atomic<bool> waitEnded{false};
std::atomic<bool> waitAnswer{true};

void WaitingWorker() {
  EThread* self = EApplication::Instance()->FindCurrentThread();
  waitStarted = true;
  // The condition is never met, so only a stop request can end the wait, and Wait then answers
  // false. waitAnswer starts as true so that the false must come from here.
  waitAnswer = self->Wait([] { return false; });  // nothing ever comes
  waitEnded = true;
}

TEST_F(FrameTest, TerminateEndsAWaitingWorkerAndOneNeverResumed) {
  waitEnded = false;
  EThread* worker = app_.StartThread(WaitingWorker);
  ASSERT_NE(worker, nullptr);
  worker->Resume();
  while (!waitStarted.load()) std::this_thread::yield();
  // The worker may not have entered Wait yet, as waitStarted is set just before it. Terminate has
  // to end it in both cases, and returns only once the worker function is through.
  worker->Terminate();
  EXPECT_TRUE(waitEnded.load());
  EXPECT_FALSE(waitAnswer.load());
  EXPECT_TRUE(worker->StopRequested());
  EXPECT_EQ(app_.FindThread(worker->threadId), worker);  // the record stays

  workerSteps = 0;
  EThread* idle = app_.StartThread(CountingWorker);
  // A thread still suspended must end without ever entering its function, so workerSteps stays 0.
  idle->Terminate();
  EXPECT_EQ(workerSteps.load(), 0);
}

std::atomic<bool> throwingStarted{false};
void ThrowingWorker() {
  throwingStarted = true;
  throw std::runtime_error("disk gone");
}

TEST_F(FrameTest, AWorkerThatThrowsShowsAnAlertAndAnInterruptIsQuiet) {
  // The alert is a blocking call that the terminating GUI thread serves.
  system_.ScriptAnswer(platform::BoxAnswer::kOk);
  EThread* worker = app_.StartThread(ThrowingWorker);
  worker->Resume();
  while (!throwingStarted.load()) std::this_thread::yield();
  worker->Terminate();
  ASSERT_EQ(system_.Boxes().size(), 1u);
  EXPECT_EQ(system_.Boxes()[0].text, "A worker thread stopped: disk gone");
  // Called directly on this thread: an interrupt is a normal end for a worker, so the wrapper
  // gives 0 and shows no second box.
  EXPECT_EQ(ThreadStartWrapper([] { throw InterruptException{1}; }), 0);
  EXPECT_EQ(system_.Boxes().size(), 1u);
}

TEST(CenterDialog, PlacesDialogsOnA1280By1024Screen) {
  struct Case {
    int w, h, x, y;
  };
  // y = (4 SH - 5 h) / 10, plus SH / 10 when negative; x = ((SW - w) / 2 + 4) down to a multiple of 8.
  for (const Case c : {Case{400, 300, 440, 259}, Case{400, 900, 440, 62}, Case{1000, 100, 144, 359}}) {
    // The 900 high case takes the negative branch: (4096 - 4500) / 10 = -40, and adding 1024 / 10
    // = 102 gives 62. For the 1000 wide one, x = 280 / 2 + 4 = 144 is already a multiple of 8.
    const DialogPosition p = CenterDialogPosition(c.w, c.h, 1280, 1024);
    EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
  }
}

// The recent lists' commands reach the lists through the frame; a recent
// file whose kind no window opens yet says so in a box.
TEST_F(FrameTest, RecentListCommandsAreRoutedFromTheFrame) {
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  // The plain Recent Files item is the placeholder: once an entry is added it becomes a popup,
  // with the numbered entries following it in the menu.
  app_.AttachRecentMenus(&system_, frame_, {{platform::MenuEntry::kPopup, 0, "&File", ""},
                                            {platform::MenuEntry::kItem, command::kRecentFiles, "Recent Files", ""},
                                            {platform::MenuEntry::kEnd, 0, "", ""}});
  app_.AddItem("/data/a.zpf", 2);
  EXPECT_EQ(system_.Get(frame_).menu[1].kind, platform::MenuEntry::kPopup);
  EXPECT_EQ(system_.Get(frame_).menu[2].caption, "&1 /data/a.zpf");
  system_.ScriptAnswer(platform::BoxAnswer::kOk);
  Command(command::kFirstRecentFile);
  ASSERT_EQ(system_.Boxes().size(), 1u);
  EXPECT_EQ(system_.Boxes()[0].text,
            "1886 /data/a.zpf cannot be opened from the recent files: no window opens files of its kind yet");
  // Ids count up from kFirstRecentFile, one to an entry, so this names a second entry that does
  // not exist and must be ignored.
  Command(command::kFirstRecentFile + 1);  // no second entry: nothing
  EXPECT_EQ(system_.Boxes().size(), 1u);
  // The lists belong to the shared application, so they are emptied to keep this entry out of
  // later tests.
  app_.SetRecentLists({}, {});
  CloseMessageFile();
}

}  // namespace
