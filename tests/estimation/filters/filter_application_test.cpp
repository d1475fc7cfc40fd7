#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <sstream>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/text/na_value.h"
#include "estimation/filters/end_weights.h"
#include "estimation/filters/lag_polynomial.h"
#include "estimation/filters/moving_average_weights.h"
#include "estimation/filters/seasonal_removal.h"
#include "language/values/filter_weights.h"

namespace {

// Values for entries 1..n (element 0 unused), so arrays are indexed by entry.
std::vector<double> Entries(std::initializer_list<double> v) {
  std::vector<double> x{0.0};
  x.insert(x.end(), v);
  return x;
}

SampleRange FilterRange(std::int32_t first, std::int32_t last) {
  SampleRange r;
  r.first = first;
  r.last = last;
  return r;
}

TEST(ApplyLagPolynomialTest, DifferencesWithMissingMaskedAndPanelEntries) {
  const LagList diff = BuildDifferencePolynomial(1, 0, 1);
  std::vector<double> x = Entries({1, 4, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144});
  x[7] = NAValue;
  std::vector<double> out(x.size(), -1.0);
  std::vector<std::int32_t> mask(13, 1);
  SampleRange r = FilterRange(2, 12);
  r.mask = mask.data();
  r.maskBase = 0;
  mask[4] = 0;
  ApplyLagPolynomial(x.data(), out.data(), r, diff, nullptr);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], 5);
  EXPECT_TRUE(IsNA(out[4]));   // masked
  EXPECT_EQ(out[5], 9);
  EXPECT_TRUE(IsNA(out[7]));   // its own value missing
  EXPECT_TRUE(IsNA(out[8]));   // the lagged value missing
  EXPECT_EQ(out[12], 23);
  EXPECT_EQ(out[1], -1.0);     // outside the range: untouched

  // A panel of three individuals of four periods: the first entry of each
  // has no lag; a lead of the last reaches into the next individual.
  CalendarScheme panel;
  panel.panelKind = kPanelIndividuals;
  panel.panelSize = 4;
  std::vector<double> p(13);
  for (int t = 1; t <= 12; ++t) p[t] = t * t;
  std::vector<double> q(13, 0.0);
  ApplyLagPolynomial(p.data(), q.data(), FilterRange(2, 12), diff, &panel);
  for (int t = 2; t <= 12; ++t) {
    if ((t - 1) % 4 == 0) EXPECT_TRUE(IsNA(q[t])) << t;
    else EXPECT_EQ(q[t], 2.0 * t - 1) << t;
  }
  LagList lead;
  lead.lags = {-1};
  lead.weights = {1.0};
  ApplyLagPolynomial(p.data(), q.data(), FilterRange(1, 11), lead, &panel);
  EXPECT_TRUE(IsNA(q[4]));
  EXPECT_TRUE(IsNA(q[8]));
  EXPECT_EQ(q[5], 36.0);
}

TEST(ApplyFilterWithEndsTest, TreatmentsAtTheStartOfTheData) {
  const LagList flat = FlatFilterWeights(5, 1);
  const std::vector<double> x = Entries({1, 2, 4, 8, 16, 32, 64});
  struct Case {
    std::int32_t mode;
    double first;  // the result at entry 1: lags 0, -1, -2 usable
  } const cases[] = {
      {kEndZeros, (1 + 2 + 4) / 5.0},
      {kEndRescale, (1 + 2 + 4) / 3.0},
      // Lags 1 and 2 give their weights to lag 0, the nearest usable one.
      {kEndRepeat, 0.6 * 1 + 0.2 * 2 + 0.2 * 4},
  };
  for (const Case& c : cases) {
    std::vector<double> out(x.size(), 0.0);
    EndWeightWork work;
    work.mode = c.mode;
    ApplyFilterWithEnds(x.data(), out.data(), FilterRange(1, 7), flat, nullptr, work);
    EXPECT_NEAR(out[1], c.first, 1e-15) << c.mode;
    EXPECT_NEAR(out[4], (2 + 4 + 8 + 16 + 32) / 5.0, 1e-14) << c.mode;  // every term present
  }
  // Repeat with ties: at entry 2 of a 5-term filter with entry 3 missing,
  // lag -1 (entry 3) is missing and has lags 0 and -2 at distance 1.
  std::vector<double> y = x;
  y[3] = NAValue;
  std::vector<double> out(y.size(), 0.0);
  EndWeightWork work;
  work.mode = kEndRepeat;
  ApplyFilterWithEnds(y.data(), out.data(), FilterRange(1, 7), flat, nullptr, work);
  // Entry 2: usable lags 1 (entry 1), 0 (entry 2), -2 (entry 4); lag 2 is
  // outside (nearest lag 1), lag -1 missing (lags 0 and -2 tie).
  EXPECT_NEAR(out[2], 0.4 * 1 + 0.3 * 2 + 0.3 * 8, 1e-15);
}

