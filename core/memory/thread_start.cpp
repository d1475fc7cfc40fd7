// Starting, resuming and ending worker threads.
#include <sys/resource.h>

#include <condition_variable>
#include <exception>
#include <future>
#include <string>
#include <system_error>
#include <thread>

#include "core/app/window_requests.h"
#include "core/memory/ethread.h"
#include "core/messages/errors.h"
#include "core/messages/message_mode.h"

namespace {

// What EThread::threadHandle points to for a thread we started.
struct WorkerControl {
  std::thread thread;
  // Guards resumed and ended; stopRequested is also set under it, so that a waiter cannot miss the
  // change.
  std::mutex mutex;
  std::condition_variable changed;
  bool resumed = false;
  bool ended = false;
};

std::mutex endMutex;
std::condition_variable endChanged;

void PlainWaitUntil(const std::function<bool()>& ended) {
  // The predicate from Terminate locks the control's mutex while endMutex is held, so the order is
  // endMutex first, then the control's.
  std::unique_lock lock(endMutex);
  endChanged.wait(lock, ended);
}
void PlainNotify() {
  { std::lock_guard lock(endMutex); }
  // Passing through the mutex first means a waiter has either not yet tested its condition or is
  // already asleep; otherwise the signal could fall between the two and be lost.
  endChanged.notify_all();
}

ThreadEndWaiter endWaiter{PlainWaitUntil, PlainNotify};

WorkerControl* Control(EThread* record) { return static_cast<WorkerControl*>(record->threadHandle); }

}  // namespace

// Both functions change together, because notify must wake what waitUntil sleeps on.
void SetThreadEndWaiter(ThreadEndWaiter waiter) { endWaiter = waiter; }

int ThreadStartWrapper(ThreadRoutine routine) {
  // An exception leaving a std::thread's function would end the whole process, so none may pass
  // this point.
  try {
    routine();
  } catch (const InterruptException&) {
    // An error or a break ends the thread quietly.
  } catch (const std::exception& e) {
    Requests().Alert((std::string("A worker thread stopped: ") + e.what()).c_str());
  } catch (...) {
    Requests().Alert("A worker thread stopped on an unknown exception");
  }
  return 0;
}

EThread* EThreadManager::StartThread(ThreadRoutine routine) {
  auto* control = new WorkerControl;
  std::promise<long> idPromise;
  std::future<long> id = idPromise.get_future();
  // The new thread reports its messages where its starter does, until it
  // says otherwise.
  const MessageChannel starters = CurrentMessageChannel();
  try {
    control->thread = std::thread([control, routine, &idPromise, starters] {
      SetMessageChannel(starters);
      // Sent before the suspended wait, because StartThread blocks on this id before it can add
      // the record.
      idPromise.set_value(CurrentThreadId());
      {
        std::unique_lock lock(control->mutex);
        control->changed.wait(lock, [&] { return control->resumed; });
      }
      // Looked up only after the wait: resuming needs threadHandle, which is set once the record
      // is in the list.
      EThread* self = FindCurrentThreadRecord();
      if (!self->StopRequested()) ThreadStartWrapper(routine);
      {
        std::lock_guard lock(control->mutex);
        control->ended = true;
      }
      control->changed.notify_all();
      // Called after the control's mutex is released; holding it while PlainNotify takes endMutex
      // could deadlock with the predicate in Terminate.
      endWaiter.notify();
    });
  } catch (const std::system_error&) {
    // No thread was started, so nothing else holds the control.
    delete control;
    return nullptr;
  }
  EThread* record = AddThreadRecord(id.get());
  record->routine = routine;
  record->threadHandle = control;
  // Above normal where the system lets us; an ordinary user may only lower it.
  setpriority(PRIO_PROCESS, static_cast<id_t>(record->threadId), -1);
  return record;
}

void EThread::Resume() {
  WorkerControl* control = Control(this);
  if (!control) return;
  {
    std::lock_guard lock(control->mutex);
    control->resumed = true;
  }
  control->changed.notify_all();
}

bool EThread::Wait(const std::function<bool()>& ready) {
  WorkerControl* control = Control(this);
  // A record without a control cannot sleep here, so the condition is tested once.
  if (!control) return ready();
  std::unique_lock lock(control->mutex);
  // ready() runs with the control's mutex held, so it must not call Wake or Resume on this record.
  control->changed.wait(lock, [&] { return StopRequested() || ready(); });
  // A stop request wins even when ready() holds too.
  return !StopRequested();
}

void EThread::Wake() {
  if (WorkerControl* control = Control(this)) {
    { std::lock_guard lock(control->mutex); }
    control->changed.notify_all();
  }
}

void EThread::Terminate() {
  WorkerControl* control = Control(this);
  // After a join the thread is no longer joinable, so a later call returns here.
  if (!control || !control->thread.joinable()) return;
  {
    std::lock_guard lock(control->mutex);
    stopRequested.store(true, std::memory_order_release);
    breakFlag.store(1, std::memory_order_release);
    control->resumed = true;  // a suspended thread ends without running
  }
  control->changed.notify_all();
  endWaiter.waitUntil([control] {
    std::lock_guard lock(control->mutex);
    return control->ended;
  });
  // ended is set before the worker's last notifications, so the join waits for those to finish.
  control->thread.join();
}
