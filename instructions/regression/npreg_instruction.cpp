// NPREG: nonparametric regression of y on x (kernel, LOWESS or nearest
// neighbours), the fitted curve written at a grid of x values.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/nonparametric/kernel_regression.h"
#include "estimation/statistics/moments.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "numerics/order/quantiles.h"
#include "numerics/order/ranks.h"

namespace {

#define NPREG_OPTIONS(X) \
  X(kNpregType, "TYP", kChoiceOption, 1, "EPA TRI GAU LOG FLA PAR") \
  X(kNpregGrid, "GRI", kChoiceOption, 1, "AUT INP") \
  X(kNpregBandwidth, "BAN", typeid_::kReal, 0) \
  X(kNpregFraction, "FRA", typeid_::kReal, 0) \
  X(kNpregMaxGrid, "MAX", typeid_::kInteger, 0) \
  X(kNpregMethod, "MET", kChoiceOption, 1, "NAD LOW NN") \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kNpregSmpl, kNpregSpread, kNpregWeight) \
  X(kNpregSmoothing, "SMO", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(NpregOption, NPREG_OPTIONS);
// Choices are numbered from 1 in the order of the option's list, so INP is 2 for GRID; the method
// constants below follow the same rule.
constexpr std::int32_t kGridInput = 2;
constexpr std::int32_t kMethodKernel = 1;
constexpr std::int32_t kMethodLowess = 2;
constexpr std::int32_t kDefaultGridPoints = 100;
constexpr double kDefaultFraction = 0.5;

// The grid: its entries in the grid series and the x values there.
struct Grid {
  // The two vectors run in parallel: the fit computed at points[j] is written to entries[j]. Both
  // grid builders add entries in increasing order, and ExecuteNPREG relies on that.
  std::vector<std::int32_t> entries;
  std::vector<double> points;
};

Grid AutomaticGrid(SERIES* series, double low, double high) {
  // A MAXGRID below 1 selects the default number of points.
  const std::int32_t given = OptionInteger(kNpregMaxGrid);
  const std::int32_t count = given >= 1 ? given : kDefaultGridPoints;
  series->ClearForWrite({1, count});
  double* data = series->RealData();
  Grid grid;
  // The points are evenly spaced and include both ends: 5 points from 0 to 8 are 0, 2, 4, 6, 8,
  // written to entries 1 to 5 of the grid series.
  for (std::int32_t j = 0; j < count; ++j) {
    // One point sits at the minimum: there is no spacing to divide.
    const double value = count == 1 ? low : low + j * (high - low) / (count - 1);
    data[j + 1] = value;
    grid.entries.push_back(j + 1);
    grid.points.push_back(value);
  }
  return grid;
}

// The grid series as given over its defined range, less the SMPL exclusions.
Grid InputGrid(SERIES* series) {
  EntrySpan defined;
  series->DefinedRange(defined);
  Grid grid;
  // A grid series with no defined entries gives an empty grid, which the caller turns into an
  // entirely missing fit.
  if (defined.first == kEntryEmpty) return grid;
  series->MakeRangeAvailable(defined, "Using");
  EntryRange entries;
  entries.first = defined.first;
  entries.last = defined.last;
  entries.ApplySmplExclusion();
  const double* data = series->RealData();
  for (std::int32_t t = defined.first; t <= defined.last; ++t) {
    // Skipped entries leave gaps in the entry numbers, not in the points: if entry 4 is excluded
    // from 3 to 5, the entries are 3 and 5.
    if (entries.mask && entries.Flag(t) == 0) continue;
    grid.entries.push_back(t);
    grid.points.push_back(data[t]);
  }
  return grid;
}

// n^-0.2 0.79 (q.75 - q.25), else n^-0.2 0.2 (q.99 - q.01), else 1.
double AutomaticBandwidth(const double* const* sorted, std::int64_t n) {
  const double q1 = QuantileFromSorted(sorted, n, 0.25), q3 = QuantileFromSorted(sorted, n, 0.75);
  const double p1 = QuantileFromSorted(sorted, n, 0.01), p99 = QuantileFromSorted(sorted, n, 0.99);
  // With n = 32 the factor is 32^-0.2 = 0.5, so an interquartile range of 2 gives 0.5 * 0.79 * 2 =
  // 0.79.
  const double shrink = std::pow(static_cast<double>(n), -0.2);
  // The quartiles coincide when at least the middle half of x is tied. The wider 1% to 99% spread
  // is tried next, and the constant 1 keeps the bandwidth positive when that is zero too.
  if (q3 > q1) return shrink * 0.79 * (q3 - q1);
  if (p99 > p1) return shrink * 0.2 * (p99 - p1);
  return 1.0;
}

double KernelBandwidth(const double* const* sorted, std::int64_t n) {
  const double automatic = AutomaticBandwidth(sorted, n);
  // SMOOTHING multiplies the automatic bandwidth only; a positive BANDWIDTH is returned as given.
  // With an automatic value of 0.79, SMOOTHING 2 gives 1.58.
  double factor = 1.0;
  if (OptionWritten(kNpregSmoothing)) {
    const double given = OptionRealValue(kNpregSmoothing, 1.0);
    if (given > 0.0)
      factor = given;
    else
      ReportWarning(1505, "SMOOTHING", given, ">0");
  }
  if (OptionWritten(kNpregBandwidth)) {
    const double given = OptionRealValue(kNpregBandwidth, 0.0);
    if (given > 0.0) return given;
    // A bandwidth that is not positive is reported and then ignored, so the function falls through
    // to the automatic value, still scaled by the factor.
    ReportWarning(1505, "BANDWIDTH", given, ">0");
  }
  return factor * automatic;
}

// The share of points in each window: (0, 1], all points at 1.
double NeighbourFraction() {
  if (!OptionWritten(kNpregFraction)) return kDefaultFraction;
  const double given = OptionRealValue(kNpregFraction, kDefaultFraction);
  if (given > 0.0 && given <= 1.0) return given;
  ReportWarning(1505, "FRACTION", given, "in (0.0,1.0]");
  return kDefaultFraction;
}

}  // namespace

