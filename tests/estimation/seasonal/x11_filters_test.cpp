#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/seasonal/x11_calendar_regressors.h"
#include "estimation/seasonal/x11_extremes.h"
#include "estimation/seasonal/x11_filters.h"
#include "estimation/seasonal/x11_state.h"
#include "estimation/seasonal/x11_tests.h"
#include "tests/support/oracle.h"

namespace {

// Engine settings for a series of `count` values starting in January
// (monthly) or the first quarter, with scratch series of that length.
struct Engine {
  std::vector<double> scratch, years, smooth;
  Engine(std::int32_t periods, std::int32_t mode, std::int32_t count, int startYear = 2000) {
    X11State& g = X11Global();
    g = X11State{};
    g.periods = periods;
    g.mode = mode;
    g.calendar.scheme = kSchemePeriodsPerYear;
    g.calendar.periods = periods;
    g.calendar.startYear = static_cast<std::int16_t>(startYear);
    g.calendar.startPeriod = 1;
    g.first = 1;
    g.last = count;
    g.workLast = count;
    g.count = count;
    scratch.assign(count, 0.0);
    years.assign(count, 0.0);
    smooth.assign(count, 0.0);
    g.scratch = scratch.data();
    g.yearValues = years.data();
    g.yearSmooth = smooth.data();
  }
};

TEST(X11WeightsTest, HendersonThirteenTermsArePublishedValues) {
  const std::vector<double> w = HendersonWeights(13);
  const double published[] = {-0.01935, -0.02786, 0, 0.06549, 0.14736, 0.21434, 0.24006};
  ASSERT_EQ(w.size(), 13u);
  for (int j = 0; j < 7; ++j) {
    EXPECT_NEAR(w[j], published[j], 5e-6) << j;
    EXPECT_NEAR(w[12 - j], w[j], 1e-15) << j;
  }
  EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1.0, 1e-14);
}

TEST(X11WeightsTest, MusgraveEndRowForThirteenTermsMatchesPublishedRow) {
  const std::vector<double> w = HendersonWeights(13);
  double row[13];
  MusgraveEndWeights(w.data(), 13, 7, 4.0 / (std::numbers::pi * 3.5 * 3.5), row, 13);
  const double published[] = {0.42113, 0.35315, 0.24390, 0.11977, 0.01202, -0.05811, -0.09186};
  for (int j = 0; j < 7; ++j) EXPECT_NEAR(row[j], published[j], 5e-6) << j;
  for (int j = 7; j < 13; ++j) EXPECT_EQ(row[j], 0.0);
  EXPECT_NEAR(std::accumulate(row, row + 13, 0.0), 1.0, 1e-12);
}

TEST(X11WeightsTest, ThreeByThreeOfOnePeriodAndFiveYearThreeByFive) {
  Engine engine(12, kX11Mult, 60);
  const double x[] = {1, 2, 3, 4, 5};
  double out[5];
  std::int32_t terms, endRows;
  const double* table = X11SeasonalTable(kX11Filter3x3, 5, &terms, &endRows);
  X11ApplyWeights(x, out, table, 0, 4, terms, endRows, 12);
  const double expected[] = {48.0 / 27, 60.0 / 27, 3, 102.0 / 27, 114.0 / 27};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(out[j], expected[j], 1e-14) << j;
  // Five years of 3x5: the end rows, then the plain five-year mean inside.
  table = X11SeasonalTable(kX11Filter3x5, 5, &terms, &endRows);
  EXPECT_EQ(terms, 5);
  X11ApplyWeights(x, out, table, 0, 4, terms, endRows, 12);
  EXPECT_NEAR(out[0], (17.0 + 34 + 51 + 36) / 60, 1e-14);
  EXPECT_NEAR(out[2], 3.0, 1e-14);
  X11SeasonalTable(kX11Filter3x5, 6, &terms, &endRows);
  EXPECT_EQ(terms, 7);
  EXPECT_EQ(endRows, 3);
}

