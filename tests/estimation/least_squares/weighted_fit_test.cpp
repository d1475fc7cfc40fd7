// The least-squares kernels on small fixtures with known answers: exact
// polynomials recovered through the long double factorisation, duplicated
// columns dropped in column order, weights that scale every row alike,
// entry maps, and the cross products against their definition.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/weighted_fit.h"
#include "estimation/regressors/obs_row.h"

namespace {

// Columns and y indexed by entry 1..n (element 0 unused).
struct Problem {
  std::int32_t n = 0;
  std::vector<std::vector<double>> columns;  // empty vector: the constant
  std::vector<double> y;
  std::vector<const double*> pointers;
  EntryRange range{};

  Problem(std::int32_t rows, std::int32_t k) : n(rows), columns(static_cast<std::size_t>(k)), y(rows + 1, 0.0) {
    range.Init();
    range.first = 1;
    range.last = rows;
  }
  void Column(std::int32_t j, double (*f)(double)) {
    auto& c = columns[static_cast<std::size_t>(j)];
    c.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (std::int32_t t = 1; t <= n; ++t) c[static_cast<std::size_t>(t)] = f(t);
  }
  ObsRowSource Source() {
    pointers.clear();
    for (auto& c : columns) pointers.push_back(c.empty() ? nullptr : c.data());
    ObsRowSource s = StandardRowSource(pointers.data(), static_cast<std::int32_t>(pointers.size()));
    InstallMaskSkip(s, range);
    return s;
  }
  double X(std::int32_t t, std::int32_t j) const {
    const auto& c = columns[static_cast<std::size_t>(j)];
    return c.empty() ? 1.0 : c[static_cast<std::size_t>(t)];
  }
};

std::size_t Packed(std::int32_t i, std::int32_t j) { return static_cast<std::size_t>(i) * (i + 1) / 2 + j; }

TEST(WeightedFitTest, AnExactQuinticIsRecoveredThroughTheExtendedFactor) {
  // y = 1 + x + ... + x^5 at x = 1..21 (Wampler-like): cond far too poor
  // for the cross products, exact in long double to about 1e-10.
  Problem p(21, 6);
  for (std::int32_t j = 1; j < 6; ++j) {
    auto& c = p.columns[static_cast<std::size_t>(j)];
    c.assign(22, 0.0);
    for (std::int32_t t = 1; t <= 21; ++t) c[static_cast<std::size_t>(t)] = std::pow(t - 1.0, j);
  }
  for (std::int32_t t = 1; t <= 21; ++t)
    for (std::int32_t j = 0; j < 6; ++j) p.y[static_cast<std::size_t>(t)] += p.X(t, j);
  const ObsRowSource s = p.Source();
  double b[6], inv[21];
  const WeightedFitResult r = FitWeightedLeastSquares(s, p.range, p.y.data(), b, inv, nullptr);
  EXPECT_TRUE(r.extended);
  EXPECT_EQ(r.rank, 6);
  EXPECT_EQ(r.rows, 21);
  for (double v : b) EXPECT_NEAR(v, 1.0, 1e-9);
}

TEST(WeightedFitTest, AColumnEqualToASumOfEarlierOnesIsDroppedInColumnOrder) {
  Problem p(30, 4);
  p.Column(1, [](double t) { return std::sin(t); });
  p.Column(2, [](double t) { return std::log(t); });
  p.Column(3, [](double t) { return std::sin(t) + std::log(t); });
  for (std::int32_t t = 1; t <= 30; ++t) p.y[static_cast<std::size_t>(t)] = 2.0 - std::sin(t) + 0.5 * std::log(t) + std::cos(3.0 * t);
  const ObsRowSource s = p.Source();
  double b[4], inv[10];
  const WeightedFitResult r = FitWeightedLeastSquares(s, p.range, p.y.data(), b, inv, nullptr);
  EXPECT_EQ(r.rank, 3);
  EXPECT_EQ(r.firstDropped, 4);
  EXPECT_EQ(b[3], 0.0);
  for (std::int32_t j = 0; j < 4; ++j) EXPECT_EQ(inv[Packed(3, j)], 0.0);

  // The kept columns alone give the same fit.
  Problem q(30, 3);
  q.columns.assign(p.columns.begin(), p.columns.begin() + 3);
  q.y = p.y;
  const ObsRowSource sq = q.Source();
  double c[3], invq[6];
  FitWeightedLeastSquares(sq, q.range, q.y.data(), c, invq, nullptr);
  for (std::int32_t j = 0; j < 3; ++j) EXPECT_NEAR(b[j], c[j], 1e-12 * (1.0 + std::fabs(c[j])));
  for (std::int32_t i = 0; i < 3; ++i)
    for (std::int32_t j = 0; j <= i; ++j) EXPECT_NEAR(inv[Packed(i, j)], invq[Packed(i, j)], 1e-12);
}

TEST(WeightedFitTest, EqualWeightsKeepTheCoefficientsAndScaleTheCrossProducts) {
  Problem p(40, 2);
  p.Column(1, [](double t) { return std::sqrt(t) + 0.1 * std::sin(7.0 * t); });
  for (std::int32_t t = 1; t <= 40; ++t) p.y[static_cast<std::size_t>(t)] = 1.0 + 3.0 * p.X(t, 1) + std::cos(t);
  std::vector<double> twos(41, 2.0);
  ObsRowSource s = p.Source();
  double b[2], inv[3], bw[2], invw[3];
  FitWeightedLeastSquares(s, p.range, p.y.data(), b, inv, nullptr);
  p.range.weights = twos.data();
  FitWeightedLeastSquares(s, p.range, p.y.data(), bw, invw, nullptr);
  for (int j = 0; j < 2; ++j) EXPECT_NEAR(bw[j], b[j], 1e-13 * std::fabs(b[j]));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(invw[i], inv[i] / 2.0, 1e-15 + 1e-13 * std::fabs(inv[i]));

  // X'X and X'y by definition, doubled; with flag 2 the weighted mean.
  double row[2], xx[3], xy[2];
  EXPECT_EQ(AccumulateXX(xx, nullptr, s, 2, row, p.range, 0), 40);
  AccumulateXy(xy, s, 2, row, p.range, p.y.data());
  double sxx = 0, sx = 0, sy = 0, sxy = 0;
  for (std::int32_t t = 1; t <= 40; ++t) {
    sx += p.X(t, 1);
    sxx += p.X(t, 1) * p.X(t, 1);
    sy += p.y[static_cast<std::size_t>(t)];
    sxy += p.X(t, 1) * p.y[static_cast<std::size_t>(t)];
  }
  EXPECT_NEAR(xx[0], 80.0, 1e-12);
  EXPECT_NEAR(xx[1], 2 * sx, 1e-10);
  EXPECT_NEAR(xx[2], 2 * sxx, 1e-10);
  EXPECT_NEAR(xy[0], 2 * sy, 1e-10);
  EXPECT_NEAR(xy[1], 2 * sxy, 1e-10);
  AccumulateXX(xx, nullptr, s, 2, row, p.range, xxflags::kDivideWeight);
  EXPECT_NEAR(xx[2], sxx / 40.0, 1e-12);
  // Centred about the means the constant's row and column vanish.
  double means[2];
  AccumulateXX(xx, means, s, 2, row, p.range, xxflags::kCentre);
  EXPECT_NEAR(means[1], sx / 40.0, 1e-12);
  EXPECT_NEAR(xx[0], 0.0, 1e-12);
  EXPECT_NEAR(xx[2], 2 * (sxx - sx * sx / 40.0), 1e-9);
}

TEST(WeightedFitTest, CentringWithoutAMeansBufferIsANumberedError) {
  Problem p(5, 1);
  ObsRowSource s = p.Source();
  double row[1], xx[1];
  EXPECT_ANY_THROW(AccumulateXX(xx, nullptr, s, 1, row, p.range, xxflags::kCentre));
}

TEST(WeightedFitTest, AnEntryMapReadsTheDataOfAnotherEntryAndTheMaskSkipsRows) {
  Problem p(6, 2);
  p.Column(1, [](double t) { return t * t; });
  for (std::int32_t t = 1; t <= 6; ++t) p.y[static_cast<std::size_t>(t)] = 10.0 * t;
  const std::int32_t map[7] = {0, 6, 5, 4, 3, 2, 1};
  p.range.indexMap = map;
  p.range.CreateMask();
  p.range.Flag(2) = 0;  // entry 2 (data index 5) excluded
  ObsRowSource s = p.Source();
  double b[2] = {1.0, 0.5}, row[2];
  std::vector<double> residuals(7, 0.0);
  ComputeResidualsOverRange(residuals.data(), p.y.data(), s, b, 2, row, p.range);
  // The skip test sees the data index: entry 5 maps to data index 2, which
  // the mask excludes; entry 2 is excluded itself.
  EXPECT_DOUBLE_EQ(residuals[1], 60.0 - (1.0 + 0.5 * 36.0));
  EXPECT_TRUE(IsNA(residuals[2]));
  EXPECT_TRUE(IsNA(residuals[5]));
  EXPECT_DOUBLE_EQ(residuals[6], 10.0 - 1.5);
  // sum of squares of the values at the data indexes the mask admits
  std::vector<double> v = {0, 1, 2, 3, 4, 5, 6};
  EXPECT_DOUBLE_EQ(WeightedSumOfSquares(v.data(), p.range), 36 + 16 + 9 + 4 + 1);
}

}  // namespace
