// DIFF, FILTER and FMATRIX: differences, filters and least-squares
// removal of means, trends and seasonals, and filter weights laid into the
// rows of a matrix.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/filters/end_weights.h"
#include "estimation/filters/fractional_difference.h"
#include "estimation/filters/lag_polynomial.h"
#include "estimation/filters/moving_average_weights.h"
#include "estimation/filters/seasonal_removal.h"
#include "estimation/filters/state_space_trend.h"
#include "estimation/filters/work_array.h"
#include "estimation/statistics/moments.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "instructions/transforms/filter_weight_vector.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/workspace_calendar.h"

namespace {

#define DIFF_OPTIONS(X) \
  X(kOptD, "D", typeid_::kReal, 0) \
  X(kOptSeasonal, "SDI", typeid_::kInteger, 0) \
  X(kOptSpan, "SPA", typeid_::kInteger, 0) \
  X(kOptCenter, "CEN", kSwitchOption, 0) \
  X(kOptStandardize, "STA", kSwitchOption, 0) \
  X(kOptPad, "PAD", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(DiffOption, DIFF_OPTIONS);
#define FILTER_OPTIONS(X) \
  X(kOptEquation, "EQU", typeid_::kEquation, 0) \
  X(kOptTruncate, "TRU", kSwitchOption, 0) \
  X(kOptExtend, "EXT", kChoiceOption, 0, "ZER REP RES MSE") \
  X(kOptTuning, "TUN", typeid_::kReal, 0) \
  X(kOptType, "TYP", kChoiceOption, 1, "GEN FLA HEN SPE HP LAG CEN") \
  X(kOptWidth, "WID", typeid_::kInteger, 0) \
  X(kOptBy, "BY", typeid_::kInteger, 0) \
  X(kOptUnitSum, "UNI", kSwitchOption, 0) \
  X(kOptWeights, "WEI", typeid_::kVectorReal, 0) \
  X(kOptEnd, "END", typeid_::kRectangularReal, 0) \
  X(kOptRemove, "REM", kChoiceOption, 0, "MEA TRE SEA BOT")
ZOLT_OPTION_ENUM(FilterOption, FILTER_OPTIONS);
enum FilterType : int { kGeneral = 1, kFlat = 2, kHenderson = 3, kSpencer = 4, kHp = 5, kLagging = 6, kCentered = 7 };
enum RemoveChoice : int { kRemoveMean = 1, kRemoveTrend = 2, kRemoveSeasonal = 3, kRemoveBoth = 4 };
#define FMA_OPTIONS(X) \
  X(kOptZero, "ZER", kSwitchOption, 1) \
  X(kOptFmaEquation, "EQU", typeid_::kEquation, 0) \
  X(kOptDiff, "DIF", typeid_::kInteger, 0) \
  X(kOptFmaSeasonal, "SDI", typeid_::kInteger, 0) \
  X(kOptFmaSpan, "SPA", typeid_::kInteger, 0) \
  X(kOptScale, "SCA", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(FmatrixOption, FMA_OPTIONS);

// Zeroed values over the range, indexed by entry.
struct EntryArray {
  std::size_t count;
  WorkArray<double> values;
  double* at;
  explicit EntryArray(const EntryRange& r)
      : count(static_cast<std::size_t>(std::int64_t{r.last} - r.first + 1)), values(count), at(values.get() - r.first) {
    std::fill(values.get(), values.get() + count, 0.0);
  }
};

// The range of parameters 2 and 3 filled from the source: the data range
// narrowed by the lags the weights reach; the SMPL exclusions as mask.
// `startFromData`, when asked for, says whether the start came from the
// source's data (the check that follows forgets it).
EntryRange SourceRange(SERIES* source, std::int32_t highest, std::int32_t lowest, bool* startFromData = nullptr) {
  EntryRange range = RangeFromParameters(2);
  range.DefaultFromSeries(source, 0);
  if (highest != 0) range.DefaultFromSeries(source, highest);
  if (lowest != 0) range.DefaultFromSeries(source, lowest);
  if (startFromData) *startFromData = range.firstDefaulted != 0;
  range.ApplySmplExclusion();
  range.Check();
  source->MakeRangeAvailable({std::max(range.first - highest, 1), range.last - lowest}, "Using");
  return range;
}

// The lag polynomial over the range; entries whose lags reach before
// entry 1, where no series has values, are NA.
void ApplyFromFirstEntry(const double* data, double* out, const EntryRange& range, const LagList& weights) {
  SampleRange r = range;
  const std::int64_t reachable = std::int64_t{1} + weights.highestLag;
  for (; r.first < reachable && r.first <= r.last; ++r.first) out[r.first] = NAValue;
  if (r.first <= r.last) ApplyLagPolynomial(data, out, r, weights, &WorkspaceCalendar());
}

// Entries start..end of the array into the result (parameter 4, else the
// source) at the entries shifted by parameter 5. Written in place, the
// `unreached` entries before the start (those whose lags fall before the
// data) become NA: left at their levels they would pass for differences.
void StoreResult(SERIES* source, const EntryRange& range, const double* values, std::int32_t unreached) {
  SeriesTransform w;
  w.source = source;
  w.range = range;
  PrepareResult(w, 4, 5);
  for (std::int32_t t = range.first; t <= range.last; ++t) w.out[t] = values[t];
  if (w.result == source && w.shift == 0)
    for (std::int32_t t = std::max(range.first - unreached, source->storedFirst); t < range.first; ++t)
      w.out[t] = NAValue;
}

// Centres or standardises the admitted, non-missing entries; the others
// become NA. Publishes %MEAN and %NOBS, and %VARIANCE when standardising.
void CentreValues(const EntryRange& range, double* x, bool standardize) {
  double moments[3];
  const auto count = static_cast<std::int32_t>(ComputeMoments(range, x, 2, 1, moments));
  const double mean = moments[1], m2 = moments[2];
  SetReservedScalar("%MEAN", &mean);
  SetReservedScalar("%NOBS", &count);
  double scale = 1.0;
  if (standardize) {
    if (count < 2 || m2 <= 0.0) RaiseError(1407);
    const double variance = m2 * count / (count - 1.0);
    SetReservedScalar("%VARIANCE", &variance);
    scale = 1.0 / std::sqrt(variance);
  }
  for (std::int32_t t = range.first; t <= range.last; ++t)
    x[t] = (!range.mask || range.Flag(t)) && !IsNA(x[t]) ? (x[t] - mean) * scale : NAValue;
}

// A window or span longer than the source's data reaches past both of its
// ends at every entry, and would size weights for nothing: error 1501.
// A source without data is left to the range checks.
void CheckSpan(const char* what, std::int32_t span, const SERIES* source) {
  EntrySpan defined{};
  if (source->DefinedRange(defined) == kEntryEmpty) return;
  const std::int64_t entries = std::int64_t{defined.last} - defined.first + 1;
  if (span > entries) RaiseError(1501, what, static_cast<long>(span), 1L, static_cast<long>(entries));
}

EQUATION* EquationOption(int index) {
  if (!OptionWritten(index)) return nullptr;
  auto* e = static_cast<EQUATION*>(OptionField(index));
  if (!e) RaiseMissingObject();
  return e;
}

void ApplyScale(LagList& list, double scale) {
  for (double& w : list.weights) w *= scale;
}

}  // namespace

constexpr InstructionDeclaration kDiffDeclaration{
    kCodeDifference,
    "DIFFERENCE",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(DIFF_OPTIONS),
    {{"DIF", "D"}, {"FRA", "D"}}};

void ExecuteDIFF() {
  SERIES* source = SeriesField(1);
  const bool center = OptionSwitch(kOptCenter), standardize = OptionSwitch(kOptStandardize);
  const std::int32_t seasonal = OptionChoice(kOptSeasonal);
  const bool dGiven = OptionWritten(kOptD);
  const double d = OptionRealValue(kOptD, 0.0);
  enum class Path { kInteger, kFractional, kPlain } path;
  std::int32_t order = 1;
  if (dGiven) {
    // Orders beyond any usable polynomial go the fractional way and fail.
    const bool whole = d >= 0.0 && d <= 32767.0 && d == std::floor(d);
    path = whole ? Path::kInteger : Path::kFractional;
    if (whole) order = static_cast<std::int32_t>(d);
  } else if (seasonal != 0) {
    path = Path::kInteger;
    order = 0;
  } else {
    path = (center || standardize) ? Path::kPlain : Path::kInteger;
  }

  if (path == Path::kInteger) {
    std::int32_t span = OptionChoice(kOptSpan);
    if (seasonal != 0) CheckSpan("SPAN", span, source);
    if (span == 0) span = CalendarPeriods();
    const LagList weights = BuildDifferencePolynomial(order, seasonal, span);
    bool startFromData = false;
    const EntryRange range = SourceRange(source, weights.highestLag, 0, &startFromData);
    EntryArray out(range);
    ApplyFromFirstEntry(source->RealData(), out.at, range, weights);
    if (center || standardize) CentreValues(range, out.at, standardize);
    // Only a start taken from the data marks the entries before it as
    // out of the lags' reach; a start the program names keeps them.
    StoreResult(source, range, out.at, startFromData ? weights.highestLag : 0);
    return;
  }

  if (path == Path::kFractional && (d < -1.0 || d >= 1.0)) RaiseError(1505, "D/FRACTION", d, ">=-1 and <1");
  const EntryRange range = SourceRange(source, 0, 0);
  EntryArray work(range);
  const double* data = source->RealData();
  for (std::int32_t t = range.first; t <= range.last; ++t) work.at[t] = data[t];
  if (center || standardize) CentreValues(range, work.at, standardize);
  if (path == Path::kFractional) {
    FractionalDifference(range, OptionRealValue(kOptPad, 0.0), work.at, work.at, d >= 0.0 ? d : d + 1.0);
    if (d < 0.0) {
      // (1-L)^D = (1-L)^(D+1) (1-L)^-1: the running sum.
      double sum = 0.0;
      for (std::int32_t t = range.first; t <= range.last; ++t) work.at[t] = sum += work.at[t];
    }
  }
  StoreResult(source, range, work.at, 0);
}

constexpr InstructionDeclaration kFilterDeclaration{
    kCodeFilter,
    "FILTER",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(FILTER_OPTIONS),
    {{"SPA", "WID"}},
    {},
    {"END"}};

void ExecuteFILTER() {
  SERIES* source = SeriesField(1);
  const std::int32_t remove = OptionChoice(kOptRemove);
  const std::int32_t type = OptionChoice(kOptType);
  const std::int32_t width = OptionChoice(kOptWidth);
  LagList weights;
  if (remove == 0) {
    if (OptionWritten(kOptWeights) && (type == kLagging || type == kCentered)) {
      weights = WeightsFromVector(static_cast<MATRIX*>(OptionField(kOptWeights)), type == kCentered,
                                  OptionSwitch(kOptUnitSum));
    } else {
      if (type == kFlat || type == kCentered || type == kHenderson || type == kLagging)
        CheckSpan("WIDTH", width, source);
      switch (type) {
        case kFlat:
        case kCentered:
          CheckSpan("BY", OptionChoice(kOptBy), source);
          weights = FlatFilterWeights(width, OptionChoice(kOptBy));
          break;
        case kHenderson: weights = HendersonFilterWeights(width); break;
        case kSpencer:
          // Only 15 and 21 terms have weights; any other width gets the
          // 15-term set after the warning.
          if (width != 0 && width != 15 && width != 21) ReportWarning(1223, "SPENCER", "15 or 21");
          weights = SpencerFilterWeights(width == 0 ? 15 : width);
          break;
        case kHp: break;
        case kLagging: weights = TrailingAverageWeights(width); break;
        default: weights = BuildFilterWeights(EquationOption(kOptEquation)); break;
      }
    }
  }
  const std::int32_t extend = OptionChoice(kOptExtend);
  const bool ends = OptionSwitch(kOptTruncate) || extend != 0;
  const EntryRange range =
      ends ? SourceRange(source, 0, 0) : SourceRange(source, weights.highestLag, weights.lowestLag);
  EntryArray out(range);
  const double* data = source->RealData();
  const CalendarScheme& calendar = WorkspaceCalendar();
  if (remove == 0 && type == kHp) {
    double lambda = 100.0;
    if (OptionWritten(kOptTuning)) lambda = OptionRealValue(kOptTuning, lambda);
    else if (!calendar.IsUndated()) lambda = 100.0 * calendar.periods * calendar.periods;
    SmoothTrend(data, out.at, lambda, range);
  } else if (remove != 0) {
    std::int32_t span = 1;
    if (remove == kRemoveSeasonal || remove == kRemoveBoth) {
      CheckSpan("WIDTH", width, source);
      span = width >= 1 ? width : CalendarPeriods();
    }
    RemoveMeanTrendSeasonal(data, out.at, range, span, remove == kRemoveTrend || remove == kRemoveBoth);
  } else if (ends) {
    EndWeightWork work;
    work.mode = OptionSwitch(kOptTruncate) ? kEndZeros : extend;
    work.tuning = OptionRealValue(kOptTuning, 3.5);
    ApplyFilterWithEnds(data, out.at, range, weights, &calendar, work);
  } else {
    ApplyFromFirstEntry(data, out.at, range, weights);
  }
  StoreResult(source, range, out.at, 0);
}

constexpr InstructionDeclaration kFmaDeclaration{
    kCodeFmatrix,
    "FMATRIX",
    {typeid_::kRectangularReal, typeid_::kInteger, typeid_::kInteger, typeid_::kInteger},
    ZOLT_OPTION_ROWS(FMA_OPTIONS),
    {}};

void ExecuteFMA() {
  LagList weights;
  const std::int32_t diff = OptionChoice(kOptDiff), seasonal = OptionChoice(kOptFmaSeasonal);
  if (diff != 0 || seasonal != 0) {
    std::int32_t span = OptionChoice(kOptFmaSpan);
    if (span == 0) span = CalendarPeriods();
    weights = BuildDifferencePolynomial(diff, seasonal, span);
  } else {
    weights = BuildFilterWeights(EquationOption(kOptFmaEquation));
  }
  if (OptionWritten(kOptScale)) ApplyScale(weights, OptionRealValue(kOptScale, 1.0));

  auto* m = static_cast<MATRIX*>(ObjectField(1));
  if (!m) RaiseMissingObject();
  std::int32_t rows = 0, cols = 0;
  auto* data = static_cast<double*>(m->GetData(&rows, &cols));
  if (cols < 1) cols = 1;
  if (OptionSwitch(kOptZero))
    for (std::int64_t i = 0; i < std::int64_t{rows} * cols; ++i) data[i] = 0.0;
  const std::int32_t p2 = IntegerParameter(2, 1), p3 = IntegerParameter(3, 1), p4 = IntegerParameter(4, rows);
  const std::int32_t firstRow = p2 >= 1 ? p2 : 1, lastRow = p4 >= 1 ? std::min(p4, rows) : rows;
  for (std::int32_t r = firstRow; r <= lastRow; ++r) {
    const std::int64_t k = r - firstRow;
    for (std::size_t j = 0; j < weights.lags.size(); ++j) {
      const std::int64_t column = p3 + k + weights.lags[j];
      if (column < 1 || column > cols) continue;
      data[(column - 1) * rows + (r - 1)] = weights.weights[j];
    }
  }
}
