// The moving window's sorted values and running sums, one value in and one
// out at a time, against sorting and summing the window afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "instructions/statistics/moving_window.h"

namespace {

class MovingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }
};

// The fractile rule applied to a freshly sorted copy.
double FreshFractile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return NAValue;
  const double w = static_cast<double>(v.size() - 1) * p + 1e-10;
  const auto i = static_cast<std::size_t>(std::floor(w));
  const double g = w - std::floor(w) - 1e-10;
  return g > 0 && i + 1 < v.size() ? (1 - g) * v[i] + g * v[i + 1] : v[i];
}

TEST_F(MovingWindowTest, SlidingEqualsRecomputingWithTiesAndMissingValues) {
  // Few distinct values so that ties are common; every 7th value NA.
  std::mt19937 engine(27);
  std::uniform_int_distribution<int> pick(0, 5);
  std::vector<double> data(300);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = i % 7 == 3 ? NAValue : pick(engine) * 0.5;
  const std::size_t width = 9;
  SortedWindow window(width);
  RunningMoments moments;
  for (std::size_t t = 0; t < data.size(); ++t) {
    window.Insert(data[t]);
    moments.Insert(data[t]);
    if (t >= width) {
      window.Remove(data[t - width]);
      moments.Remove(data[t - width]);
    }
    std::vector<double> valid;
    for (std::size_t s = t >= width - 1 ? t - (width - 1) : 0; s <= t; ++s)
      if (!IsNA(data[s])) valid.push_back(data[s]);
    ASSERT_EQ(window.Count(), static_cast<std::int64_t>(valid.size())) << t;
    ASSERT_FALSE(valid.empty()) << t;
    EXPECT_EQ(window.Minimum(), *std::min_element(valid.begin(), valid.end())) << t;
    EXPECT_EQ(window.Maximum(), *std::max_element(valid.begin(), valid.end())) << t;
    for (double p : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0})
      EXPECT_DOUBLE_EQ(window.Fractile(p), FreshFractile(valid, p)) << t << " p " << p;
    double sum = 0, squares = 0;
    for (double v : valid) sum += v, squares += v * v;
    const double n = static_cast<double>(valid.size());
    EXPECT_NEAR(moments.Mean(), sum / n, 1e-12) << t;
    if (valid.size() < 2)
      EXPECT_TRUE(IsNA(moments.Variance())) << t;
    else
      EXPECT_NEAR(moments.Variance(), (squares - sum * sum / n) / (n - 1), 1e-12) << t;
  }
}

TEST_F(MovingWindowTest, EmptyAndSingleValueWindows) {
  SortedWindow window(3);
  RunningMoments moments;
  EXPECT_TRUE(IsNA(window.Minimum()));
  EXPECT_TRUE(IsNA(window.Fractile(0.5)));
  EXPECT_TRUE(IsNA(moments.Mean()));
  window.Insert(NAValue);
  moments.Insert(4.0);
  window.Insert(4.0);
  EXPECT_EQ(window.Count(), 1);
  EXPECT_EQ(window.Fractile(0.9), 4.0);
  EXPECT_EQ(moments.Mean(), 4.0);
  EXPECT_TRUE(IsNA(moments.Variance()));
  // Removing a value never held changes nothing.
  window.Remove(7.0);
  EXPECT_EQ(window.Count(), 1);
  // Emptied, the sums start again from zero.
  moments.Insert(1e17);
  moments.Remove(1e17);
  moments.Remove(4.0);
  moments.Insert(3.0);
  EXPECT_EQ(moments.Mean(), 3.0);
}

}  // namespace