TEST(AdjustEndWeightsTest, MeanSquareReweightingSumsToOneAndSolvesItsSystem) {
  const LagList henderson = HendersonFilterWeights(13);
  for (double tuning : {3.5, 1.0, 10.0}) {
    EndWeightWork work;
    work.mode = kEndMseReweight;
    work.tuning = tuning;
    // The last entry of the data: lags 0 .. 6 usable.
    for (std::size_t j = 0; j < henderson.lags.size(); ++j)
      if (henderson.lags[j] >= 0) {
        work.usable.lags.push_back(henderson.lags[j]);
        work.usable.weights.push_back(henderson.weights[j]);
      }
    const std::vector<double> w = work.usable.weights;
    AdjustEndWeights(henderson, work);
    const std::vector<double>& u = work.usable.weights;
    EXPECT_NEAR(std::accumulate(u.begin(), u.end(), 0.0), 1.0, 1e-13);
    // Stationarity: w - (I + c l l') u is the same for every term.
    const double c = 4.0 / (M_PI * tuning * tuning);
    double lu = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i) lu += work.usable.lags[i] * u[i];
    const double m0 = w[0] - u[0] - c * work.usable.lags[0] * lu;
    for (std::size_t i = 1; i < u.size(); ++i) EXPECT_NEAR(w[i] - u[i] - c * work.usable.lags[i] * lu, m0, 1e-13);
  }
}

TEST(RemoveMeanTrendSeasonalTest, ResidualsOfDummiesAndTrend) {
  std::mt19937 gen(29);
  std::normal_distribution<double> noise;
  const std::int32_t first = 3, last = 26;
  std::vector<double> x(30, NAValue), out(30, -7.0);
  for (std::int32_t t = first; t <= last; ++t) x[t] = 5.0 + 0.25 * t + ((t - first) % 4 == 1 ? 2.0 : 0.0) + noise(gen);

  // Span 4 with a trend: the residuals are orthogonal to every regressor.
  RemoveMeanTrendSeasonal(x.data(), out.data(), FilterRange(first, last), 4, true);
  double trendDot = 0.0;
  std::vector<double> dummySums(4, 0.0);
  for (std::int32_t t = first; t <= last; ++t) {
    dummySums[(t - first) % 4] += out[t];
    trendDot += out[t] * (t - first);
  }
  for (double s : dummySums) EXPECT_NEAR(s, 0.0, 1e-11);
  EXPECT_NEAR(trendDot, 0.0, 1e-9);
  EXPECT_EQ(out[first - 1], -7.0);

  // Span 1 without trend: minus the mean; a missing value is left out of
  // the mean and gets NA, an excluded entry too.
  std::vector<double> y = Entries({1, 2, 3, 4, 100, 6});
  y[5] = NAValue;
  std::vector<std::int32_t> mask(7, 1);
  mask[2] = 0;
  SampleRange r = FilterRange(1, 6);
  r.mask = mask.data();
  std::vector<double> z(7, 0.0);
  RemoveMeanTrendSeasonal(y.data(), z.data(), r, 1, false);
  const double mean = (1 + 3 + 4 + 6) / 4.0;
  EXPECT_NEAR(z[1], 1 - mean, 1e-15);
  EXPECT_TRUE(IsNA(z[2]));
  EXPECT_TRUE(IsNA(z[5]));
  EXPECT_NEAR(z[6], 6 - mean, 1e-15);
}

}  // namespace
