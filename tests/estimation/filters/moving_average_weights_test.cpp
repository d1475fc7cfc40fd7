/*
 * Checks the builders of moving-average weights against hand-derived fractions and tabulated
 * values. Each builder returns a LagList, whose weights run parallel to its lags and whose lowest
 * and highest lag must agree with the ends. Symmetric filters go through one helper that derives
 * the expected lags from the number of weights, while the trailing average is compared directly
 * because its lags start at 0. Sums are checked against one, since such weights leave a constant
 * series unchanged.
 */
#include "estimation/filters/moving_average_weights.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

double Sum(const LagList& l) { return std::accumulate(l.weights.begin(), l.weights.end(), 0.0); }

// Expects an odd number of weights, so that a middle term falls on lag 0: five weights must carry
// lags -2, -1, 0, 1, 2. The sizes are asserted first because the loop indexes the lags by
// position.
void ExpectCentred(const LagList& l, const std::vector<double>& weights, double tolerance) {
  const auto n = static_cast<std::int32_t>(weights.size());
  ASSERT_EQ(l.lags.size(), weights.size());
  for (std::int32_t i = 0; i < n; ++i) {
    EXPECT_EQ(l.lags[i], i - (n - 1) / 2) << i;
    EXPECT_NEAR(l.weights[i], weights[i], tolerance) << "term " << i;
  }
  EXPECT_EQ(l.lowestLag, -(n - 1) / 2);
  EXPECT_EQ(l.highestLag, (n - 1) / 2);
}

TEST(FlatFilterWeightsTest, EvenAndOddLengthsGiveTheCentredAverages) {
  struct Case {
    std::int32_t width, by;
    std::vector<double> weights;  // times the divisor
    double divisor;
  };
  const std::vector<double> twoByTwelve{1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
  // Two even widths already give an odd length: (1,1,1,1) convolved with (1,1) is (1,2,2,2,1),
  // over 4 * 2 = 8. An even width paired with an odd one is first widened by a term with half
  // weights at both ends, so 12 by 1 has 13 weights.
  const Case cases[] = {
      {4, 2, {1, 2, 2, 2, 1}, 8},   // both even: the plain convolution
      {12, 1, twoByTwelve, 24},     // an even width is centred
      {12, 2, twoByTwelve, 24},     // the same 13 weights
      {3, 3, {1, 2, 3, 2, 1}, 9},   // both odd
      {5, 0, {1, 1, 1, 1, 1}, 5},   // "by" below 1 is 1
      {4, 3, {1, 3, 5, 6, 5, 3, 1}, 24},  // 4 centred (0.5,1,1,1,0.5) by 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " by " << c.by);
    std::vector<double> expected;
    for (double w : c.weights) expected.push_back(w / c.divisor);
    ExpectCentred(FlatFilterWeights(c.width, c.by), expected, 1e-15);
  }
}

TEST(SpencerHendersonTest, PublishedWeights) {
  ExpectCentred(SpencerFilterWeights(15),
                {-3 / 320., -6 / 320., -5 / 320., 3 / 320., 21 / 320., 46 / 320., 67 / 320., 74 / 320., 67 / 320.,
                 46 / 320., 21 / 320., 3 / 320., -5 / 320., -6 / 320., -3 / 320.},
                1e-16);
  const LagList s21 = SpencerFilterWeights(21);
  EXPECT_EQ(s21.lags.size(), 21u);
  EXPECT_NEAR(s21.weights[10], 60 / 350., 1e-16);
  EXPECT_NEAR(s21.weights[0], -1 / 350., 1e-16);
  EXPECT_NEAR(Sum(s21), 1.0, 1e-14);
  EXPECT_NEAR(Sum(SpencerFilterWeights(15)), 1.0, 1e-14);
  // Any other width has no weights of its own: the 15-term set.
  EXPECT_EQ(SpencerFilterWeights(9).weights, SpencerFilterWeights(15).weights);

  // The 13-term Henderson filter as tabulated (five decimals).
  ExpectCentred(HendersonFilterWeights(13),
                {-0.01935, -0.02786, 0.0, 0.06549, 0.14736, 0.21434, 0.24006, 0.21434, 0.14736, 0.06549, 0.0,
                 -0.02786, -0.01935},
                5e-6);
  // The sum is held to 1e-13, far tighter than the five-decimal table above can show.
  for (std::int32_t n : {5, 9, 13, 23}) EXPECT_NEAR(Sum(HendersonFilterWeights(n)), 1.0, 1e-13) << n;
  // The 5-term filter in closed form: (-21, 84, 160, 84, -21)/286.
  ExpectCentred(HendersonFilterWeights(5), {-21 / 286., 84 / 286., 160 / 286., 84 / 286., -21 / 286.}, 1e-15);
}

TEST(TrailingAverageWeightsTest, OneSidedEqualWeights) {
  const LagList l = TrailingAverageWeights(3);
  EXPECT_EQ(l.lags, (std::vector<std::int32_t>{0, 1, 2}));
  for (double w : l.weights) EXPECT_DOUBLE_EQ(w, 1.0 / 3.0);
  EXPECT_EQ(l.lowestLag, 0);
  EXPECT_EQ(l.highestLag, 2);
  // A width of zero is treated as one: a single weight of 1 at lag 0, which returns the series
  // itself.
  const LagList one = TrailingAverageWeights(0);
  EXPECT_EQ(one.lags, std::vector<std::int32_t>{0});
  EXPECT_EQ(one.weights, std::vector<double>{1.0});
}

}  // namespace
