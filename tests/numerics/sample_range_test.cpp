// Sample ranges: masks, counting, and the exclusion-list encoding both ways.
#include "numerics/kernels/sample_range.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"

namespace {

// The ends must be set before CreateMask, which works from them, and the mask must exist before
// Flag is written. Entries start out included, so only the excluded ones are cleared.
SampleRange MaskedRange(std::int32_t first, std::int32_t last, const std::set<std::int32_t>& excluded) {
  SampleRange range;
  range.first = first;
  range.last = last;
  range.CreateMask();
  for (std::int32_t e : excluded) range.Flag(e) = 0;
  return range;
}

// The do-while copies the closing 0 too, so an empty list comes back as {0}. A list without a 0
// would be read past its end.
std::vector<std::int32_t> ListOf(const std::int32_t* list) {
  std::vector<std::int32_t> v;
  do v.push_back(*list); while (*list++ != 0);
  return v;
}

std::set<std::int32_t> ExcludedOf(const SampleRange& range) {
  std::set<std::int32_t> excluded;
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (range.Flag(e) == 0) excluded.insert(e);
  }
  return excluded;
}

struct EncodeCase {
  std::int32_t first, last;
  std::set<std::int32_t> excluded;
  // A lone excluded entry is written as itself, a run as its first entry followed by its last one
  // negated, and 0 closes the list: 3, 5, 6, 7, 10 becomes 3, 5, -7, 10, 0.
  std::vector<std::int32_t> list;
};

TEST(SampleRange, ExclusionListEncodesAndDecodesBack) {
  const std::vector<EncodeCase> cases = {
      {1, 10, {3, 5, 6, 7, 10}, {3, 5, -7, 10, 0}},
      {1, 10, {}, {0}},
      {1, 5, {4, 5}, {4, -5, 0}},
      {1, 5, {5}, {5, 0}},
      {1, 5, {1}, {1, 0}},
      {1, 3, {1, 2, 3}, {1, -3, 0}},
  };
  for (const auto& c : cases) {
    const SampleRange range = MaskedRange(c.first, c.last, c.excluded);
    // The caller owns this list and releases it with MemFreePerm after the decoding below has read
    // it.
    std::int32_t* list = range.ExclusionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ListOf(list), c.list) << c.first << ".." << c.last;

    SampleRange decoded;
    decoded.first = c.first;
    decoded.last = c.last;
    decoded.ApplyExclusionList(list);
    EXPECT_EQ(ExcludedOf(decoded), c.excluded) << c.first << ".." << c.last;
    EXPECT_EQ(decoded.CountIncluded(), c.last - c.first + 1 - static_cast<std::int32_t>(c.excluded.size()));
    EXPECT_EQ(decoded.HasExclusions(), c.excluded.empty() ? 0 : 1);
    MemFreePerm(list);
  }
}

TEST(SampleRange, DecodingOverAnotherRangeIgnoresEntriesOutside) {
  struct Case {
    std::int32_t first, last;
    std::vector<std::int32_t> list;
    std::set<std::int32_t> excluded;
  };
  // Runs are clipped to the range: 3, -7 over 5..6 excludes both entries, and 8, -20 over 6..9
  // excludes 8 and 9, while 2, -3 lies wholly below and has no effect.
  const std::vector<Case> cases = {
      {5, 6, {3, -7, 0}, {5, 6}},
      {1, 10, {12, 0}, {}},
      {4, 8, {1, -5, 7, 0}, {4, 5, 7}},
      {6, 9, {2, -3, 8, -20, 0}, {8, 9}},
  };
  for (const auto& c : cases) {
    SampleRange range;
    range.first = c.first;
    range.last = c.last;
    range.ApplyExclusionList(c.list.data());
    EXPECT_EQ(ExcludedOf(range), c.excluded) << c.first << ".." << c.last;
  }
}

TEST(SampleRange, WithoutAMask) {
  SampleRange range;
  range.first = 3;
  range.last = 8;
  EXPECT_EQ(range.ExclusionList(), nullptr);
  range.CreateMask();
  // A null list removes the mask made on the line before, so the count falls back to 8 - 3 + 1 =
  // 6.
  range.ApplyExclusionList(nullptr);
  EXPECT_EQ(range.mask, nullptr);
  EXPECT_EQ(range.CountIncluded(), 6);
  EXPECT_EQ(range.HasExclusions(), 0);
  // Unchecked length without a mask; 0 with a mask over a reversed range.
  range.first = 5;
  range.last = 3;
  EXPECT_EQ(range.CountIncluded(), -1);
  // The mask is made over 1..4 and the ends are reversed afterwards, because CreateMask raises an
  // error for a range without entries.
  SampleRange masked = MaskedRange(1, 4, {2});
  masked.first = 5;
  masked.last = 3;
  EXPECT_EQ(masked.CountIncluded(), 0);
}

TEST(SampleRange, MaskFlagsFollowEntriesWhenTheEndsMove) {
  SampleRange range = MaskedRange(1, 10, {3, 4, 9});
  range.first = 3;
  range.last = 8;
  EXPECT_EQ(range.Flag(3), 0);
  EXPECT_EQ(range.Flag(5), 1);
  // Flags belong to entry numbers, not to offsets from first: of the six entries 3..8, 3 and 4
  // stay excluded and 9 is now outside, which leaves 4.
  EXPECT_EQ(range.CountIncluded(), 4);
}

TEST(SampleRange, EmptyMarker) {
  struct Case {
    std::int32_t first, last;
    int empty;
  };
  for (const Case& c : {Case{-32765, 10, 1}, Case{1, -32765, 1}, Case{-32766, 10, 0}, Case{1, 10, 0}}) {
    SampleRange range;
    range.first = c.first;
    range.last = c.last;
    EXPECT_EQ(range.IsMarkedEmpty(), c.empty) << c.first << " " << c.last;
  }
}

TEST(SampleRange, RangesWithoutEntriesRaise511) {
  struct Case {
    std::int32_t first, last;
    bool decode;
  };
  // The lengths are 0 for 10..9 and -9 for 5..-5; INT_MIN..INT_MAX holds 2^32 entries, which does
  // not fit in 32 bits.
  const std::vector<Case> cases = {{10, 9, false}, {10, 9, true}, {INT_MIN, INT_MAX, false}, {5, -5, false}};
  for (const auto& c : cases) {
    SampleRange range;
    range.first = c.first;
    range.last = c.last;
    const std::int32_t list[] = {3, 0};
    try {
      if (c.decode) {
        range.ApplyExclusionList(list);
      } else {
        range.CreateMask();
      }
      ADD_FAILURE() << "no error for " << c.first << ".." << c.last;
    } catch (const InterruptException& e) {
      EXPECT_EQ(e.code, 0);
      EXPECT_EQ(LastMessageNumber(), 511);
    }
    EXPECT_EQ(range.mask, nullptr);
  }
}

}  // namespace
