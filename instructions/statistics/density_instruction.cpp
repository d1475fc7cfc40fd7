// DENSITY: kernel density, histogram or bin counts of a series on a grid
// chosen from its quantiles (or given), with the default bandwidth from
// the quartiles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/report/axis_scale.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/statistics/density.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/statistics/statistics_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "numerics/order/quantiles.h"
#include "numerics/order/ranks.h"

namespace {

#define DENSITY_OPTIONS(X) \
  X(kDensityType, "TYP", kChoiceOption, 1, "EPA TRI GAU LOG FLA PAR HIS") \
  X(kDensityGrid, "GRI", kChoiceOption, 1, "AUT INP") \
  X(kDensityBandwidth, "BAN", typeid_::kReal, 0) \
  X(kDensityMaxGrid, "MAX", typeid_::kInteger, 0) \
  X(kDensityWeight, "WEI", typeid_::kFormulaReal, 0) \
  X(kDensitySmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kDensityDerivative, "DER", typeid_::kSeriesRealByAddress, 0) \
  X(kDensityPrint, "PRI", kSwitchOption, 0) \
  X(kDensityCounts, "COU", kSwitchOption, 0) \
  X(kDensitySmoothing, "SMO", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(DensityOption, DENSITY_OPTIONS);
// This and kGridInput are the positions of HIS in the TYP words and INP in the GRI words, counted
// from 1; reordering those lists means changing them.
constexpr int kTypeHistogram = 7;
constexpr int kGridInput = 2;
constexpr std::int32_t kDefaultGridPoints = 100;

// Minimum, 1%, 25%, 75%, 99% points and maximum of the valid values.
struct Quantiles {
  double min, p1, q1, q3, p99, max;
};

Quantiles SampleQuantiles(const double* const* sorted, std::int64_t n) {
  return {QuantileFromSorted(sorted, n, 0.0),  QuantileFromSorted(sorted, n, 0.01), QuantileFromSorted(sorted, n, 0.25),
          QuantileFromSorted(sorted, n, 0.75), QuantileFromSorted(sorted, n, 0.99), QuantileFromSorted(sorted, n, 1.0)};
}

// The grid: points at entries gridFirst.. of the grid series (or of a
// temporary array when there is none).
struct Grid {
  std::vector<double> points;
  // Entry of the first point: 1 for a computed grid, the start of the defined range for an input
  // grid. Output uses it so that density values sit at the same entries as their points.
  std::int32_t first = 1;
};

// A histogram's bin centres from the axis scale over min..max.
Grid HistogramGrid(const Quantiles& q, std::int64_t n) {
  std::int32_t largest, smallest;
  const std::int32_t maxGrid = OptionInteger(kDensityMaxGrid);
  // MAX sets the largest count and three fifths of it the smallest: 20 gives 12 to 20. MAX=1 makes
  // the smallest 0, which the call to Choose lifts to 1.
  if (maxGrid >= 1) {
    largest = maxGrid;
    smallest = 3 * maxGrid / 5;
  } else {
    std::int32_t c = 10;
    // Equal quartiles would divide by 0, so c stays 10 then and the bounds are 7 and 12.
    if (q.q3 > q.q1) {
      // The range divided by a bin width of 2 (q3 - q1) / cbrt(n). With n = 1000 and a range 4.1
      // times the interquartile one, 20.5 is cut to 20, so the bounds are 15 and 25. A result
      // below 10 becomes the smaller of n and 10.
      c = static_cast<std::int32_t>(std::cbrt(static_cast<double>(n)) * (q.max - q.min) / (q.q3 - q.q1) / 2.0);
      if (c < 10) c = static_cast<std::int32_t>(std::min<std::int64_t>(n, 10));
    }
    largest = 5 * c / 4;
    smallest = 3 * c / 4;
  }
  AxisScale scale;
  AxisScale::Choose(scale, std::max(smallest, 1), std::max(largest, 1), 0, q.min, q.max);
  double low = 0.0, high = 0.0;
  AxisScale::Range(scale, low, high);
  const std::int32_t intervals = scale.intervals;
  const double step = (high - low) / intervals;
  Grid grid;
  // One centre more than intervals, both ends included: 0 to 10 in 5 intervals gives 0, 2, 4, 6,
  // 8, 10. Multiplying i by step keeps rounding errors from adding up.
  for (std::int32_t i = 0; i <= intervals; ++i) grid.points.push_back(low + i * step);
  return grid;
}

// n points equally spaced from min to max.
Grid EvenGrid(const Quantiles& q) {
  const std::int32_t maxGrid = OptionInteger(kDensityMaxGrid);
  const std::int32_t n = maxGrid >= 1 ? maxGrid : kDefaultGridPoints;
  Grid grid;
  // A single point is put at the minimum, as n - 1 would divide by 0. MAX=5 over 0..8 gives 0, 2,
  // 4, 6, 8.
  for (std::int32_t i = 0; i < n; ++i) grid.points.push_back(n == 1 ? q.min : q.min + (q.max - q.min) * i / (n - 1));
  return grid;
}

// The grid series' values over its defined range.
Grid InputGrid(SERIES* series) {
  EntrySpan defined;
  series->DefinedRange(defined);
  if (defined.first == kEntryEmpty) RaiseEmptyRange();
  series->MakeRangeAvailable(defined, "Using");
  Grid grid;
  grid.first = defined.first;
  const double* data = series->RealData();
  // The end pointer is one past the last defined entry, so that entry is included.
  grid.points.assign(data + defined.first, data + defined.last + 1);
  return grid;
}

double DefaultBandwidth(const Quantiles& q, std::int64_t n) {
  // Shrinks with n to the power -1/5: 32 values give 0.5, so an interquartile range of 2 gives
  // 0.79. When the quartiles coincide the 1% to 99% spread serves, and with that zero too the
  // width is 1, which keeps it positive.
  const double shrink = std::pow(static_cast<double>(n), -0.2);
  if (q.q3 > q.q1) return 0.79 * (q.q3 - q.q1) * shrink;
  if (q.p99 > q.p1) return 0.2 * (q.p99 - q.p1) * shrink;
  return 1.0;
}

// SMOOTHING scales the default, BANDWIDTH replaces it; a value not above
// 0 warns 1505 and is not used.
double EffectiveBandwidth(const Quantiles& q, std::int64_t n) {
  double h = DefaultBandwidth(q, n);
  if (OptionWritten(kDensitySmoothing)) {
    const double factor = OptionRealValue(kDensitySmoothing, 1.0);
    if (factor > 0.0)
      h *= factor;
    else
      ReportWarning(1505, "SMOOTHING", factor, ">0");
  }
  // Comes after SMOOTHING and overwrites its effect; a rejected BANDWIDTH leaves the smoothed
  // default in h.
  if (OptionWritten(kDensityBandwidth)) {
    const double given = OptionRealValue(kDensityBandwidth, h);
    if (given > 0.0)
      h = given;
    else
      ReportWarning(1505, "BANDWIDTH", given, ">0");
  }
  return h;
}

// A series cleared and prepared over the grid's entries, or a temporary
// array; either way addressed by grid position.
double* Output(SERIES* series, const Grid& grid) {
  const auto count = static_cast<std::int32_t>(grid.points.size());
  if (!series) {
    auto* block = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count), sizeof(double)));
    std::fill(block, block + count, NAValue);
    return block;
  }
  series->ClearForWrite({grid.first, grid.first + count - 1});
  // Shifted by grid.first so that index 0 is the first grid point, as in the temporary array. NA
  // stays wherever nothing is written later.
  double* data = series->RealData() + grid.first;
  std::fill(data, data + count, NAValue);
  return data;
}