TEST(X11WeightsTest, SpansBelowFiveYearsUsePeriodMeans) {
  // Additive: the stable factors are the period means less their average
  // (the 2x12 average of a 12-periodic series is its mean).
  for (const std::int32_t n : {59, 60}) {
    Engine engine(12, kX11Additive, n);
    std::vector<double> si(n), out(n);
    for (std::int32_t t = 0; t < n; ++t) si[t] = (t % 12) + 0.5 * (t / 12) * ((t % 12) == 3 ? 1 : 0);
    X11SeasonalFilter(si.data(), out.data(), 0, n - 1, kX11Filter3x3);
    std::vector<double> means(12, 0.0);
    std::vector<int> counts(12, 0);
    for (std::int32_t t = 0; t < n; ++t) means[t % 12] += si[t], ++counts[t % 12];
    double average = 0;
    for (int j = 0; j < 12; ++j) average += (means[j] /= counts[j]) / 12;
    // Period 3 rises by 0.5 a year: its stable factor is flat, its moving one is not.
    const double stable = means[3] - average;
    if (n == 59) {
      for (std::int32_t t = 3; t < n; t += 12) EXPECT_NEAR(out[t], stable, 1e-12) << t;
    } else {
      EXPECT_GT(std::fabs(out[3] - out[51]), 1.0);
    }
  }
}

TEST(X11ExtremesTest, WeightsFromFiveYearSigmaGraduationAndFlatIrregular) {
  Engine engine(12, kX11Additive, 60);
  std::vector<double> irregular(60), weights(60);
  for (int t = 0; t < 60; ++t) irregular[t] = t % 2 ? 1.0 : -1.0;
  irregular[10] = 10;  // far out: weight 0
  irregular[20] = 2;   // graded in the second iteration
  X11ExtremeWeights(irregular.data(), 0, 59, weights.data());
  const double sigma2 = std::sqrt((58.0 + 4.0) / 59.0);
  EXPECT_EQ(weights[10], 0.0);
  EXPECT_NEAR(weights[20], (2.5 - 2.0 / sigma2) / 1.0, 1e-12);
  for (int t : {0, 1, 30, 59}) EXPECT_EQ(weights[t], 1.0) << t;

  X11Global().graduate = 0;
  X11ExtremeWeights(irregular.data(), 0, 59, weights.data());
  for (int t = 0; t < 60; ++t) EXPECT_EQ(weights[t], 1.0) << t;

  // An irregular exactly at its base: sigma 0, every weight stays 1.
  X11Global().graduate = 1;
  std::vector<double> flat(60, 0.0);
  X11ExtremeWeights(flat.data(), 0, 59, weights.data());
  for (int t = 0; t < 60; ++t) EXPECT_EQ(weights[t], 1.0) << t;
}

TEST(X11ExtremesTest, ReplacementUsesTwoFullWeightValuesEachSide) {
  Engine engine(4, kX11Mult, 28);
  std::vector<double> si(28), weights(28, 1.0), replacement(28);
  for (int t = 0; t < 28; ++t) si[t] = 1 + 0.01 * t;
  weights[12] = 0.5;  // period 0, year 3: neighbours at 4, 8 and 16, 20
  weights[0] = 0;     // period 0, year 0: only later values, the four nearest
  X11ReplaceExtremes(si.data(), replacement.data(), weights.data(), 0, 27);
  EXPECT_NEAR(si[12], (0.5 * 1.12 + 1.04 + 1.08 + 1.16 + 1.20) / 4.5, 1e-14);
  EXPECT_NEAR(si[0], (0 + 1.04 + 1.08 + 1.16 + 1.20) / 4.0, 1e-14);
  EXPECT_EQ(replacement[12], si[12]);
  EXPECT_TRUE(IsNA(replacement[4]));
}

TEST(X11FiltersTest, TrendRepairAndCentredAverage) {
  Engine engine(4, kX11Mult, 12);
  std::vector<double> trend{1, -1, 0, 4, 5};
  X11RepairTrend(trend.data(), 0, 4);
  // Repairs run left to right, so entry 2 already sees entry 1's new value.
  EXPECT_EQ(trend, (std::vector<double>{1, 2.5, 3.25, 4, 5}));
  std::vector<double> none{-1, 0, -2};
  X11RepairTrend(none.data(), 0, 2);
  EXPECT_EQ(none, (std::vector<double>{0, 0, 0}));
  // 2x4 average of t: t inside, the ends repeat the nearest inside value.
  std::vector<double> x(12), out(12);
  for (int t = 0; t < 12; ++t) x[t] = t;
  X11CentredAverage(x.data(), out.data(), 0, 11, 4);
  for (int t = 2; t <= 9; ++t) EXPECT_NEAR(out[t], t, 1e-14);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[11], 9);
}

