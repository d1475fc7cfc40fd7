#include "core/memory/ememory.h"
#include "core/app/start_up_code.h"
#include "core/memory/system_memory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <limits>
#include <mutex>
#include <new>

#include "core/memory/ethread.h"
#include "core/messages/errors.h"

namespace {

constexpr std::size_t RoundUp(std::size_t n) { return MemRoundUp(n); }

// Headers are padded so that the data after them is aligned for any type.
constexpr std::size_t kTempHeaderBytes = EMemoryManager::kHeaderBytes;

struct PermBlockHeader {
  PermBlockHeader* self;
  PermBlockHeader* older;
  PermBlockHeader* newer;
  std::size_t totalSize;  // header + data + guard zone
  int lockFlag;
  int guardFlag;  // 1: the last 4,096 bytes are a guard zone
};
constexpr std::size_t kPermHeaderBytes = RoundUp(sizeof(PermBlockHeader));

struct ManagerState {
  // Temporary pages of every thread count here too, so the total is atomic.
  std::atomic<std::int64_t> byteTotal{0};
  PermBlockHeader* newest = nullptr;
  char* subCursor = nullptr;
  std::size_t subLeft = 0;
  FILE* traceFile = nullptr;
};
ManagerState state;
// The permanent list and the sub-allocation pool are shared by the GUI and
// interpreter threads (windows are locked objects too), so changes to them
// are serialised; they are far off the hot path of temporary allocation.
std::recursive_mutex permLock;
using PermGuard = std::lock_guard<std::recursive_mutex>;

char* DataOf(TempPageHeader* h) { return reinterpret_cast<char*>(h) + kTempHeaderBytes; }
PermBlockHeader* HeaderOf(void* p) {
  return reinterpret_cast<PermBlockHeader*>(static_cast<char*>(p) - kPermHeaderBytes);
}
const PermBlockHeader* HeaderOf(const void* p) {
  return reinterpret_cast<const PermBlockHeader*>(static_cast<const char*>(p) - kPermHeaderBytes);
}

void Trace(const char* fmt, auto... args) {
  if (memTraceActive && state.traceFile) std::fprintf(state.traceFile, fmt, args...);
}

[[noreturn]] void OutOfMemory(std::size_t bytes) { RaiseError(1504, static_cast<double>(bytes)); }

// count x size in bytes; an overflowing or negative request is reported as
// exhaustion rather than wrapping to a small block.
std::size_t RequestBytes(std::size_t count, long size) {
  if (size < 0) OutOfMemory(std::numeric_limits<std::size_t>::max());
  std::size_t n;
  if (__builtin_mul_overflow(count, static_cast<std::size_t>(size), &n))
    OutOfMemory(std::numeric_limits<std::size_t>::max());
  return n;
}

std::size_t AddBytes(std::size_t a, std::size_t b) {
  std::size_t n;
  if (__builtin_add_overflow(a, b, &n)) OutOfMemory(std::numeric_limits<std::size_t>::max());
  return n;
}

constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// Series-length buffers are filled once from end to end: faulting them in
// by small pages costs more than the filling (several times more on a
// virtual machine). A block that starts and ends on large-page bounds is
// large pages throughout; a block from malloc keeps small pages over up to
// two large pages' worth at its ends. The rounding costs at most one large
// page of memory a block.
void* AllocateLarge(std::size_t n) {
  const std::size_t whole = AddBytes(n, kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  void* p = std::aligned_alloc(kLargePageBytes, whole);
  if (p) AdviseLargePages(p, whole);
  return p;
}

void* RawAllocate(std::size_t n) {
  MemCheckRequest(n);
  void* p = n >= kLargeBlockBytes ? AllocateLarge(n) : std::malloc(n ? n : 1);
  if (!p) OutOfMemory(n);
  state.byteTotal.fetch_add(static_cast<std::int64_t>(n), std::memory_order_relaxed);
  if (memTraceActive && state.traceFile) {
    std::fprintf(state.traceFile, " %08lx\n", reinterpret_cast<unsigned long>(p));
    MemFillPattern(p, n);
  }
  return p;
}

void RawRelease(void* p, std::size_t n) {
  if (memTraceActive) MemFillPattern(p, n);
  std::free(p);
  state.byteTotal.fetch_sub(static_cast<std::int64_t>(n), std::memory_order_relaxed);
}

void FlushTrace() {
  if (state.traceFile) std::fflush(state.traceFile);
}

bool GuardIntact(const PermBlockHeader* h) {
  return MemCheckGuard(reinterpret_cast<const char*>(h) + h->totalSize - kGuardBytes);
}

void ReleasePermBlock(PermBlockHeader* h) {
  Trace("MemFreePerm(%08lx)\n", reinterpret_cast<unsigned long>(h));
  if (h->guardFlag && !GuardIntact(h)) {
    FlushTrace();
    ProgramBug("ememory", 568);
  }
  if (h->newer) h->newer->older = h->older;
  else state.newest = h->older;
  if (h->older) h->older->newer = h->newer;
  RawRelease(h, h->totalSize);
}

EMemoryManager& Manager() { return CurrentThreadRecord()->memory; }

}  // namespace

std::atomic<bool> memTraceActive{false};

// ---- requests beyond the machine ---------------------------------------------

namespace {
std::atomic<std::size_t> requestLimit{0};
}

void MemCheckRequest(std::size_t bytes) {
  const std::size_t set = requestLimit.load(std::memory_order_relaxed);
  // Refused before a page is touched: the system would hand out such a
  // block lazily and the process would grow until it is killed.
  if (bytes > (set ? set : SystemMemoryBytes())) OutOfMemory(bytes);
}

void MemCheckRequest(std::size_t count, long size) { MemCheckRequest(RequestBytes(count, size)); }

void MemSetRequestLimit(std::size_t bytes) { requestLimit.store(bytes, std::memory_order_relaxed); }

// ---- set-up and debug -------------------------------------------------------

ZOLT_START_UP_CODE void MemInitialize() {
  PermGuard lock(permLock);
  state.byteTotal = 0;
  state.newest = nullptr;
  state.subCursor = nullptr;
  state.subLeft = 0;
  Trace("MemInitialize(%zd)\n", kTempHeaderBytes + kPageSize);
}

int MemSetTrace(int on) {
  int failure = 0;
  if (on) {
    if (!state.traceFile) {
      state.traceFile = std::fopen("zoltmem.deb", "w");
      if (!state.traceFile) failure = errno != 0 ? errno : EIO;
    }
    memTraceActive = state.traceFile != nullptr;
  } else {
    memTraceActive = false;
  }
  return failure;
}

bool MemTraceOn() { return memTraceActive; }

void MemFillPattern(void* p, std::size_t n) {
  unsigned char* b = static_cast<unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i) b[i] = (i & 1) ? 0xF0 : 0x0F;
}

