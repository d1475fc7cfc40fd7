#pragma once
// The memory manager: temporary storage in per-thread levels released a
// whole level at a time, permanent blocks on one process-wide list, and
// locked permanent blocks that survive the language's END.
#include <cstddef>
#include <cstdint>

#include "core/memory/ethread.h"
#include "core/memory/temp_manager.h"

// Temporary storage of the calling thread.
// The most frequent call of the system: inline down to the pointer bump.
inline void* MemAllocTemp(std::size_t count, long size) {
  return CurrentThreadRecord()->memory.AllocCurrent(count, size);
}
void* MemAllocTempAtLevel(std::size_t size, int level);
int MemPushTemp();
int MemPopTemp();
int MemCurrentTempLevel();
// Changes whenever the level's storage is released (see ReleaseSerial).
std::uint64_t MemTempLevelSerial(int level);
inline void MemRewindTemp(int level) { CurrentThreadRecord()->memory.RewindTo(level); }
int MemPopTempTo(int level);
void MemFreeAllTemp();

// A temporary level of its own for one evaluation, closed on every path
// out, errors included.
struct TempLevelScope {
  TempLevelScope() { MemPushTemp(); }
  ~TempLevelScope() { MemPopTemp(); }
  TempLevelScope(const TempLevelScope&) = delete;
  TempLevelScope& operator=(const TempLevelScope&) = delete;
};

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

// Raises 1504 with the size when one request (bytes, or count x size) is
// larger than the machine's memory, before anything is allocated; the
// limit may be set lower (0: the machine's own).
void MemCheckRequest(std::size_t bytes);
void MemCheckRequest(std::size_t count, long size);
void MemSetRequestLimit(std::size_t bytes);

// Set-up and debug.
void MemInitialize();
// Switching on opens the trace file "zoltmem.deb" in the current folder
// unless it is open; returns 0, or the error number of the failed open
// (tracing then stays off).
int MemSetTrace(int on);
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

