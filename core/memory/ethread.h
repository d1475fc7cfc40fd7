#pragma once
// Per-thread records: each thread that allocates temporary storage has an
// EThread holding its memory manager and break flag. The records form the
// thread list of the application object; the first is the GUI thread's.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "core/memory/temp_manager.h"
#include "core/memory/eobject.h"

using ThreadRoutine = void (*)();

// One nested progress range of a thread's progress display.
struct ProgressLevel {
  double low, high, value, offset, scale, barPosition, lastShown, step, spare;
};

struct ProgressState {
  ProgressLevel levels[10] = {};
  int depth = -1;  // -1 while no progress is shown
  int active = 0;
  int barShown = 0;
  void* window = nullptr;
  // The thread works beside the program's run (a download): its box must
  // not let windows close under the run.
  bool besideRun = false;
};

// The operating system's id of the calling thread.
long CurrentThreadId();
// The id a record keeps once its thread has ended and the id went to a
// new thread.
inline constexpr long kEndedThreadId = -1;

class EThread : public ELockedObject {
 public:
  explicit EThread(long threadId);

  // Worker threads (started by EThreadManager::StartThread).
  // Lets the suspended thread run its routine.
  void Resume();
  // Ends the thread without killing it: sets its break flag and its stop
  // request, wakes its waits, lets a suspended thread go without running,
  // and waits for it to end (on the GUI thread serving its blocking calls).
  // The record stays in the list.
  void Terminate();
  // The worker's waits: until ready() holds (true) or a stop is requested
  // (false). Whoever changes what ready() looks at calls Wake.
  bool Wait(const std::function<bool()>& ready);
  void Wake();
  bool StopRequested() const { return stopRequested.load(std::memory_order_acquire); }

  EMemoryManager memory;
  ProgressState progress;
  EThread* self;
  long threadId;
  void* threadHandle = nullptr;
  ThreadRoutine routine = nullptr;
  std::atomic<EThread*> next{nullptr};
  // Set by another thread (a break request), read and cleared by the
  // flagged thread at its next Yield.
  std::atomic<int> breakFlag{0};
  std::atomic<bool> stopRequested{false};
};

class EThreadManager {
 public:
  EThreadManager() = default;
  virtual ~EThreadManager() = default;
  virtual int HasBusyThreads() { return 0; }

  // Makes a locked record for the id (0: the calling thread). Id 0 puts it
  // at the head of the list (the GUI thread at start-up); other ids append.
  EThread* AddThreadRecord(long threadId);
  // Starts a thread that waits, suspended, for EThread::Resume, then runs
  // routine inside ThreadStartWrapper. Null when no thread can be made.
  EThread* StartThread(ThreadRoutine routine);
  EThread* FindCurrentThread();
  EThread* FindThread(long threadId);
  bool IsMainThread();
  bool BreakRequested();
  void ClearBreak();
  EThread* ThreadList() const { return head_.load(std::memory_order_acquire); }
  // Forgets every record (they are released with the locked blocks at exit).
  void DropThreadRecords();

 private:
  std::atomic<EThread*> head_{nullptr};
  std::mutex addMutex_;  // registration from several threads at once
};

// Runs a thread's routine: a thrown interrupt ends it quietly, anything
// else is shown through the alert hook first. Answers 0.
int ThreadStartWrapper(ThreadRoutine routine);

// How a thread waits for a worker to end: by default a plain wait; the GUI
// layer serves the worker's blocking calls meanwhile. Notify is called
// when a worker ends.
struct ThreadEndWaiter {
  void (*waitUntil)(const std::function<bool()>& ended);
  void (*notify)();
};
void SetThreadEndWaiter(ThreadEndWaiter waiter);

// Bumped whenever the thread list is rebuilt, so that a cached record of an
// older list is never used.
extern std::atomic<std::uint64_t> threadListEpoch;

struct ThreadRecordCache {
  std::uint64_t epoch = 0;
  EThread* record = nullptr;
};
extern thread_local constinit ThreadRecordCache threadRecordCache;

// Looks the calling thread up in the application's list and caches it;
// ends the program when the thread has no record.
EThread* FindCurrentThreadRecord();

// The calling thread's record: a thread-local cache hit costs two loads.
inline EThread* CurrentThreadRecord() {
  EThread* r = threadRecordCache.record;
  if (r && threadRecordCache.epoch == threadListEpoch.load(std::memory_order_acquire)) return r;
  return FindCurrentThreadRecord();
}