bool MemCheckGuard(const void* p) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < kGuardBytes; ++i)
    if (b[i] != ((i & 1) ? 0xF0 : 0x0F)) return false;
  return true;
}

void MemCheckAllGuards() {
  PermGuard lock(permLock);
  for (PermBlockHeader* h = state.newest; h; h = h->older) {
    if (h->guardFlag && !GuardIntact(h)) {
      FlushTrace();
      ProgramBug("ememory", 689);
    }
  }
}

// ---- temporary storage ------------------------------------------------------

void EMemoryManager::Init() {
  currentLevel_ = 0;
  allocationCount_ = 0;
  for (TempLevelRecord& l : levels_) l = {};
  basePage_ = NewPage(kPageSize);
  levels_[0].firstPage = levels_[0].currentPage = basePage_;
}

TempPageHeader* EMemoryManager::NewPage(std::size_t capacity) {
  TempPageHeader* h;
  if (capacity == kPageSize && spareCount_ > 0 && !memTraceActive) {
    h = spare_[--spareCount_];
    state.byteTotal.fetch_add(static_cast<std::int64_t>(kTempHeaderBytes + kPageSize),
                              std::memory_order_relaxed);
  } else {
    Trace("GetPage(%zd)=", capacity);
    h = static_cast<TempPageHeader*>(RawAllocate(AddBytes(kTempHeaderBytes, capacity)));
  }
  h->self = h;
  h->next = nullptr;
  h->capacity = capacity;
  h->bytesLeft = capacity;
  h->level = currentLevel_;
  return h;
}

