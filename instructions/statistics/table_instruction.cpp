// TABLE: observations, mean, standard error, minimum and maximum of each
// listed series (or of every series), as a report and optionally a matrix.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/report/number_formatter.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/statistics/moments.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/fields/series_lists.h"
#include "instructions/statistics/statistics_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"

namespace {

#define TABLE_OPTIONS(X) \
  X(kTablePrint, "PRI", kSwitchOption, 1) \
  X(kTableTitle, "TIT", typeid_::kString, 0) \
  X(kTableWindow, "WIN", typeid_::kString, 0) \
  X(kTableSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kTableWeight, "WEI", typeid_::kFormulaReal, 0) \
  X(kTableMatrix, "MAT", typeid_::kVarRectangularReal, 0) \
  X(kTablePicture, "PIC", typeid_::kString, 0) \
  X(kTableShuffle, "SHU", typeid_::kSeriesInteger, 0)
ZOLT_OPTION_ENUM(TableOption, TABLE_OPTIONS);
// The entry range takes parameters 1 and 2, so the list of series begins at 3.
constexpr int kFirstSeriesParameter = 3;

// A row with 0 observations has no meaningful statistics: its zeros are placeholders, and readers
// of the rows test observations first where that matters.
struct Row {
  const SERIES* series = nullptr;
  std::int32_t observations = 0;
  double mean = 0, stdError = 0, minimum = 0, maximum = 0;
};

// The statistics of one series; 0 observations when it has no data or its
// range leaves nothing.
Row Describe(SERIES* series, std::int32_t* weightWords) {
  Row row;
  row.series = series;
  EntrySpan defined{};
  if (!series->HasStorage() || series->DefinedRange(defined) == kEntryEmpty) return row;
  // The range is built afresh for each series, so limits the user left out follow that series' own
  // data and rows of one table may cover different entries.
  EntryRange range = RangeFromParameters(1);
  range.DefaultFromSeries(series, 0);
  // Applies when a limit is still open after the series had its turn.
  if (range.first == kEntryNotGiven || range.last == kEntryNotGiven) range.ApplySmplDefaults();
  if (range.IsMarkedEmpty() || range.last < range.first) return row;
  range.SetSmplMask(Interpreter().optionValues[kTableSmpl]);
  if (weightWords) range.weights = EvaluateOverRange(range, weightWords, evalmode::kDropNegative);
  series->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* data = series->RealData();
  // Orders up to 2 are enough here: m[1] is the mean and m[2] the second moment about it.
  double m[3];
  const std::int64_t n = ComputeMoments(range, data, 2, 1, m);
  if (n == 0) return row;
  double sums[3];
  SumSampleWeights(data, range, sums);
  const double effective = sums[2] > 0.0 ? sums[1] * sums[1] / sums[2] : 0.0;
  row.observations = static_cast<std::int32_t>(n);
  row.mean = m[1];
  // Same divisor correction as in STATS: a second moment of 3 with effective size 4 gives sqrt(3 *
  // 4 / 3) = 2. An effective size of 1 or less gives 0 instead of a division by zero.
  row.stdError = m[2] >= 0.0 && effective > 1.0 ? std::sqrt(m[2] * effective / (effective - 1.0)) : 0.0;
  SeriesMinMax(data, range, &row.minimum, &row.maximum);
  return row;
}

SPREADREPORT* BuildReport(const std::vector<Row>& rows, const std::string& title, const char* format) {
  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  report->SetTitle(title.c_str());
  report->EnsureSize(static_cast<std::int32_t>(rows.size()), 6);
  report->DefineColumn(0, 16, 0, "Series", 0);
  report->DefineColumn(1, 7, 'N', "Obs", 0);
  const char* headers[] = {"Mean", "Std Error", "Minimum", "Maximum"};
  for (std::int32_t c = 0; c < 4; ++c) report->DefineColumn(c + 2, 13, 'N', headers[c], 0);
  std::int32_t r = 0;
  for (const Row& row : rows) {
    report->AddText(r, 0, kCellLeft, row.series->DisplayName(), kReportNoSpan);
    report->AddInteger(r, 1, kCellRight, row.observations);
    // A series without data keeps its name and a count of 0, while its other cells are left blank.
    if (row.observations > 0) {
      const double values[] = {row.mean, row.stdError, row.minimum, row.maximum};
      for (std::int32_t c = 0; c < 4; ++c) {
        report->AddNumber(r, c + 2, kCellRight, values[c]);
        // An empty format means none was chosen, and the cell then keeps the report's own
        // formatting.
        if (format[0]) report->SetCellFormat(r, c + 2, format);
      }
    }
    ++r;
  }
  report->FitColumns(0, 5);
  return report;
}

}  // namespace