void PrintTable(const char* name, bool histogram, const Grid& grid, const double* edges, const double* density) {
  UNIT* output = UnitTable::FindUnit("Output", UnitTable::kMustExist);
  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  char title[64];
  // Cut to 16 characters, the name makes a title of at most 44, which fits the buffer.
  FormatToBuffer(title, sizeof title, "Density Function for Series %s", std::string(name).substr(0, 16));
  report->SetTitle(title);
  const auto count = static_cast<std::int32_t>(grid.points.size());
  const std::int32_t valueColumn = histogram ? 2 : 1;
  if (histogram) {
    report->AddText(0, 0, 8, "From", kReportNoSpan);
    report->AddText(0, 1, 8, "to", kReportNoSpan);
  } else {
    report->AddText(0, 0, 8, "Value", kReportNoSpan);
  }
  report->AddText(0, valueColumn, 8, "Density", kReportNoSpan);
  for (std::int32_t i = 0; i < count; ++i) {
    if (histogram) {
      // Row i spans edges[i] to edges[i + 1], so count bins need count + 1 edges.
      report->AddNumber(i + 1, 0, kCellRight, edges[i]);
      report->AddNumber(i + 1, 1, kCellRight, edges[i + 1]);
    } else {
      report->AddNumber(i + 1, 0, kCellRight, grid.points[static_cast<std::size_t>(i)]);
    }
    report->AddNumber(i + 1, valueColumn, kCellRight, density[i]);
  }
  report->FormatBlock(1, count, 0, valueColumn - 1, 8);
  report->FormatBlock(1, count, valueColumn, valueColumn, 8);
  OutputReport(report, nullptr);
  PrintToUnit(output, "\n");
}

}  // namespace

