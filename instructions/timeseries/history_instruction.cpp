// HISTORY: the historical decomposition of a linear model over a range:
// the forecast made at the start of the range (the base) and the part of
// each series due to each orthogonalised shock over the range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "estimation/forecast/forecast_engine.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/forecast_option_fields.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "language/values/workspace_calendar.h"

namespace {

// Each row gives an option's enum name, its key, its value type and its default. The list is
// expanded twice, into the enum below and into the rows of the declaration, so an option added
// here reaches both in the same position.
#define HISTORY_OPTIONS(X) \
  X(kHistoryPrint, "PRI", kSwitchOption, 0) \
  X(kHistoryWindow, "WIN", typeid_::kString, 0) \
  X(kHistoryFactor, "FAC", typeid_::kRectangularReal, 0) \
  X(kHistoryCv, "CV", typeid_::kSymmetricReal, 0) \
  X(kHistoryModel, "MOD", typeid_::kModel, 0) \
  X(kHistorySteps, "STE", typeid_::kInteger, -32766) \
  X(kHistoryFrom, "FRO", typeid_::kInteger, -32766) \
  X(kHistoryTo, "TO", typeid_::kInteger, -32766) \
  X(kHistoryAdd, "ADD", kSwitchOption, 0) \
  X(kHistoryResults, "RES", typeid_::kVarVectorSeriesReal, 0) \
  X(kHistoryLabels, "LAB", typeid_::kVectorString, 0)
ZOLT_OPTION_ENUM(HistoryOption, HISTORY_OPTIONS);

// Card fields: the equation, the first of its n + 1 result series, the
// entry where they are stored, the equation's column in the covariance.
constexpr int kCardFields[] = {52, 48, 39, 39, 0};
constexpr std::int32_t kHeaderFlags = 8;
constexpr std::int32_t kTitleFlags = kCellSpans | kCellLeft;
constexpr std::int32_t kNumberWidth = 10;

// One decomposition: per equation the base and, per shock, what is stored
// (the contribution, or base + contribution), each over the range.
struct Decomposition {
  // Sets the stride of `paths`, so it must be filled in before At is called.
  std::size_t shocks = 0;
  std::vector<std::vector<double>> paths;  // equation i, column c at i (shocks + 1) + c
  // Both arguments count from zero and nothing checks them. Column 0 is the base and column j + 1
  // belongs to shock j. With 3 shocks each equation owns 4 paths, so equation 1, column 2 is
  // paths[1 * 4 + 2], the seventh vector.
  std::vector<double>& At(std::int32_t i, std::size_t column) {
    return paths[static_cast<std::size_t>(i) * (shocks + 1) + column];
  }
};

// The series that receive equation i's n + 1 paths: RESULTS elements, the
// card's series and those numbered after it, or none.
std::vector<ForecastOutput> Targets(ForecastEngine& e, MATRIX* results, std::int32_t i, std::size_t columns) {
  // Elements that neither branch below fills stay default constructed; the caller drops a target
  // whose Data returns null.
  std::vector<ForecastOutput> out(columns);
  const ForecastOutput card = e.equations[i].result;
  for (std::size_t c = 0; c < columns; ++c) {
    // RESULTS takes precedence: when it is given, the card's series are left alone.
    if (results) {
      // Vector elements are numbered from 1, equation by equation. With 2 shocks (3 columns),
      // equation 1, column 0 is element 1 * 3 + 0 + 1 = 4.
      const auto element = static_cast<std::int32_t>(static_cast<std::size_t>(i) * columns + c + 1);
      out[c] = {static_cast<SERIES*>(results->VectorElement(element)), {e.First(), e.Last()}};
    } else if (card.series) {
      out[c] = {SeriesAfter(card.series, static_cast<std::int32_t>(c)), card.span};
    }
  }
  return out;
}

// Writes one block per equation, one under the other in a single report: title, headings, then a
// row per entry. Expects `d` to be completely filled, since every column of a row is read at once.
void PrintDecomposition(ForecastEngine& e, Decomposition& d, const std::string& window) {
  const CalendarScheme& calendar = WorkspaceCalendar();
  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  report->SetMinimumWidth(0, 0, std::max(calendar.DateLabelWidth(true), 5));
  // Columns 0 to 2 hold the entry, the actual value and the base, so shock j sits in column j + 3.
  // With 2 shocks the last column is 4.
  const auto lastColumn = static_cast<std::int32_t>(d.shocks) + 2;
  std::int32_t row = 0;
  for (std::int32_t i = 0; i < e.count; ++i) {
    const ForecastEquationWork& w = e.equations[i];
    // `row` already points just past the previous block, so adding 2 leaves two empty rows between
    // blocks.
    if (i > 0) row += 2;
    report->AddTextF(row++, 0, kReportLast, kTitleFlags, "Historical Decomposition for Series %s", w.dependent->Name());
    report->AddText(row, 0, kHeaderFlags, "Entry", kReportNoSpan);
    report->AddText(row, 1, kHeaderFlags | kCellRight, "Actual", kReportNoSpan);
    report->AddText(row, 2, kHeaderFlags | kCellRight, "Forecast", kReportNoSpan);
    for (std::size_t j = 0; j < d.shocks; ++j)
      report->AddText(row, static_cast<std::int32_t>(j) + 3, kHeaderFlags | kCellRight, e.equations[j].name,
                      kReportNoSpan);
    // Steps past the headings and remembers the first data row, which the number format below
    // starts from.
    const std::int32_t top = ++row;
    for (std::int32_t t = e.First(); t <= e.Last(); ++t, ++row) {
      // Paths start at 0 for the first entry of the range, while `t` is the entry number that the
      // calendar and ActualAt need.
      const auto k = static_cast<std::size_t>(t - e.First());
      report->AddText(row, 0, kHeaderFlags, calendar.EntryToText(t, true).c_str(), kReportNoSpan);
      report->AddNumber(row, 1, kCellRight, w.ActualAt(t));
      for (std::size_t c = 0; c <= d.shocks; ++c)
        report->AddNumber(row, static_cast<std::int32_t>(c) + 2, kCellRight, d.At(i, c)[k]);
    }
    // With no data rows `row` still equals `top`, and the block would end above its own start.
    if (row > top) report->FormatBlock(top, row - 1, 1, lastColumn, kNumberWidth);
  }
  report->FitColumn(SPREADREPORT::kAllColumns);
  if (!window.empty()) report->SetTitle(window.c_str());
  OutputReport(report, window.empty() ? nullptr : window.c_str());
}

}  // namespace