TEST(X11TestsTest, StableSeasonalityOnQuarterlyValues) {
  Engine engine(4, kX11Mult, 8);
  const double x[] = {1, 2, 3, 4, 3, 4, 5, 6};
  const X11TestResult r = X11StableSeasonalityTest(x, 0, 7, false);
  EXPECT_NEAR(r.between, 10.0, 1e-12);
  EXPECT_NEAR(r.residual, 8.0, 1e-12);
  EXPECT_NEAR(r.total, 18.0, 1e-12);
  EXPECT_EQ(r.betweenDf, 3);
  EXPECT_EQ(r.residualDf, 4);
  EXPECT_NEAR(r.f, 10.0 / 3 / 2, 1e-12);
  if (!testsupport::PythonHas({"scipy"})) GTEST_SKIP() << "scipy missing";
  const double p = testsupport::ParseNumbers(
      testsupport::RunPython("from scipy.stats import f; print(repr(f.sf(10/3/2, 3, 4)))"))[0];
  EXPECT_NEAR(r.significance, p, 1e-12);
  // Differenced quarterly: lag 1, the first entry dropped.
  const X11TestResult d = X11StableSeasonalityTest(x, 0, 7, true);
  EXPECT_EQ(d.totalDf, 6);
}

TEST(X11CalendarTest, EasterDatesAndEasterRegressor) {
  const struct {
    int year, dayOfMarch;
  } cases[] = {{2024, 31}, {2025, 51}, {2000, 54}, {2019, 52}, {2008, 23}, {1995, 47}};
  for (const auto& c : cases) EXPECT_EQ(X11EasterDayOfMarch(c.year), c.dayOfMarch) << c.year;
  Engine engine(12, kX11Mult, 24, 2024);
  std::vector<double> column(24);
  X11EasterRegressor(column.data(), 0, 23, 8);
  EXPECT_NEAR(column[2], 0.6466, 1e-12);   // March 2024: the whole window
  EXPECT_NEAR(column[3], -0.6466, 1e-12);
  EXPECT_NEAR(column[14], -0.3534, 1e-12);  // 2025: all in April
  EXPECT_NEAR(column[15], 0.3534, 1e-12);
  EXPECT_EQ(column[0], 0);
  EXPECT_EQ(column[4], 0);
  Engine later(12, kX11Mult, 12, 2016);  // Easter 2016: March 27, b = 25 starts March 2
  X11EasterRegressor(column.data(), 0, 11, 25);
  EXPECT_NEAR(column[2], 25.0 / 25 - 0.6328, 1e-12);
  EXPECT_NEAR(column[1], -0.0026, 1e-12);
}

TEST(X11CalendarTest, TradingDayCountsAgainstTheCalendar) {
  Engine engine(12, kX11Additive, 2, 2024);  // January and February 2024
  std::vector<std::vector<double>> columns(7, std::vector<double>(2));
  double* pointers[7];
  for (int k = 0; k < 7; ++k) pointers[k] = columns[k].data();
  std::vector<double> days(2);
  X11TradingDayRegressors(pointers, true, 0, 1, days.data());
  // January 2024 starts on a Monday: 5 Mondays, Tuesdays and Wednesdays,
  // 4 of the other days; February 2024 has 29 days, 5 Thursdays.
  EXPECT_EQ(days[0], 31);
  EXPECT_EQ(days[1], 29);
  const double january[] = {1, 1, 1, 0, 0, 0, 0};
  const double february[] = {0, 0, 0, 1, 0, 0, 29 - 28.25};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(columns[k][0], january[k]) << k;
    EXPECT_NEAR(columns[k][1], february[k], 1e-15) << k;
  }
}

}  // namespace
