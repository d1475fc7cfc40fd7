/*
 * Lets a thread wait for a dialog shown on the GUI thread and meanwhile do work for it. Serve
 * posts the dialog and sleeps; Run hands it one errand and serves GUI calls until that is done.
 * Exceptions are carried across to the caller on either side.
 */
#include "wizards/user_dialogs/interpreter_errands.h"

#include <utility>

#include "platform/gui_calls.h"

int InterpreterErrands::Serve(const std::function<int()>& show) {
  waiter_ = std::this_thread::get_id();
  platform::GuiCalls& gui = platform::GuiCalls::Instance();
  if (gui.OnGuiThread()) return show();
  int result = 0;
  std::exception_ptr showError;
  gui.Post([&] {
    try {
      result = show();
    } catch (...) {
      showError = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    shown_ = true;
    changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return shown_ || errand_ != nullptr; });
    if (errand_) {
      const std::function<void()>* work = errand_;
      errand_ = nullptr;
      // Released while the errand runs, so that the GUI thread can take the lock meanwhile.
      lock.unlock();
      try {
        (*work)();
      } catch (...) {
        errandError_ = std::current_exception();
      }
      // Set after errandError_, so Run finds any error once it sees the flag.
      errandDone_.store(true);
      gui.Notify();
      lock.lock();
      continue;
    }
    break;
  }
  if (showError) std::rethrow_exception(showError);
  return result;
}

void InterpreterErrands::Run(const std::function<void()>& work) {
  if (std::this_thread::get_id() == waiter_) {
    work();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    errandDone_.store(false);
    errandError_ = nullptr;
    errand_ = &work;
  }
  changed_.notify_all();
  platform::GuiCalls::Instance().ServeUntil([this] { return errandDone_.load(); });
  if (errandError_) std::rethrow_exception(std::exchange(errandError_, nullptr));
}