constexpr InstructionDeclaration kDensityDeclaration{
    kCodeDensity,
    "DENSITY",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(DENSITY_OPTIONS),
    {}};

void ExecuteDENSITY() {
  SERIES* series = SeriesField(1);
  if (!series) RaiseError(506);
  EntryRange range = RangeFromParameters(2);
  range.DefaultFromSeries(series, 0);
  range.SetSmplMask(Interpreter().optionValues[kDensitySmpl]);
  range.Check();
  series->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* data = series->RealData();

  // Entries with a negative (or missing) weight drop out of the mask.
  double* weights = nullptr;
  if (std::int32_t* words = CompileOption(kDensityWeight))
    weights = EvaluateOverRange(range, words, evalmode::kDropNegative);
  // KernelDensity has no weights argument, so the range is how they reach it; HistogramDensity is
  // also given the pointer directly. Null means no weights.
  range.weights = weights;

  std::int64_t included = 0, valid = 0;
  // Quantiles, bin count and bandwidth all rest on valid, the second count, not on included.
  const double** sorted = SortEntryPointers(data, range, 1, &included, &valid);
  const Quantiles q = SampleQuantiles(sorted, valid);

  const int type = OptionChoice(kDensityType);
  const bool histogram = type == kTypeHistogram;
  SERIES* gridSeries = SeriesField(4);
  Grid grid;
  // INP without a grid series in parameter 4 falls back on a computed grid.
  if (OptionChoice(kDensityGrid) == kGridInput && gridSeries)
    grid = InputGrid(gridSeries);
  else
    grid = histogram ? HistogramGrid(q, valid) : EvenGrid(q);
  const auto count = static_cast<std::int32_t>(grid.points.size());
  // Bins need two centres at least to have edges.
  if ((histogram || OptionSwitch(kDensityCounts)) && count < 2) RaiseError(1505, "GRID", static_cast<double>(count), ">=2");
  // A computed grid is saved at entries 1..count, matching grid.first = 1; an input grid is left
  // as it is.
  if (gridSeries && OptionChoice(kDensityGrid) != kGridInput) {
    gridSeries->ClearForWrite({1, count});
    std::memcpy(gridSeries->RealData() + 1, grid.points.data(), grid.points.size() * sizeof(double));
  }

  const double bandwidth = EffectiveBandwidth(q, valid);
  double* density = Output(SeriesField(5), grid);
  SERIES* derivativeSeries = OptionSeries(kDensityDerivative);
  double* derivative = derivativeSeries ? Output(derivativeSeries, grid) : nullptr;

  double* edges = nullptr;
  // COU takes the bin path whatever TYP says, so the kernel and the bandwidth go unused there and
  // a DER series keeps the NA values from Output.
  if (histogram || OptionSwitch(kDensityCounts)) {
    HistogramDensity(data, range, grid.points.data(), count, density, &edges, weights,
                     OptionSwitch(kDensityCounts) ? 1 : 0);
  } else {
    KernelDensity(data, range, grid.points.data(), count, density, derivative, type, bandwidth);
  }

  // With COU and a type other than HIS, the table lists grid points in place of bin edges.
  if (OptionSwitch(kDensityPrint)) PrintTable(series->DisplayName(), histogram, grid, edges, density);
  if (!histogram) SetReservedScalar("%EBW", &bandwidth);
}
