// CROSS: cross-correlations (or cross-covariances) of two series over a
// range of lags, with Ljung-Box Q-statistics over lag ranges.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "estimation/correlation/autocorrelations.h"
#include "estimation/statistics/moments.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/statistics/correlation_fields.h"
#include "instructions/statistics/lag_report.h"
#include "instructions/statistics/statistics_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"

namespace {

#define CROSS_OPTIONS(X) \
  X(kCrossPrint, "PRI", kSwitchOption, 1) \
  X(kCrossWindow, "WIN", typeid_::kString, 0) \
  X(kCrossTitle, "TIT", typeid_::kString, 0) \
  X(kCrossFrom, "FRO", typeid_::kInteger, -32766) \
  X(kCrossTo, "TO", typeid_::kInteger, -32766) \
  X(kCrossResults, "RES", typeid_::kSeriesRealByAddress, 0) \
  X(kCrossCovariances, "COV", kSwitchOption, 0) \
  X(kCrossCenter, "CEN", kSwitchOption, 1) \
  X(kCrossQStats, "QST", kSwitchOption, 0) \
  X(kCrossSpan, "SPA", kSwitchOption, 0) \
  X(kCrossDfc, "DFC", typeid_::kInteger, 0) \
  X(kCrossPicture, "PIC", typeid_::kString, 0) \
  X(kCrossOrganize, "ORG", kChoiceOption, 0, "ROW COL")
ZOLT_OPTION_ENUM(CrossOption, CROSS_OPTIONS);

// Deviations over every entry of the range (the mask is not applied here;
// a missing value gives 0); returns the sum of squares.
double Deviations(const double* data, const EntryRange& range, double mean, std::vector<double>& d) {
  const std::int64_t n = static_cast<std::int64_t>(range.last) - range.first + 1;
  d.resize(static_cast<std::size_t>(n));
  double squares = 0.0;
  // d counts from 0 while data is indexed by entry, so d[i] belongs to entry range.first + i.
  // Putting 0 for a missing value, not dropping it, keeps the two series aligned and makes its
  // later products add nothing.
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = data[range.first + i];
    d[static_cast<std::size_t>(i)] = IsNA(x) ? 0.0 : x - mean;
    squares += d[static_cast<std::size_t>(i)] * d[static_cast<std::size_t>(i)];
  }
  return squares;
}

// The lag range: parameters 5 and 6, else FRO and TO, else -A .. A.
std::pair<std::int32_t, std::int32_t> LagRange(std::int32_t n) {
  const std::int32_t automatic = AutomaticLags(n);
  std::int32_t first = IntegerParameter(5, kEntryNotGiven);
  std::int32_t last = IntegerParameter(6, kEntryNotGiven);
  // Each end falls back on its own: FRO matters only when parameter 5 is absent, and its table
  // default is not read because OptionWritten is tested first.
  if (first == kEntryNotGiven) first = OptionWritten(kCrossFrom) ? OptionInteger(kCrossFrom) : kEntryNotGiven;
  if (last == kEntryNotGiven) last = OptionWritten(kCrossTo) ? OptionInteger(kCrossTo) : kEntryNotGiven;
  if (first == kEntryNotGiven) first = -automatic;
  if (last == kEntryNotGiven) last = automatic;
  // Also catches one given end lying beyond the automatic other: 40 entries and FRO=12 give
  // 12..10, turned into 10..12.
  if (first > last) std::swap(first, last);
  return {first, last};
}

// The Q rows: for each J, the positive lags, the negative lags and the
// two-sided range up to J.
std::vector<QRow> CrossQRows(const std::vector<double>& values, std::int32_t first, std::int32_t last,
                             std::int32_t nobs) {
  // With first = -4, r[-4] is values[0] and r[0] is values[4].
  const double* r = values.data() - first;  // indexed by lag
  const std::int32_t dfc = OptionInteger(kCrossDfc);
  // The longest distance from lag 0 on either side. As first <= last it cannot be negative, and
  // where only lag 0 was asked for it is raised to 1, since a step of 0 would keep the loop below
  // from ending.
  std::int32_t extent = std::max(last, -first);
  if (extent == 0) extent = 1;
  const std::int32_t span = OptionSwitch(kCrossSpan) ? 1 : extent;
  std::vector<QRow> rows;
  auto add = [&](std::int32_t k1, std::int32_t k2) {
    QRow q;
    q.first = k1;
    q.last = k2;
    q.statistic = LjungBoxQ(r, k1, k2, nobs, dfc, &q.significance);
    // The number of lags in the range less DFC: -4..8 with DFC 0 gives 13.
    q.df = k2 - dfc - k1 + 1;
    rows.push_back(q);
  };
  // U and V cut J to the lags that were computed. For lags -4..8 without SPA, J is 8 and the rows
  // are 1..8, -4..-1 and -4..8. The two-sided row comes last, and at J = extent it covers
  // first..last, which is the row ExecuteCROSS publishes.
  for (std::int32_t J = span; J <= extent; J += span) {
    const std::int32_t U = std::min(last, J);
    const std::int32_t V = std::max(first, -J);
    if (V <= 0 && U > 0) add(1, U);
    if (U >= 0 && V < 0) add(V, -1);
    add(V, U);
  }
  return rows;
}

