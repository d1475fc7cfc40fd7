#pragma once
// The memory manager: temporary storage in per-thread levels released a
// whole level at a time, permanent blocks on one process-wide list, and
// locked permanent blocks that survive the language's END.
#include <cstddef>
#include <cstdint>

inline constexpr int kTempLevels = 100;
inline constexpr std::size_t kPageSize = 32748;          // usable bytes of a page
inline constexpr std::size_t kLargeRequest = kPageSize / 2;  // 16,374: above it a block of its own
inline constexpr std::size_t kGuardBytes = 4096;

// Header in front of every temporary page and large temporary block.
struct TempPageHeader {
  TempPageHeader* self;
  TempPageHeader* next;   // next older page of the level, or next large block
  std::size_t capacity;   // usable bytes
  std::size_t bytesLeft;  // not yet handed out (0 for a large block)
  int level;
};

struct TempLevelRecord {
  TempPageHeader* firstPage;  // oldest page of the level
  TempPageHeader* currentPage;
  TempPageHeader* largeBlocks;
};

class EMemoryManager {
 public:
  void Init();
  void* AllocTemp(std::size_t count, long size, int level);
  void* AllocCurrent(std::size_t count, long size) { return AllocTemp(count, size, currentLevel_); }
  TempPageHeader* NewPage(std::size_t capacity);
  int PushTemp();
  int PopTemp();
  void FreeLevel(int level);
  void RewindTo(int level);
  int PopTo(int level);
  void FreeAllTemp();

  int CurrentLevel() const { return currentLevel_; }
  long AllocationCount() const { return allocationCount_; }
  const TempLevelRecord& Level(int level) const { return levels_[level]; }
  TempPageHeader* BasePage() const { return basePage_; }

 private:
  void ReleaseLevelBlocks(int level);

  int currentLevel_ = 0;
  long allocationCount_ = 0;
  TempPageHeader* basePage_ = nullptr;
  TempLevelRecord levels_[kTempLevels] = {};
};

// Temporary storage of the calling thread.
void* MemAllocTemp(std::size_t count, long size);
void* MemAllocTempAtLevel(std::size_t size, int level);
int MemPushTemp();
int MemPopTemp();
int MemCurrentTempLevel();
void MemRewindTemp(int level);
int MemPopTempTo(int level);
void MemFreeAllTemp();

// Permanent and locked storage (process-wide).
void* MemAllocPerm(std::size_t count, long size);
void MemFreePerm(void* p);
void MemFreePermArray(void** array, int n);
void MemLockPerm(void* p);
void* MemAllocLocked(std::size_t count, long size);
void MemFreePermAll(int all);
void* MemAllocSub(std::size_t count, long size);
std::int32_t* MemPermCopyWords(const std::int32_t* source, int n);
std::int64_t MemTotalBytes();

// Set-up and debug.
void MemInitialize();
void MemSetTrace(int on);
bool MemTraceOn();
bool MemCheckGuard(const void* p);
void MemCheckAllGuards();
// Fills n bytes with the debug pattern 0x0F, 0xF0, ... (0x0F at even offsets).
void MemFillPattern(void* p, std::size_t n);

// Introspection used by the memory report and by tests.
int MemPermBlockCount();
bool MemIsLocked(const void* p);
std::size_t MemPermBlockSize(const void* p);  // total size: header + data + guard
std::size_t MemSubBytesLeft();
