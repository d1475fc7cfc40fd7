// STATS: observations, mean, variance, the t-test of a zero mean,
// skewness, excess kurtosis, Jarque-Bera and fractiles of one series.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "estimation/statistics/moments.h"
#include "estimation/statistics/range_walk.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/statistics/statistics_instructions.h"
#include "instructions/statistics/statistics_report.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/student_t.h"
#include "numerics/order/quantiles.h"
#include "numerics/special/normal_distribution.h"

namespace {

// The enum and the declaration's option rows both expand from this one list, so an option's number
// and its row stay in step when entries are added or moved.
#define STATS_OPTIONS(X) \
  X(kStatsPrint, "PRI", kSwitchOption, 1) \
  X(kStatsTitle, "TIT", typeid_::kString, 0) \
  X(kStatsSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kStatsWeight, "WEI", typeid_::kFormulaReal, 0) \
  X(kStatsShuffle, "SHU", typeid_::kSeriesInteger, 0) \
  X(kStatsMoments, "MOM", kSwitchOption, 1) \
  X(kStatsFractiles, "FRA", kSwitchOption, 0) \
  X(kStatsWindow, "WIN", typeid_::kString, 0) \
  X(kStatsCentre, "CEN", kSwitchOption, 1)
ZOLT_OPTION_ENUM(StatsOption, STATS_OPTIONS);

// One fractile: the probability, the label printed in the report and the reserved variable that
// receives the value.
struct FractileRow {
  double p;
  const char* label;
  const char* variable;
};

constexpr FractileRow kFractiles[] = {
    {0.0, "Minimum", "%MINIMUM"},  {1.0, "Maximum", "%MAXIMUM"},  {0.01, "01-%ile", "%FRACT01"},
    {0.99, "99-%ile", "%FRACT99"}, {0.05, "05-%ile", "%FRACT05"}, {0.95, "95-%ile", "%FRACT95"},
    {0.1, "10-%ile", "%FRACT10"},  {0.9, "90-%ile", "%FRACT90"},  {0.25, "25-%ile", "%FRACT25"},
    {0.75, "75-%ile", "%FRACT75"}, {0.5, "Median ", "%FRACT50"},
};
constexpr int kFractileCount = sizeof kFractiles / sizeof kFractiles[0];

// What the moments give; NA wherever a statistic cannot be formed.
struct Summary {
  std::int64_t n = 0;
  double N = 0;  // effective size: (sum w)^2 / sum w^2, n without weights
  double mean = NAValue, variance = NAValue, stdError = NAValue, meanError = NAValue;
  double t = NAValue, tLevel = NAValue;
  double skewness = NAValue, skewLevel = NAValue;
  double kurtosis = NAValue, kurtLevel = NAValue;
  double jb = NAValue, jbLevel = NAValue;
};

double TwoTailedNormal(double z) {
  double cdf = 0.0, tail = 0.0;
  NormalCdfPair(z, &cdf, &tail);
  return 2.0 * tail;
}

// The value is handed on by address, so reals and integers need a wrapper each: the pointer has to
// point at the right type.
void Publish(const char* name, double value) { SetReservedScalar(name, &value); }
void PublishCount(const char* name, std::int32_t value) { SetReservedScalar(name, &value); }

// Steps of the moments and their tests, with or without centring.
void Describe(const EntryRange& range, const double* data, bool centred, Summary& s) {
  // Indexed by the order of the moment: m[1] is the mean and m[2] to m[4] are the second to fourth
  // moments.
  double m[5];
  s.n = ComputeMoments(range, data, 4, centred ? 1 : 0, m);
  // Returning here leaves every statistic at NA and N at 0.
  if (s.n == 0) return;
  s.mean = m[1];
  s.N = static_cast<double>(s.n);
  if (range.weights) {
    double sums[3];
    SumSampleWeights(data, range, sums);
    // Equal weights give back the plain count: three weights of 2 make 6 * 6 / 12 = 3. Uneven ones
    // give less: 1, 1, 2 make 16 / 6 = 2.67.
    s.N = sums[2] > 0.0 ? sums[1] * sums[1] / sums[2] : 0.0;
  }
  const double N = s.N;
  double df = N, c = 1.0;
  if (!centred) {
    // Taken about zero, the second moment needs no correction for an estimated mean, so c stays 1
    // and df stays N.
    s.variance = m[2];
  } else if (N > 1.0) {
    // Rescales from divisor N to N - 1. For the values 1, 2, 3 the second moment is 2/3 and the
    // variance 2/3 * 3/2 = 1.
    s.variance = m[2] * N / (N - 1.0);
    df = N - 1.0;
    c = N / (N - 1.0);
  } else {
    // With an effective size of 1 or less the divisor N - 1 is unusable; a zero variance makes the
    // test on sd below stop before any ratio is formed.
    s.variance = 0.0;
    df = N - 1.0;
  }
  const double sd = std::sqrt(s.variance);
  s.stdError = sd;
  s.meanError = N > 0.0 ? sd / std::sqrt(N) : NAValue;
  // Written as a negation so that a NaN deviation stops here as well as a zero one; the t-test and
  // the higher moments then stay NA.
  if (!(sd > 0.0)) return;
  s.t = std::sqrt(N) * s.mean / sd;
  s.tLevel = TTestTwoTailed(s.t, df);
  // The next divisor is N - 2, which is zero for two observations. With weights N may be
  // fractional, hence the comparison rather than a test for equality.
  if (N < 3.0) return;
  // When centred this is N^2 / ((N - 1)(N - 2)); for N = 10 it is 100 / 72, about 1.39.
  const double a = c * N / (N - 2.0);
  s.skewness = m[3] * a / (sd * sd * sd);
  s.skewLevel = TwoTailedNormal(s.skewness / std::sqrt(6.0 * a / N));
  if (N < 4.0) return;
  const double b = a / (N - 3.0);
  // Subtracting the term in the squared second moment makes this the excess over the normal
  // distribution, and b brings in the divisor N - 3, which is why four observations are needed.
  s.kurtosis = (m[4] * (N + 1.0) - 3.0 * (N - 1.0) * m[2] * m[2]) * b / (s.variance * s.variance);
  s.kurtLevel = TwoTailedNormal(s.kurtosis / std::sqrt(24.0 * b * (N + 1.0) / N));
  // For N = 100, skewness 0.5 and excess kurtosis 1 this is 100 * (1/24 + 0.25/6), about 8.33,
  // referred to a chi-squared with 2 degrees of freedom.
  s.jb = N * (s.kurtosis * s.kurtosis / 24.0 + s.skewness * s.skewness / 6.0);
  s.jbLevel = ChiSquaredTail(s.jb, 2.0);
}

// The fractiles of the included valid values, in table order.
std::vector<double> Fractiles(const EntryRange& range, const double* data) {
  const std::int64_t length = static_cast<std::int64_t>(range.last) - range.first + 1;
  // The range length bounds the number of values kept, since entries that are skipped only make n
  // smaller.
  auto* values = static_cast<double*>(MemAllocTemp(static_cast<long>(length) + 1, sizeof(double)));
  std::int64_t n = 0;
  rangewalk::ForEachValue(range, data, [&](double x, double, std::int64_t) { values[n++] = x; });
  // The sort works on this copy, so the series' own data keep their order.
  std::sort(values, values + n);
  // QuantileFromSorted reads through an array of pointers, so one is laid over the sorted copy.
  auto* sorted = static_cast<const double**>(MemAllocTemp(static_cast<long>(n) + 1, sizeof(double*)));
  for (std::int64_t i = 0; i < n; ++i) sorted[i] = values + i;
  std::vector<double> out;
  for (const FractileRow& row : kFractiles) out.push_back(QuantileFromSorted(sorted, n, row.p));
  return out;
}

// Labels go in columns 0 and 3 and their numbers in 1 and 4; column 2 stays empty as a gap between
// the two halves.
void BuildReport(SPREADREPORT& report, const EntryRange& range, const std::string& title, const Summary& s,
                 std::int32_t missing, bool moments, const std::vector<double>* fractiles) {
  StatisticsReportHeader(report, title.c_str(), range, 4);
  std::int32_t row = report.GetCurrentRow();
  report.AddText(row, 0, kCellLeft, "Observations", kReportNoSpan);
  report.AddInteger(row, 1, kCellRight, static_cast<std::int32_t>(s.n));
  if (missing != 0) {
    report.AddText(row, 3, kCellLeft, "Skipped/Missing", kReportNoSpan);
    report.AddInteger(row, 4, kCellRight, missing);
  }
  ++row;
  // Writes one line with two statistics and advances the captured row, so the calls below fix the
  // order of the lines.
  const auto pair = [&](const char* left, double a, const char* right, double b) {
    report.AddText(row, 0, kCellLeft, left, kReportNoSpan);
    report.AddNumber(row, 1, kCellRight, a);
    report.AddText(row, 3, kCellLeft, right, kReportNoSpan);
    report.AddNumber(row, 4, kCellRight, b);
    ++row;
  };
  if (moments) {
    pair("Sample Mean", s.mean, "Variance", s.variance);
    pair("Standard Error", s.stdError, "SE of Sample Mean", s.meanError);
    pair("t-Statistic (Mean=0)", s.t, "Signif Level (Mean=0)", s.tLevel);
    if (!IsNA(s.skewness)) pair("Skewness", s.skewness, "Signif Level (Sk=0)", s.skewLevel);
    // Describe sets kurtosis and Jarque-Bera together, so one NA test covers both lines.
    if (!IsNA(s.kurtosis)) {
      pair("Kurtosis (excess)", s.kurtosis, "Signif Level (Ku=0)", s.kurtLevel);
      pair("Jarque-Bera", s.jb, "Signif Level (JB=0)", s.jbLevel);
    }
    ++row;
  }
  if (fractiles) {
    ++row;
    // Two table entries per line; the eleventh, the median, gets a line of its own with the right
    // half empty.
    for (int i = 0; i < kFractileCount; i += 2) {
      report.AddText(row, 0, kCellLeft, kFractiles[i].label, kReportNoSpan);
      report.AddNumber(row, 1, kCellRight, (*fractiles)[static_cast<std::size_t>(i)]);
      if (i + 1 < kFractileCount) {
        report.AddText(row, 3, kCellLeft, kFractiles[i + 1].label, kReportNoSpan);
        report.AddNumber(row, 4, kCellRight, (*fractiles)[static_cast<std::size_t>(i + 1)]);
      }
      ++row;
    }
  }
  report.SetCurrentRow(row);
  report.FitColumns(0, 4);
  report.SetMinimumWidth(1, 1, 13);
  report.SetMinimumWidth(4, 4, 13);
  report.SetMinimumWidth(2, 2, 4);
  report.SetMinimumWidth(3, 3, 12);
}

}  // namespace

