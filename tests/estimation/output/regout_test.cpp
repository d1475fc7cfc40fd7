// Writers of the standard estimation output on small fixtures: the
// Ljung-Box rows (their lag count by the length of the range, and Q against
// the formula on the residuals' autocorrelations), the Durbin-Watson row
// and the coefficient table's treatment of zero variances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "tests/support/series_language_fixture.h"

namespace {

// The writers publish reserved variables: a language state holds them.
class RegoutTest : public WithSeriesLanguage<testing::Test> {
 protected:
  void SetUp() override {
    WithSeriesLanguage::SetUp();
    MemPushTemp();
  }
  void TearDown() override {
    MemPopTemp();
    WithSeriesLanguage::TearDown();
  }
  // Residuals 1..n of a fixed pseudo-random stream, indexed by entry.
  static std::vector<double> Residuals(std::int32_t n) {
    std::vector<double> e(static_cast<std::size_t>(n) + 1, 0.0);
    std::uint64_t s = 12345;
    for (std::int32_t t = 1; t <= n; ++t) {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      e[static_cast<std::size_t>(t)] = static_cast<double>(s >> 11) / 9007199254740992.0 - 0.5 + 0.3 * e[t - 1];
    }
    return e;
  }
  static SampleRange Range(std::int32_t n) {
    SampleRange r;
    r.first = 1;
    r.last = n;
    return r;
  }
  static double NumberAt(REGOUT& report, std::int32_t row) {
    ReportCell cell;
    report.GetCell(row, 2, cell);
    return cell.AsDouble();
  }
};

TEST_F(RegoutTest, LjungBoxRowsTakeTheirLagsFromTheRangeLength) {
  struct Case {
    std::int32_t n, arma;
    const char* label;  // null: no rows
  };
  const Case cases[] = {{40, 0, "Q(10-0)"}, {3, 0, nullptr}, {2000, 2, "Q(36-2)"}, {100, 1, "Q(25-1)"}};
  for (const Case& c : cases) {
    auto* report = new REGOUT(1);
    const std::vector<double> e = Residuals(c.n);
    report->WriteLjungBoxQ(e.data(), Range(c.n), c.arma);
    if (!c.label) {
      EXPECT_EQ(report->GetCurrentRow(), 0) << c.n;
      continue;
    }
    const std::int32_t row = report->FindRowByFirstCell(c.label);
    ASSERT_GE(row, 0) << c.label;
    EXPECT_EQ(report->FindRowByFirstCell("Significance Level of Q"), row + 1);
    // Q = n(n+2) sum r_k^2 / (n-k), r_k about the mean over the full sum of squares.
    const std::int32_t lags = std::stoi(std::string(c.label).substr(2));
    double mean = 0.0;
    for (std::int32_t t = 1; t <= c.n; ++t) mean += e[t];
    mean /= c.n;
    double c0 = 0.0;
    for (std::int32_t t = 1; t <= c.n; ++t) c0 += (e[t] - mean) * (e[t] - mean);
    double q = 0.0;
    for (std::int32_t k = 1; k <= lags; ++k) {
      double ck = 0.0;
      for (std::int32_t t = 1; t + k <= c.n; ++t) ck += (e[t] - mean) * (e[t + k] - mean);
      q += (ck / c0) * (ck / c0) / (c.n - k);
    }
    q *= static_cast<double>(c.n) * (c.n + 2);
    EXPECT_NEAR(NumberAt(*report, row), q, 1e-10 * q) << c.label;
  }
}

TEST_F(RegoutTest, DurbinWatsonSkipsMissingResidualsAndZeroVariancesShowZeros) {
  auto* report = new REGOUT(1);
  std::vector<double> e = {0.0, 1.0, -1.0, NAN, 2.0, 0.0};
  report->WriteDurbinWatson(e.data(), Range(5));
  // differences (-1-1), (2+1), (0-2) over squares 1+1+4+0
  EXPECT_NEAR(NumberAt(*report, 0), (4.0 + 9.0 + 4.0) / 6.0, 1e-15);

  RegWork w;
  InitRegWork(w);
  w.regressorCount = 2;
  AllocRegWork(w, 0);
  w.coefficients[0] = 3.0;
  w.coefficients[1] = 0.0;
  w.covariance[0] = 0.25;
  w.covariance[1] = 0.0;
  w.covariance[2] = -1.0;  // not positive: shown as 0
  std::snprintf(LabelAt(w, 0), kLabelBytes, "A");
  std::snprintf(LabelAt(w, 1), kLabelBytes, "B");
  w.hasCovariance = 1;
  w.testDistribution = 2;
  w.degreesOfFreedom = 10;
  REGTABLEOUTPUT table;
  FillRegTableOutput(w, table);
  auto* out = new REGOUT(1);
  out->WriteCoefficientTable(table);
  EXPECT_DOUBLE_EQ(w.tableStdErrors[0], 0.5);
  EXPECT_DOUBLE_EQ(w.tableStdErrors[1], 0.0);
  const std::int32_t row = out->FindRowByFirstCell("2.");
  ASSERT_GE(row, 0);
  ReportCell t, p;
  out->GetCell(row, 4, t);
  out->GetCell(row, 5, p);
  EXPECT_EQ(t.AsDouble(), 0.0);
  EXPECT_EQ(p.AsDouble(), 0.0);
  // Chi-squared significance of t = 6 with one degree of freedom.
  ReportCell p1;
  out->GetCell(row - 1, 5, p1);
  EXPECT_NEAR(p1.AsDouble(), std::erfc(6.0 / std::sqrt(2.0)), 1e-12);
}

}  // namespace