constexpr InstructionDeclaration kNpregDeclaration{kCodeNpreg,
                                                   "NPREG",
                                                   {typeid_::kSeriesReal, typeid_::kSeriesReal, typeid_::kEntryRange,
                                                    typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
                                                   ZOLT_OPTION_ROWS(NPREG_OPTIONS),
                                                   {},
                                                   {},
                                                   {"SPR"}};

void ExecuteNPREG() {
  SERIES* y = SeriesField(1);
  SERIES* x = SeriesField(2);
  if (!y || !x) RaiseError(506);
  // The range takes fields 3 and 4, which puts the grid series at 5 and the fit at 6. Ends not
  // given are defaulted from y and x before SMPL is applied.
  EntryRange range = RangeFromParameters(3);
  range.DefaultFromSeries(y, 0);
  range.DefaultFromSeries(x, 0);
  range.SetSmplMask(Interpreter().optionValues[kNpregSmpl]);
  range.Check();
  SERIES* gridSeries = SeriesField(5);
  if (!gridSeries) RaiseError(403, "NPREG", "grid");
  SERIES* fitSeries = SeriesField(6);
  if (!fitSeries) RaiseError(403, "NPREG", "fit");

  y->MakeRangeAvailable({range.first, range.last}, "Using");
  x->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* yData = y->RealData();
  const double* xData = x->RealData();
  double low = NAValue, high = NAValue;
  // The extremes over the range serve as the ends of the automatic grid; a grid given as input
  // does not use them.
  SeriesMinMax(xData, range, &low, &high);

  const Grid grid = OptionChoice(kNpregGrid) == kGridInput ? InputGrid(gridSeries) : AutomaticGrid(gridSeries, low, high);
  const auto count = static_cast<std::int64_t>(grid.points.size());
  // Fitted values start as NA, so a point that the estimator leaves untouched is reported as
  // missing.
  std::vector<double> fitted(static_cast<std::size_t>(count), NAValue);

  const std::int32_t method = OptionChoice(kNpregMethod);
  if (method == kMethodKernel) {
    // The order statistics of x serve the automatic bandwidth only.
    std::int64_t included = 0, n = 0;
    const double** sorted = SortEntryPointers(xData, range, 1, &included, &n);
    const double h = KernelBandwidth(sorted, n);
    // Weights are evaluated after the bandwidth, whose quantiles are therefore unweighted. Only
    // the kernel method looks at WEIGHT.
    if (std::int32_t* words = CompileOption(kNpregWeight))
      range.weights = EvaluateOverRange(range, words, evalmode::kDropNegative);
    KernelRegression(xData, yData, range, fitted.data(), grid.points.data(), count, OptionChoice(kNpregType), h);
    // The bandwidth actually used is published, whether given or automatic; the other two methods
    // leave %EBW alone.
    SetReservedScalar("%EBW", &h);
  } else {
    // FRACTION takes the place of the bandwidth for LOWESS and nearest neighbours. The two
    // functions order their arguments differently: the second takes the range first and y and x
    // last.
    const double f = NeighbourFraction();
    if (method == kMethodLowess)
      LocalLinearFit(xData, yData, range, fitted.data(), grid.points.data(), count, f);
    else
      NearestNeighbourMean(range, fitted.data(), grid.points.data(), count, f, yData, xData);
  }

  // With no grid points there is no first or last entry to take below, so this case has to leave
  // early.
  if (count == 0) {
    fitSeries->FillWithMissing();
    return;
  }
  // The first and last elements bound the span only because the entries are in increasing order.
  // Entries inside it that are not grid points stay NA: for grid entries 3 and 5, entry 4 is
  // missing.
  fitSeries->ClearForWrite({grid.entries.front(), grid.entries.back()});
  double* out = fitSeries->RealData();
  std::fill(out + grid.entries.front(), out + grid.entries.back() + 1, NAValue);
  for (std::int64_t j = 0; j < count; ++j) out[grid.entries[static_cast<std::size_t>(j)]] = fitted[static_cast<std::size_t>(j)];
}
