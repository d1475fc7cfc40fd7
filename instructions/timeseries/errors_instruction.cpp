// ERRORS: standard errors of a linear model's forecasts at steps 1, 2, ...
// and the decomposition of their variance into orthogonalised shocks, from
// the model's responses to one shock at a time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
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

namespace {

// Each row gives an option's constant, key, type and default. The enum and the declaration both
// expand this one list, so a new row reaches both at the same position. The default of
// kErrorsSteps goes unread here, because StepsOptionOrParameter looks at the option just when it
// is written.
#define ERRORS_OPTIONS(X) \
  X(kErrorsPrint, "PRI", kSwitchOption, 1) \
  X(kErrorsWindow, "WIN", typeid_::kString, 0) \
  X(kErrorsFactor, "FAC", typeid_::kRectangularReal, 0) \
  X(kErrorsCv, "CV", typeid_::kSymmetricReal, 0) \
  X(kErrorsModel, "MOD", typeid_::kModel, 0) \
  X(kErrorsSteps, "STE", typeid_::kInteger, -32766) \
  X(kErrorsImpulses, "IMP", kSwitchOption, 0) \
  X(kErrorsSave, "SAV", typeid_::kVarVectorRectangularReal, 0) \
  X(kErrorsResults, "RES", typeid_::kVarRectangularSeriesReal, 0) \
  X(kErrorsLabels, "LAB", typeid_::kVectorString, 0) \
  X(kErrorsStderrs, "STD", typeid_::kVarVectorSeriesReal, 0)
ZOLT_OPTION_ENUM(ErrorsOption, ERRORS_OPTIONS);

// Card fields: the equation, the series of its standard errors, the entry
// where they start, the equation's shock column.
constexpr int kCardFields[] = {52, 48, 39, 39, 0};
constexpr std::int32_t kHeaderFlags = 8;
constexpr std::int32_t kTitleFlags = kCellSpans | kCellLeft;

// The responses psi(l, j, s): the solution of equation j to shock l.
struct Responses {
  std::size_t equations = 0;
  std::vector<const double*> paths;
  // Paths lie shock by shock, one pointer per equation: with 3 equations, shock 1 and equation 2
  // give paths[1 * 3 + 2] = paths[5]. Shock and equation count from 0, while ExecuteERRORS reads
  // steps from 1.
  double At(std::int32_t l, std::int32_t j, std::int32_t s) const {
    return paths[static_cast<std::size_t>(l) * equations + static_cast<std::size_t>(j)][s];
  }
};

// SolveResponses hands this to the engine as a callback; it lays out the responses to one shock as
// a report of its own. The shock is an index into the equations, whose names serve as shock names.
void PrintResponses(ForecastEngine& e, std::int32_t shock) {
  PrintToUnit(UnitTable::FindUnit("Output", UnitTable::kMustExist), "\nResponses to Shock in %s\n",
              e.equations[shock].name);
  e.CreateReport(0, 1);
  e.WriteForecastRows(1);
  for (std::int32_t j = 1; j <= e.count; ++j) e.report->FormatColumns(j, j, 11);
  e.report->FitColumn(SPREADREPORT::kAllColumns);
  OutputReport(e.report, nullptr);
}

// The stride stored with the paths is the equation count, which the engine keeps apart from the
// shock count. A null callback solves without printing.
Responses SolveResponses(ForecastEngine& e, bool print) {
  return {static_cast<std::size_t>(e.count), e.SolveResponses(print ? PrintResponses : nullptr)};
}

}  // namespace

constexpr InstructionDeclaration kErrorsDeclaration{
    kCodeErrors,
    "ERRORS",
    {typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kSymmetricReal},
    ZOLT_OPTION_ROWS(ERRORS_OPTIONS),
    {{"DEC", "FAC"}}};

