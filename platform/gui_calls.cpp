#include "platform/gui_calls.h"

namespace platform {

GuiCalls& GuiCalls::Instance() {
  static GuiCalls calls;
  return calls;
}

void GuiCalls::Attach(WindowSystem* system) {
  std::lock_guard lock(mutex_);
  // What was posted for a window system that goes is dropped with it: its
  // windows' ids may name other windows of the next one.
  if (system_ && system != system_) posts_.clear();
  system_ = system;
  guiThread_ = std::this_thread::get_id();
  if (system) system->SetPendingWork(this);
}

void GuiCalls::Post(std::function<void()> work) {
  WindowSystem* system;
  {
    std::lock_guard lock(mutex_);
    posts_.push_back(std::move(work));
    system = system_;
  }
  if (system) system->Wake();
}

void GuiCalls::PostToWindow(WindowId window, std::function<void()> work) {
  Post([this, window, work = std::move(work)] {
    // A post to a window closed in the meantime is dropped.
    if (system_ && system_->IsWindow(window)) work();
  });
}

void GuiCalls::Call(const std::function<void()>& work) {
  if (OnGuiThread()) {
    work();
    return;
  }
  Blocking call{&work, nullptr, false};
  WindowSystem* system;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(&call);
    system = system_;
  }
  changed_.notify_all();
  if (system) system->Wake();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return call.done; });
  if (call.error) std::rethrow_exception(call.error);
}

void GuiCalls::RunPending() {
  for (;;) {
    std::function<void()> post;
    Blocking* call = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (!calls_.empty()) {
        call = calls_.front();
        calls_.pop_front();
      } else if (!posts_.empty()) {
        post = std::move(posts_.front());
        posts_.pop_front();
      } else {
        return;
      }
    }
    if (call) {
      Answer(call);
    } else {
      try {
        post();
      } catch (...) {
        Keep(std::current_exception());
      }
    }
  }
}

// Runs a waiting thread's call here, hands back what it threw, and wakes it.
void GuiCalls::Answer(Blocking* call) {
  try {
    (*call->work)();
  } catch (...) {
    call->error = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    call->done = true;
  }
  changed_.notify_all();
}

void GuiCalls::ServeUntil(const std::function<bool()>& done) {
  for (;;) {
    Blocking* call = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !calls_.empty() || done(); });
      if (calls_.empty()) return;
      call = calls_.front();
      calls_.pop_front();
    }
    Answer(call);
  }
}

void GuiCalls::WaitUntil(const std::function<bool()>& done) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, done);
}

void GuiCalls::Notify() {
  { std::lock_guard lock(mutex_); }
  changed_.notify_all();
}

void GuiCalls::Keep(std::exception_ptr error) {
  std::lock_guard lock(mutex_);
  if (!kept_) kept_ = error;  // the first one ends the round; later ones follow from it
}

void GuiCalls::RethrowKept() {
  std::exception_ptr error;
  {
    std::lock_guard lock(mutex_);
    error = kept_;
    kept_ = nullptr;
  }
  if (error) std::rethrow_exception(error);
}

bool GuiCalls::HasKept() const {
  std::lock_guard lock(mutex_);
  return kept_ != nullptr;
}

}  // namespace platform
