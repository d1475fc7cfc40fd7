// Temporary levels: carving from pages, large blocks, and the release rules
// of push, pop, rewind and free-all.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/memory/ememory.h"
#include "core/memory/ethread.h"
#include "core/messages/errors.h"

namespace {

EMemoryManager& Manager() { return CurrentThreadRecord()->memory; }

class TempLevels : public ::testing::Test {
 protected:
  void SetUp() override { MemFreeAllTemp(); }
  void TearDown() override { MemFreeAllTemp(); }
};

TEST_F(TempLevels, PiecesAreAlignedAndFollowEachOther) {
  char* a = static_cast<char*>(MemAllocTemp(3, 1));
  char* b = static_cast<char*>(MemAllocTemp(1, 8));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(b - a, static_cast<long>(alignof(std::max_align_t)));
}

TEST_F(TempLevels, LargeRequestBoundary) {
  const std::int64_t before = MemTotalBytes();
  // Exactly half a page is carved from the base page: no new heap block.
  MemAllocTemp(1, static_cast<long>(kLargeRequest));
  EXPECT_EQ(MemTotalBytes(), before);
  EXPECT_EQ(Manager().Level(0).largeBlocks, nullptr);
  // One byte more gets a block of its own and leaves the page untouched.
  const std::size_t left = Manager().Level(0).currentPage->bytesLeft;
  MemAllocTemp(1, static_cast<long>(kLargeRequest + 1));
  ASSERT_NE(Manager().Level(0).largeBlocks, nullptr);
  EXPECT_EQ(Manager().Level(0).largeBlocks->capacity, kLargeRequest + 1);
  EXPECT_EQ(Manager().Level(0).currentPage->bytesLeft, left);
  EXPECT_GT(MemTotalBytes(), before + static_cast<std::int64_t>(kLargeRequest));
  // Sub-allocation keeps the same bound.
  void* sub = MemAllocSub(1, static_cast<long>(kLargeRequest + 1));
  EXPECT_EQ(MemPermBlockSize(sub) - (kLargeRequest + 1) < 64u, true);
  MemFreePerm(sub);
}

TEST_F(TempLevels, ZeroByteRequest) {
  char* a = static_cast<char*>(MemAllocTemp(1, 5));
  const std::size_t left = Manager().Level(0).currentPage->bytesLeft;
  char* z = static_cast<char*>(MemAllocTemp(0, 8));
  EXPECT_EQ(z, a + 5);
  EXPECT_EQ(Manager().Level(0).currentPage->bytesLeft, left);
  // A level without pages starts one even for nothing.
  MemPushTemp();
  EXPECT_EQ(Manager().Level(1).currentPage, nullptr);
  MemAllocTemp(0, 1);
  EXPECT_NE(Manager().Level(1).currentPage, nullptr);
  MemPopTemp();
}

TEST_F(TempLevels, RemainderTooSmallStartsNewPage) {
  // Fill the base page so that exactly 12 bytes are left (the page holds
  // 32,748 = 16 x 2,046 + 12 bytes).
  MemAllocTemp(1, 16 * 1023);
  MemAllocTemp(1, 16 * 1023);
  TempPageHeader* base = Manager().Level(0).currentPage;
  ASSERT_EQ(base->bytesLeft, 12u);
  char* fits = static_cast<char*>(MemAllocTemp(1, 12));
  EXPECT_EQ(Manager().Level(0).currentPage, base);
  EXPECT_EQ(base->bytesLeft, 0u);
  (void)fits;
  MemFreeAllTemp();
  MemAllocTemp(1, 16 * 1023);
  MemAllocTemp(1, 16 * 1023);
  MemAllocTemp(1, 13);  // 12 left, 13 asked: a new page, the 12 bytes abandoned
  EXPECT_NE(Manager().Level(0).currentPage, base);
  EXPECT_EQ(Manager().Level(0).currentPage->next, base);
  EXPECT_EQ(base->bytesLeft, 12u);
}

TEST_F(TempLevels, PushPopReleasesOnlyTheLevel) {
  MemAllocTemp(1, 100);
  const std::int64_t atLevel0 = MemTotalBytes();
  EXPECT_EQ(MemPushTemp(), 0);
  EXPECT_EQ(MemCurrentTempLevel(), 1);
  MemAllocTemp(1, 100);
  MemAllocTemp(1, 20000);
  EXPECT_GT(MemTotalBytes(), atLevel0);
  EXPECT_EQ(MemPopTemp(), 0);
  EXPECT_EQ(MemTotalBytes(), atLevel0);
  EXPECT_EQ(MemCurrentTempLevel(), 0);
}

TEST_F(TempLevels, RewindToAndPopTo) {
  const std::int64_t empty = MemTotalBytes();
  char* baseStart = static_cast<char*>(MemAllocTemp(1, 8));
  std::int64_t upTo[6];
  MemAllocTemp(1, 20000);  // level 0 keeps a large block
  upTo[0] = MemTotalBytes();
  for (int level = 1; level <= 5; ++level) {
    MemPushTemp();
    MemAllocTemp(1, 20000);
    MemAllocTemp(1, 64);
    upTo[level] = MemTotalBytes();
  }
  ASSERT_EQ(MemCurrentTempLevel(), 5);
  // PopTo keeps level 2's blocks.
  EXPECT_EQ(MemPopTempTo(2), 2);
  EXPECT_EQ(MemCurrentTempLevel(), 2);
  EXPECT_EQ(MemTotalBytes(), upTo[2]);
  EXPECT_NE(Manager().Level(2).largeBlocks, nullptr);
  // RewindTo releases the levels above and level 2's own blocks; level 2
  // stays current and empty.
  for (int level = 3; level <= 5; ++level) {
    MemPushTemp();
    MemAllocTemp(1, 20000);
  }
  MemRewindTemp(2);
  EXPECT_EQ(MemCurrentTempLevel(), 2);
  EXPECT_EQ(MemTotalBytes(), upTo[1]);
  EXPECT_EQ(Manager().Level(2).currentPage, nullptr);
  EXPECT_EQ(Manager().Level(2).largeBlocks, nullptr);
  // FreeAllTemp leaves level 0 with its empty base page.
  MemFreeAllTemp();
  EXPECT_EQ(MemCurrentTempLevel(), 0);
  EXPECT_EQ(MemTotalBytes(), empty);
  EXPECT_EQ(Manager().Level(0).currentPage, Manager().BasePage());
  EXPECT_EQ(Manager().BasePage()->bytesLeft, kPageSize);
  EXPECT_EQ(MemAllocTemp(1, 8), baseStart);
  EXPECT_EQ(Manager().BasePage()->bytesLeft, kPageSize - 8);
}

TEST_F(TempLevels, AllocationAtAnOlderLevelOutlivesNewerLevels) {
  MemPushTemp();  // level 1
  MemPushTemp();  // level 2
  char* p = static_cast<char*>(MemAllocTempAtLevel(40, 1));
  for (int i = 0; i < 40; ++i) p[i] = static_cast<char>(i);
  MemPopTemp();
  for (int i = 0; i < 40; ++i) EXPECT_EQ(p[i], static_cast<char>(i));
  EXPECT_NE(Manager().Level(1).currentPage, nullptr);
  MemPopTemp();
}

TEST_F(TempLevels, ImpossibleRequestsRaise1504) {
  struct Case {
    std::size_t count;
    long size;
  };
  const Case cases[] = {
      {SIZE_MAX / 2 + 2, 2},  // count x size overflows
      {1, -5},                // negative size
      {SIZE_MAX / 8, 4},      // more than any heap can give
  };
  for (const Case& c : cases) {
    const std::int64_t before = MemTotalBytes();
    try {
      MemAllocTemp(c.count, c.size);
      ADD_FAILURE() << "no error for " << c.count << " x " << c.size;
    } catch (const InterruptException& e) {
      EXPECT_EQ(e.code, 0);
      EXPECT_EQ(LastMessageNumber(), 1504);
    }
    EXPECT_EQ(MemTotalBytes(), before) << "a failed request took nothing";
  }
}

TEST_F(TempLevels, LevelBeyondTheLastRaises1563) {
  for (int level = 1; level < kTempLevels; ++level) MemPushTemp();
  EXPECT_EQ(MemCurrentTempLevel(), kTempLevels - 1);
  EXPECT_THROW(MemPushTemp(), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 1563);
  EXPECT_EQ(MemCurrentTempLevel(), kTempLevels - 1);
}

TEST(TempLevelsDeath, PopBelowLevelZeroIsAProgramBug) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        MemFreeAllTemp();
        MemPopTemp();
      },
      ::testing::ExitedWithCode(3), "Program Bug:.ememory Line 970");
}

}  // namespace
