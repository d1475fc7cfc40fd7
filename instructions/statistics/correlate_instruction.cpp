// CORRELATE: autocorrelations (or autocovariances) of one series with
// partial and inverse autocorrelations, their standard errors and
// Ljung-Box Q-statistics.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/spread_report.h"
#include "estimation/correlation/autocorrelations.h"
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

// The enum and the declaration's option rows both expand this one list, so an option added or
// moved here keeps its number and its table row in step. The fourth argument is the default; NUM
// starts at 0, which ExecuteCORRELATE reads as not given.
#define CORRELATE_OPTIONS(X) \
  X(kCorrelatePrint, "PRI", kSwitchOption, 1) \
  X(kCorrelateWindow, "WIN", typeid_::kString, 0) \
  X(kCorrelateTitle, "TIT", typeid_::kString, 0) \
  X(kCorrelateNumber, "NUM", typeid_::kInteger, 0) \
  X(kCorrelateResults, "RES", typeid_::kSeriesRealByAddress, 0) \
  X(kCorrelatePartials, "PAR", typeid_::kSeriesRealByAddress, 0) \
  X(kCorrelateInverse, "INV", typeid_::kSeriesRealByAddress, 0) \
  X(kCorrelateStdErrs, "STD", typeid_::kSeriesRealByAddress, 0) \
  X(kCorrelateCovariances, "COV", kSwitchOption, 0) \
  X(kCorrelateCenter, "CEN", kSwitchOption, 1) \
  X(kCorrelateMethod, "MET", kChoiceOption, 2, "YUL BUR") \
  X(kCorrelateQStats, "QST", kSwitchOption, 0) \
  X(kCorrelateSpan, "SPA", kSwitchOption, 0) \
  X(kCorrelateDfc, "DFC", typeid_::kInteger, 0) \
  X(kCorrelatePicture, "PIC", typeid_::kString, 0) \
  X(kCorrelateOrganize, "ORG", kChoiceOption, 0, "ROW COL")
ZOLT_OPTION_ENUM(CorrelateOption, CORRELATE_OPTIONS);
// Choices are numbered from 1 in the order of the MET words, so YUL is 1; the default of 2 means
// Burg runs unless YUL is asked for.
constexpr int kMethodYule = 1;

// Index k of each vector is lag k, with lag 0 in front. A vector that was not asked for stays
// empty, and StoreLagValues then does nothing with it.
struct Outputs {
  std::vector<double> acf, pacf, iacf, se;
};

// Q over lags 1..m for m = S, 2S, ... up to the lags (S = 1 with SPA).
std::vector<QRow> CorrelateQRows(const std::vector<double>& acf, std::int32_t lags, std::int32_t nobs) {
  std::vector<QRow> rows;
  if (lags < 1) return rows;
  // Q always from correlations, whatever the results hold.
  std::vector<double> r(acf);
  // Divides the copy by the untouched acf[0]; dividing one vector in place by its own first
  // element would turn that element into 1 at the first step and leave the other lags unscaled.
  // For correlations acf[0] is already 1 and nothing changes.
  for (double& v : r) v /= acf[0];
  const std::int32_t dfc = OptionInteger(kCorrelateDfc);
  // The step is 1 or the full lag count, so the last row always ends at lags: with 12 lags, SPA
  // gives 12 rows and its absence one row over 1..12.
  const std::int32_t span = OptionSwitch(kCorrelateSpan) ? 1 : lags;
  for (std::int32_t m = span; m <= lags; m += span) {
    QRow q;
    q.first = 1;
    q.last = m;
    q.statistic = LjungBoxQ(r.data(), 1, m, nobs, dfc, &q.significance);
    q.df = m - dfc;
    rows.push_back(q);
  }
  return rows;
}

void BuildReport(const char* seriesName, const EntryRange& range, std::int32_t lags, bool covariance,
                 const Outputs& out, bool partials, bool inverse, bool stdErrs, const std::vector<QRow>* qrows) {
  const LagReportLayout layout = ReadLagReportLayout(kCorrelatePrint, kCorrelateWindow, kCorrelateOrganize);
  if (!layout.Wanted()) return;
  // A table of no lag would say nothing (CORRELATE y x z, x and z read as
  // entry numbers, gives three entries): it is told instead.
  if (lags < 1 && !covariance) {
    // Only the table is skipped: the caller has stored the series by now and still publishes Q
    // after this return.
    ReportWarning(3520, seriesName, static_cast<long>(range.last - range.first + 1));
    return;
  }
  const bool columns = layout.columns;

  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  std::string title = OptionText(kCorrelateTitle);
  if (title.empty()) title = std::string("Correlations of Series ") + seriesName;
  std::int32_t row = AddReportHeading(report, title.c_str(), range.first, range.last);

  const char* word = covariance ? "Autocovariances" : "Autocorrelations";
  const std::string partialLabel = std::string("Partial ") + word;
  const std::string inverseLabel = std::string("Inverse ") + word;
  // Lag 0 is shown for covariances, where it is the variance, and left out for correlations, where
  // it is 1 by definition.
  const std::int32_t firstLag = covariance ? 0 : 1;
  const std::int32_t start = row;
  std::int32_t block = 0;
  std::vector<double> shown;
  // Adds one block and keeps its values for the common format. In columns the blocks share the
  // same start row and differ by block number; in rows each begins at the current extent, below
  // the one before. Whole vectors go into shown, so the lag 0 element is in it even when it is not
  // printed.
  auto add = [&](const std::vector<double>& values, const char* shortLabel, const char* longLabel) {
    ++block;
    std::int32_t rows = 0, cols = 0;
    report->GetExtent(rows, cols);
    AddLagBlock(report, values.data() + firstLag, firstLag, lags, columns ? start : rows, block, columns, shortLabel,
                longLabel);
    shown.insert(shown.end(), values.begin(), values.end());
  };
  add(out.acf, "ACF", word);
  if (partials) add(out.pacf, "PACF", partialLabel.c_str());
  if (inverse) add(out.iacf, "IACF", inverseLabel.c_str());
  if (stdErrs && columns) add(out.se, "StdErrs", nullptr);

  std::int32_t rows = 0, cols = 0;
  report->GetExtent(rows, cols);
  FormatLagBlocks(report, OptionText(kCorrelatePicture).c_str(), shown.data(), static_cast<std::int32_t>(shown.size()),
                  rows - 1);
  const std::int32_t qRow = rows;
  if (qrows) {
    report->SetCurrentRow(rows);
    // From Burg's autocorrelations, Q is not the textbook (Yule-Walker)
    // statistic other packages print: the title says which it is.
    AddQStatisticHeader(report,
                        OptionChoice(kCorrelateMethod) == kMethodYule ? "Ljung-Box Q-Statistics"
                                                                      : "Ljung-Box Q-Statistics (Burg autocorrelations)",
                        "Lags");
    for (const QRow& q : *qrows) {
      report->AddInteger(kReportCurrentRow, 0, kCellRight, q.last);
      report->AddNumber(kReportCurrentRow, 1, kCellRight, q.statistic);
      if (q.df >= 1) report->AddNumber(kReportCurrentRow, 2, kCellRight, q.significance);
      report->AdvanceCurrentRow(1);
    }
  }
  FinishReport(report, qRow + 2);
  EmitReport(report, layout);
}

}  // namespace

