// The statistics views of data windows: the numbers against numpy and
// scipy, the rows left out or NA for short series, and the report windows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "gui/data/data_statistics.h"
#include "gui/report/report_document.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/oracle.h"

namespace {

// Three series of 50 values from a fixed seed, with NAs at fixed places:
// normal, skewed (exponential) and uniform. Entries 1..50 (index 0 unused).
std::vector<std::vector<double>> StatisticsFixture() {
  // The standard fixes the output of mt19937 for a seed but leaves the distributions to the
  // library, so the values can differ between toolchains. Tests should compare against figures
  // worked out at run time from these same values, not against stored numbers.
  std::mt19937 generator(7061);
  std::normal_distribution<double> normal(3.0, 2.0);
  std::exponential_distribution<double> exponential(0.5);
  std::uniform_real_distribution<double> uniform(-4.0, 10.0);
  std::vector<std::vector<double>> series(3, std::vector<double>(51, 0.0));
  // The three generators draw in turn from one engine, so adding a draw or changing the order
  // shifts the values of all the series.
  for (int e = 1; e <= 50; ++e) {
    series[0][e] = normal(generator);
    series[1][e] = exponential(generator);
    series[2][e] = uniform(generator);
  }
  // The NAs leave 47, 48 and 45 valid values. The second series has them at both ends, the third
  // as a run of four and a single one. The report test below counts on the 47.
  for (int e : {4, 17, 33}) series[0][e] = NAValue;
  for (int e : {1, 50}) series[1][e] = NAValue;
  for (int e : {9, 10, 11, 12, 40}) series[2][e] = NAValue;
  return series;
}

// One line per series of numpy's and scipy's figures: n, mean, std, min,
// max, then t and its level, skewness, excess kurtosis, Jarque-Bera and
// their levels.
constexpr const char* kStatisticsOracle = R"(
import sys, numpy as np
from scipy import stats
for line in sys.stdin:
    x = np.array([float(v) for v in line.split()])
    x = x[~np.isnan(x)]
    n = len(x)
    m, s = x.mean(), x.std(ddof=1)
    t = np.sqrt(n) * m / s
    g = stats.skew(x, bias=False)
    k = stats.kurtosis(x, fisher=True, bias=False)
    f = n * n / ((n - 3.0) * (n - 2.0) * (n - 1.0))
    zk = k * np.sqrt(n / (24.0 * (n + 1.0) * f))
    zs = g * np.sqrt((n - 1.0) * (n - 2.0) / (6.0 * n))
    jb = n * (g * g / 6.0 + k * k / 24.0)
    print(n, repr(m), repr(s), repr(x.min()), repr(x.max()), repr(t), repr(2 * stats.t.sf(abs(t), n - 1)),
          repr(g), repr(2 * stats.norm.sf(abs(zs))), repr(k), repr(2 * stats.norm.sf(abs(zk))),
          repr(jb), repr(stats.chi2.sf(jb, 2)))
)";

TEST(DataStatistics, MomentsAndTestsEqualNumpyAndScipy) {
  // The expected figures come from a Python process, so without its packages the test is skipped,
  // not failed.
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no numpy or scipy";
  const auto series = StatisticsFixture();
  std::string input;
  for (const auto& s : series) {
    for (int e = 1; e <= 50; ++e) {
      char text[40];
      // NAValue is the program's own marker, so it goes out as a NaN, which the script filters
      // away before it counts. Seventeen significant digits bring each double back exactly, so
      // both sides work on the same numbers.
      std::snprintf(text, sizeof text, "%.17g ", IsNA(s[e]) ? NAN : s[e]);
      input += text;
    }
    input += "\n";
  }
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(kStatisticsOracle, input));
  // Thirteen figures for each of three series. The check must stop the test, because the loop
  // below indexes into this vector without looking at its size.
  ASSERT_EQ(want.size(), 3u * 13u);
  for (std::size_t i = 0; i < series.size(); ++i) {
    // The pointer is to entry 1, past the unused slot, and the range 1 to 50 is given in entry
    // numbers.
    const SeriesStatistics s = ComputeSeriesStatistics(series[i].data() + 1, 1, 50);
    // Figures lie in the order the script prints them, so the third series starts at index 26 with
    // its count, followed by mean, deviation, minimum and maximum.
    const double* w = want.data() + 13 * i;
    const std::string what = "series " + std::to_string(i + 1);
    EXPECT_EQ(s.n, static_cast<int>(w[0])) << what;
    EXPECT_EQ(s.missing, 50 - s.n) << what;
    // Here stdError is held against w[2], the sample deviation with divisor n - 1. The error of
    // the mean is a separate field, meanError, checked below.
    testsupport::ExpectAllNear({s.mean, s.stdError, s.minimum, s.maximum}, {w[1], w[2], w[3], w[4]}, 1e-12, 0,
                               what + " moments");
    // The script prints no variance, so the deviation is squared. Multiplying the tolerance by the
    // expected value makes it relative.
    EXPECT_NEAR(s.variance, w[2] * w[2], 1e-12 * w[2] * w[2]) << what;
    EXPECT_NEAR(s.meanError, w[2] / std::sqrt(w[0]), 1e-12 * w[2]) << what;
    ASSERT_TRUE(s.hasSkewness && s.hasKurtosis) << what;
    testsupport::ExpectAllNear({s.t, s.tLevel, s.skewness, s.skewLevel, s.kurtosis, s.kurtLevel, s.jarqueBera,
                                s.jbLevel},
                               {w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12]}, 1e-10, 1e-14,
                               what + " tests");
  }
}

