#pragma once
// A window system without a screen, for tests: it records the windows,
// menus, placements and calls made on it, runs posted work when the test
// dispatches, keeps a manual clock for timers and answers message boxes
// from a script (a box nobody scripted is a test failure: it throws).
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace platform {

class RecordingWindowSystem : public WindowSystem {
 public:
  struct Box {
    WindowId owner;
    std::string text, title;
    BoxButtons buttons;
    BoxAnswer defaultButton;
  };
  struct Window {
    std::string title;
    WindowHandler* handler = nullptr;
    bool shown = false;
    Rect client;
    std::vector<MenuEntry> menu;
    std::map<int, bool> disabled;
    std::map<FrameChild, Rect> children;
    std::string status;
    std::map<int, int> timers;  // id -> period
  };

  RecordingWindowSystem();

  void SetPendingWork(PendingWork* work) override { work_ = work; }
  WindowId CreateFrame(const std::string& title, WindowHandler* handler) override;
  void ShowFrame(WindowId frame) override;
  void DestroyWindow(WindowId window) override;
  bool IsWindow(WindowId window) const override { return windows_.count(window) != 0; }
  void SetMenuBar(WindowId frame, const std::vector<MenuEntry>& menu) override;
  void EnableMenuItem(WindowId frame, int commandId, bool enabled) override;
  void PlaceChild(WindowId frame, FrameChild child, const Rect& rect) override;
  void SetStatusText(WindowId frame, const std::string& text) override;
  Rect ClientRect(WindowId window) const override;
  Rect AvailableScreen() const override { return screen_; }
  void SetTimer(WindowId window, int timerId, int milliseconds) override;
  void KillTimer(WindowId window, int timerId) override;
  BoxAnswer MessageBox(WindowId owner, const std::string& text, const std::string& title, BoxButtons buttons,
                       BoxAnswer defaultButton) override;
  void Beep() override { calls_.push_back("Beep"); }
  bool OpenUrl(const std::string& url) override {
    calls_.push_back("OpenUrl " + url);
    return true;
  }
  LoopState Dispatch(bool wait) override;
  void PostQuit() override { quit_ = true; }
  void Wake() override {}
  void SendKey(const std::string& key) override { calls_.push_back("SendKey " + key); }

  // Test side.
  void SetScreen(const Rect& screen) { screen_ = screen; }
  void ScriptAnswer(BoxAnswer answer) { answers_.push_back(answer); }
  // Sends an event to the window's handler, as the toolkit would.
  long Inject(WindowId window, const WindowEvent& event);
  // Resizes the window's client area and reports the size.
  void Resize(WindowId window, int width, int height);
  // Moves the clock on, firing each timer as often as its period passed.
  void AdvanceClock(int milliseconds);
  const Window& Get(WindowId window) const { return windows_.at(window); }
  const std::vector<Box>& Boxes() const { return boxes_; }
  const std::vector<std::string>& Calls() const { return calls_; }
  int Dispatches() const { return dispatches_; }

 private:
  std::map<WindowId, Window> windows_;
  WindowId nextId_ = 1;
  Rect screen_{0, 0, 1280, 1024};
  std::deque<BoxAnswer> answers_;
  std::vector<Box> boxes_;
  std::vector<std::string> calls_;
  PendingWork* work_ = nullptr;
  bool quit_ = false;
  int dispatches_ = 0;
  long clock_ = 0;
  std::map<std::pair<WindowId, int>, long> nextFire_;
};

}  // namespace platform
