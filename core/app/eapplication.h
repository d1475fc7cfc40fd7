#pragma once
// The application object's part that runs without windows: the thread
// list, cooperative yield, interrupts, quit and the framework hooks. The
// GUI framework adds the frame, documents and message pumping on top.
#include <atomic>

#include "core/memory/ethread.h"

class EApplication : public EThreadManager {
 public:
  // Initialises the memory manager and registers the calling thread as the
  // first (GUI) thread; the object becomes the process-wide application.
  EApplication();
  ~EApplication() override;
  EApplication(const EApplication&) = delete;
  EApplication& operator=(const EApplication&) = delete;

  static EApplication* Instance() { return instance_.load(std::memory_order_acquire); }

  // Counts ordinary calls (force 0); on every 500th, or when force is 1,
  // the GUI thread pumps its messages. Then a pending break request of the
  // calling thread becomes an interrupt with code 1. Returns the caller's
  // record.
  virtual EThread* Yield(int force);
  // Yield(0) for the words of a loop, each of which yields: the count and
  // the break flag are looked at here, and only a pump due or a break
  // pending makes the call.
  EThread* YieldWord() { return YieldWord(CurrentThreadRecord()); }
  // The same for a caller that holds the calling thread's record.
  EThread* YieldWord(EThread* record) {
    const int count = yieldCounter_.load(std::memory_order_relaxed) + 1;
    if (count < 500 && !record->breakFlag.load(std::memory_order_acquire)) {
      yieldCounter_.store(count, std::memory_order_relaxed);
      return record;
    }
    return Yield(0);
  }
  // Clears the calling thread's break flag and throws the code.
  virtual void RaiseInterrupt(int code);
  // Closes every document and quits; 1 when the quit goes ahead.
  virtual int Quit();
  // Takes and dispatches pending window messages; nothing to do without
  // windows.
  virtual void PumpMessages() {}
  // The exit path of the memory manager: every thread's pages go back to
  // the heap, then every permanent block, locked or not; no thread may
  // allocate afterwards.
  void ReleaseAllMemory();

  bool QuitRequested() const { return quitRequested_.load(std::memory_order_acquire); }
  static int YieldCounter() { return yieldCounter_.load(std::memory_order_relaxed); }

 private:
  static std::atomic<EApplication*> instance_;
  EApplication* previous_ = nullptr;  // the application this one stands in for
  static std::atomic<int> yieldCounter_;  // shared by all threads
  std::atomic<bool> quitRequested_{false};
};
