// The linear-time line search against the sorted walk it replaces: the
// same stopping observation on directions and residuals of many shapes,
// among them exact ties of ratios and of running sums, which the
// selection must settle in the walk's own order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "estimation/quantile/quantile_line_search.h"

namespace {

double Normal(std::mt19937_64& engine) { return std::normal_distribution<double>(0.0, 1.0)(engine); }
double Uniform(std::mt19937_64& engine) { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
double Integer(std::mt19937_64& engine, int low, int high) {
  return static_cast<double>(std::uniform_int_distribution<int>(low, high)(engine));
}
double Sign(std::mt19937_64& engine) { return Uniform(engine) < 0.5 ? -1.0 : 1.0; }

enum class Shape {
  kNormal,
  // Few distinct ratios and weights, zeros among the directions: ratios
  // tie, and running sums meet thresholds exactly.
  kSmallIntegers,
  // Unit weights: every running sum is a whole number of quarters.
  kUnitWeights,
  // Weights over many orders of magnitude: samples guess badly.
  kCauchyWeights,
  kIncreasingRatios,
  kDecreasingRatios,
  // Weights from 2^-40 to 2^40: running sums drop low bits, so the order
  // of the additions shows in them.
  kMixedMagnitudes,
  // Nearly every direction 0: one long run of ratio 0 and weight 0.
  kMostlyStill,
  // One observation carries half the weight.
  kOneHeavy,
  // No direction at all: the walk never stops and takes the last.
  kAllStill,
  // A missing residual leaves the ratios without an order: both searches
  // must still agree.
  kOneNaN,
};
constexpr Shape kShapes[] = {
    Shape::kNormal,           Shape::kSmallIntegers,    Shape::kUnitWeights,     Shape::kCauchyWeights,
    Shape::kIncreasingRatios, Shape::kDecreasingRatios, Shape::kMixedMagnitudes, Shape::kMostlyStill,
    Shape::kOneHeavy,         Shape::kAllStill,         Shape::kOneNaN};

// Direction a and residual r of observation i of G.
void FillShape(Shape shape, std::mt19937_64& e, std::int64_t i, std::int64_t G, double& a, double& r) {
  const double position = static_cast<double>(i);
  switch (shape) {
    case Shape::kNormal:
      a = Normal(e), r = Normal(e);
      return;
    case Shape::kSmallIntegers:
      a = Integer(e, -2, 2), r = Integer(e, -3, 3);
      return;
    case Shape::kUnitWeights:
      a = Sign(e), r = Integer(e, -50, 50);
      return;
    case Shape::kCauchyWeights:
      a = std::tan(3.141592653589793 * (Uniform(e) - 0.5)), r = Normal(e);
      return;
    case Shape::kIncreasingRatios:
      a = 0.5 + Uniform(e), r = a * position;
      return;
    case Shape::kDecreasingRatios:
      a = 0.5 + Uniform(e), r = a * (static_cast<double>(G) - position);
      return;
    case Shape::kMixedMagnitudes:
      a = std::ldexp(Sign(e), static_cast<int>(Integer(e, -40, 40))), r = Normal(e);
      return;
    case Shape::kMostlyStill:
      a = Uniform(e) < 0.97 ? 0.0 : Normal(e), r = Normal(e);
      return;
    case Shape::kOneHeavy:
      a = i == G / 3 ? static_cast<double>(G) : 1.0, r = Normal(e);
      return;
    case Shape::kAllStill:
      a = 0.0, r = Normal(e);
      return;
    case Shape::kOneNaN:
      a = Normal(e), r = i == 17 ? std::numeric_limits<double>::quiet_NaN() : Normal(e);
      return;
  }
}

TEST(QuantileLineSearchTest, StopsWhereTheSortedWalkStops) {
  std::mt19937_64 engine(150);
  QuantileLineSearchWork work;
  int cases = 0;
  for (const Shape shape : kShapes) {
    for (const std::int64_t G : {2049, 7919, 40000}) {
      for (const double tau : {0.5, 0.25, 0.9, 0.1, 0.37}) {
        std::vector<double> a(static_cast<std::size_t>(G)), r(static_cast<std::size_t>(G));
        for (std::int64_t i = 0; i < G; ++i)
          FillShape(shape, engine, i, G, a[static_cast<std::size_t>(i)], r[static_cast<std::size_t>(i)]);
        const std::int64_t sorted = QuantileLineSearchBySort(a.data(), r.data(), G, tau, work);
        EXPECT_EQ(QuantileLineSearch(a.data(), r.data(), G, tau, work), sorted)
            << "shape " << static_cast<int>(shape) << ", G " << G << ", tau " << tau;
        ++cases;
      }
    }
  }
  EXPECT_EQ(cases, 165);
}

TEST(QuantileLineSearchTest, SortedWalkStopsAtTheWeightedMedianOrQuantile) {
  // Ratios r/a: -9, 6, -2, 6, 0 (a = 0), 1 with weights |a| 1, 2, 2, 1, 0, 2.
  const std::vector<double> a = {-1.0, 2.0, 2.0, -1.0, 0.0, 2.0};
  const std::vector<double> r = {9.0, 12.0, -4.0, -6.0, 9.0, 2.0};
  QuantileLineSearchWork work;
  // Walk order: -9 (0), -2 (2), 0 (4), 1 (5), 6 (1), 6 (3); total 8.
  // Median: 4 - 0.00001 less 1, 2, 0, 2 turns negative at observation 5.
  EXPECT_EQ(QuantileLineSearchBySort(a.data(), r.data(), 6, 0.5, work), 5);
  // tau 0.1: U = 0.9 + 0.2 + 0.2 + 0.9 + 0.2 = 2.4; observation 0 (a < 0)
  // gives L 0.1, U 1.5; observation 2 gives L 1.9 > U 1.3.
  EXPECT_EQ(QuantileLineSearchBySort(a.data(), r.data(), 6, 0.1, work), 2);
  // tau 0.9: U = 5.6; L, U become 0.9, 5.5; 1.1, 3.7; 1.3, 1.9; then the
  // first of the tied ratios 6, observation 1, gives 1.5 > 0.1 (had
  // observation 3 come first, it would have stopped there).
  EXPECT_EQ(QuantileLineSearchBySort(a.data(), r.data(), 6, 0.9, work), 1);
}

}  // namespace
