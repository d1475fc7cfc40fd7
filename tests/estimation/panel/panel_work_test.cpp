// Panel groupings, the group kernels and the sequential random-effects
// filter, against hand-counted layouts and direct within/GLS formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/panel/panel_filter.h"
#include "estimation/panel/panel_work.h"

namespace {

SampleRange PanelRange(std::int32_t first, std::int32_t last, std::vector<std::int32_t>* mask = nullptr) {
  SampleRange r;
  r.first = first;
  r.last = last;
  if (mask) {
    r.mask = mask->data();
    r.maskBase = first;
  }
  return r;
}

TEST(PanelGroupingTest, StandardAndBlockWalks) {
  PanelWork w;
  SetupStandardPanelWork(PanelRange(1, 10), 4, w);
  EXPECT_EQ(w.G1, 3);
  EXPECT_EQ(w.G2, 4);
  EXPECT_EQ(w.dim1.FirstEntry(2), 9);
  EXPECT_EQ(w.dim1.NextEntry(9), 10);
  EXPECT_EQ(w.dim1.NextEntry(11), 12);
  EXPECT_EQ(w.dim1.NextEntry(12), kPanelWalkEnd);
  EXPECT_EQ(w.GroupOf2(7), 2);

  PanelWork b;
  SetupBlockPanelWork(PanelRange(1, 12), 3, false, b);  // blocks are periods
  EXPECT_EQ(b.dim1.GroupOf(7), 0);
  EXPECT_EQ(b.dim1.FirstEntry(1), 2);
  EXPECT_EQ(b.dim1.NextEntry(2), 5);
  EXPECT_EQ(b.G1, 3);
  EXPECT_EQ(b.G2, 4);
  EXPECT_EQ(b.GroupOf2(7), 2);
}

TEST(PanelGroupingTest, ValueGroupsAndSearch) {
  const std::vector<double> data = {0, 3, 1, 3, 2};
  PanelWork w;
  SetupValuePanelWork(PanelRange(1, 4), data.data(), w);
  ASSERT_EQ(w.G1, 3);
  const ValueGroupRecord* r = ValueGroupRecords(*w.dim1.Table());
  const double values[] = {1, 2, 3};
  const std::int32_t counts[] = {1, 1, 2};
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(r[g].value, values[g]);
    EXPECT_EQ(r[g].count, counts[g]);
  }
  EXPECT_EQ(r[2].first, 1);
  EXPECT_EQ(r[2].last, 3);
  EXPECT_EQ(w.GroupOf1(3), 2);
  EXPECT_EQ(w.dim1.FirstEntry(2), 1);
  EXPECT_EQ(w.dim1.NextEntry(1), 3);
  EXPECT_EQ(w.dim1.NextEntry(3), kPanelWalkEnd);

  GROUPSEARCH search(*w.dim1.Table());
  EXPECT_EQ(search.FindGroup(2.0), 1);
  EXPECT_EQ(search.FindGroup(7.0), -1);
  EXPECT_EQ(search.HitCount(), 1);  // the cache still holds 2
  EXPECT_EQ(search.FindGroup(NAValue), -1);

  GROUPSEARCH collector;
  EXPECT_EQ(collector.AddValue(5.0), 1);
  EXPECT_EQ(collector.AddValue(5.0), 2);
  EXPECT_EQ(collector.AddValue(5.0), 3);
  EXPECT_EQ(collector.AddValue(NAValue), 0);
  EXPECT_EQ(collector.AddValue(-1.0), 1);
  ASSERT_EQ(collector.Count(), 2);
  EXPECT_EQ(collector.Record(0).value, -1.0);
}

TEST(PanelGroupingTest, BalancedFlagsAndRanges) {
  // 3 individuals x 3 periods; the second lacks period 2 (masked).
  std::vector<double> data(10, 1.0);
  std::vector<std::int32_t> mask = {1, 1, 1, 1, 0, 1, 1, 1, 1};
  PanelWork w;
  SetupStandardPanelWork(PanelRange(1, 9), 3, w);
  AccumulatePanelGroupSums(data.data(), w, PanelRange(1, 9, &mask));
  EXPECT_EQ(w.balanced, 0);
  EXPECT_FALSE(IsBalancedRange(w, PanelRange(1, 9, &mask)));
  // An individual with no entries at all keeps the panel balanced.
  std::vector<std::int32_t> empty = {1, 1, 1, 0, 0, 0, 1, 1, 1};
  AccumulatePanelGroupSums(data.data(), w, PanelRange(1, 9, &empty));
  EXPECT_EQ(w.balanced, 1);
  // The range test asks every individual for the same mask pattern.
  EXPECT_FALSE(IsBalancedRange(w, PanelRange(1, 9, &empty)));
  std::vector<std::int32_t> sameGap = {1, 0, 1, 1, 0, 1, 1, 0, 1};
  EXPECT_TRUE(IsBalancedRange(w, PanelRange(1, 9, &sameGap)));
  EXPECT_TRUE(IsBalancedRange(w, PanelRange(1, 9)));
  EXPECT_FALSE(IsBalancedRange(w, PanelRange(2, 9)));  // starts mid-individual
}

