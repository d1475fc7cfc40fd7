/*
 * Computes the statistics of one or several series and lays them out as report windows. A Show
 * function creates a temporary report, has the matching Fill function write title and cells, and
 * opens a window on it; the temporary report goes when the function returns. The single-series
 * report goes through ComputeSeriesStatistics, whose flags decide which rows appear, while the
 * table of several series computes its few figures row by row. Values are indexed from 0, so the
 * entry numbers first and last serve just to give the length.
 */
#include "gui/data/data_statistics.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/memory/ememory.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "estimation/statistics/moments.h"
#include "gui/report/report_document.h"
#include "language/interpreter/entry_range.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/student_t.h"

namespace {

constexpr std::int32_t kStatisticsLabel = kCellLeft;
constexpr std::int32_t kStatisticsValue = kCellRight;
constexpr std::int32_t kStatisticsTitle = kCellSpans | kCellLeft;
// The two halves of the report: label and value columns, and the gap.
constexpr std::int32_t kLeftLabel = 0, kLeftValue = 1, kGapColumn = 2, kRightLabel = 3, kRightValue = 4;

EntryRange StatisticsRange(std::int32_t first, std::int32_t last) {
  EntryRange range;
  range.first = first;
  range.last = last;
  return range;
}

// A report of its own in the locked pool for as long as the window is
// filled; the window keeps a copy.
std::unique_ptr<SPREADREPORT_LOCKED> NewStatisticsReport() {
  return std::make_unique<SPREADREPORT_LOCKED>(1);
}

EReport* OpenStatisticsWindow(WindowHost& host, const SPREADREPORT& report) {
  // The window takes its caption from the report, so the report must have its title before this
  // call.
  auto* window = new EReport(host, report, report.Title());
  window->Activate();
  return window;
}

}  // namespace

// Everything starts as NA and is filled in stages. An early return therefore leaves NA in the
// fields that the data cannot support.
SeriesStatistics ComputeSeriesStatistics(const double* values, std::int32_t first, std::int32_t last) {
  SeriesStatistics s;
  s.mean = s.variance = s.stdError = s.meanError = s.t = s.tLevel = NAValue;
  s.minimum = s.maximum = NAValue;
  s.skewness = s.skewLevel = s.kurtosis = s.kurtLevel = s.jarqueBera = s.jbLevel = NAValue;
  // A range that ends before it starts counts as empty, with nothing missing.
  const std::int32_t length = last >= first ? last - first + 1 : 0;
  s.missing = length;
  if (length == 0) return s;
  const EntryRange range = StatisticsRange(0, length - 1);
  double m[5];
  // The return value is the number of valid values, and the rest of the range counts as missing.
  // The array needs five places because the moments are indexed by order, up to 4.
  s.n = static_cast<std::int32_t>(ComputeMoments(range, values, 4, 1, m));
  s.missing = length - s.n;
  if (s.n == 0) return s;
  s.mean = m[1];
  SeriesMinMax(values, range, &s.minimum, &s.maximum);
  // One value has no spread to measure: s divides by n - 1.
  if (s.n == 1) return s;
  const double n = s.n;
  // The second moment divides by n, so it is rescaled to divide by n - 1. For 1, 2, 3 it is 2/3,
  // and 2/3 * 3 / 2 gives a variance of 1.
  s.variance = m[2] * n / (n - 1.0);
  const double sd = std::sqrt(s.variance);
  s.stdError = sd;
  s.meanError = sd / std::sqrt(n);
  // Values that are all equal stop here with variance and standard errors of 0, and the t,
  // skewness and kurtosis figures stay NA. Written as a negation, the test also stops a NaN.
  if (!(sd > 0.0)) return s;
  // For 1, 2, 3 this is sqrt(3) * 2 / 1, about 3.46, tested with 2 degrees of freedom.
  s.t = std::sqrt(n) * s.mean / sd;
  s.tLevel = TTestTwoTailed(s.t, n - 1.0);
  // Both tests also return a z value, which the report does not show.
  double z = 0;
  s.hasSkewness = SkewnessTest(m, sd, &s.skewness, &z, &s.skewLevel) != 0;
  s.hasKurtosis = KurtosisTest(m, sd, &s.kurtosis, &z, &s.kurtLevel) != 0;
  if (s.hasKurtosis) {
    // Kurtosis needs more values than skewness does, so the skewness is already there. With n =
    // 60, skewness 0.5 and excess kurtosis 1 the result is 60 * (0.25 / 6 + 1 / 24) = 5.
    s.jarqueBera = n * (s.skewness * s.skewness / 6.0 + s.kurtosis * s.kurtosis / 24.0);
    s.jbLevel = ChiSquaredTail(s.jarqueBera, 2.0);
  }
  return s;
}

