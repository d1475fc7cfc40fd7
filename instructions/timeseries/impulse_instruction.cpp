// IMPULSE: the responses of a linear model to one orthogonalised shock per
// equation (columns of a factor of the residual covariance), or to shocks
// the user gives, solved from zero history.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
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

namespace {

// PRINT starts switched on here, so the table appears unless it is turned off. FROM is the entry
// where the user's shock paths begin, not the start of the solution.
#define IMPULSE_OPTIONS(X) \
  X(kImpulsePrint, "PRI", kSwitchOption, 1) \
  X(kImpulseWindow, "WIN", typeid_::kString, 0) \
  X(kImpulseFactor, "FAC", typeid_::kRectangularReal, 0) \
  X(kImpulseCv, "CV", typeid_::kSymmetricReal, 0) \
  X(kImpulseModel, "MOD", typeid_::kModel, 0) \
  X(kImpulseSteps, "STE", typeid_::kInteger, -32766) \
  X(kImpulsePaths, "PAT", kSwitchOption, 0) \
  X(kImpulseInput, "INP", kSwitchOption, 0) \
  X(kImpulseShocks, "SHO", typeid_::kVectorReal, 0) \
  X(kImpulseMatrix, "MAT", typeid_::kRectangularReal, 0) \
  X(kImpulseFrom, "FRO", typeid_::kEntryNumber, 0) \
  X(kImpulseResults, "RES", typeid_::kVarRectangularSeriesReal, 0) \
  X(kImpulseLabels, "LAB", typeid_::kVectorString, 0) \
  X(kImpulseColumn, "COL", typeid_::kInteger, 0) \
  X(kImpulseFlatten, "FLA", typeid_::kVarRectangularReal, 0)
ZOLT_OPTION_ENUM(ImpulseOption, IMPULSE_OPTIONS);

// Card fields: the equation, the first series of its responses, the entry
// where they are stored, the equation's column in the covariance.
constexpr int kImpulseCardFields[] = {52, 48, 39, 39, 0};
constexpr std::int32_t kImpulseTitleFlags = kCellSpans | kCellLeft;
constexpr std::int32_t kImpulseNumberWidth = 10;

// The shocks to solve for: one column of the factor, or all of them.
std::vector<std::int32_t> ShockColumns(std::int32_t columns) {
  std::int32_t c = 0;
  // COLUMN wins over the third parameter. Both count from 1, while the returned list counts from
  // 0.
  if (OptionWritten(kImpulseColumn)) c = OptionInteger(kImpulseColumn);
  else if (FieldGiven(3)) c = IntegerParameter(3, 0);
  else {
    // No column was chosen, so 3 columns give {0, 1, 2} and the caller solves three times.
    std::vector<std::int32_t> all(static_cast<std::size_t>(columns));
    for (std::int32_t k = 0; k < columns; ++k) all[static_cast<std::size_t>(k)] = k;
    return all;
  }
  // Anything outside 1 to `columns` stops with an error, including a third parameter that
  // evaluates to the default of 0.
  if (c < 1 || c > columns)
    RaiseError(1501, "shock to parameter/COLUMN option", static_cast<long>(c), 1L, static_cast<long>(columns));
  // A single choice gives a one-element list: column 2 becomes {1}.
  return {c - 1};
}

}  // namespace

constexpr InstructionDeclaration kImpulseDeclaration{
    kCodeImpulse,
    "IMPULSE",
    {typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kSymmetricReal},
    ZOLT_OPTION_ROWS(IMPULSE_OPTIONS),
    {{"DEC", "FAC"}, {"STA", "FRO"}}};

