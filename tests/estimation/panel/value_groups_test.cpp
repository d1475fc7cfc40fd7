// The distinct-value table of a grouping series and the skip test that
// admits one value's entries.
#include <gtest/gtest.h>

#include <vector>

#include "core/text/na_value.h"
#include "estimation/panel/value_groups.h"

namespace {

TEST(ValueGroupTableTest, SortedDistinctValuesWithCountsAndEnds) {
  // Entries 1..8; entry 6 masked out, entry 4 missing.
  std::vector<double> data = {0, 3, 1, 3, NAValue, 2, 1, -0.5, 3};
  std::vector<std::int32_t> mask = {1, 1, 1, 1, 1, 0, 1, 1};
  SampleRange range;
  range.first = 1;
  range.last = 8;
  range.mask = mask.data();
  range.maskBase = 1;
  ValueGroupTable* table = BuildValueGroupTable(data.data(), range);
  // Entry e holds data[e]: 3 at 1, 3, 8; 1 at 2 (and at the masked 6);
  // 2 at 5; -0.5 at 7.
  struct Expected {
    double value;
    std::int32_t count, first, last;
  };
  const std::vector<Expected> expected = {{-0.5, 1, 7, 7}, {1, 1, 2, 2}, {2, 1, 5, 5}, {3, 3, 1, 8}};
  ASSERT_EQ(table->Count(), static_cast<long>(expected.size()));
  const ValueGroupRecord* r = ValueGroupRecords(*table);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r[i].value, expected[i].value) << i;
    EXPECT_EQ(r[i].count, expected[i].count) << i;
    EXPECT_EQ(r[i].first, expected[i].first) << i;
    EXPECT_EQ(r[i].last, expected[i].last) << i;
  }
}

}  // namespace
