#pragma once
// One thread's temporary storage: numbered levels of pages and large
// blocks, released a whole level at a time.
#include <atomic>
#include <cstddef>
#include <cstdint>

inline constexpr int kTempLevels = 100;
inline constexpr std::size_t kPageSize = 32748;          // usable bytes of a page
inline constexpr std::size_t kLargeRequest = kPageSize / 2;  // 16,374: above it a block of its own
inline constexpr std::size_t kGuardBytes = 4096;
// Pieces and block data are aligned for any type.
inline constexpr std::size_t kMemAlign = alignof(std::max_align_t);
inline constexpr std::size_t MemRoundUp(std::size_t n) { return (n + kMemAlign - 1) & ~(kMemAlign - 1); }
// Released pages a thread keeps for reuse instead of handing them back to
// the heap, so that levels opened and closed in loops do not churn it.
inline constexpr int kSparePages = 8;

// True while the allocation trace is written.
extern std::atomic<bool> memTraceActive;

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
  // The common case (small piece that fits the level's current page, no
  // trace) is a pointer bump inline; everything else goes out of line.
  void* AllocTemp(std::size_t count, long size, int level) {
    std::size_t n;
    if (!memTraceActive.load(std::memory_order_relaxed) && size >= 0 &&
        static_cast<unsigned>(level) < static_cast<unsigned>(kTempLevels) &&
        !__builtin_mul_overflow(count, static_cast<std::size_t>(size), &n) && n <= kLargeRequest) {
      if (TempPageHeader* page = levels_[level].currentPage) {
        const std::size_t used = page->capacity - page->bytesLeft;
        const std::size_t pad = n == 0 ? 0 : MemRoundUp(used) - used;
        if (page->bytesLeft >= pad + n) {
          page->bytesLeft -= pad + n;
          ++allocationCount_;
          return reinterpret_cast<char*>(page) + kHeaderBytes + used + pad;
        }
      }
    }
    return AllocTempSlow(count, size, level);
  }
  void* AllocCurrent(std::size_t count, long size) { return AllocTemp(count, size, currentLevel_); }
  TempPageHeader* NewPage(std::size_t capacity);
  int PushTemp();
  int PopTemp();
  void FreeLevel(int level);
  // Frees what was made at the level and above. Nothing made at the level
  // since it was last rewound (the common case between two words of a
  // loop) is settled here, without a call.
  void RewindTo(int level) {
    if (level > 0 && currentLevel_ == level) {
      const TempLevelRecord& rec = levels_[level];
      if (!rec.firstPage && !rec.currentPage && !rec.largeBlocks) return;
    }
    RewindToSlow(level);
  }
  int PopTo(int level);
  void FreeAllTemp();
  // Returns every page, the base page too; only at program exit.
  void ReleaseAll();

  int CurrentLevel() const { return currentLevel_; }
  long AllocationCount() const { return allocationCount_; }
  const TempLevelRecord& Level(int level) const { return levels_[level]; }
  // Counts the releases of a level's storage: a value of the level is
  // still alive while the count is what it was when the value was made.
  std::uint64_t ReleaseSerial(int level) const { return releaseSerial_[level]; }
  TempPageHeader* BasePage() const { return basePage_; }
  // Bytes in front of the data of a page or large block.
  static constexpr std::size_t kHeaderBytes = MemRoundUp(sizeof(TempPageHeader));

 private:
  void RewindToSlow(int level);
  void* AllocTempSlow(std::size_t count, long size, int level);
  void ReleaseLevelBlocks(int level);
  void ReleasePage(TempPageHeader* page);

  int currentLevel_ = 0;
  long allocationCount_ = 0;
  TempPageHeader* basePage_ = nullptr;
  TempLevelRecord levels_[kTempLevels] = {};
  std::uint64_t releaseSerial_[kTempLevels] = {};
  TempPageHeader* spare_[kSparePages] = {};
  int spareCount_ = 0;
};
