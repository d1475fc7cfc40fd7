#include "platform/recording_window_system.h"

#include "platform/gui_calls.h"

namespace platform {

RecordingWindowSystem::RecordingWindowSystem() = default;

WindowId RecordingWindowSystem::CreateFrame(const std::string& title, WindowHandler* handler) {
  const WindowId id = nextId_++;
  Window& w = windows_[id];
  w.title = title;
  w.handler = handler;
  calls_.push_back("CreateFrame " + title);
  Inject(id, {EventKind::kCreate});
  return id;
}

void RecordingWindowSystem::ShowFrame(WindowId frame) {
  if (!IsWindow(frame)) return;
  windows_[frame].shown = true;
  calls_.push_back("ShowFrame");
  Resize(frame, screen_.width, screen_.height);
}

void RecordingWindowSystem::DestroyWindow(WindowId window) {
  if (!IsWindow(window)) return;
  calls_.push_back("DestroyWindow");
  Inject(window, {EventKind::kDestroy});
  windows_.erase(window);
  for (auto it = nextFire_.begin(); it != nextFire_.end();)
    it = it->first.first == window ? nextFire_.erase(it) : std::next(it);
}

void RecordingWindowSystem::SetMenuBar(WindowId frame, const std::vector<MenuEntry>& menu) {
  if (IsWindow(frame)) windows_[frame].menu = menu;
}

void RecordingWindowSystem::EnableMenuItem(WindowId frame, int commandId, bool enabled) {
  if (IsWindow(frame)) windows_[frame].disabled[commandId] = !enabled;
}

void RecordingWindowSystem::PlaceChild(WindowId frame, FrameChild child, const Rect& rect) {
  if (IsWindow(frame)) windows_[frame].children[child] = rect;
}

void RecordingWindowSystem::SetStatusText(WindowId frame, const std::string& text) {
  if (IsWindow(frame)) windows_[frame].status = text;
}

Rect RecordingWindowSystem::ClientRect(WindowId window) const {
  return IsWindow(window) ? windows_.at(window).client : Rect{};
}

void RecordingWindowSystem::SetTimer(WindowId window, int timerId, int milliseconds) {
  if (!IsWindow(window)) return;
  const int period = milliseconds > 0 ? milliseconds : 1;  // a zero period fires once per tick
  windows_[window].timers[timerId] = period;
  nextFire_[{window, timerId}] = clock_ + period;
}

void RecordingWindowSystem::KillTimer(WindowId window, int timerId) {
  if (IsWindow(window)) windows_[window].timers.erase(timerId);
  nextFire_.erase({window, timerId});
}

BoxAnswer RecordingWindowSystem::MessageBox(WindowId owner, const std::string& text, const std::string& title,
                                            BoxButtons buttons, BoxAnswer defaultButton) {
  boxes_.push_back({owner, text, title, buttons, defaultButton});
  if (answers_.empty()) throw std::logic_error("unscripted message box: " + text);
  const BoxAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

LoopState RecordingWindowSystem::Dispatch(bool wait) {
  ++dispatches_;
  if (work_) work_->RunPending();
  if (quit_) return LoopState::kQuit;
  return wait ? LoopState::kWouldBlock : LoopState::kRunning;
}

long RecordingWindowSystem::Inject(WindowId window, const WindowEvent& event) {
  if (!IsWindow(window) || !windows_[window].handler) return 0;
  GuardedHandler guard(windows_[window].handler);
  return guard.Handle(window, event);
}

void RecordingWindowSystem::Resize(WindowId window, int width, int height) {
  if (!IsWindow(window)) return;
  windows_[window].client = {0, 0, width, height};
  Inject(window, {EventKind::kSize, width, height});
}

void RecordingWindowSystem::AdvanceClock(int milliseconds) {
  const long end = clock_ + milliseconds;
  for (;;) {
    auto due = nextFire_.end();
    for (auto it = nextFire_.begin(); it != nextFire_.end(); ++it)
      if (it->second <= end && (due == nextFire_.end() || it->second < due->second)) due = it;
    if (due == nextFire_.end()) break;
    const auto [window, timerId] = due->first;
    clock_ = due->second;
    due->second += windows_[window].timers[timerId];
    Inject(window, {EventKind::kTimer, timerId});
  }
  clock_ = end;
}

}  // namespace platform