void EMemoryManager::ReleasePage(TempPageHeader* page) {
  const std::size_t bytes = kTempHeaderBytes + page->capacity;
  // A page kept for reuse no longer counts as obtained from the heap.
  if (page->capacity == kPageSize && spareCount_ < kSparePages && !memTraceActive) {
    spare_[spareCount_++] = page;
    state.byteTotal.fetch_sub(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
  } else {
    RawRelease(page, bytes);
  }
}

void* EMemoryManager::AllocTempSlow(std::size_t count, long size, int level) {
  Trace("MemAllocTemp(%zd,%ld)\n", count, size);
  if (level < 0 || level >= kTempLevels) OutOfMemory(RequestBytes(count, size));
  const std::size_t n = RequestBytes(count, size);
  TempLevelRecord& rec = levels_[level];
  char* piece;
  if (n > kLargeRequest) {
    TempPageHeader* h = NewPage(n);
    h->bytesLeft = 0;
    h->next = rec.largeBlocks;
    rec.largeBlocks = h;
    piece = DataOf(h);
  } else {
    TempPageHeader* page = rec.currentPage;
    // Pieces are aligned for any type: the padding before a piece counts
    // against what the page has left.
    std::size_t used = page ? page->capacity - page->bytesLeft : 0;
    // A request of nothing takes the current position and uses nothing.
    std::size_t pad = n == 0 ? 0 : RoundUp(used) - used;
    if (page && page->bytesLeft >= pad && page->bytesLeft - pad >= n) {
      piece = DataOf(page) + used + pad;
      page->bytesLeft -= pad + n;
    } else {
      TempPageHeader* fresh = NewPage(kPageSize);
      if (!page) rec.firstPage = fresh;
      fresh->next = page;
      rec.currentPage = fresh;
      piece = DataOf(fresh);
      fresh->bytesLeft -= n;
    }
  }
  Trace("MemAllocTemp=%08lx\n", reinterpret_cast<unsigned long>(piece));
  ++allocationCount_;
  return piece;
}

void EMemoryManager::ReleaseLevelBlocks(int level) {
  ++releaseSerial_[level];
  TempLevelRecord& rec = levels_[level];
  for (TempPageHeader* h = rec.largeBlocks; h;) {
    TempPageHeader* next = h->next;
    RawRelease(h, kTempHeaderBytes + h->capacity);
    h = next;
  }
  rec.largeBlocks = nullptr;
  for (TempPageHeader* h = rec.currentPage; h && h != basePage_;) {
    TempPageHeader* next = h->next;
    Trace("MemFreeTemp(%08lx)\n", reinterpret_cast<unsigned long>(h));
    ReleasePage(h);
    h = next;
  }
}

void EMemoryManager::FreeLevel(int level) {
  ReleaseLevelBlocks(level);
  if (level == 0) {
    currentLevel_ = 0;
    basePage_->bytesLeft = basePage_->capacity;
    levels_[0].firstPage = levels_[0].currentPage = basePage_;
  }
}

int EMemoryManager::PushTemp() {
  Trace("EMemoryManager::PushTemp %d\n", currentLevel_);
  // The level records are a fixed array; what runs out is the nesting of
  // calls and blocks, which the message says.
  if (currentLevel_ + 1 >= kTempLevels) RaiseError(1563, kTempLevels);
  const int previous = currentLevel_++;
  levels_[currentLevel_] = {};
  return previous;
}

int EMemoryManager::PopTemp() {
  if (currentLevel_ <= 0) ProgramBug("ememory", 970);
  Trace("MemPopTemp %d\n", currentLevel_);
  FreeLevel(currentLevel_);
  return --currentLevel_;
}

void EMemoryManager::RewindToSlow(int level) {
  while (currentLevel_ > level) {
    ReleaseLevelBlocks(currentLevel_);
    --currentLevel_;
  }
  FreeLevel(level);
  if (level > 0) levels_[level] = {};
}

int EMemoryManager::PopTo(int level) {
  while (currentLevel_ > level) {
    ReleaseLevelBlocks(currentLevel_);
    --currentLevel_;
  }
  return level;
}

void EMemoryManager::FreeAllTemp() {
  Trace("MemFreeTemp Begin\n");
  for (int n = currentLevel_; n >= 0; --n) FreeLevel(n);
  if (memTraceActive) {
    MemCheckAllGuards();
    Trace("MemFreeTemp\n");
  }
}

void EMemoryManager::ReleaseAll() {
  for (int n = currentLevel_; n >= 0; --n) ReleaseLevelBlocks(n);
  if (basePage_) RawRelease(basePage_, kTempHeaderBytes + basePage_->capacity);
  basePage_ = nullptr;
  while (spareCount_ > 0) {
    // Spare pages were already taken off the byte total.
    std::free(spare_[--spareCount_]);
  }
  currentLevel_ = 0;
  for (TempLevelRecord& l : levels_) l = {};
}

void* MemAllocTempAtLevel(std::size_t size, int level) {
  return Manager().AllocTemp(1, static_cast<long>(size), level);
}
int MemPushTemp() { return Manager().PushTemp(); }
int MemPopTemp() { return Manager().PopTemp(); }
int MemCurrentTempLevel() { return Manager().CurrentLevel(); }
std::uint64_t MemTempLevelSerial(int level) { return Manager().ReleaseSerial(level); }
int MemPopTempTo(int level) { return Manager().PopTo(level); }
void MemFreeAllTemp() { Manager().FreeAllTemp(); }

// ---- permanent storage ------------------------------------------------------

void* MemAllocPerm(std::size_t count, long size) {
  PermGuard lock(permLock);
  Trace("MemAllocPerm(%zd,%ld)", count, size);
  std::size_t total = AddBytes(RequestBytes(count, size), kPermHeaderBytes);
  const bool guard = memTraceActive;
  if (guard) total = AddBytes(total, kGuardBytes);
  auto* h = static_cast<PermBlockHeader*>(RawAllocate(total));
  h->self = h;
  h->older = state.newest;
  h->newer = nullptr;
  h->totalSize = total;
  h->lockFlag = 0;
  h->guardFlag = guard ? 1 : 0;
  if (state.newest) state.newest->newer = h;
  state.newest = h;
  if (guard) MemFillPattern(reinterpret_cast<char*>(h) + total - kGuardBytes, kGuardBytes);
  return reinterpret_cast<char*>(h) + kPermHeaderBytes;
}

void MemFreePerm(void* p) {
  if (!p) return;
  PermGuard lock(permLock);
  ReleasePermBlock(HeaderOf(p));
}

void MemFreePermArray(void** array, int n) {
  for (int i = 0; i < n; ++i) {
    MemFreePerm(array[i]);
    array[i] = nullptr;
  }
}

void MemLockPerm(void* p) {
  if (!p) return;
  PermGuard lock(permLock);
  Trace("MemLockPerm(%08lx)\n", reinterpret_cast<unsigned long>(HeaderOf(p)));
  HeaderOf(p)->lockFlag = 1;
}

void* MemAllocLocked(std::size_t count, long size) {
  void* p = MemAllocPerm(count, size);
  MemLockPerm(p);
  return p;
}

void MemFreePermAll(int all) {
  PermGuard lock(permLock);
  Trace("MemFreePermAll\n");
  for (PermBlockHeader* h = state.newest; h;) {
    PermBlockHeader* older = h->older;
    if (all || !h->lockFlag) ReleasePermBlock(h);
    h = older;
  }
  state.subCursor = nullptr;
  state.subLeft = 0;
}

void* MemAllocSub(std::size_t count, long size) {
  PermGuard lock(permLock);
  Trace("MemAllocSub(%zd, %ld)\n", count, size);
  const std::size_t n = RequestBytes(count, size);
  void* piece;
  if (n > kLargeRequest) {
    piece = MemAllocPerm(count, size);
  } else {
    std::size_t pad = state.subCursor ? RoundUp(reinterpret_cast<std::uintptr_t>(state.subCursor)) -
                                            reinterpret_cast<std::uintptr_t>(state.subCursor)
                                      : 0;
    if (!state.subCursor || state.subLeft < pad || state.subLeft - pad < n) {
      state.subCursor = static_cast<char*>(MemAllocPerm(1, static_cast<long>(kPageSize)));
      state.subLeft = kPageSize;
      pad = 0;
    }
    piece = state.subCursor + pad;
    state.subCursor += pad + n;
    state.subLeft -= pad + n;
  }
  Trace("MemAllocSub = %08lx\n", reinterpret_cast<unsigned long>(piece));
  return piece;
}

std::int32_t* MemPermCopyWords(const std::int32_t* source, int n) {
  auto* p = static_cast<std::int32_t*>(MemAllocPerm(static_cast<std::size_t>(n < 0 ? 0 : n), 4));
  if (n > 0) std::memcpy(p, source, static_cast<std::size_t>(n) * 4);
  return p;
}

std::int64_t MemTotalBytes() { return state.byteTotal.load(std::memory_order_relaxed); }

int MemPermBlockCount() {
  PermGuard lock(permLock);
  int n = 0;
  for (PermBlockHeader* h = state.newest; h; h = h->older) ++n;
  return n;
}

bool MemIsLocked(const void* p) { return p && HeaderOf(p)->lockFlag != 0; }
std::size_t MemPermBlockSize(const void* p) { return p ? HeaderOf(p)->totalSize : 0; }
std::size_t MemSubBytesLeft() { return state.subLeft; }
