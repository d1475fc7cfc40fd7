// BOOT run as programs: the properties each drawing scheme guarantees.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// Runs the program and reads back entries 1..n of the series `name`.
std::vector<int> Drawn(const std::string& program, const std::string& name, int n) {
  ProgramFolder folder;
  const ProgramResult r =
      folder.Run(program + "DO t=1," + std::to_string(n) + "\n  DISPLAY \"ix\" " + name + "(t)\nEND DO\n");
  // An ASSERT cannot be used in a function that returns a value, so a failed run goes on and
  // returns whatever was shown. Callers that index the result check its size first.
  EXPECT_EQ(r.status, 0) << r.output;
  const std::vector<double> v = TaggedNumbers(r.output, "ix");
  return std::vector<int>(v.begin(), v.end());
}

// Sorting must give back 1 to 20, which rules out both repeats and gaps. The seed is fixed, so the
// check that the order has changed does not depend on luck.
TEST(BootInstructionTest, WithoutReplacementGivesAPermutation) {
  const std::vector<int> v = Drawn("ALLOCATE 20\nSEED 3\nBOOT(NOREPLACE) ix 1 20\n", "ix", 20);
  std::vector<int> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(20);
  for (int i = 0; i < 20; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(sorted, expected);
  EXPECT_NE(v, expected);  // shuffled
}

// The source range 11 to 15 differs from the target range 1 to 50, so a mix-up of the two would
// show. Fifty draws are ample for each of the five values to turn up.
TEST(BootInstructionTest, IndependentDrawsStayInTheSource) {
  const std::vector<int> v = Drawn("ALLOCATE 50\nSEED 4\nBOOT ix 1 50 11 15\n", "ix", 50);
  ASSERT_EQ(v.size(), 50u);
  std::map<int, int> seen;
  for (int x : v) {
    EXPECT_GE(x, 11);
    EXPECT_LE(x, 15);
    ++seen[x];
  }
  EXPECT_EQ(seen.size(), 5u);
}

// The source has 10 entries and blocks are 4 long, so the grid holds starts 1 and 5. A block from
// 9 would need entries up to 12 and may not be drawn. Several seeds are tried because one run
// draws only three blocks.
TEST(BootInstructionTest, NonOverlappingBlocksStartOnTheGrid) {
  for (int seed = 1; seed <= 5; ++seed) {
    const std::vector<int> v = Drawn(
        "ALLOCATE 12\nSEED " + std::to_string(seed) + "\nBOOT(BLOCK=4,METHOD=NOOVERLAP) ix 1 12 1 10\n", "ix", 12);
    ASSERT_EQ(v.size(), 12u);
    for (int b = 0; b < 3; ++b) {
      const int start = v[static_cast<std::size_t>(4 * b)];
      EXPECT_TRUE(start == 1 || start == 5) << start;
      for (int j = 1; j < 4; ++j) EXPECT_EQ(v[static_cast<std::size_t>(4 * b + j)], start + j);
    }
  }
}

// The last start that still fits is 10 - 4 + 1 = 7, which gives the block 7, 8, 9, 10.
TEST(BootInstructionTest, OverlappingBlocksNeverPassTheSourceEnd) {
  const std::vector<int> v = Drawn("ALLOCATE 40\nSEED 9\nBOOT(BLOCK=4) ix 1 40 1 10\n", "ix", 40);
  ASSERT_EQ(v.size(), 40u);
  for (int b = 0; b < 10; ++b) {
    const int start = v[static_cast<std::size_t>(4 * b)];
    EXPECT_GE(start, 1);
    EXPECT_LE(start, 7);
    for (int j = 1; j < 4; ++j) EXPECT_EQ(v[static_cast<std::size_t>(4 * b + j)], start + j);
  }
}

TEST(BootInstructionTest, CircularBlocksWrapToTheSourceStart) {
  const std::vector<int> v = Drawn("ALLOCATE 400\nSEED 2\nBOOT(BLOCK=4,METHOD=CIRCULAR) ix 1 400 1 10\n", "ix", 400);
  ASSERT_EQ(v.size(), 400u);
  // Without this flag the test would also pass if no block ever crossed the end. With 100 blocks,
  // of which starts 8, 9 and 10 wrap, a crossing is as good as certain.
  bool wrapped = false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_GE(v[i], 1);
    EXPECT_LE(v[i], 10);
    // A multiple of 4 begins a new block, whose start is free; only the entries within a block are
    // tied to the one before.
    if (i % 4 == 0) continue;
    if (v[i - 1] == 10) {
      EXPECT_EQ(v[i], 1);
      wrapped = true;
    } else {
      EXPECT_EQ(v[i], v[i - 1] + 1);
    }
  }
  EXPECT_TRUE(wrapped);
}