constexpr InstructionDeclaration kTableDeclaration{
    kCodeTable,
    "TABLE",
    {typeid_::kEntryRange, typeid_::kListOf, typeid_::kElementArraySeriesReal},
    ZOLT_OPTION_ROWS(TABLE_OPTIONS),
    {},
    {},
    {"SHU"}};

void ExecuteTABLE() {
  const std::vector<SERIES*> list = ResolveSeriesList(kFirstSeriesParameter);
  std::int32_t* weightWords = CompileOption(kTableWeight);
  std::vector<Row> rows;
  // NA stands for "no series with data yet", so the first one that has any sets both limits.
  double lowest = NAValue, highest = NAValue;
  for (SERIES* series : list) {
    // The weight formula is compiled once but evaluated inside Describe for each series, since the
    // ranges can differ.
    rows.push_back(Describe(series, weightWords));
    const Row& row = rows.back();
    // Without this the placeholder zeros of an empty row would pull the overall minimum or maximum
    // towards 0.
    if (row.observations == 0) continue;
    if (IsNA(lowest) || row.minimum < lowest) lowest = row.minimum;
    if (IsNA(highest) || row.maximum > highest) highest = row.maximum;
  }

  if (auto* matrix = static_cast<MATRIX*>(OptionField(kTableMatrix))) {
    const auto n = static_cast<std::int32_t>(rows.size());
    auto* m = static_cast<double*>(matrix->Dimension(n, 5));
    for (std::int32_t i = 0; i < n; ++i) {
      const Row& row = rows[static_cast<std::size_t>(i)];
      const double values[] = {static_cast<double>(row.observations), row.mean, row.stdError, row.minimum,
                               row.maximum};
      // The matrix is stored by columns. With n = 3 series, the mean (j = 1) of the second series
      // (i = 1) goes to slot 1 * 3 + 1 = 4. Empty series are stored as rows of zeros.
      for (std::int32_t j = 0; j < 5; ++j) m[static_cast<std::size_t>(j) * n + i] = values[j];
    }
  }
  // These are the extremes over the whole table, and they stay NA when no listed series has data.
  SetReservedScalar("%MAXIMUM", &highest);
  SetReservedScalar("%MINIMUM", &lowest);

  const bool print = OptionSwitch(kTablePrint);
  const bool hasTitle = OptionWritten(kTableTitle);
  const bool hasWindow = OptionWritten(kTableWindow);
  // The matrix and the reserved variables are filled before this return, so they are available
  // without any printing.
  if (!print && !hasWindow) return;

  std::string format;
  if (OptionWritten(kTablePicture)) {
    std::string picture = OptionText(kTablePicture);
    int width = 0, decimals = 0;
    // A picture that cannot be turned into a format is passed over, and the automatic choice below
    // takes its place.
    if (PictureToFormat(picture, width, decimals)) format = picture;
  }
  if (format.empty() && !IsNA(lowest)) {
    char chosen[32];
    // One format is chosen from the overall extremes, so all the statistics share it; 13 is the
    // width given to their columns. Without data there are no extremes and the format stays empty.
    ChooseFixedFormatV(13, chosen, lowest, highest);
    format = chosen;
  }
  const std::string window = hasWindow ? OptionText(kTableWindow) : std::string();
  // Unlike STATS, a written TITLE wins over the window's text here.
  const std::string title = hasTitle ? OptionText(kTableTitle) : hasWindow ? window : "Table of Statistics";
  SPREADREPORT* report = BuildReport(rows, title, format.c_str());
  if (print && hasTitle && !hasWindow) PrintOutput("%s\n", title.c_str());
  OutputReport(report, hasWindow ? window.c_str() : nullptr);
}
