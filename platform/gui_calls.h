#pragma once
// Work handed to the GUI thread: posts run later from its loop, blocking
// calls run there while the caller waits. Handlers and posted work never
// let an exception into the toolkit: what they throw is kept and rethrown
// by the framework's loop on the GUI thread.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/window_system.h"

namespace platform {

class GuiCalls : public PendingWork {
 public:
  static GuiCalls& Instance();

  // The thread that calls this becomes the GUI thread; work is woken
  // through the system (none: nobody is woken, the queue waits for a drain).
  // Posts made for another system attached before are dropped.
  void Attach(WindowSystem* system);
  WindowSystem* System() const { return system_; }
  bool OnGuiThread() const { return std::this_thread::get_id() == guiThread_; }

  void Post(std::function<void()> work);
  // Runs only while the window still exists when its turn comes.
  void PostToWindow(WindowId window, std::function<void()> work);
  // Runs the work on the GUI thread and waits for it; what it throws is
  // rethrown to the caller. On the GUI thread it runs at once.
  void Call(const std::function<void()>& work);

  // GUI thread: runs every queued post and call.
  void RunPending() override;
  // GUI thread: waits until done() holds, serving blocking calls meanwhile;
  // whoever makes done() true calls Notify.
  void ServeUntil(const std::function<bool()>& done);
  // The same wait for any other thread: it serves nothing.
  void WaitUntil(const std::function<bool()>& done);
  void Notify();

  // The exception a handler or a post threw, kept for the loop.
  void Keep(std::exception_ptr error) override;
  // Rethrows (and forgets) a kept exception.
  void RethrowKept();
  bool HasKept() const;

 private:
  struct Blocking {
    const std::function<void()>* work;
    std::exception_ptr error;
    bool done = false;
  };
  GuiCalls() = default;
  void Answer(Blocking* call);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> posts_;
  std::deque<Blocking*> calls_;
  std::exception_ptr kept_;
  WindowSystem* system_ = nullptr;
  std::thread::id guiThread_ = std::this_thread::get_id();
};

// Runs f for a window handler, keeping what it throws; answers 0 then.
template <class F>
long Guarded(F&& f) {
  try {
    return f();
  } catch (...) {
    GuiCalls::Instance().Keep(std::current_exception());
    return 0;
  }
}

// Wraps a handler so that nothing it throws reaches the back end.
class GuardedHandler : public WindowHandler {
 public:
  explicit GuardedHandler(WindowHandler* inner) : inner_(inner) {}
  long Handle(WindowId window, const WindowEvent& event) override {
    return Guarded([&] { return inner_->Handle(window, event); });
  }

 private:
  WindowHandler* inner_;
};

}  // namespace platform
