/*
 * Checks selected quantiles, ranks, pointer sorts, weighted quantiles and an outlier critical
 * value against hand-worked figures, numpy and scipy. Most tests hand a plain data array and a
 * SampleRange to a routine; the range gives the first and last entry, both inclusive, and may
 * carry a mask of flags. SortEntryPointers feeds the later steps: its pointer array and its counts
 * go on to the rank and weighted quantile routines. The tests free none of the arrays they get
 * back, so they use them only between the fixture's MemPushTemp and MemPopTemp. Missing results
 * are compared by their bits or with isnan, because a NaN equals nothing, not even itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "numerics/kernels/sample_range.h"
#include "numerics/order/outlier_critical_value.h"
#include "numerics/order/quantiles.h"
#include "numerics/order/ranks.h"
#include "numerics/order/sort_index.h"
#include "numerics/order/value_sort.h"
#include "numerics/order/weighted_quantiles.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"

namespace {

// Marks a missing value in the test data. Results are compared with kNABits instead, since this
// constant could never pass EXPECT_EQ.
constexpr double kOrderNA = std::numeric_limits<double>::quiet_NaN();

// Pairs one MemPushTemp with one MemPopTemp around each test body. GoogleTest runs TearDown after
// a failed ASSERT too, so the pair stays balanced.
class OrderTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }
};

// The size is cast to a signed type before 1 is subtracted, so an empty vector gives the range
// 0..-1 with no entries instead of a wrapped number.
SampleRange Whole(const std::vector<double>& data) { return {0, static_cast<std::int32_t>(data.size()) - 1}; }

// A range over first..last with a mask whose flag of entry e is mask[e]
// (mask base 0).
SampleRange Masked(std::int32_t first, std::int32_t last, std::vector<std::int32_t>& mask) {
  // The range borrows the vector's storage, so the mask must outlive it and must not be resized
  // meanwhile. The non-const reference keeps a temporary from being passed.
  return {first, last, mask.data(), 0};
}

// The rule puts quantile p at position p * (n - 1) of the sorted values, counted from 0, and
// interpolates linearly. For 1..4 and p = 0.25 the position is 0.75, which gives 1 + 0.75 * (2 -
// 1) = 1.75.
TEST_F(OrderTest, QuantilesFollowThePositionRule) {
  struct Case {
    std::vector<double> data;
    double p, want;
  } const cases[] = {
      {{1, 2, 3, 4}, 0.5, 2.5}, {{4, 3, 2, 1}, 0.25, 1.75}, {{2, 4, 1, 3}, 1.0, 4}, {{3, 1, 2}, 0.5, 2},
      {{3, 1, 2}, 0.0, 1},      {{7}, 0.3, 7},               {{5, 5, 5, 5, 5, 5, 5, 5}, 0.4, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SampleQuantile(c.data.data(), nullptr, c.p, Whole(c.data)), c.want) << c.p;
    // The second call lends an array with one pointer per entry; the answer must be the same as
    // with a null work array.
    std::vector<const double*> work(c.data.size());
    EXPECT_EQ(SampleQuantile(c.data.data(), work.data(), c.p, Whole(c.data)), c.want) << c.p;
  }
  // Entries 2..5 with entry 3 excluded: values 30, 50, 60.
  const std::vector<double> data = {9, 9, 30, 1000, 50, 60};
  // With mask base 0 the flags are indexed by entry number, so the first two slots belong to
  // entries 0 and 1, outside the range. Three values remain, and position 0.5 * 2 = 1 is the
  // middle one, 50.
  std::vector<std::int32_t> mask = {0, 0, 1, 0, 1, 1};
  EXPECT_EQ(SampleQuantile(data.data(), nullptr, 0.5, Masked(2, 5, mask)), 50);
  const std::vector<double> sorted = {1, 2, 3, 4};
  const double* pointers[] = {&sorted[0], &sorted[1], &sorted[2], &sorted[3]};
  EXPECT_EQ(QuantileFromSorted(pointers, 4, 0.25), 1.75);
  // At p = 1 the position is the last element, which has no upper neighbour to interpolate with.
  EXPECT_EQ(QuantileFromSorted(pointers, 4, 1.0), 4);
  // The same rule over the values themselves (numpy's linear percentiles
  // of 1..4 are 1.75, 2.5 and 3.25).
  EXPECT_EQ(QuantileOfSortedValues(sorted.data(), 4, 0.25), 1.75);
  EXPECT_EQ(QuantileOfSortedValues(sorted.data(), 4, 0.5), 2.5);
  EXPECT_EQ(QuantileOfSortedValues(sorted.data(), 4, 0.75), 3.25);
  EXPECT_EQ(QuantileOfSortedValues(sorted.data(), 4, 1.0), 4);
  EXPECT_TRUE(std::isnan(QuantileOfSortedValues(sorted.data(), 0, 0.5)));
}

TEST_F(OrderTest, MasksFromThePoolAreIndexedFromTheirBase) {
  // Entries 2..5 with entry 3 excluded: values 30, 50, 60.
  const std::vector<double> data = {9, 9, 30, 1000, 50, 60, 7};
  SampleRange range{2, 5};
  // The test clears only the flag of entry 3 and later counts three included entries, so a new
  // mask must start with its entries included.
  range.CreateMask();
  range.Flag(3) = 0;
  EXPECT_EQ(SampleQuantile(data.data(), nullptr, 0.5, range), 50);
  // Position 0.25 * 2 = 0.5 lies halfway between 30 and 50, hence 40.
  EXPECT_EQ(SampleQuantile(data.data(), nullptr, 0.25, range), 40);
  // Without an array for absolute values the median is taken of the values as they stand, here 50,
  // and then multiplied by the factor.
  EXPECT_DOUBLE_EQ(MadScale(data.data(), nullptr, nullptr, range), 50 * 1.4825796886582654);
  std::int64_t included = 0, valid = 0;
  const double** sorted = SortEntryPointers(data.data(), range, 0, &included, &valid);
  ASSERT_EQ(included, 3);
  ASSERT_EQ(valid, 3);
  std::vector<std::ptrdiff_t> entries;
  // The loop runs one past the included count on purpose: the array holds a pointer for the
  // excluded entry 3 as well, placed after the included ones, which come in decreasing order 60,
  // 50, 30.
  for (int i = 0; i < 4; ++i) entries.push_back(sorted[i] - data.data());
  EXPECT_EQ(entries, (std::vector<std::ptrdiff_t>{5, 4, 2, 3}));
  // The mask stays valid when the first entry moves within it: 3..5 leaves
  // 50 and 60.
  range.first = 3;
  EXPECT_EQ(SampleQuantile(data.data(), nullptr, 0.5, range), 55);
}

TEST_F(OrderTest, QuantilesOfEmptyMissingOrBadInputsAreNA) {
  const std::vector<double> data = {1, kOrderNA, 3};
  // One NA among the included values makes the whole quantile NA, with exactly the bits of
  // kNABits.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(SampleQuantile(data.data(), nullptr, 0.5, Whole(data))), kNABits);
  std::vector<std::int32_t> none = {0, 0, 0};
  EXPECT_TRUE(std::isnan(SampleQuantile(data.data(), nullptr, 0.5, Masked(0, 2, none))));
  std::vector<std::int32_t> skipNA = {1, 0, 1};
  // Masking the NA out leaves 1 and 3, whose median is 2.
  EXPECT_EQ(SampleQuantile(data.data(), nullptr, 0.5, Masked(0, 2, skipNA)), 2);
  EXPECT_TRUE(std::isnan(SampleQuantile(data.data(), nullptr, 0.5, SampleRange{2, 1})));
  // The single entry here is the valid value 1, so the NaN can come only from p lying above 1.
  EXPECT_TRUE(std::isnan(SampleQuantile(data.data(), nullptr, 1.5, SampleRange{0, 0})));
  EXPECT_TRUE(std::isnan(QuantileFromSorted(nullptr, 0, 0.5)));
  // A NaN outside the NA patterns must not stall the selection either.
  std::vector<double> many(40, 1.0);
  many[17] = -std::nan("");
  EXPECT_TRUE(std::isnan(SampleQuantile(many.data(), nullptr, 0.5, Whole(many))));
}

TEST_F(OrderTest, RandomQuantilesAgreeWithNumpy) {
  std::mt19937_64 rng(8);
  std::normal_distribution<double> normal;
  const std::vector<double> probabilities = {0, 0.01, 0.1, 0.25, 0.333, 0.5, 0.77, 0.9, 0.99, 1};
  for (std::int32_t n : {2, 6, 7, 50, 501, 2000}) {
    std::vector<double> data(n);
    // Rounded values give ties as well.
    for (auto& x : data) x = std::round(normal(rng) * 20) / 4;
    std::vector<double> ours;
    for (double p : probabilities) ours.push_back(SampleQuantile(data.data(), nullptr, p, Whole(data)));
    // The script reads the data from the first input line and the probabilities from the second,
    // which works because NumbersText ends its text with a newline. 17 significant digits carry
    // each double over unchanged.
    const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
        "import sys, numpy as np\n"
        "l = sys.stdin.read().splitlines(); x = np.array(l[0].split(), float)\n"
        "print(*map(repr, np.quantile(x, np.array(l[1].split(), float))))\n",
        NumbersText(data) + NumbersText(probabilities)));
    // Both vectors are indexed together below, so a reply of another length must stop the test
    // here.
    ASSERT_EQ(expected.size(), probabilities.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(ours[i], expected[i], 1e-12 * (1 + std::fabs(expected[i]))) << "n " << n << " p " << probabilities[i];
  }
}

TEST_F(OrderTest, MadScaleAndPartition) {
  std::vector<double> data = {-1, 2, -3}, absolute(3, 0.0);
  // The call fills the array with 1, 2, 3 and takes the median of those, 2.
  EXPECT_DOUBLE_EQ(MadScale(data.data(), absolute.data(), nullptr, Whole(data)), 2 * 1.4825796886582654);
  EXPECT_EQ(absolute, (std::vector<double>{1, 2, 3}));
  // With a null array the signed values -3, -1, 2 are used, so the median and the result are
  // negative. A caller who wants absolute deviations has to supply the array.
  EXPECT_DOUBLE_EQ(MadScale(data.data(), nullptr, nullptr, Whole(data)), -1 * 1.4825796886582654);
  // Excluded entries still get their absolute value.
  std::vector<std::int32_t> mask = {1, 0, 1};
  absolute.assign(3, 0.0);
  EXPECT_DOUBLE_EQ(MadScale(data.data(), absolute.data(), nullptr, Masked(0, 2, mask)), 2 * 1.4825796886582654);
  EXPECT_EQ(absolute[1], 2);

  const std::vector<double> values = {5, 1, 4, 2, 3};
  std::vector<const double*> pointers;
  // The loop variable has to be a reference: with a copy, the stored addresses would not point
  // into the vector.
  for (const double& v : values) pointers.push_back(&v);
  // The return value counts the pointers placed on the low side: 1 and 2 are at most 2.5, so the
  // split is 2. The order within either side is not checked.
  const std::int64_t split = PartitionPointers(pointers.data(), 5, 2.5);
  EXPECT_EQ(split, 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(*pointers[i] <= 2.5, i < split);
  // A limit above all values still leaves one pointer, the one to the largest value, on the high
  // side, so the split is 4 and not 5. By the same rule a single pointer gives 0.
  EXPECT_EQ(PartitionPointers(pointers.data(), 5, 100), 4);
  EXPECT_EQ(*pointers[4], 5);
  EXPECT_EQ(PartitionPointers(pointers.data(), 1, 100), 0);
}

TEST_F(OrderTest, SortedPointersAndRanks) {
  const std::vector<double> data = {3, 1, 3};
  std::int64_t included = 0, valid = 0;
  const double** sorted = SortEntryPointers(data.data(), Whole(data), 0, &included, &valid);
  EXPECT_EQ(included, 3);
  EXPECT_EQ(valid, 3);
  // Addresses are compared, not values, because only they tell the two 3s apart: in decreasing
  // order too, ties stay in entry order.
  EXPECT_EQ(sorted[0], &data[0]);
  EXPECT_EQ(sorted[1], &data[2]);
  EXPECT_EQ(sorted[2], &data[1]);

  const std::vector<double> series = {20, 10, kOrderNA, 30, 20, 99};
  std::vector<std::int32_t> mask = {1, 1, 1, 1, 1, 0};
  sorted = SortEntryPointers(series.data(), Masked(0, 5, mask), 1, &included, &valid);
  // The included count takes in the NA entry and the valid count does not. The array then holds
  // the 4 valid entries in increasing order, the NA, and last the excluded entry.
  EXPECT_EQ(included, 5);
  EXPECT_EQ(valid, 4);
  EXPECT_EQ(sorted[0], &series[1]);
  EXPECT_EQ(sorted[1], &series[0]);
  EXPECT_EQ(sorted[2], &series[4]);
  EXPECT_EQ(sorted[3], &series[3]);
  EXPECT_EQ(sorted[4], &series[2]);
  EXPECT_EQ(sorted[5], &series[5]);
  // The value -1 cannot be a rank, so it shows which slots RanksFromSorted leaves alone.
  std::vector<double> ranks(6, -1.0);
  RanksFromSorted(ranks.data(), sorted, series.data(), included, valid);
  // The two 20s take places 2 and 3 in the sorted order and share the mean rank 2.5.
  EXPECT_EQ(ranks[0], 2.5);
  EXPECT_EQ(ranks[1], 1);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(ranks[2]), kNABits);
  EXPECT_EQ(ranks[3], 4);
  EXPECT_EQ(ranks[4], 2.5);
  EXPECT_EQ(ranks[5], -1.0);  // excluded: untouched
}

TEST_F(OrderTest, RandomRanksAgreeWithScipy) {
  std::mt19937_64 rng(4);
  // 300 draws from 41 possible integers must contain ties, so the averaging of ranks is exercised.
  std::uniform_int_distribution<int> values(0, 40);
  std::vector<double> data(300);
  for (auto& x : data) x = values(rng);
  std::int64_t included = 0, valid = 0;
  const double** sorted = SortEntryPointers(data.data(), Whole(data), 1, &included, &valid);
  std::vector<double> ranks(data.size());
  RanksFromSorted(ranks.data(), sorted, data.data(), included, valid);
  const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
      "import sys, numpy as np, scipy.stats\n"
      "print(*map(repr, scipy.stats.rankdata(np.array(sys.stdin.read().split(), float))))\n",
      NumbersText(data)));
  // Exact comparison is sound because averaged ranks are whole or half numbers, which doubles hold
  // exactly.
  EXPECT_EQ(ranks, expected);
}

TEST_F(OrderTest, WeightedQuantiles) {
  const std::vector<double> data = {4, 1, 3, 2}, weights = {1, 1, 2, 4};
  std::int64_t included = 0, valid = 0;
  const double** sorted = SortEntryPointers(data.data(), Whole(data), 1, &included, &valid);
  std::vector<double> cumulative(4);
  CumulativeWeights(sorted, data.data(), weights.data(), cumulative.data(), 4);
  // In sorted order 1, 2, 3, 4 the weights are 1, 4, 2, 1 with total 8, so the running shares are
  // 1/8, 5/8, 7/8 and 1, all exact in binary.
  EXPECT_EQ(cumulative, (std::vector<double>{0.125, 0.625, 0.875, 1.0}));
  struct Case {
    double p, want;
  } const cases[] = {{0.0, 1}, {0.125, 1}, {0.126, 2}, {0.5, 2}, {0.625, 2}, {0.7, 3}, {0.9, 4}, {1.0, 4}, {2.0, 4}};
  // The lookup takes the first value whose cumulative share reaches p, without interpolation:
  // 0.125 still gives 1, while 0.126 gives 2. A p beyond the last share gives the last value.
  for (const Case& c : cases) EXPECT_EQ(WeightedQuantileLookup(sorted, cumulative.data(), c.p, 4), c.want) << c.p;
  EXPECT_EQ(std::bit_cast<std::uint64_t>(WeightedQuantileLookup(sorted, cumulative.data(), 0.5, 0)), kNABits);
}

TEST_F(OrderTest, SortIndexByKeysAgreesWithLexsort) {
  // Rows by column 2 increasing, then column 1 decreasing; key 7 skipped.
  std::mt19937_64 rng(6);
  std::uniform_int_distribution<int> small(0, 4);
  const std::int32_t rows = 60;
  std::vector<double> m(rows * 2);
  for (auto& x : m) x = small(rng);
  // A key is a column number counted from 1, and its sign gives the direction. The first key has
  // priority, and 7 names no column of this two-column matrix.
  const std::int32_t keys[] = {2, 7, -1};
  const std::int32_t* index = SortIndexByKeys(m.data(), rows, 2, 3, keys);
  for (std::int32_t i = 1; i < rows; ++i) {
    const std::int32_t a = index[i - 1], b = index[i];
    // The matrix is stored by columns, so m[rows + a] is column 2 of row a and m[a] is column 1.
    // Rows equal in both columns pass in either order here.
    const bool ordered = m[rows + a] < m[rows + b] || (m[rows + a] == m[rows + b] && m[a] >= m[b]);
    EXPECT_TRUE(ordered) << i;
  }
  // Ordered neighbours alone would also allow repeated rows; marking each index and counting the
  // marks proves that the result is a permutation.
  std::vector<bool> seen(rows, false);
  for (std::int32_t i = 0; i < rows; ++i) seen[index[i]] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), rows);
  const std::vector<double> tiny = {1, 1, 1};
  const std::int32_t one[] = {1};
  const std::int32_t* same = SortIndexByKeys(tiny.data(), 3, 1, 1, one);
  // With all keys equal the rows must keep their original order.
  EXPECT_EQ(same[0], 0);
  EXPECT_EQ(same[1], 1);
  EXPECT_EQ(same[2], 2);
}

TEST(OutlierCriticalValue, MatchesPublishedPointsAndNormalQuantile) {
  const std::vector<double> expected = testsupport::ParseNumbers(
      testsupport::RunPython("import scipy.stats as s\n"
                             "print(repr(s.norm.ppf(0.975)), repr(s.norm.ppf(0.9873397172404481)))\n"));
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_NEAR(OutlierCriticalValue(1), expected[0], 1e-14);
  // For one and two observations the result is compared with scipy's inverse normal CDF to nearly
  // full precision.
  EXPECT_NEAR(OutlierCriticalValue(2), expected[1], 1e-13);
  struct Case {
    std::int32_t n;
    double want;
  } const cases[] = {{2, 2.2364766}, {10, 3.0871103}, {100, 3.8100876}, {200, 3.9564583}};
  // The listed figures have seven decimals, so the tolerance is half a unit of the last one.
  for (const Case& c : cases) EXPECT_NEAR(OutlierCriticalValue(c.n), c.want, 5e-8) << c.n;
  // Beyond the fitted points the curve keeps rising slowly.
  EXPECT_GT(OutlierCriticalValue(1000), OutlierCriticalValue(200));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(OutlierCriticalValue(0)), kNABits);
}

// The values of a range sorted in place come in the order of the sorted
// entry pointers, bit for bit: NA of every pattern last in entry order,
// a -0 and a 0 as they came, ties of small integers, runs already in order
// and reversed, in both directions, at lengths from 1 to past the point
// where every digit of the sort moves values.
TEST_F(OrderTest, SortedValuesComeInTheOrderOfTheSortedEntryPointers) {
  std::mt19937_64 engine(2026);
  // The patterns differ in sign bit and payload, so a sort that rewrote one NaN as another would
  // be noticed. The last one is plus infinity, whose exponent bits are the same as a NaN's.
  const double patterns[] = {NAValue, std::bit_cast<double>(0x7FF8000000000000ULL),
                             std::bit_cast<double>(0xFFF4000000000001ULL), std::bit_cast<double>(0x7FF0000000000000ULL)};
  enum Shape { kMixed, kIntegers, kSorted, kReversed, kEqual };
  for (const Shape shape : {kMixed, kIntegers, kSorted, kReversed, kEqual}) {
    for (const std::int64_t n : {1, 2, 17, 5000}) {
      std::vector<double> values(static_cast<std::size_t>(n));
      for (std::int64_t i = 0; i < n; ++i) {
        double& v = values[static_cast<std::size_t>(i)];
        const auto pick = engine() % 10;
        switch (shape) {
          case kMixed:
            // About one value in ten is a special pattern, one a negative zero and one a positive
            // zero; the others are normal draws scaled by powers of two from -20 to 20, which
            // spreads the exponents.
            v = pick == 0 ? patterns[engine() % 4]
                : pick == 1 ? -0.0
                : pick == 2 ? 0.0
                            : std::ldexp(std::normal_distribution<double>()(engine), static_cast<int>(engine() % 41) - 20);
            break;
          case kIntegers: v = static_cast<double>(static_cast<int>(engine() % 5) - 2); break;
          case kSorted: v = static_cast<double>(i) * 0.25 - 7.0; break;
          case kReversed: v = 1e6 - static_cast<double>(i) * 3.0; break;
          case kEqual: v = 1.5; break;
        }
      }
      for (const int ascending : {1, 0}) {
        const SampleRange range{1, static_cast<std::int32_t>(n)};
        std::int64_t included = 0, valid = 0;
        // The range counts from entry 1, so the data pointer is shifted back by one and entry 1
        // falls on values[0].
        const double** sorted = SortEntryPointers(values.data() - 1, range, ascending, &included, &valid);
        // The sort works in place and the sorted pointers point into values, so it must run on a
        // copy to leave the reference order intact.
        std::vector<double> got = values;
        SortValuesKeepingTies(got.data(), n, ascending != 0);
        // Bits are compared because == would treat -0 and 0 as equal and a NaN as different from
        // itself. The first mismatch ends the test, which avoids thousands of repeated failures.
        for (std::int64_t i = 0; i < n; ++i)
          ASSERT_EQ(std::bit_cast<std::uint64_t>(got[static_cast<std::size_t>(i)]), std::bit_cast<std::uint64_t>(*sorted[i]))
              << "shape " << shape << ", n " << n << ", ascending " << ascending << ", at " << i;
      }
    }
  }
}

}  // namespace