// The fourth positional field is the covariance matrix, which ExecuteHISTORY prefers over the CV
// option.
constexpr InstructionDeclaration kHistoryDeclaration{
    kCodeHistory,
    "HISTORY",
    {typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kSymmetricReal},
    ZOLT_OPTION_ROWS(HISTORY_OPTIONS),
    {{"DEC", "FAC"}}};

// Sets up the model, turns its residuals into orthogonal shocks through the inverse factor, then
// solves once without shocks and once per shock. All paths are kept in memory until the last
// solve; only then are they stored in series and printed.
void ExecuteHISTORY() {
  ForecastEngine e;
  // The FROM option wins over the third parameter. With neither, kEntryNotGiven is passed on to
  // SetRange.
  const std::int32_t from = OptionWritten(kHistoryFrom) ? OptionInteger(kHistoryFrom) : IntegerParameter(3, kEntryNotGiven);
  e.SetRange("HISTORY", forecastrange::kDynamic, StepsOptionOrParameter(kHistorySteps), from, EntryOption(kHistoryTo));
  auto* model = static_cast<MODEL*>(OptionField(kHistoryModel));
  // Without a MODEL option the equations come from the cards, which must be read before
  // SetupFromModel; that call then receives a null model.
  if (!model) {
    e.count = EquationCountParameter();
    ReadEquationCards(e, kCardFields, cardmode::kPlain, e.outputStart);
  }
  e.SetupFromModel(model, false);
  if (e.kind != 0) RaiseError(1311, "HISTORY");
  e.PrepareTerms(termmode::kDynamic);
  e.AllocShockArrays();
  auto* covariance = static_cast<MATRIX*>(FieldGiven(4) ? ObjectField(4) : OptionField(kHistoryCv));
  e.BuildShockFactor(covariance, static_cast<MATRIX*>(OptionField(kHistoryFactor)));
  e.SetShockLabels(static_cast<MATRIX*>(OptionField(kHistoryLabels)), e.factorColumns);
  const std::vector<double> inverse = e.FactorInverse("HISTORY");
  // v[j] is the path of shock j over the range. The factor has to be built first, because its
  // inverse is what maps the residuals to these shocks.
  const std::vector<std::vector<double>> v = e.OrthogonalShocks(inverse, e.ReadResiduals());

  Decomposition d;
  d.shocks = static_cast<std::size_t>(e.shockCount);
  const std::size_t columns = d.shocks + 1;
  const auto length = static_cast<std::size_t>(e.periodCount);
  // Every path gets its full length here, so the references taken in the loop below stay valid
  // while it runs.
  d.paths.assign(static_cast<std::size_t>(e.count) * columns, std::vector<double>(length));
  const bool add = OptionSwitch(kHistoryAdd);
  e.BindTermData(termmode::kDynamic);
  // Shock -1 is none: the base forecast from the start of the range.
  for (std::int32_t j = -1; j < e.shockCount; ++j) {
    // The pass without a shock has to come first: it fills column 0, which the later passes
    // subtract.
    e.SetShockPath(j, j < 0 ? nullptr : &v[static_cast<std::size_t>(j)]);
    e.Solve();
    const auto column = static_cast<std::size_t>(j + 1);
    for (std::int32_t i = 0; i < e.count; ++i) {
      // Solutions are indexed by entry number; the offset makes index 0 the first entry of the
      // range, as in the paths.
      const double* solution = e.equations[i].solution + e.First();
      // On the first pass `base` and `out` are the same vector. That does no harm, as the base is
      // not read while j is -1.
      const std::vector<double>& base = d.At(i, 0);
      std::vector<double>& out = d.At(i, column);
      for (std::size_t k = 0; k < length; ++k) {
        // With a base of 2.0 and a solution of 2.5 under shock j, 0.5 is stored, or 2.5 itself
        // when ADD is on.
        const double x = solution[k];
        // A contribution needs both paths: NA when either is missing.
        out[k] = j < 0 || add ? x : (IsNA(x) || IsNA(base[k]) ? NAValue : x - base[k]);
      }
    }
  }

  auto* results = static_cast<MATRIX*>(OptionField(kHistoryResults));
  // One element per equation and column, 6 for 2 equations and 2 shocks. This must precede
  // Targets, which fetches the elements.
  if (results) results->Dimension(e.count * static_cast<std::int32_t>(columns), 1);
  for (std::int32_t i = 0; i < e.count; ++i) {
    const std::vector<ForecastOutput> targets = Targets(e, results, i, columns);
    for (std::size_t c = 0; c < columns; ++c) {
      // The pointer is indexed below with the range's own entry numbers, wherever the target
      // stores its data. Null means there is nowhere to store this column.
      double* out = targets[c].Data(e.First());
      if (!out) continue;
      const std::vector<double>& path = d.At(i, c);
      for (std::size_t k = 0; k < length; ++k) out[e.First() + static_cast<std::int32_t>(k)] = path[k];
    }
  }
  // A window title is enough to get the table, even with PRINT off.
  const std::string window = OptionText(kHistoryWindow);
  if (!window.empty() || OptionSwitch(kHistoryPrint)) PrintDecomposition(e, d, window);
}