void BuildReport(const char* name1, const char* name2, const EntryRange& range, bool covariance,
                 const std::vector<double>& values, std::int32_t first, std::int32_t last,
                 const std::vector<QRow>* qrows) {
  const LagReportLayout layout = ReadLagReportLayout(kCrossPrint, kCrossWindow, kCrossOrganize);
  if (!layout.Wanted()) return;
  const bool columns = layout.columns;

  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  std::string title = OptionText(kCrossTitle);
  if (title.empty())
    title =
        std::string("Cross ") + (covariance ? "Covariances" : "Correlations") + " of Series " + name1 + " and " + name2;
  const std::int32_t row = AddReportHeading(report, title.c_str(), range.first, range.last);
  AddLagBlock(report, values.data(), first, last, row, 1, columns, "Cross ACF", nullptr);
  std::int32_t rows = 0, cols = 0;
  report->GetExtent(rows, cols);
  // The format covers only the lag block, as the Q rows are not in the report yet and rows - 1 is
  // still its last row.
  FormatLagBlocks(report, OptionText(kCrossPicture).c_str(), values.data(), static_cast<std::int32_t>(values.size()),
                  rows - 1);
  const std::int32_t qRow = rows;
  if (qrows) {
    report->SetCurrentRow(rows);
    AddQStatisticHeader(report, "Ljung-Box Q-Statistics", "Lag Range");
    for (const QRow& q : *qrows) AddQStatisticRow(report, q.first, q.last, q.statistic, q.significance);
  }
  FinishReport(report, qRow + 2);
  EmitReport(report, layout);
}

}  // namespace

constexpr InstructionDeclaration kCrossDeclaration{
    kCodeCross,
    "CROSS",
    {typeid_::kSeriesReal, typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kInteger, typeid_::kInteger,
     typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(CROSS_OPTIONS),
    {{"COR", "RES"}}};

void ExecuteCROSS() {
  SERIES* x1 = SeriesField(1);
  SERIES* x2 = SeriesField(2);
  if (!x1 || !x2) RaiseError(506);
  // The range takes positions 3 and 4, which is why LagRange reads 5 and 6 and the result series
  // is 7.
  EntryRange range = RangeFromParameters(3);
  range.DefaultFromSeries(x1, 0);
  range.DefaultFromSeries(x2, 0);
  range.ApplySmplExclusion();
  range.Check();
  x1->MakeRangeAvailable({range.first, range.last}, "Using");
  x2->MakeRangeAvailable({range.first, range.last}, "Using");
  const std::int32_t n = range.last - range.first + 1;

  const double* data1 = x1->RealData();
  const double* data2 = x2->RealData();
  double m1[2], m2[2];
  // The moments are computed even without CEN: a zero return for either series stops here with the
  // empty-range error.
  if (ComputeMoments(range, data1, 1, 0, m1) == 0 || ComputeMoments(range, data2, 1, 0, m2) == 0) RaiseEmptyRange();
  const bool center = OptionSwitch(kCrossCenter);
  std::vector<double> d1, d2;
  // Without CEN the mean is taken as 0, so raw values are multiplied and ss1 and ss2 are plain
  // sums of squares.
  const double ss1 = Deviations(data1, range, center ? m1[1] : 0.0, d1);
  const double ss2 = Deviations(data2, range, center ? m2[1] : 0.0, d2);
  const std::int32_t nobs = range.CountIncluded();
  SetReservedScalar("%NOBS", &nobs);

  const bool covariance = OptionSwitch(kCrossCovariances);
  double scale;
  if (covariance) {
    // Divides by n at every lag, not by the n - |k| products summed there.
    scale = 1.0 / n;
  } else {
    const double product = ss1 * ss2;
    // A constant series has a zero sum of squares once centered, which would make the scale
    // infinite; covariances need no such division and go on.
    if (product == 0.0) RaiseError(1407);
    scale = 1.0 / std::sqrt(product);
  }

  const auto [first, last] = LagRange(n);
  // Widened to 64 bits so that the subtraction cannot overflow for ends far apart.
  std::vector<double> values(static_cast<std::size_t>(std::int64_t{last} - first + 1));
  for (std::int32_t k = first; k <= last; ++k) {
    // A positive k pairs the first series at t + k with the second at t.
    const std::int64_t shift = std::abs(static_cast<std::int64_t>(k));
    const double* a = k >= 0 ? d1.data() + shift : d1.data();
    const double* b = k >= 0 ? d2.data() : d2.data() + shift;
    double sum = 0.0;
    // Sums the n - |k| overlapping pairs: with n = 100, k = 3 pairs d1[t + 3] with d2[t] for t =
    // 0..96, and k = -3 pairs d1[t] with d2[t + 3].
    for (std::int64_t t = 0; t + shift < n; ++t) sum += a[t] * b[t];
    values[static_cast<std::size_t>(k - first)] = scale * sum;
  }

  SERIES* results = OptionSeries(kCrossResults);
  if (!results) results = SeriesField(7);
  // Entry 1 holds lag first, not lag 0: with lags -4..8, lag 0 is at entry 5.
  StoreLagValues(results, values);

  const bool qstats = OptionSwitch(kCrossQStats);
  std::vector<QRow> qrows;
  if (qstats) qrows = CrossQRows(values, first, last, nobs);
  BuildReport(x1->DisplayName(), x2->DisplayName(), range, covariance, values, first, last, qstats ? &qrows : nullptr);
  if (qstats) {
    // The reserved variables keep the last two-sided statistic.
    PublishQ(qrows.empty() ? nullptr : &qrows.back());
  }
}
