#include "core/app/eapplication.h"

#include "core/memory/ememory.h"
#include "core/precision/relative_precision.h"

#include "core/messages/errors.h"

std::atomic<EApplication*> EApplication::instance_{nullptr};
std::atomic<int> EApplication::yieldCounter_{0};

EApplication::EApplication() {
  MemInitialize();
  MeasureRelativePrecision();
  previous_ = instance_.exchange(this, std::memory_order_acq_rel);
  DropThreadRecords();  // a new list: no thread may use a record of an older one
  AddThreadRecord(0);
}

// An application made while another lives (a test's window system over the
// test program's own) hands the process back to that one, whose thread list
// is intact: the cached records of the dropped list are invalidated.
EApplication::~EApplication() {
  EApplication* self = this;
  if (instance_.compare_exchange_strong(self, previous_, std::memory_order_acq_rel))
    threadListEpoch.fetch_add(1, std::memory_order_acq_rel);
}

void EApplication::ReleaseAllMemory() {
  for (EThread* r = ThreadList(); r; r = r->next.load(std::memory_order_acquire)) r->memory.ReleaseAll();
  DropThreadRecords();
  MemFreePermAll(1);
}

EThread* EApplication::Yield(int force) {
  bool pump = force == 1;
  // A plain load and store, not an atomic increment: every word of a loop
  // yields, and the count only spaces out the pumps, so a count lost to
  // another thread's yield does no harm.
  if (force == 0) {
    const int count = yieldCounter_.load(std::memory_order_relaxed) + 1;
    if (count >= 500) pump = true;
    else yieldCounter_.store(count, std::memory_order_relaxed);
  }
  EThread* record = CurrentThreadRecord();
  if (pump) {
    if (record == ThreadList()) PumpMessages();
    yieldCounter_.store(0, std::memory_order_relaxed);
  }
  if (record->breakFlag.load(std::memory_order_acquire)) RaiseInterrupt(1);
  return record;
}

void EApplication::RaiseInterrupt(int code) {
  CurrentThreadRecord()->breakFlag.store(0, std::memory_order_release);
  throw InterruptException{code};
}

int EApplication::Quit() {
  quitRequested_.store(true, std::memory_order_release);
  return 1;
}
