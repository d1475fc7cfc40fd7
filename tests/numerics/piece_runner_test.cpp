// Pieces of an entry range: they cover every entry once, end at the last
// entry even next to the largest entry number, and each runs once
// whatever the number of threads; a process held to one CPU runs them all
// on its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "numerics/kernels/piece_runner.h"
#include "tests/support/one_cpu.h"

namespace {

TEST(PieceRunnerTest, PiecesCoverTheRangeOnceUpToTheLargestEntry) {
  struct Case {
    std::int32_t first, last, pieces;
  };
  const Case cases[] = {
      {1, 0, 0},
      {5, 5, 1},
      {1, kEntriesPerPiece, 1},
      {1, kEntriesPerPiece + 1, 2},
      {-100, 3 * kEntriesPerPiece, 4},
      {INT_MAX - 2 * kEntriesPerPiece, INT_MAX, 3},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(PieceCount(c.first, c.last), c.pieces) << c.first << " " << c.last;
    std::int64_t next = c.first;
    for (std::int32_t p = 0; p < c.pieces; ++p) {
      std::int32_t a = 0, b = 0;
      PieceBounds(c.first, c.last, p, a, b);
      EXPECT_EQ(a, next);
      EXPECT_LE(b - static_cast<std::int64_t>(a), kEntriesPerPiece - 1);
      next = static_cast<std::int64_t>(b) + 1;
    }
    if (c.pieces > 0) {
      EXPECT_EQ(next, static_cast<std::int64_t>(c.last) + 1);
    }
  }
}

TEST(PieceRunnerTest, EveryPieceRunsExactlyOnce) {
  for (const std::int32_t threads : {1, 3, 64}) {
    std::vector<std::atomic<int>> runs(37);
    RunPieces(37, threads, [&](std::int32_t p) { ++runs[static_cast<std::size_t>(p)]; });
    for (std::size_t p = 0; p < runs.size(); ++p) EXPECT_EQ(runs[p].load(), 1) << threads << " " << p;
  }
  RunPieces(0, 4, [](std::int32_t) { FAIL() << "no piece to run"; });
}

// A process held to one CPU starts no helper threads, whatever the
// caller allows: the whole run happens on the calling thread.
TEST(PieceRunnerDeathTest, AProcessHeldToOneCpuRunsEveryPieceOnItsOwnThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testsupport::HoldToOneCpu();
        std::mutex guard;
        std::set<std::thread::id> ran;
        RunPieces(64, 8, [&](std::int32_t) {
          const std::lock_guard<std::mutex> lock(guard);
          ran.insert(std::this_thread::get_id());
        });
        std::exit(ran.size() == 1 && *ran.begin() == std::this_thread::get_id() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