// Decides first whether the user supplied the shocks or a factor must be built, then solves once
// per shock. Each solution is stored and printed before the next one is computed, so only the
// current one is held by the engine.
void ExecuteIMPULSE() {
  ForecastEngine e;
  // Responses are solved from entry 1 whatever the data range; just the number of steps can be
  // chosen.
  e.SetRange("IMPULSE", forecastrange::kDynamic, StepsOptionOrParameter(kImpulseSteps), 1, kEntryNotGiven);
  auto* model = static_cast<MODEL*>(OptionField(kImpulseModel));
  if (!model) {
    e.count = EquationCountParameter();
    ReadEquationCards(e, kImpulseCardFields, cardmode::kPlain, 1);
  }
  e.SetupFromModel(model, false);
  if (e.kind != 0) RaiseError(1311, "IMPULSE");
  // The same term mode is passed to BindTermData before the solves; the two calls have to agree.
  e.PrepareTerms(termmode::kResponse);
  const std::int32_t pathStart = OptionWritten(kImpulseFrom) ? OptionInteger(kImpulseFrom) : 0;
  const ShockInput given = ReadShockInput(e, static_cast<MATRIX*>(OptionField(kImpulseShocks)), OptionSwitch(kImpulseInput),
                                         OptionSwitch(kImpulsePaths), static_cast<MATRIX*>(OptionField(kImpulseMatrix)));
  // A nonzero result means the user's shocks are in place. The factor is then not built, and the
  // covariance, FACTOR and COLUMN inputs are not read.
  const bool userShocks = e.SetShocks(given, pathStart, false) != 0;
  // User shocks, a matrix of paths included, make one solution.
  std::vector<std::int32_t> shocks{0};
  if (!userShocks) {
    e.AllocShockArrays();
    auto* covariance = static_cast<MATRIX*>(FieldGiven(4) ? ObjectField(4) : OptionField(kImpulseCv));
    e.BuildShockFactor(covariance, static_cast<MATRIX*>(OptionField(kImpulseFactor)));
    // factorColumns is known only once the factor is built, so the column choice is checked after
    // it.
    shocks = ShockColumns(e.factorColumns);
  }
  // The number of solutions, which also sizes the results: 1 for user shocks or a chosen column,
  // otherwise one per factor column.
  const auto m = static_cast<std::int32_t>(shocks.size());
  const std::int32_t n = e.count, first = e.First(), last = e.Last();
  // Labels go to the solved shocks in order; headings name them only when
  // every shock is solved, so shock j's label is equation j's.
  e.SetShockLabels(static_cast<MATRIX*>(OptionField(kImpulseLabels)), m);

  auto* results = static_cast<MATRIX*>(OptionField(kImpulseResults));
  if (results) results->Dimension(n, m);
  auto* flattened = static_cast<MATRIX*>(OptionField(kImpulseFlatten));
  // FLATTEN has a row for each pair of shock and equation and a column for each period. The
  // storage pointer is kept and filled as the solutions arrive.
  double* flat = flattened ? static_cast<double*>(flattened->Dimension(n * m, e.periodCount)) : nullptr;
  std::vector<ForecastOutput> cardTargets;
  // Copied because w.result is overwritten for every shock. Offsetting the overwritten value would
  // accumulate: shocks 0, 1, 2 would land 0, 1 and 3 series after the card's instead of 0, 1 and
  // 2.
  for (std::int32_t i = 0; i < n; ++i) cardTargets.push_back(e.equations[i].result);

  const std::string window = OptionText(kImpulseWindow);
  const bool print = !window.empty() || OptionSwitch(kImpulsePrint);
  if (print) e.CreateReport(0, 0);
  e.BindTermData(termmode::kResponse);
  for (std::int32_t j = 0; j < m; ++j) {
    // `j` counts solutions, while shocks[j] is the factor column: with COLUMN=3, solution 0 uses
    // column 2. User shocks were already set above.
    if (!userShocks) e.SetImpulse(shocks[static_cast<std::size_t>(j)]);
    e.Solve();
    for (std::int32_t i = 0; i < n; ++i) {
      ForecastEquationWork& w = e.equations[i];
      if (results) {
        // Matrix elements are numbered from 1: the row is the equation, the column the shock.
        w.result = {static_cast<SERIES*>(results->RectElement(i + 1, j + 1)), {first, last}};
      } else if (cardTargets[static_cast<std::size_t>(i)].series) {
        w.result = cardTargets[static_cast<std::size_t>(i)];
        w.result.series = SeriesAfter(w.result.series, j);
      }
      if (!flat) continue;
      // Row j n + i, column s, stored by columns.
      const auto rows = static_cast<std::size_t>(n) * static_cast<std::size_t>(m);
      // With 2 equations and 3 shocks there are 6 rows. Shock 1, equation 0 is row 2, and its
      // second period goes to flat[1 * 6 + 2] = flat[8].
      const std::size_t row = static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i);
      for (std::int32_t t = first; t <= last; ++t)
        flat[static_cast<std::size_t>(t - first) * rows + row] = w.solution[t];
    }
    // Has to run before the next pass, which redirects w.result and solves again.
    e.CopyResults();
    if (!print) continue;
    std::int32_t row = e.report->GetCurrentRow();
    // Leaves an empty row between the blocks of successive shocks.
    if (j > 0) ++row;
    if (m > 1)
      e.report->AddTextF(row++, 0, kReportLast, kImpulseTitleFlags, "Responses to Shock in %s", e.equations[j].name);
    // Hands the position back to the report, so that the rows written next follow the heading.
    e.report->SetCurrentRow(row);
    e.WriteForecastRows(0);
  }
  // No report was created when nothing is to be printed, so the rest must not touch it.
  if (!print) return;
  // Equations occupy columns 1 to n; without any, the range would end before it starts.
  if (n > 0) e.report->FormatColumns(1, n, kImpulseNumberWidth);
  e.report->FitColumn(SPREADREPORT::kAllColumns);
  if (!window.empty()) e.report->SetTitle(window.c_str());
  OutputReport(e.report, window.empty() ? nullptr : window.c_str());
}
