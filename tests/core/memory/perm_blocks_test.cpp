// Permanent and locked blocks, the sub-allocation pool and trace mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/memory/ememory.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_application.h"

namespace {

TEST(PermBlocks, FreeUnlinksFromEitherEnd) {
  // Both totals are baselines, since other tests in this process may hold permanent blocks of
  // their own.
  const int before = MemPermBlockCount();
  const std::int64_t bytes = MemTotalBytes();
  void* a = MemAllocPerm(10, 8);
  void* b = MemAllocPerm(1, 3);
  void* c = MemAllocPerm(2, 2);
  EXPECT_EQ(MemPermBlockCount(), before + 3);
  MemFreePerm(b);  // middle
  MemFreePerm(c);  // newest
  MemFreePerm(a);
  // Releasing none must change neither total, which the two checks below would show.
  MemFreePerm(nullptr);
  EXPECT_EQ(MemPermBlockCount(), before);
  EXPECT_EQ(MemTotalBytes(), bytes);
}

TEST(PermBlocks, FreeArraySkipsNoneAndClearsEntries) {
  void* blocks[3] = {MemAllocPerm(1, 16), nullptr, MemAllocPerm(1, 16)};
  // Counted after both allocations, so the release must lower it by exactly two; the empty entry
  // in the middle must neither count nor stop the loop.
  const int before = MemPermBlockCount();
  MemFreePermArray(blocks, 3);
  EXPECT_EQ(MemPermBlockCount(), before - 2);
  for (void* p : blocks) EXPECT_EQ(p, nullptr);
}

TEST(PermBlocks, CopyWords) {
  const std::int32_t words[] = {7, -1, 123456789};
  std::int32_t* copy = MemPermCopyWords(words, 3);
  // The size compared is that of the whole array, 3 words of 4 bytes, matching the count of 3
  // passed to the copy.
  EXPECT_EQ(std::memcmp(copy, words, sizeof words), 0);
  MemFreePerm(copy);
}

TEST(PermBlocks, SubAllocationPool) {
  MemAllocSub(1, 1);  // make sure a pool page is current
  char* a = static_cast<char*>(MemAllocSub(1, 24));
  char* b = static_cast<char*>(MemAllocSub(3, 8));
  // The first piece asked for 24 bytes but the second starts 32 further on, so the size is rounded
  // up to the alignment.
  EXPECT_EQ(b - a, 32) << "pieces follow each other, aligned";
  const std::size_t left = MemSubBytesLeft();
  const int blocks = MemPermBlockCount();
  MemAllocSub(1, static_cast<long>(kLargeRequest));  // carved from a pool page
  // If the current page has too little room a new pool page is started, which adds one block;
  // otherwise the count stays the same.
  EXPECT_LE(MemPermBlockCount(), blocks + 1);
  EXPECT_NE(MemSubBytesLeft(), left);
}

// Releasing everything (or everything unlocked) would free the blocks of
// other tests in this process, so these run in a child process.
TEST(PermBlocksDeath, FreeAllKeepsExactlyTheLockedBlocks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit status. After the unlocked release at most the blocks
  // present at the start and the two locked ones may remain; the pool page goes too, so no
  // sub-allocation bytes are left. The release at exit takes the locked blocks as well.
  EXPECT_EXIT(
      {
        const int start = MemPermBlockCount();  // locked thread records and the like
        MemAllocPerm(1, 10);
        void* locked = MemAllocLocked(1, 10);
        MemAllocPerm(1, 20);
        MemAllocSub(1, 8);
        void* lockedLater = MemAllocPerm(1, 30);
        MemLockPerm(lockedLater);
        MemFreePermAll(0);
        bool ok = MemPermBlockCount() <= start + 2 && MemIsLocked(locked) && MemIsLocked(lockedLater) &&
                  MemSubBytesLeft() == 0;
        TheTestApplication().ReleaseAllMemory();  // MemFreePermAll(1) at exit
        ok = ok && MemPermBlockCount() == 0 && MemSubBytesLeft() == 0;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(PermBlocksDeath, TraceCatchesOneByteOverrunAtRelease) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempDir dir;
  // Index 100 is the first byte past the 100 requested. Status 3 must come from the release that
  // finds the damaged guard; status 0 would mean the overrun went unnoticed, and 9 that the
  // directory could not be entered.
  EXPECT_EXIT(
      {
        if (chdir(dir.path().c_str()) != 0) std::exit(9);
        MemSetTrace(1);
        char* p = static_cast<char*>(MemAllocPerm(1, 100));
        p[100] = 'x';
        MemFreePerm(p);
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "Program Bug:.ememory Line 568");
}

TEST(PermBlocksDeath, TraceModeWritesTheTraceFileAndGuardsBlocks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempDir dir;
  // The plain block is allocated before tracing starts, so the two block sizes differ by the guard
  // alone. The directory is changed first because the trace file is opened by a relative name, and
  // output is flushed before the file is read back.
  EXPECT_EXIT(
      {
        if (chdir(dir.path().c_str()) != 0) std::exit(9);
        void* plain = MemAllocPerm(1, 100);
        MemSetTrace(1);
        void* guarded = MemAllocPerm(1, 100);
        bool ok = MemPermBlockSize(guarded) == MemPermBlockSize(plain) + kGuardBytes;
        MemAllocTemp(2, 3);
        MemCheckAllGuards();
        MemFreePerm(guarded);
        MemFreePerm(nullptr);
        MemSetTrace(0);
        std::fflush(nullptr);
        const std::string trace = testsupport::ReadFile("zoltmem.deb");
        ok = ok && trace.find("MemAllocPerm(1,100) ") != std::string::npos &&
             trace.find("MemAllocTemp(2,3)\n") != std::string::npos &&
             trace.find("MemFreePerm(") != std::string::npos;
        // Exactly one release line: none is not traced.
        ok = ok && trace.find("MemFreePerm(") == trace.rfind("MemFreePerm(");
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(PermBlocks, FillPatternAndGuardCheck) {
  unsigned char zone[kGuardBytes];
  MemFillPattern(zone, sizeof zone);
  EXPECT_EQ(zone[0], 0x0F);
  EXPECT_EQ(zone[1], 0xF0);
  EXPECT_TRUE(MemCheckGuard(zone));
  // Flipping a single bit in the last byte proves that the check reaches the end of the zone.
  zone[kGuardBytes - 1] ^= 1;
  EXPECT_FALSE(MemCheckGuard(zone));
}

}  // namespace