TEST(PanelGroupingTest, VarianceComponentsDegrees) {
  // 3 individuals x 4 periods, data e^2 mod 7.
  std::vector<double> data(13);
  for (int e = 1; e <= 12; ++e) data[e] = (e * e) % 7;
  PanelWork w;
  SetupStandardPanelWork(PanelRange(1, 12), 4, w);
  AccumulatePanelGroupSums(data.data(), w, PanelRange(1, 12));
  double out[8];
  PanelVarianceComponents(data.data(), 1, w, 3, 2, out, PanelRange(1, 12));
  EXPECT_EQ(out[1], 12 - 3 - 2);
  EXPECT_EQ(out[3], 3 - 1);
  EXPECT_EQ(out[7], 12);
  EXPECT_EQ(out[6], 48);
  // Within + between about the overall mean is the total sum of squares.
  double mean = 0, tss = 0;
  for (int e = 1; e <= 12; ++e) mean += data[e] / 12;
  for (int e = 1; e <= 12; ++e) tss += (data[e] - mean) * (data[e] - mean);
  PanelVarianceComponents(data.data(), 1, w, 3 | pvcflags::kCentred, 0, out, PanelRange(1, 12));
  EXPECT_NEAR(out[4], tss, 1e-12);
}

// Within residuals of a two-way unbalanced panel by least squares on
// individual and period dummies (normal equations, Gauss elimination).
double TwoWayWithinSS(const std::vector<double>& y, const std::vector<int>& ind, const std::vector<int>& per,
                      int G1, int G2) {
  const int p = G1 + G2 - 1;  // drop the last period dummy
  std::vector<double> A(static_cast<size_t>(p * p), 0.0), b(static_cast<size_t>(p), 0.0);
  auto row = [&](size_t n) {
    std::vector<double> x(static_cast<size_t>(p), 0.0);
    x[static_cast<size_t>(ind[n])] = 1;
    if (per[n] < G2 - 1) x[static_cast<size_t>(G1 + per[n])] = 1;
    return x;
  };
  for (size_t n = 0; n < y.size(); ++n) {
    const auto x = row(n);
    for (int a = 0; a < p; ++a) {
      b[static_cast<size_t>(a)] += x[static_cast<size_t>(a)] * y[n];
      for (int c = 0; c < p; ++c) A[static_cast<size_t>(a * p + c)] += x[static_cast<size_t>(a)] * x[static_cast<size_t>(c)];
    }
  }
  for (int c = 0; c < p; ++c)
    for (int r = c + 1; r < p; ++r) {
      const double f = A[static_cast<size_t>(r * p + c)] / A[static_cast<size_t>(c * p + c)];
      for (int q = c; q < p; ++q) A[static_cast<size_t>(r * p + q)] -= f * A[static_cast<size_t>(c * p + q)];
      b[static_cast<size_t>(r)] -= f * b[static_cast<size_t>(c)];
    }
  std::vector<double> beta(static_cast<size_t>(p));
  for (int r = p - 1; r >= 0; --r) {
    double s = b[static_cast<size_t>(r)];
    for (int q = r + 1; q < p; ++q) s -= A[static_cast<size_t>(r * p + q)] * beta[static_cast<size_t>(q)];
    beta[static_cast<size_t>(r)] = s / A[static_cast<size_t>(r * p + r)];
  }
  double ss = 0;
  for (size_t n = 0; n < y.size(); ++n) {
    const auto x = row(n);
    double f = 0;
    for (int a = 0; a < p; ++a) f += x[static_cast<size_t>(a)] * beta[static_cast<size_t>(a)];
    ss += (y[n] - f) * (y[n] - f);
  }
  return ss;
}

