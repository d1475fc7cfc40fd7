// ESMOOTH: exponential smoothing of one series with given or estimated
// constants, an optional choice among the trend and seasonal forms by the
// Schwarz criterion, the smoothed components and the forecasts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/output/publish.h"
#include "estimation/smoothing/exponential_smoothing.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "core/messages/range_errors.h"

namespace {

// Choice options are numbered from 1 in the order of their words, so TREND gives 1 for NON up to 4
// for SEL. The constants and name tables below rely on that order.
#define ESMOOTH_OPTIONS(X) \
  X(kEsmoothTrend, "TRE", kChoiceOption, 1, "NON LIN EXP SEL") \
  X(kEsmoothSeasonal, "SEA", kChoiceOption, 1, "NON ADD MUL SEL") \
  X(kEsmoothAlpha, "ALP", typeid_::kReal, 0) \
  X(kEsmoothGamma, "GAM", typeid_::kReal, 0) \
  X(kEsmoothDelta, "DEL", typeid_::kReal, 0) \
  X(kEsmoothEstimate, "EST", kSwitchOption, 0) \
  X(kEsmoothSpan, "SPA", typeid_::kInteger, 0) \
  X(kEsmoothSmoothed, "SMO", typeid_::kSeriesRealByAddress, 0) \
  X(kEsmoothFactors, "FAC", typeid_::kSeriesRealByAddress, 0) \
  X(kEsmoothResids, "RES", typeid_::kSeriesRealByAddress, 0) \
  X(kEsmoothFitted, "FIT", typeid_::kSeriesRealByAddress, 0) \
  X(kEsmoothForecast, "FOR", typeid_::kSeriesRealByAddress, 0) \
  X(kEsmoothPrint, "PRI", kSwitchOption, 1) \
  X(kEsmoothConstrain, "CON", kSwitchOption, 0) \
  X(kEsmoothInitial, "INI", kChoiceOption, 1, "FUL STA") \
  X(kEsmoothSteps, "STE", typeid_::kInteger, 0) \
  X(kEsmoothWindow, "WIN", typeid_::kString, 0)
ZOLT_OPTION_ENUM(EsmoothOption, ESMOOTH_OPTIONS);
// The place of SEL in both word lists; a form added before it moves this number as well.
constexpr std::int32_t kSelect = 4;
constexpr std::int32_t kInitialStart = 2;
// Forecast horizons beyond this reach past any series.
constexpr std::int32_t kMaxSteps = 1000000;
constexpr std::int32_t kEsmoothTitleFlags = kCellSpans | kCellLeft;
constexpr std::int32_t kEsmoothHeaderFlags = 8;

// Indexed by the choice less 1, here and in the seasonal names. There is no entry for SEL, so only
// a form settled by the loop may be looked up.
const char* const kTrendNames[] = {"None", "Linear", "Exponential"};
const char* const kSeasonalNames[] = {"None", "Additive", "Multiplicative"};

// The path is usable only when ok is true, and the search tells something only about an estimated
// fit.
struct Fit {
  SmoothingModel model;
  SmoothingPath path;
  SmoothingSearch search;
  bool ok = false;
};

// Fits one combination: the initial values, then the recursion with the
// given constants or the estimated ones.
Fit FitCombination(const SmoothingData& data, SmoothingModel model, bool estimate, bool admissible) {
  Fit fit;
  // A component the model lacks gets a zero constant, whatever the caller passed in, so the given
  // or default value cannot leak into the recursion.
  if (model.trend == kTrendNone) model.g = 0.0;
  if (model.seasonal == kSeasonalNone) model.d = 0.0;
  SmoothingStart start;
  if (SmoothingInitialValues(data, model, start))
    fit.ok = estimate ? EstimateSmoothing(data, model, start, admissible, fit.path, fit.search)
                      : RunSmoothing(data, model, start, admissible, fit.path);
  // Stored after the run, so that the fit carries the constants as the estimation left them.
  // ExecuteESMOOTH reports them and restarts from them.
  fit.model = model;
  return fit;
}

// The Schwarz criterion, lower being better: with n = 100, a sum of squares of 50 and 2 constants
// it is 100 * log(0.5) + 2 * log(100), about -60.1. A failed fit yields NA, which the selection
// never prefers to a number.
double Sbc(const Fit& fit, std::int32_t n) {
  if (!fit.ok) return NAValue;
  return n * std::log(fit.path.ssr / n) + fit.model.ConstantCount() * std::log(static_cast<double>(n));
}

// The member pointer picks which component of the path is written, and the output is indexed by
// entry number. A null target or an empty range writes nothing, so callers can pass an option's
// series without testing it.
void WriteSeries(SERIES* target, const SmoothingPath& path, std::int32_t first, std::int32_t last,
                 double (SmoothingPath::*value)(std::int32_t) const) {
  if (!target || last < first) return;
  auto* out = reinterpret_cast<double*>(target->PrepareForWrite({first, last}));
  for (std::int32_t t = first; t <= last; ++t) out[t] = (path.*value)(t);
}

// Constants estimated without CONSTRAIN may leave [0, 1], where the
// smoothing is no weighted average any more: one warning names them all.
void WarnConstantsOutside(const SmoothingModel& m, double gamma, double delta) {
  std::string outside;
  // The bounds 0 and 1 themselves pass, and so does NA, which stands for a ratio that is
  // undefined. The names are joined into one text, such as "Alpha 1.2, Gamma -0.1".
  auto check = [&outside](const char* name, double value) {
    if (IsNA(value) || (value >= 0.0 && value <= 1.0)) return;
    char text[64];
    FormatToBuffer(text, sizeof text, "%s %.6lg", name, value);
    outside += (outside.empty() ? "" : ", ") + std::string(text);
  };
  check("Alpha", m.alpha);
  if (m.trend != kTrendNone) check("Gamma", gamma);
  if (m.seasonal != kSeasonalNone) check("Delta", delta);
  if (!outside.empty()) ReportWarning(3151, outside.c_str());
}

// The default start fits one line over the whole sample, which a long
// series with a stochastic trend wanders far from: the search then buys
// the fit back with an alpha near 1, and the sum of squares stays far
// above that of the same model started from the first entries. Fitting
// that start too tells; 3322 gives both sums when it is the better start
// by far.
constexpr double kFarWorse = 2.0;

// Refits the same form from the early start, beginning the search at the constants already found.
// A sum of 500 against 200 warns, since it exceeds 2 * 200, while 350 does not. The copy of the
// data keeps the caller's start as it was, and the reported fit is not replaced.
void CompareWithEarlyStart(const SmoothingData& data, const Fit& full, bool admissible) {
  SmoothingData early = data;
  early.startInitial = true;
  const Fit started = FitCombination(early, full.model, true, admissible);
  if (started.ok && full.path.ssr > kFarWorse * started.path.ssr)
    ReportWarning(3322, full.path.ssr, started.path.ssr);
}

}  // namespace