void ExecuteERRORS() {
  ForecastEngine e;
  e.SetRange("ERRORS", forecastrange::kRelative, StepsOptionOrParameter(kErrorsSteps), 1, kEntryNotGiven);
  auto* model = static_cast<MODEL*>(OptionField(kErrorsModel));
  if (!model) {
    // The count must be set before the cards are read, as ReadEquationCards takes both its array
    // size and its loop bound from it.
    e.count = EquationCountParameter();
    ReadEquationCards(e, kCardFields, cardmode::kEmptiedRelative, 1);
  }
  e.SetupFromModel(model, true);
  // The decomposition adds up squared responses to separate shocks, which holds for linear
  // equations only, so other kinds stop before the solve.
  if (e.kind != 0) RaiseError(1311, "ERRORS");
  e.PrepareTerms(termmode::kResponse);
  e.AllocShockArrays();
  // A covariance matrix given as the third parameter wins over the CV option.
  auto* covariance = static_cast<MATRIX*>(FieldGiven(3) ? ObjectField(3) : OptionField(kErrorsCv));
  e.BuildShockFactor(covariance, static_cast<MATRIX*>(OptionField(kErrorsFactor)));
  e.SetShockLabels(static_cast<MATRIX*>(OptionField(kErrorsLabels)), e.factorColumns);
  const Responses psi = SolveResponses(e, OptionSwitch(kErrorsImpulses));

  const std::string window = OptionText(kErrorsWindow);
  const bool print = OptionSwitch(kErrorsPrint);
  // A window name asks for the table by itself. PRINT needs two shocks or more, or one shock with
  // CV written, since with a single shock each positive variance is 100 percent its own.
  const bool table = !window.empty() || (print && e.shockCount >= 2) || (print && e.shockCount == 1 && OptionWritten(kErrorsCv));
  auto* saved = static_cast<MATRIX*>(OptionField(kErrorsSave));
  auto* shares = static_cast<MATRIX*>(OptionField(kErrorsResults));
  auto* stderrs = static_cast<MATRIX*>(OptionField(kErrorsStderrs));
  const std::int32_t n = e.count, shocks = e.shockCount, last = e.Last();
  if (saved) saved->Dimension(n, 1);
  if (shares) shares->Dimension(n, shocks);
  if (stderrs) stderrs->Dimension(n, 1);
  if (table) e.CreateReport(1, forecastreport::kShockColumns | 1);
  std::int32_t row = 0;
  std::vector<double> sums(static_cast<std::size_t>(shocks));
  for (std::int32_t j = 0; j < n; ++j) {
    ForecastEquationWork& w = e.equations[j];
    double* result = w.result.Data(e.First());
    double* stderrData = nullptr;
    // With no steps the range 1 to last would be reversed, so the pointer stays null and the loop
    // below, which then does not run, needs no series.
    if (stderrs && last >= 1)
      stderrData = reinterpret_cast<double*>(static_cast<SERIES*>(stderrs->VectorElement(j + 1))->PrepareForWrite({1, last}));
    double* share = nullptr;
    if (saved) share = static_cast<double*>(static_cast<MATRIX*>(saved->VectorElement(j + 1))->Dimension(last, shocks));
    std::vector<double*> shareSeries(static_cast<std::size_t>(shocks), nullptr);
    for (std::int32_t l = 0; shares && l < shocks && last >= 1; ++l)
      shareSeries[static_cast<std::size_t>(l)] =
          reinterpret_cast<double*>(static_cast<SERIES*>(shares->RectElement(j + 1, l + 1))->PrepareForWrite({1, last}));
    if (table) {
      if (j > 0) row += 2;
      e.report->AddTextF(row++, 0, kReportLast, kTitleFlags, "Decomposition of Variance for Series %s",
                         w.dependent->Name());
      e.report->AddText(row, 0, kHeaderFlags, "Step", kReportNoSpan);
      e.report->AddText(row, 1, kHeaderFlags | kCellRight, "Std Error", kReportNoSpan);
      for (std::int32_t l = 0; l < shocks; ++l)
        e.report->AddText(row, l + 2, kHeaderFlags | kCellRight, e.equations[l].name, kReportNoSpan);
      ++row;
    }
    // The sums run over the steps of one equation, so they start again at zero for the next.
    std::fill(sums.begin(), sums.end(), 0.0);
    for (std::int32_t s = 1; s <= last; ++s) {
      double total = 0;
      for (std::int32_t l = 0; l < shocks; ++l) {
        const double v = psi.At(l, j, s);
        // The variance at step s adds the squared responses of steps 1 to s. With responses 3 and
        // 4 to two shocks at step 1, the total is 25, the standard error 5 and the shares 0.36 and
        // 0.64. Responses 0 and 12 at step 2 raise the sums to 9 and 160, so the error becomes 13.
        sums[static_cast<std::size_t>(l)] += v * v;
        total += sums[static_cast<std::size_t>(l)];
      }
      const double se = std::sqrt(total);
      if (result) result[s] = se;
      if (stderrData) stderrData[s] = se;
      // Written whatever outputs were asked for, so the equation's solution ends up holding its
      // standard errors.
      w.solution[s] = se;
      if (table) {
        e.report->AddInteger(row, 0, kHeaderFlags, s);
        e.report->AddNumber(row, 1, kCellRight, se);
      }
      for (std::int32_t l = 0; l < shocks; ++l) {
        // A variance of zero gives shares of 0 instead of a division by zero.
        const double fraction = total > 0 ? sums[static_cast<std::size_t>(l)] / total : 0.0;
        // The matrix is filled column by column, one column per shock: with 8 steps, shock 1 at
        // step 3 lands at 1 * 8 + 2 = 10. Matrix and series hold fractions, the table percentages.
        if (share) share[static_cast<std::size_t>(l) * last + (s - 1)] = fraction;
        if (double* out = shareSeries[static_cast<std::size_t>(l)]) out[s] = fraction;
        if (table) e.report->AddNumber(row, l + 2, kCellRight, 100.0 * fraction);
      }
      if (table) ++row;
    }
  }
  // Without a table no report was created here, so there is nothing to format.
  if (!table) return;
  e.report->SetColumnsFormat(2, kReportLast, "%7.3lf");
  e.report->FormatColumns(1, 1, 10);
  e.report->FitColumn(SPREADREPORT::kAllColumns);
  if (!window.empty()) e.report->SetTitle(window.c_str());
  OutputReport(e.report, window.empty() ? nullptr : window.c_str());
}