TEST(PanelFilterTest, DiffuseEffectsGiveWithinResiduals) {
  // 4 individuals x 5 periods, entries 3, 8, 14 and 20 masked: connected
  // and unbalanced.
  const int G1 = 4, G2 = 5, N = 20;
  std::vector<double> data(N + 1);
  for (int e = 1; e <= N; ++e) data[e] = std::sin(0.7 * e) + 0.1 * e;
  std::vector<std::int32_t> mask(N, 1);
  for (int e : {3, 8, 14, 20}) mask[static_cast<size_t>(e - 1)] = 0;
  const SampleRange range = PanelRange(1, N, &mask);
  PanelWork w;
  SetupStandardPanelWork(range, G2, w);
  AccumulatePanelGroupSums(data.data(), w, range);
  w.single = data.data();

  // One-way: within residuals, one diffuse step per individual.
  std::vector<double> out(N + 1, -99.0);
  SizePanelEffects(1, w, 1, out.data(), 3);
  ResetPanelAccumulators(w, 1.0, NAValue, NAValue);
  AccumulatePanelCrossProducts(w, range);
  EXPECT_EQ(w.diffuseSteps, G1);
  double ss = 0;
  for (int e = 1; e <= N; ++e)
    if (mask[static_cast<size_t>(e - 1)]) ss += out[static_cast<size_t>(e)] * out[static_cast<size_t>(e)];
  double within[8];
  PanelVarianceComponents(data.data(), 1, w, 3, 0, within, range);
  EXPECT_NEAR(ss, within[0], 1e-12);
  // The final effect estimates are the individual means.
  for (int g = 0; g < G1; ++g) EXPECT_NEAR(w.effectMeans[static_cast<size_t>(g)], w.means[static_cast<size_t>(g)], 1e-12);

  // Both effects, backwards too: G1 + G2 - 1 diffuse steps and the two-way
  // within sum of squares.
  std::vector<double> y;
  std::vector<int> ind, per;
  for (int e = 1; e <= N; ++e)
    if (mask[static_cast<size_t>(e - 1)]) {
      y.push_back(data[static_cast<size_t>(e)]);
      ind.push_back((e - 1) / G2);
      per.push_back((e - 1) % G2);
    }
  const double expected = TwoWayWithinSS(y, ind, per, G1, G2);
  for (std::int32_t mode : {3, 2}) {
    SizePanelEffects(1, w, 3, nullptr, mode);
    ResetPanelAccumulators(w, 1.0, NAValue, NAValue);
    AccumulatePanelCrossProducts(w, range);
    EXPECT_EQ(w.diffuseSteps, G1 + G2 - 1);
    EXPECT_NEAR(w.crossProducts[0], expected, 1e-10);
  }
}

TEST(PanelFilterTest, RandomEffectsMatchTheClosedForm) {
  // Balanced one-way: the sum of squared transformed values equals the
  // quadratic form x' Omega^-1 x with Omega = s2e I + s2u J per individual,
  // and sum log F equals the log determinant.
  const int G = 3, T = 4, N = G * T;
  const double s2e = 2.0, s2u = 0.5;
  std::vector<double> data(N + 1);
  for (int e = 1; e <= N; ++e) data[e] = std::cos(1.3 * e) * e;
  PanelWork w;
  SetupStandardPanelWork(PanelRange(1, N), T, w);
  w.single = data.data();
  SizePanelEffects(1, w, 1, nullptr, 3);
  ResetPanelAccumulators(w, s2e, s2u, NAValue);
  AccumulatePanelCrossProducts(w, PanelRange(1, N));
  EXPECT_EQ(w.diffuseSteps, 0);
  double q = 0, logdet = 0;
  const double lambda = s2e + T * s2u;
  for (int g = 0; g < G; ++g) {
    double sum = 0, sq = 0;
    for (int t = 0; t < T; ++t) {
      const double x = data[static_cast<size_t>(g * T + t + 1)];
      sum += x;
      sq += x * x;
    }
    // Omega^-1 = (I - J/T)/s2e + (J/T)/lambda.
    q += (sq - sum * sum / T) / s2e + sum * sum / T / lambda;
    logdet += (T - 1) * std::log(s2e) + std::log(lambda);
  }
  EXPECT_NEAR(w.crossProducts[0], q, 1e-10 * q);
  EXPECT_NEAR(w.sumLogF, logdet, 1e-12);

  // Zero effect variance: every F is the error variance.
  ResetPanelAccumulators(w, s2e, 0.0, NAValue);
  AccumulatePanelCrossProducts(w, PanelRange(1, N));
  double raw = 0;
  for (int e = 1; e <= N; ++e) raw += data[static_cast<size_t>(e)] * data[static_cast<size_t>(e)];
  EXPECT_NEAR(w.crossProducts[0], raw / s2e, 1e-10 * raw);
}

}  // namespace