// The row whose first cell is the label, or -1.
int StatisticsRow(const SPREADREPORT& report, const char* label) { return report.FindRowByFirstCell(label); }

// Row may be the -1 of a label that was not found. The failure is then recorded and the test goes
// on, so a missing row shows up as such and cannot pass for an NA cell.
double StatisticsValue(const SPREADREPORT& report, int row, int column) {
  ReportCell cell;
  EXPECT_TRUE(report.GetCell(row, column, cell)) << "row " << row << " column " << column;
  return cell.AsDouble();
}

TEST(DataStatistics, ShortSeriesLeaveOutOrBlankWhatTheyCannotGive) {
  struct Case {
    const char* what;
    std::vector<double> values;  // entries 1.. (index 0 unused)
    int n;
    // One valid value is enough for the mean and the minimum; the figures that measure spread need
    // two.
    bool meanValid, spreadValid;
  };
  const Case cases[] = {
      {"no valid value", {0, NAValue, NAValue}, 0, false, false},
      {"one value", {0, NAValue, 4.5, NAValue}, 1, true, false},
      {"two values", {0, 1.0, 4.0}, 2, true, true},
  };
  for (const Case& c : cases) {
    // Index 0 is padding, so the last entry is the size less one: {0, NA, 4.5, NA} gives 3, and
    // with n = 1 the report must show 2 missing.
    const auto last = static_cast<std::int32_t>(c.values.size()) - 1;
    const SeriesStatistics s = ComputeSeriesStatistics(c.values.data() + 1, 1, last);
    SPREADREPORT_LOCKED report(1);
    FillSeriesStatistics(report, "SHORT", s);
    EXPECT_EQ(s.n, c.n) << c.what;
    EXPECT_EQ(StatisticsValue(report, StatisticsRow(report, "Observations"), 1), c.n) << c.what;
    // The report sets two figures side by side: column 1 holds the valid count and column 4 of the
    // same row the missing count.
    EXPECT_EQ(StatisticsValue(report, StatisticsRow(report, "Observations"), 4), last - c.n) << c.what;
    // No skewness, kurtosis or Jarque-Bera rows below three values.
    for (const char* label : {"Skewness", "Kurtosis (excess)", "Jarque-Bera"})
      EXPECT_EQ(StatisticsRow(report, label), -1) << c.what << ": " << label;
    const int mean = StatisticsRow(report, "Sample Mean");
    EXPECT_EQ(!IsNA(StatisticsValue(report, mean, 1)), c.meanValid) << c.what;
    EXPECT_EQ(!IsNA(StatisticsValue(report, StatisticsRow(report, "Minimum"), 1)), c.meanValid) << c.what;
    // Pairs of row and column for the cells that depend on spread. Column 4 of the mean's row is
    // among them, so with one value that row is half filled: the mean is given and its neighbour
    // is NA.
    const int spreadRows[][2] = {{mean, 4},
                                 {StatisticsRow(report, "Standard Error"), 1},
                                 {StatisticsRow(report, "Standard Error"), 4},
                                 {StatisticsRow(report, "t-Statistic (Mean=0)"), 1},
                                 {StatisticsRow(report, "t-Statistic (Mean=0)"), 4}};
    for (const auto& [row, column] : spreadRows)
      EXPECT_EQ(!IsNA(StatisticsValue(report, row, column)), c.spreadValid) << c.what << " row " << row;
  }
  // Two values: s = sqrt(4.5), the t level with one degree of freedom is
  // 1 - 2 atan(|t|) / pi.
  const double two[] = {0, 1.0, 4.0};
  // The mean is 2.5 and the squared deviations add up to 4.5 over a divisor of 1. So t = sqrt(2) *
  // 2.5 / sqrt(4.5) = 5/3, and the two-sided level is about 0.344.
  const SeriesStatistics s = ComputeSeriesStatistics(two + 1, 1, 2);
  EXPECT_NEAR(s.stdError, std::sqrt(4.5), 1e-15);
  EXPECT_NEAR(s.tLevel, 1 - 2 * std::atan(std::fabs(s.t)) / M_PI, 1e-13);
}

