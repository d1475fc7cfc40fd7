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

// A long range with a mask and weights: its rows are read in pieces on
// several threads. The fit must match the long double orthogonal factor of
// the same weighted rows to ~1e-13, give the same bits on every run, and
// the residuals must be y - Xb entry by entry.
TEST(WeightedFitTest, ALongRangeReadInPiecesMatchesTheOrthogonalFactorOfItsRows) {
  const std::int32_t n = 140003;
  Problem p(n, 4);
  p.Column(1, [](double t) { return std::sin(0.001 * t) + 0.3 * std::cos(1.7 * t); });
  p.Column(2, [](double t) { return std::log(t) - 10.0; });
  p.Column(3, [](double t) { return std::sin(3.1 * t) * std::sqrt(t) * 1e-3; });
  std::vector<double> weights(static_cast<std::size_t>(n) + 1);
  for (std::int32_t t = 1; t <= n; ++t) {
    p.y[static_cast<std::size_t>(t)] =
        0.5 - 2.0 * p.X(t, 1) + 0.25 * p.X(t, 2) + 4.0 * p.X(t, 3) + std::sin(12.9898 * t);
    weights[static_cast<std::size_t>(t)] = 1.0 + 0.5 * std::cos(0.37 * t);
  }
  p.range.weights = weights.data();
  p.range.CreateMask();
  for (std::int32_t t = 7; t <= n; t += 1001) p.range.Flag(t) = 0;
  const ObsRowSource s = p.Source();
  double b[4], inv[10];
  const WeightedFitResult r = FitWeightedLeastSquares(s, p.range, p.y.data(), b, inv, nullptr);
  EXPECT_FALSE(r.extended);
  EXPECT_EQ(r.rank, 4);

  // The same weighted rows, dense, through the long double factor.
  std::vector<long double> a, norms(4, 0.0L);
  std::int32_t rows = 0;
  for (std::int32_t t = 1; t <= n; ++t)
    if (p.range.Flag(t)) ++rows;
  a.assign(static_cast<std::size_t>(rows) * 5, 0.0L);
  std::int32_t i = 0;
  for (std::int32_t t = 1; t <= n; ++t) {
    if (!p.range.Flag(t)) continue;
    const long double f = std::sqrt(static_cast<long double>(weights[static_cast<std::size_t>(t)]));
    for (std::int32_t j = 0; j < 4; ++j) {
      const long double x = f * p.X(t, j);
      a[static_cast<std::size_t>(j) * rows + i] = x;
      norms[static_cast<std::size_t>(j)] += x * x;
    }
    a[static_cast<std::size_t>(4) * rows + i] = f * p.y[static_cast<std::size_t>(t)];
    ++i;
  }
  EXPECT_EQ(r.rows, rows);
  double c[4], invc[10];
  SolveByOrthogonalFactor(a.data(), rows, rows, 4, norms.data(), c, invc, nullptr);
  for (std::int32_t j = 0; j < 4; ++j) EXPECT_NEAR(b[j], c[j], 1e-13 * std::fabs(c[j])) << j;
  for (std::int32_t k = 0; k < 10; ++k) EXPECT_NEAR(inv[k], invc[k], 1e-12 * std::fabs(invc[k])) << k;

  double again[4], invAgain[10];
  FitWeightedLeastSquares(s, p.range, p.y.data(), again, invAgain, nullptr);
  for (std::int32_t j = 0; j < 4; ++j) EXPECT_EQ(again[j], b[j]);

  // Residuals in pieces, masked and unmasked, against the definition.
  std::vector<double> residuals(static_cast<std::size_t>(n) + 1, 0.0);
  double row[4];
  for (const bool masked : {true, false}) {
    EntryRange range = p.range;
    if (!masked) range.mask = nullptr;
    ObsRowSource source = s;
    InstallMaskSkip(source, range);
    ComputeResidualsOverRange(residuals.data(), p.y.data(), source, b, 4, row, range);
    for (std::int32_t t = 1; t <= n; ++t) {
      double fit = 0.0;
      for (std::int32_t j = 0; j < 4; ++j) fit += b[j] * p.X(t, j);
      if (masked && !p.range.Flag(t)) {
        ASSERT_TRUE(IsNA(residuals[static_cast<std::size_t>(t)])) << t;
      } else {
        ASSERT_EQ(residuals[static_cast<std::size_t>(t)], p.y[static_cast<std::size_t>(t)] - fit) << t;
      }
    }
  }
}

}  // namespace
