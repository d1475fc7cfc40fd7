#pragma once
// A dialog shown for the thread that runs a program, which waits for it
// and meanwhile does the work on the language's values that the dialog
// hands back (stores into variables, formula evaluations): the language
// is touched only by its own thread. Where that thread is the GUI thread
// (batch runs, tests) everything runs in place.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class InterpreterErrands {
 public:
  // The waiting thread: runs show on the GUI thread and does the errands
  // it hands back until it has ended; show's answer (what it throws is
  // rethrown here).
  int Serve(const std::function<int()>& show);
  // From the dialog: the work done by the waiting thread, the GUI thread
  // answering blocking calls (alerts) meanwhile; what it throws is
  // rethrown here.
  void Run(const std::function<void()>& work);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* errand_ = nullptr;
  std::exception_ptr errandError_;
  std::atomic<bool> errandDone_{false};
  bool shown_ = false;
  std::thread::id waiter_ = std::this_thread::get_id();
};