constexpr InstructionDeclaration kCorrelateDeclaration{
    kCodeCorrelate,
    "CORRELATE",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(CORRELATE_OPTIONS),
    {{"COR", "RES"}}};

void ExecuteCORRELATE() {
  SERIES* series = SeriesField(1);
  if (!series) RaiseError(506);
  EntryRange range = RangeFromParameters(2);
  range.DefaultFromSeries(series, 0);
  range.ApplySmplExclusion();
  range.Check();
  series->MakeRangeAvailable({range.first, range.last}, "Using");
  const std::int32_t n = range.last - range.first + 1;
  const std::int32_t number = OptionInteger(kCorrelateNumber);
  // Lags stop at n - 1, the longest distance inside the range: NUM=40 on 25 entries gives 24, and
  // no NUM gives AutomaticLags(25) = 6.
  const std::int32_t lags = number >= 1 ? std::min(number, n - 1) : AutomaticLags(n);

  SERIES* results = OptionSeries(kCorrelateResults);
  // The entry range fills positions 2 and 3, so the result series is the fourth parameter; RES
  // wins over it when both are written.
  if (!results) results = SeriesField(4);
  SERIES* partials = OptionSeries(kCorrelatePartials);
  SERIES* inverse = OptionSeries(kCorrelateInverse);
  SERIES* stdErrs = OptionSeries(kCorrelateStdErrs);
  const bool covariance = OptionSwitch(kCorrelateCovariances);
  const bool center = OptionSwitch(kCorrelateCenter);

  Outputs out;
  const auto size = static_cast<std::size_t>(lags) + 1;
  out.acf.assign(size, 0.0);
  if (partials) out.pacf.assign(size, 0.0);
  if (inverse) out.iacf.assign(size, 0.0);
  std::int32_t nobs = 0;
  const double* data = series->RealData();
  // Both estimators take the same arguments; a null pointer stands for partial or inverse values
  // nobody asked for, whose vectors have no storage. A zero result raises 1407 before any output
  // series is written.
  const int ok =
      OptionChoice(kCorrelateMethod) == kMethodYule
          ? ComputeAutocorrelations(data, range, lags, center, out.acf.data(), partials ? out.pacf.data() : nullptr,
                                    inverse ? out.iacf.data() : nullptr, covariance, &nobs)
          : BurgAutocorrelations(data, range, lags, center, out.acf.data(), partials ? out.pacf.data() : nullptr,
                                 inverse ? out.iacf.data() : nullptr, covariance, &nobs);
  if (!ok) RaiseError(1407);
  if (!covariance) out.acf[0] = 1.0;
  SetReservedScalar("%NOBS", &nobs);

  if (stdErrs) {
    out.se.assign(size, 0.0);
    double sum = 0.0;
    for (std::int32_t k = 1; k <= lags; ++k) {
      // The square of lag k joins the sum after its use, so the error at lag k rests on lags below
      // k. With nobs 100 and acf[1] = 0.5, lag 1 gives sqrt(1/100) = 0.1 and lag 2 sqrt(1.5/100) =
      // 0.122.
      out.se[k] = std::sqrt((1.0 + 2.0 * sum) / nobs);
      sum += out.acf[k] * out.acf[k];
    }
  }
  StoreLagValues(results, out.acf);
  StoreLagValues(partials, out.pacf);
  StoreLagValues(inverse, out.iacf);
  StoreLagValues(stdErrs, out.se);

  const bool qstats = OptionSwitch(kCorrelateQStats);
  std::vector<QRow> qrows;
  if (qstats) qrows = CorrelateQRows(out.acf, lags, nobs);
  BuildReport(series->DisplayName(), range, lags, covariance, out, partials != nullptr, inverse != nullptr,
              stdErrs != nullptr, qstats ? &qrows : nullptr);
  // With no lag there is no row and PublishQ gets null; otherwise the last row, over all lags, is
  // the one kept.
  if (qstats) PublishQ(qrows.empty() ? nullptr : &qrows.back());
}
