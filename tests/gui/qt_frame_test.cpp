// The frame on the Qt back end, offscreen: what windows throw leaves the
// loop running, shortcuts reach the commands and boxes take their default
// button from the keyboard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "gui/framework/windowed_application.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"
#include "platform/qt_module.h"
#include "tests/support/offscreen_qt.h"

namespace {

class QtTestApplication : public EWindowedApplication {
 public:
  QtTestApplication() : EWindowedApplication("Offscreen Frame") {}
  int DoCommand(int id) override {
    commands.push_back(id);
    if (id == 60) RaiseInterrupt(0);
    return 1;
  }
  void RefreshAfterCommand() override { ++refreshes; }
  std::vector<int> commands;
  int refreshes = 0;
};

class QtFrameTest : public OffscreenFrameTest<QtTestApplication> {
 protected:
  void SetUp() override {
    OpenFrame({
        {platform::MenuEntry::kPopup, 0, "&File", ""},
        {platform::MenuEntry::kItem, 60, "Fails", "Ctrl+K"},
        {platform::MenuEntry::kItem, 61, "Works", "Ctrl+J"},
        {platform::MenuEntry::kEnd, 0, "", ""},
    });
  }
  void TearDown() override { CloseFrame(); }
  void Post(std::function<void()> f) { platform::GuiCalls::Instance().Post(std::move(f)); }

};


TEST_F(QtFrameTest, IntsThrownInWindowWorkAndInACommandLeaveTheLoopRunning) {
  Post([] { throw InterruptException{1}; });
  Post([this] { system_->SendKey("Ctrl+K"); });  // command 60 throws
  Post([this] { system_->SendKey("Ctrl+J"); });
  Post([this] {
    Post([this] { app_->RequestQuit(); });  // after the keys were handled
  });
  EXPECT_EQ(app_->Run(), 0);
  EXPECT_EQ(app_->commands, (std::vector<int>{60, 61}));
  EXPECT_EQ(app_->refreshes, 1);  // only the command that ended normally
  EXPECT_FALSE(system_->IsWindow(app_->Frame()));
}

TEST_F(QtFrameTest, AYesNoBoxAnswersItsDefaultButtonOnReturn) {
  std::atomic<int> answers[2] = {-5, -5};
  std::atomic<bool> done{false};
  // A worker asks; the box runs on the GUI thread, whose loop the test runs.
  std::thread asker([&] {
    answers[0] = Requests().AskYesNo("Replace the file?", 0);
    answers[1] = Requests().AskYesNo("Replace the file?", 1);
    done = true;
    platform::GuiCalls::Instance().Post([this] { app_->RequestQuit(); });
  });
  // A person presses Return until both boxes are answered.
  std::thread typist([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      platform::GuiCalls::Instance().Post([] { system_->SendKey("Return"); });
    }
  });
  EXPECT_EQ(app_->Run(), 0);
  asker.join();
  typist.join();
  platform::GuiCalls::Instance().RunPending();  // Returns still queued
  EXPECT_EQ(answers[0].load(), 0);  // No is the default
  EXPECT_EQ(answers[1].load(), 1);
}

TEST_F(QtFrameTest, TheFrameFillsTheScreenAndPlacesItsChildren) {
  const platform::Rect screen = system_->AvailableScreen();
  Post([this] { app_->RequestQuit(); });
  const platform::Rect client = system_->ClientRect(app_->Frame());
  EXPECT_EQ(client.width, screen.width);
  EXPECT_GT(client.height, screen.height - 60);  // less the menu bar
  EXPECT_EQ(app_->Run(), 0);
}

}  // namespace
