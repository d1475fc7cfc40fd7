#include "core/memory/ethread.h"

#include "core/app/start_up_code.h"
#include "core/memory/ememory.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "core/app/eapplication.h"
#include "core/messages/errors.h"

std::atomic<std::uint64_t> threadListEpoch{1};
thread_local constinit ThreadRecordCache threadRecordCache;

long CurrentThreadId() {
  static thread_local long id = static_cast<long>(syscall(SYS_gettid));
  return id;
}

EThread::EThread(long id) : self(this), threadId(id ? id : CurrentThreadId()) { memory.Init(); }
EThread* EThreadManager::AddThreadRecord(long threadId) {
  std::lock_guard<std::mutex> lock(addMutex_);
  // The record is fully built before one pointer store links it, so
  // readers walking the list without a lock never see half a record.
  EThread* record = new EThread(threadId);
  EThread* head = head_.load(std::memory_order_acquire);
  // The system gives the ids of ended threads to new ones: an older record
  // with this id belongs to a thread that has ended, and must not be
  // found in place of the new one.
  for (EThread* r = head; r; r = r->next.load(std::memory_order_acquire))
    if (r->threadId == record->threadId) r->threadId = kEndedThreadId;
  if (threadId == 0 || !head) {
    record->next.store(head, std::memory_order_relaxed);
    head_.store(record, std::memory_order_release);
  } else {
    EThread* tail = head;
    while (EThread* n = tail->next.load(std::memory_order_acquire)) tail = n;
    tail->next.store(record, std::memory_order_release);
  }
  return record;
}

EThread* EThreadManager::FindThread(long threadId) {
  EThread* r = head_.load(std::memory_order_acquire);
  if (threadId == 0) return r;
  for (; r; r = r->next.load(std::memory_order_acquire))
    if (r->threadId == threadId) return r;
  return nullptr;
}

EThread* EThreadManager::FindCurrentThread() {
  // Only the application's own list is cached.
  if (this == EApplication::Instance()) {
    const ThreadRecordCache& c = threadRecordCache;
    if (c.record && c.epoch == threadListEpoch.load(std::memory_order_acquire)) return c.record;
  }
  const std::uint64_t epoch = threadListEpoch.load(std::memory_order_acquire);
  EThread* r = FindThread(CurrentThreadId());
  if (r && this == EApplication::Instance()) threadRecordCache = {epoch, r};
  return r;
}

bool EThreadManager::IsMainThread() { return FindCurrentThread() == ThreadList(); }
bool EThreadManager::BreakRequested() {
  EThread* r = FindCurrentThread();
  return r && r->breakFlag.load(std::memory_order_acquire) != 0;
}

void EThreadManager::ClearBreak() {
  if (EThread* r = FindCurrentThread()) r->breakFlag.store(0, std::memory_order_release);
}

ZOLT_START_UP_CODE void EThreadManager::DropThreadRecords() {
  std::lock_guard<std::mutex> lock(addMutex_);
  head_.store(nullptr, std::memory_order_release);
  threadListEpoch.fetch_add(1, std::memory_order_acq_rel);
}

EThread* FindCurrentThreadRecord() {
  EApplication* app = EApplication::Instance();
  EThread* r = app ? app->FindCurrentThread() : nullptr;
  if (!r) ProgramBug("ethread", __LINE__);
  return r;
}