void FillSeriesStatistics(SPREADREPORT& report, const char* name, const SeriesStatistics& s) {
  const std::string title = std::string("Statistics: ") + name;
  report.SetTitle(title.c_str());
  report.AddText(0, kLeftLabel, kStatisticsTitle, title.c_str(), kRightValue);
  std::int32_t row = 1;
  report.AddText(row, kLeftLabel, kStatisticsLabel, "Observations", kReportNoSpan);
  report.AddInteger(row, kLeftValue, kStatisticsValue, s.n);
  report.AddText(row, kRightLabel, kStatisticsLabel, "Missing", kReportNoSpan);
  report.AddInteger(row, kRightValue, kStatisticsValue, s.missing);
  ++row;
  // Writes one line of the report and moves to the next row, so the order of the calls is the
  // order of the rows. A null right label leaves the right half empty, and b is then ignored.
  const auto pair = [&](const char* left, double a, const char* right, double b) {
    report.AddText(row, kLeftLabel, kStatisticsLabel, left, kReportNoSpan);
    report.AddNumber(row, kLeftValue, kStatisticsValue, a);
    if (right) {
      report.AddText(row, kRightLabel, kStatisticsLabel, right, kReportNoSpan);
      report.AddNumber(row, kRightValue, kStatisticsValue, b);
    }
    ++row;
  };
  pair("Sample Mean", s.mean, "Variance", s.variance);
  pair("Standard Error", s.stdError, "SE of Sample Mean", s.meanError);
  pair("t-Statistic (Mean=0)", s.t, "Signif Level (Mean=0)", s.tLevel);
  // A test that could not be formed has its row left out, and the rows below move up.
  if (s.hasSkewness) pair("Skewness", s.skewness, "Signif Level (Sk=0)", s.skewLevel);
  if (s.hasKurtosis) {
    pair("Kurtosis (excess)", s.kurtosis, "Signif Level (Ku=0)", s.kurtLevel);
    pair("Jarque-Bera", s.jarqueBera, "Signif Level (JB=0)", s.jbLevel);
  }
  // Leaves an empty row before the minimum and maximum.
  ++row;
  pair("Minimum", s.minimum, nullptr, 0);
  pair("Maximum", s.maximum, nullptr, 0);
  // The row is now one past the last one written: 11 when both tests are present, counting the
  // title as row 0.
  report.SetCurrentRow(row);
  report.FitColumns(kLeftLabel, kRightValue);
  // No cell is placed in the gap column itself, so its width is set here, after the fitting.
  report.SetMinimumWidth(kGapColumn, kGapColumn, 2);
}

EReport* ShowSeriesStatistics(WindowHost& host, const char* name, const double* values, std::int32_t first,
                              std::int32_t last) {
  const auto report = NewStatisticsReport();
  FillSeriesStatistics(*report, name, ComputeSeriesStatistics(values, first, last));
  return OpenStatisticsWindow(host, *report);
}

void FillDescriptiveStatistics(SPREADREPORT& report, const std::vector<ViewedSeries>& series) {
  report.SetTitle("Descriptive Statistics");
  report.DefineColumn(0, 16, 'N', "Series", 0);
  report.DefineColumn(1, 7, 0, "Obs", 0);
  const char* headers[] = {"Mean", "Std Error", "Minimum", "Maximum"};
  for (std::int32_t c = 0; c < 4; ++c) report.DefineColumn(c + 2, 13, 0, headers[c], 0);
  std::int32_t row = 0;
  for (const ViewedSeries& s : series) {
    // A series with an empty range or no valid value gets no row. The row number advances only
    // after a row is written, so skipped series leave no holes.
    if (s.last < s.first) continue;
    const EntryRange range = StatisticsRange(0, s.last - s.first);
    // Orders up to 2 are enough for the mean and the standard deviation.
    double m[3];
    const std::int64_t n = ComputeMoments(range, s.values, 2, 1, m);
    if (n == 0) continue;
    double minimum = 0, maximum = 0;
    SeriesMinMax(s.values, range, &minimum, &maximum);
    // The package's "Std Error" is the standard deviation; 0 for one value.
    const double spread = n > 1 && m[2] >= 0.0 ? std::sqrt(static_cast<double>(n) * m[2] / static_cast<double>(n - 1)) : 0.0;
    report.AddText(row, 0, kStatisticsLabel, s.name, kReportNoSpan);
    report.AddInteger(row, 1, kStatisticsValue, static_cast<std::int32_t>(n));
    const double values[] = {m[1], spread, minimum, maximum};
    for (std::int32_t c = 0; c < 4; ++c) report.AddNumber(row, c + 2, kStatisticsValue, values[c]);
    ++row;
  }
  report.SetCurrentRow(row);
}

EReport* ShowDescriptiveStatistics(WindowHost& host, const std::vector<ViewedSeries>& series) {
  const auto report = NewStatisticsReport();
  FillDescriptiveStatistics(*report, series);
  return OpenStatisticsWindow(host, *report);
}
