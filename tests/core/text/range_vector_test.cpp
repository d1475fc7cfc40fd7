// Zeroed vectors addressed by entry number.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/memory/ememory.h"
#include "core/text/range_vector.h"

namespace {

// A record supplies the first and last entry numbers, and the vector made from it is indexed by
// those numbers directly, negative ones included. The test checks that entries start at zero and
// hold what is stored.
struct RangeRecord {
  std::int32_t first;
  std::int32_t last;
  std::int32_t other;
};

TEST(RangeVector, ElementsAreAddressedByEntryNumber) {
  struct Case {
    std::int32_t first;
    std::int32_t last;
  };
  for (const Case& c : {Case{1, 10}, Case{-5, 5}, Case{100, 100}, Case{1950, 2020}}) {
    // Dirty the pool first so zeroing is seen.
    std::memset(MemAllocTemp(64, 8), 0xAB, 64 * 8);
    MemFreeAllTemp();
    double* v = NewTempVectorOverRange(RangeRecord{c.first, c.last, 77});
    for (std::int32_t e = c.first; e <= c.last; ++e) {
      EXPECT_EQ(v[e], 0.0) << e;
      v[e] = e;
    }
    // A second pass after all the writes shows that no two entries share a place.
    for (std::int32_t e = c.first; e <= c.last; ++e) EXPECT_EQ(v[e], e);
    MemFreeAllTemp();
  }
}

}  // namespace