TEST(BootInstructionTest, StationaryRunsAreConsecutiveWrappingToTheSourceStart) {
  const std::vector<int> v = Drawn("ALLOCATE 300\nSEED 8\nBOOT(BLOCK=5,METHOD=STATIONARY) ix 1 300 1 30\n", "ix", 300);
  ASSERT_EQ(v.size(), 300u);
  int runs = 1;
  bool wrapped = false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_GE(v[i], 1);
    EXPECT_LE(v[i], 30);
    if (i == 0) continue;
    // Entry 1 counts as the successor of entry 30. A new block that happens to start at the
    // successor is not seen as a new run, so the count can fall a little below the number of
    // blocks.
    const bool next = v[i] == (v[i - 1] == 30 ? 1 : v[i - 1] + 1);
    if (!next) ++runs;
    wrapped = wrapped || (next && v[i - 1] == 30);
  }
  // Mean run length 5: far from 1 and from 300; some run goes on from the
  // source's last entry to its first.
  EXPECT_GT(runs, 30);
  // 300 entries at a mean length of 5 make about 60 runs; the limits are half and twice that.
  EXPECT_LT(runs, 120);
  EXPECT_TRUE(wrapped);
}

// The stationary bootstrap draws every entry equally often: 4,000
// resamples of 100 entries with mean block 10, each entry's count within
// 15 per cent of 4,000 (a block that started afresh at the end instead of
// wrapping drew entry 1 about 0.12 times per resample).
TEST(BootInstructionTest, StationaryDrawsAreUniformOverTheSource) {
  ProgramFolder folder;
  // Each resample's draws counted by entry (histogram bins centred on
  // 1..100) and added up.
  const ProgramResult r = folder.Run(R"(ALLOCATE 100
SEED 21
SET grid = t
SET total = 0.0
DO k = 1, 4000
  BOOT(BLOCK=10,METHOD=STATIONARY) ix 1 100
  SET drawn = ix
  DENSITY(TYPE=HISTOGRAM,GRID=INPUT,COUNTS) drawn 1 100 grid counts
  SET total = total + counts
END DO
DO i = 1, 100
  DISPLAY "count" total(i)
END DO
)");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> counts = TaggedNumbers(r.output, "count");
  ASSERT_EQ(counts.size(), 100u);
  double total = 0.0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    EXPECT_NEAR(counts[i], 4000.0, 600.0) << "entry " << i + 1;
    total += counts[i];
  }
  // 4,000 resamples of 100 draws each. The equality is exact because the counts are whole numbers,
  // and it shows that no draw fell outside the histogram's bins.
  EXPECT_EQ(total, 400000.0);
}

// 100 entries at 20 per individual make five individuals. A drawn block must be one of them from
// its first period to its last: a block starting at 41 gives (41 - 1) / 20 = 2, and must run from
// 41 to 60.
TEST(BootInstructionTest, PanelIndividualsAreDrawnWhole) {
  const std::vector<int> v = Drawn("CALENDAR(PANELOBS=20)\nALLOCATE 100\nSEED 6\nBOOT(PANEL) ix 1 100\n", "ix", 100);
  ASSERT_EQ(v.size(), 100u);
  for (int i = 0; i < 5; ++i) {
    const int drawn = (v[static_cast<std::size_t>(20 * i)] - 1) / 20;
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 5);
    for (int p = 0; p < 20; ++p) EXPECT_EQ(v[static_cast<std::size_t>(20 * i + p)], drawn * 20 + p + 1);
  }
}

TEST(BootInstructionTest, Errors) {
  struct Case {
    const char* program;
    const char* message;
  };
  // In turn: no target series, a block length of zero, ten draws without replacement from only
  // five entries, and PANEL where no panel calendar has been set.
  const Case cases[] = {
      {"ALLOCATE 10\nBOOT\n", "## 403"},
      {"ALLOCATE 10\nBOOT(BLOCK=0) ix\n", "## 1502 BLOCK = 0"},
      {"ALLOCATE 10\nBOOT(NOREPLACE) ix 1 10 1 5\n", "## 1502"},
      {"ALLOCATE 10\nBOOT(PANEL) ix\n", "## 210"},
  };
  for (const Case& c : cases) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run(c.program);
    EXPECT_EQ(r.status, 1) << c.program;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.program << r.output;
  }
}

}  // namespace