class DataStatisticsWindows : public RecordingDocumentsTest {};

TEST_F(DataStatisticsWindows, ReportsOpenAsActiveWindows) {
  const auto series = StatisticsFixture();
  CalendarScheme calendar;
  const std::vector<double> empty = {0, NAValue, NAValue};
  const std::vector<double> single = {0, 2.0};
  // The entries point into the vectors and the calendar above, which have to outlive the list.
  // EMPTY stands second so that leaving it out would show as a gap between the rows of A and ONE.
  std::vector<ViewedSeries> list = {{"A", series[0].data() + 1, 1, 50, &calendar},
                                    {"EMPTY", empty.data() + 1, 1, 2, &calendar},
                                    {"ONE", single.data() + 1, 1, 1, &calendar},
                                    {"C", series[2].data() + 1, 1, 50, &calendar}};
  EReport* table = ShowDescriptiveStatistics(*app_, list);
  ASSERT_EQ(app_->Documents().GetActiveDocument(), table);
  EXPECT_EQ(table->GetName(), "Descriptive Statistics");
  const SPREADREPORT& r = table->Report();
  // A series without a valid value has no row; one value has spread 0.
  EXPECT_EQ(r.FindRowByFirstCell("EMPTY"), -1);
  // Rows are packed and numbered from 0 in list order: with EMPTY dropped, ONE moves up to row 1
  // and C to row 2.
  const int a = r.FindRowByFirstCell("A"), one = r.FindRowByFirstCell("ONE"), c = r.FindRowByFirstCell("C");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(one, 1);
  EXPECT_EQ(c, 2);
  // This table differs from the single-series report, which shows NA for the spread of one value.
  EXPECT_EQ(StatisticsValue(r, one, 3), 0.0);
  const SeriesStatistics sa = ComputeSeriesStatistics(series[0].data() + 1, 1, 50);
  // Columns 1 to 5 hold count, mean, deviation, minimum and maximum. The count is the 50 entries
  // less the three NAs of the fixture.
  testsupport::ExpectAllNear({StatisticsValue(r, a, 1), StatisticsValue(r, a, 2), StatisticsValue(r, a, 3),
                              StatisticsValue(r, a, 4), StatisticsValue(r, a, 5)},
                             {47, sa.mean, sa.stdError, sa.minimum, sa.maximum}, 1e-15, 0, "row of A");

  // Opening a second report makes it the active document in place of the table.
  EReport* one_series = ShowSeriesStatistics(*app_, "A", series[0].data() + 1, 1, 50);
  ASSERT_EQ(app_->Documents().GetActiveDocument(), one_series);
  EXPECT_EQ(one_series->GetName(), "Statistics: A");
  ReportCell title;
  ASSERT_TRUE(one_series->Report().GetCell(0, 0, title));
  EXPECT_EQ(title.text, "Statistics: A");
  // The title starts in column 0 and spans through column 4, the last column the single-series
  // report's figures are read from above.
  EXPECT_EQ(title.spanEnd, 4);
  EXPECT_NE(one_series->Report().FindRowByFirstCell("Jarque-Bera"), -1);
}

}  // namespace