// The entry range takes up two fields, 2 and 3, which is why the forecast series is field 4 and
// the number of steps is read as parameter 5.
constexpr InstructionDeclaration kEsmoothDeclaration{
    kCodeEsmooth,
    "ESMOOTH",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(ESMOOTH_OPTIONS),
    {},
    {},
    {"WIN"}};

// Settles the range and the forms, fits the candidate combinations, then reports and stores the
// chosen one. With given constants a single run does it; with estimation the same loop covers one
// form or up to nine.
void ExecuteESMOOTH() {
  SERIES* series = SeriesField(1);
  if (!series) RaiseError(1210, "ESMOOTH");
  std::int32_t trendChoice = OptionChoice(kEsmoothTrend);
  std::int32_t seasonalChoice = OptionChoice(kEsmoothSeasonal);
  EntryRange range = RangeFromParameters(2);
  // Tested before the defaults are filled in, so this error concerns only two ends the user gave.
  if (range.first != kEntryNotGiven && range.last != kEntryNotGiven && range.last < range.first)
    RaiseReversedRange(range.first, range.last);
  range.DefaultFromSeries(series, 0);
  // SMPL fills in only when the series has left an end unknown. Exclusions and missing values are
  // masked afterwards, once the range they apply to is settled.
  if (range.first == kEntryNotGiven || range.last == kEntryNotGiven) range.ApplySmplDefaults();
  range.ApplySmplExclusion();
  range.MaskMissing(series, 0);
  range.Check();

  const std::int32_t n = range.last - range.first + 1;
  const std::int32_t span = OptionWritten(kEsmoothSpan) ? OptionInteger(kEsmoothSpan) : 0;
  // A period longer than the data has factors no entry could estimate.
  if (span > n) RaiseError(1501, "SPAN", static_cast<long>(span), 0L, static_cast<long>(n));
  // A span that is absent, zero or negative falls back on the calendar.
  const std::int32_t period = span >= 1 ? span : CalendarPeriods();
  // With one period a year there is no season to tell apart. This also overrides SEL, so that
  // SEASONAL=SEL alone then no longer counts as a selection.
  if (period == 1) seasonalChoice = kSeasonalNone;

  series->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* y = series->RealData();
  // Multiplicative seasonals and exponential trends need data above zero. Masked entries do not
  // count, and the negated comparison also rejects a NaN.
  bool positive = true;
  for (std::int32_t t = range.first; t <= range.last && positive; ++t)
    if ((!range.mask || range.Flag(t)) && !(y[t] > 0.0)) positive = false;
  // Only forms asked for by name are replaced and warned about here; under SEL the loop below
  // passes over them silently.
  if (!positive && (trendChoice == kTrendExponential || seasonalChoice == kSeasonalMultiplicative)) {
    ReportWarning(1207, series->Name());
    if (trendChoice == kTrendExponential) trendChoice = kTrendLinear;
    if (seasonalChoice == kSeasonalMultiplicative) seasonalChoice = kSeasonalAdditive;
  }

  const std::int32_t stepsParameter = IntegerParameter(5, 0);
  // A positive parameter wins over STEPS. With the parameter absent or 0, STEPS=8 gives 8 and
  // STEPS=-3 gives 0, meaning no forecasts.
  const std::int32_t steps =
      stepsParameter > 0 ? stepsParameter : (OptionWritten(kEsmoothSteps) ? std::max(OptionInteger(kEsmoothSteps), 0) : 0);
  if (steps > kMaxSteps) RaiseError(1501, "STEPS", static_cast<long>(steps), 0L, static_cast<long>(kMaxSteps));
  SmoothingData data;
  data.y = y;
  data.range = range;
  data.period = period;
  data.steps = steps;
  data.startInitial = OptionChoice(kEsmoothInitial) == kInitialStart;

  SmoothingModel given;
  // The model holds products, not the constants as users write them: g is gamma * alpha and d is
  // (1 - alpha) * delta. With the defaults of 0.3 these are 0.09 and 0.21, and the report later
  // divides them back to 0.3 each.
  given.alpha = OptionRealValue(kEsmoothAlpha, 0.3);
  given.g = OptionRealValue(kEsmoothGamma, 0.3) * given.alpha;
  given.d = (1.0 - given.alpha) * OptionRealValue(kEsmoothDelta, 0.3);

  // Selection and CONSTRAIN both imply estimation. A run with given constants prints no report,
  // even with PRINT on.
  const bool select = trendChoice == kSelect || seasonalChoice == kSelect;
  const bool estimate = OptionSwitch(kEsmoothEstimate) || OptionSwitch(kEsmoothConstrain) || select;
  const bool admissible = estimate && OptionSwitch(kEsmoothConstrain);
  const bool report = estimate && OptionSwitch(kEsmoothPrint);

  SPREADREPORT* grid = nullptr;
  std::int32_t row = 0;
  if (report) {
    grid = new SPREADREPORT_TEMP(1);
    grid->AddTextF(row++, 0, kReportLast, kEsmoothTitleFlags, "Exponential Smoothing for Series %s", series->Name());
    if (select) {
      grid->AddText(row++, 0, kEsmoothTitleFlags, "Model Selection", kReportLast);
      const char* headers[] = {"TREND", "SEASONAL", "SumSquares", "SBC"};
      for (std::int32_t c = 0; c < 4; ++c)
        grid->AddText(row, c, kEsmoothHeaderFlags | (c >= 2 ? kCellRight : 0), headers[c], kReportNoSpan);
      ++row;
    }
  }

  Fit best;
  double bestSbc = NAValue;
  bool haveBest = false;
  for (std::int32_t trend = kTrendNone; trend <= kTrendExponential; ++trend)
    for (std::int32_t seasonal = kSeasonalNone; seasonal <= kSeasonalMultiplicative; ++seasonal) {
      // Outside SEL just the requested form gets through, so without any selection the loop fits
      // exactly one combination.
      if (trendChoice != kSelect && trend != trendChoice) continue;
      if (seasonalChoice != kSelect && seasonal != seasonalChoice) continue;
      if (!positive && (trend == kTrendExponential || seasonal == kSeasonalMultiplicative)) continue;
      SmoothingModel model = given;
      model.trend = trend;
      model.seasonal = seasonal;
      Fit fit = FitCombination(data, model, estimate, admissible);
      // A failure with given constants is final, while a failed estimation only leaves NA in its
      // row and lets the other candidates go on.
      if (!fit.ok && !estimate) RaiseError(1208, series->Name());
      const double sbc = Sbc(fit, n);
      const double ssr = fit.ok ? fit.path.ssr : NAValue;
      // The first candidate is taken even if it failed, so best is always set; after that only a
      // strictly lower criterion replaces it. For NA, -40, -55, -55 the third is kept, so a tie
      // goes to the form tried earlier.
      if (!haveBest || (!IsNA(sbc) && (IsNA(bestSbc) || sbc < bestSbc))) {
        best = std::move(fit);
        bestSbc = sbc;
        haveBest = true;
      }
      if (report && select) {
        grid->AddText(row, 0, 0, kTrendNames[trend - 1], kReportNoSpan);
        grid->AddText(row, 1, 0, kSeasonalNames[seasonal - 1], kReportNoSpan);
        grid->AddNumber(row, 2, kCellRight, ssr);
        grid->AddNumber(row, 3, kCellRight, sbc);
        ++row;
      }
    }
  if (!best.ok) RaiseError(1208, series->Name());
  if (select) {
    row += 2;
    // The winner is estimated again, with the search starting from the constants it ended on, and
    // everything below uses this second fit.
    best = FitCombination(data, best.model, estimate, admissible);
    if (!best.ok) RaiseError(1208, series->Name());
  }
  // A reference into best, like path further down, so best must not be assigned again from here
  // on.
  const SmoothingModel& m = best.model;
  // Undoes the products set up in given. Alpha 0 or 1 would divide by zero, so the ratio is NA
  // there.
  const double gamma = m.alpha != 0.0 ? m.g / m.alpha : NAValue;
  const double delta = m.alpha != 1.0 ? m.d / (1.0 - m.alpha) : NAValue;

  if (report) {
    grid->AddTextF(row++, 0, kReportLast, kEsmoothTitleFlags, "Model with TREND=%s , SEASONAL=%s", kTrendNames[m.trend - 1],
                   kSeasonalNames[m.seasonal - 1]);
    grid->AddText(row, 0, kCellLeft, "Alpha (level)", kReportNoSpan);
    grid->AddNumber(row++, 1, kCellRight, m.alpha);
    if (m.trend != kTrendNone) {
      grid->AddText(row, 0, kCellLeft, "Gamma (trend)", kReportNoSpan);
      grid->AddNumber(row++, 1, kCellRight, gamma);
    }
    if (m.seasonal != kSeasonalNone) {
      grid->AddText(row, 0, kCellLeft, "Delta (seasonal)", kReportNoSpan);
      grid->AddNumber(row++, 1, kCellRight, delta);
    }
    grid->FormatBlock(kReportFirst, kReportLast, 2, 2, 10);
    grid->FormatBlock(kReportFirst, kReportLast, 3, 3, 7);
    OutputReport(grid, nullptr);
    PrintOutput("\n");
  }
  // Given constants are not checked here, and constrained ones need no warning.
  if (estimate && !admissible) WarnConstantsOutside(m, gamma, delta);
  if (estimate && !data.startInitial) CompareWithEarlyStart(data, best, admissible);
  // Constants the search left still moving are no minimum: never shown as one.
  if (!best.search.settled) ReportWarning(3190, static_cast<long>(best.search.rounds), best.search.lastMove);

  const SmoothingPath& path = best.path;
  WriteSeries(OptionSeries(kEsmoothSmoothed), path, range.first, range.last, &SmoothingPath::Level);
  WriteSeries(OptionSeries(kEsmoothFactors), path, range.first, range.last, &SmoothingPath::Seasonal);
  WriteSeries(OptionSeries(kEsmoothResids), path, range.first, range.last, &SmoothingPath::Error);
  WriteSeries(OptionSeries(kEsmoothFitted), path, range.first, range.last, &SmoothingPath::Fitted);
  // Cleared first, so that entries outside the range do not keep residuals of an earlier
  // estimation.
  if (SERIES* resids = ResidualsSeries()) {
    resids->FillWithMissing();
    WriteSeries(resids, path, range.first, range.last, &SmoothingPath::Error);
  }
  // The fourth parameter wins over the FORECAST option.
  SERIES* forecasts = FieldGiven(4) ? SeriesField(4) : OptionSeries(kEsmoothForecast);
  if (forecasts && steps > 0) {
    // Extends the same path past the sample, so Fitted can then be read there: with the range
    // ending at 100 and 8 steps, entries 101 to 108 are written.
    ForecastSmoothing(data, m, best.path);
    WriteSeries(forecasts, best.path, range.last + 1, range.last + steps, &SmoothingPath::Fitted);
  }

  SetReservedScalar("%NOBS", &n);
  PublishReservedReal("%RSS", path.ssr);
  PublishReservedReal("%SSERROR", path.ssr);
  // A constant the model has no use for, or one its ratio leaves undefined
  // (gamma at alpha 0, delta at alpha 1), is NA, never an earlier value.
  PublishReservedReal("%ESALPHA", m.alpha);
  PublishReservedReal("%ESGAMMA", m.trend != kTrendNone ? gamma : NAValue);
  PublishReservedReal("%ESDELTA", m.seasonal != kSeasonalNone ? delta : NAValue);
}