constexpr InstructionDeclaration kStatsDeclaration{
    kCodeStatistics, "STATISTICS", {typeid_::kSeriesReal, typeid_::kEntryRange}, ZOLT_OPTION_ROWS(STATS_OPTIONS), {}};

void ExecuteSTATS() {
  SERIES* series = SeriesField(1);
  if (!series) RaiseError(1210, "STATS");
  EntryRange range = SeriesRange(series, 2, kStatsSmpl);
  if (std::int32_t* words = CompileOption(kStatsWeight))
    range.weights = EvaluateOverRange(range, words, evalmode::kDropNegative);
  ApplyEntryMap(range, kStatsShuffle, series);
  range.Check();
  // Has to come before RealData, whose values over this range are read below.
  series->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* data = series->RealData();

  const bool moments = OptionSwitch(kStatsMoments);
  Summary s;
  // Runs even when MOM is off, because both counts published next depend on s.n.
  Describe(range, data, OptionSwitch(kStatsCentre), s);
  // Everything in the range that did not enter the moments, whether masked out or NA: a range of
  // 100 entries with 90 used gives 10.
  const std::int32_t missing = range.last - range.first + 1 - static_cast<std::int32_t>(s.n);
  PublishCount("%NOBS", static_cast<std::int32_t>(s.n));
  PublishCount("%NMISS", missing);
  if (moments) {
    Publish("%MEAN", s.mean);
    Publish("%VARIANCE", s.variance);
    Publish("%CDSTAT", s.t);
    Publish("%SIGNIF", s.tLevel);
    Publish("%SKEWNESS", s.skewness);
    Publish("%KURTOSIS", s.kurtosis);
    Publish("%JBSTAT", s.jb);
    Publish("%JBSIGNIF", s.jbLevel);
  }
  std::vector<double> fractiles;
  const bool withFractiles = OptionSwitch(kStatsFractiles);
  if (withFractiles) {
    fractiles = Fractiles(range, data);
    for (int i = 0; i < kFractileCount; ++i) Publish(kFractiles[i].variable, fractiles[static_cast<std::size_t>(i)]);
    Publish("%MEDIAN", fractiles.back());  // the table ends with p = 0.5
  }

  const bool print = OptionSwitch(kStatsPrint);
  const std::string window = OptionText(kStatsWindow);
  const bool hasWindow = Interpreter().optionValues[kStatsWindow].given != 0;
  // The reserved variables are already set here, so a run without printing still delivers its
  // results.
  if (!print && !hasWindow) return;
  // The window's text takes precedence over TITLE, and the series' name is used when neither was
  // written.
  std::string title = hasWindow ? window : OptionText(kStatsTitle);
  if (!hasWindow && Interpreter().optionValues[kStatsTitle].given == 0)
    title = StatisticsTitle("Statistics on Series %s", series);
  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  BuildReport(*report, range, title, s, missing, moments, withFractiles ? &fractiles : nullptr);
  OutputReport(report, hasWindow ? window.c_str() : nullptr);
}
