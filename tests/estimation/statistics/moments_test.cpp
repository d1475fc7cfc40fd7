/*
 * Checks weighted sample moments, the skewness and kurtosis tests built on them, the sums of
 * weights and the minimum and maximum. ComputeMoments fills an array whose slot 0 is the sum of
 * weights, slot 1 the mean and slot k the k-th moment; that array must be filled before
 * SkewnessTest or KurtosisTest reads it. References come from scipy, from direct sums written out
 * in the test, or from hand-picked small samples. An EntryRange carries the bounds, and optionally
 * the mask, the index map and the weights.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/statistics/moments.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"

namespace {

class MomentsTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }
};

// Both bounds are inclusive entry numbers; mask, index map and weights stay at their defaults
// unless a test sets them.
EntryRange Over(std::int32_t first, std::int32_t last) {
  EntryRange r;
  r.first = first;
  r.last = last;
  return r;
}

// The added 1 makes the tolerance nearly absolute for values close to zero and relative for large
// ones: at 1e-12, an expected 99 allows an error of 1e-10.
void ExpectMomentRelative(double got, double want, double tolerance, const std::string& what) {
  EXPECT_NEAR(got, want, tolerance * (1.0 + std::fabs(want))) << what;
}

// 0-based data with a fixed seed: gamma-distributed values, every 17th one NA.
std::vector<double> SkewedSample(std::size_t n) {
  std::mt19937_64 engine(20261212);
  std::gamma_distribution<double> gamma(2.0, 1.5);
  std::vector<double> data(n);
  // The offset of 10 puts the mean far from zero, so a central moment differs clearly from one
  // about zero. No random draw is spent on an NA entry.
  for (std::size_t i = 0; i < n; ++i) data[i] = i % 17 == 5 ? NAValue : 10.0 + gamma(engine);
  return data;
}

// The valid values among the included entries, as the oracle gets them.
std::vector<double> UsedValues(const std::vector<double>& data, const std::vector<std::int32_t>* mask) {
  // A null mask includes all entries. The filter is written apart from the tested code, so the
  // count returned by ComputeMoments can be checked against it.
  std::vector<double> used;
  for (std::size_t i = 0; i < data.size(); ++i)
    if ((!mask || (*mask)[i]) && !IsNA(data[i])) used.push_back(data[i]);
  return used;
}

TEST_F(MomentsTest, CentralMomentsAndTestsEqualScipyWithMaskAndNA) {
  std::vector<double> data = SkewedSample(301);
  std::vector<std::int32_t> mask(data.size(), 1);
  // Of 301 entries, 43 are masked and 18 are NA, with 3 (56, 175 and 294) being both. That leaves
  // 301 - 43 - 18 + 3 = 243 used values, so the overlap must not be subtracted twice.
  for (std::size_t i = 0; i < mask.size(); i += 7) mask[i] = 0;
  EntryRange range = Over(0, static_cast<std::int32_t>(data.size()) - 1);
  range.mask = mask.data();

  // Order 4 needs five slots, 0 to 4.
  double m[5];
  const std::int64_t used = ComputeMoments(range, data.data(), 4, 1, m);
  const std::vector<double> values = UsedValues(data, &mask);
  ASSERT_EQ(used, static_cast<std::int64_t>(values.size()));
  const double n = m[0];
  // m[2] divides by n, while the tests take the deviation based on n - 1, hence the factor n / (n
  // - 1).
  const double s = std::sqrt(m[2] * n / (n - 1.0));
  double skew, skewZ, skewLevel, kurt, kurtZ, kurtLevel;
  ASSERT_EQ(SkewnessTest(m, s, &skew, &skewZ, &skewLevel), 1);
  ASSERT_EQ(KurtosisTest(m, s, &kurt, &kurtZ, &kurtLevel), 1);

  // The z statistics are the moment over its large-sample standard error;
  // the oracle recomputes them from scipy's unbiased skewness and kurtosis.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import sys, numpy as np, scipy.stats as st\n"
      "x = np.array(sys.stdin.read().split(), float); n = len(x)\n"
      "g1 = st.skew(x, bias=False); g2 = st.kurtosis(x, bias=False)\n"
      "z1 = g1 * np.sqrt((n - 1) * (n - 2) / (6 * n))\n"
      "f = n * n / ((n - 3) * (n - 2) * (n - 1)); z2 = g2 * np.sqrt(n / (24 * (n + 1) * f))\n"
      "print(*map(repr, [n, x.mean(), st.moment(x, 2), st.moment(x, 3), st.moment(x, 4), g1, z1,"
      " 2 * st.norm.sf(abs(z1)), g2, z2, 2 * st.norm.sf(abs(z2))]))\n",
      NumbersText(values)));
  ASSERT_EQ(want.size(), 11u);
  // The order must match the list printed by the script, since the comparison goes by position.
  const double got[] = {m[0], m[1], m[2], m[3], m[4], skew, skewZ, skewLevel, kurt, kurtZ, kurtLevel};
  const char* names[] = {"n", "mean", "m2", "m3", "m4", "skew", "skew z", "skew level", "kurt", "kurt z",
                         "kurt level"};
  for (int i = 0; i < 11; ++i) ExpectMomentRelative(got[i], want[i], 1e-12, names[i]);
}

TEST_F(MomentsTest, WeightsIndexMapAndMomentsAboutZero) {
  // Entries 1..6 map onto data indexes 6..1 (reversed); entry 3 is masked.
  std::vector<double> data = {99, 1.5, -2.0, NAValue, 4.0, 0.25, 3.0};
  std::vector<double> weights = {0, 2.0, 1.0, 5.0, 0.5, 3.0, 1.5};
  // The mask is looked up by entry number, the data and weights by mapped index. Masking entry 3
  // therefore drops data index 4 (value 4.0), and entry 1 takes the value 3.0 with weights[6] =
  // 1.5. Looking up the mask by data index would instead use five values and make the maximum 4.0.
  std::vector<std::int32_t> map = {0, 6, 5, 4, 3, 2, 1};
  std::vector<std::int32_t> mask = {1, 1, 1, 0, 1, 1, 1};
  EntryRange range = Over(1, 6);
  range.mask = mask.data();
  range.indexMap = map.data();
  range.weights = weights.data();
  // Used data indexes: 6, 5, 3 (NA: skipped), 2, 1; entry 3 -> index 4 masked.
  const std::vector<double> x = {3.0, 0.25, -2.0, 1.5}, w = {1.5, 3.0, 1.0, 2.0};

  double centred[6], raw[6], sums[3];
  EXPECT_EQ(ComputeMoments(range, data.data(), 5, 1, centred), 4);
  // The fourth argument 0 takes moments from order 2 up about zero; slot 1 still holds the mean,
  // as the checks on raw[1] show.
  EXPECT_EQ(ComputeMoments(range, data.data(), 5, 0, raw), 4);
  EXPECT_EQ(SumSampleWeights(data.data(), range, sums), 4);
  double low = 0, high = 0;
  EXPECT_EQ(SeriesMinMax(data.data(), range, &low, &high), 1);
  EXPECT_EQ(low, -2.0);
  EXPECT_EQ(high, 3.0);

  double W = 0, W2 = 0, mean = 0;
  // The commas keep three updates in one loop body. The sums are W = 7.5, W2 = 16.25 and 6.25 for
  // the weighted values, so the mean is 0.8333.
  for (int i = 0; i < 4; ++i) W += w[i], W2 += w[i] * w[i], mean += w[i] * x[i];
  mean /= W;
  EXPECT_EQ(sums[0], 0.0);
  EXPECT_DOUBLE_EQ(sums[1], W);
  EXPECT_DOUBLE_EQ(sums[2], W2);
  EXPECT_DOUBLE_EQ(centred[0], W);
  EXPECT_DOUBLE_EQ(raw[0], W);
  EXPECT_DOUBLE_EQ(centred[1], mean);
  EXPECT_DOUBLE_EQ(raw[1], mean);
  for (int k = 2; k <= 5; ++k) {
    double c = 0, z = 0;
    for (int i = 0; i < 4; ++i) c += w[i] * std::pow(x[i] - mean, k), z += w[i] * std::pow(x[i], k);
    EXPECT_NEAR(centred[k], c / W, 1e-14) << k;
    EXPECT_NEAR(raw[k], z / W, 1e-14) << k;
  }
}

TEST_F(MomentsTest, UnitWeightsGiveTheUnweightedMoments) {
  std::vector<double> data = SkewedSample(60);
  std::vector<double> ones(data.size(), 1.0);
  EntryRange plain = Over(3, 55), weighted = Over(3, 55);
  weighted.weights = ones.data();
  double a[5], b[5];
  EXPECT_EQ(ComputeMoments(plain, data.data(), 4, 1, a), ComputeMoments(weighted, data.data(), 4, 1, b));
  // Exact equality is intended: multiplying by 1.0 does not round, so a difference would mean that
  // the weighted path does other arithmetic than the plain one.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(a[k], b[k]) << k;
}

TEST_F(MomentsTest, EmptyShortAndConstantSamples) {
  const double na[] = {NAValue, NAValue, NAValue};
  // The sevens show that an empty sample still overwrites the slots with zeros. SeriesMinMax
  // behaves differently: it returns 0 and leaves the caller's values alone, so its return value
  // must be checked.
  double m[5] = {7, 7, 7, 7, 7};
  EXPECT_EQ(ComputeMoments(Over(0, 2), na, 4, 1, m), 0);
  for (double v : m) EXPECT_EQ(v, 0.0);
  double low = 42, high = 42;
  EXPECT_EQ(SeriesMinMax(na, Over(0, 2), &low, &high), 0);
  EXPECT_EQ(low, 42);
  EXPECT_EQ(high, 42);
  EntryRange empty = Over(kEmptyRangeMarker, kEmptyRangeMarker);
  EXPECT_EQ(ComputeMoments(empty, na, 4, 1, m), 0);

  // Order 1 and below write nothing past the buffer they name.
  double small[3] = {5, 5, 5};
  // With order 1 only slots 0 and 1 are written; the 5 in small[2] must survive.
  const double one[] = {2.0, 4.0};
  EXPECT_EQ(ComputeMoments(Over(0, 1), one, 1, 1, small), 2);
  EXPECT_EQ(small[1], 3.0);
  EXPECT_EQ(small[2], 5.0);

  double out[3] = {9, 9, 9};
  const double two[] = {1.0, 2.0}, three[] = {1.0, 2.0, 4.0}, flat[] = {3.0, 3.0, 3.0, 3.0, 3.0};
  ComputeMoments(Over(0, 1), two, 4, 1, m);
  // A nonzero deviation of 1.0 is passed so that the sample size alone decides. Unbiased skewness
  // divides by n - 2 and unbiased kurtosis also by n - 3, so two values are too few for the first
  // and three for the second.
  EXPECT_EQ(SkewnessTest(m, 1.0, &out[0], &out[1], &out[2]), 0);
  ComputeMoments(Over(0, 2), three, 4, 1, m);
  EXPECT_EQ(SkewnessTest(m, 1.0, &out[0], &out[1], &out[2]), 1);
  EXPECT_EQ(KurtosisTest(m, 1.0, &out[0], &out[1], &out[2]), 0);
  // Five values are enough for both tests, so here the zero deviation alone makes them return 0.
  // The outputs then keep their previous contents.
  ComputeMoments(Over(0, 4), flat, 4, 1, m);
  EXPECT_EQ(m[2], 0.0);
  double kept[3] = {9, 9, 9};
  EXPECT_EQ(SkewnessTest(m, 0.0, &kept[0], &kept[1], &kept[2]), 0);
  EXPECT_EQ(KurtosisTest(m, 0.0, &kept[0], &kept[1], &kept[2]), 0);
  for (double v : kept) EXPECT_EQ(v, 9.0);
}

}  // namespace
