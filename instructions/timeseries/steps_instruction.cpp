// STEPS: dynamic multi-step forecasts of a model or of equations on cards
// and, where the actual data exist, their errors.
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/forecast/forecast_engine.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/forecast_option_fields.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/model_value.h"

namespace {

// The shared solution options take the kSteps prefix here, which is where kStepsFrom, kStepsTo and
// kStepsSteps used below come from.
#define STEPS_OPTIONS(X) \
  X(kStepsPrint, "PRI", kSwitchOption, 0) \
  X(kStepsWindow, "WIN", typeid_::kString, 0) \
  X(kStepsModel, "MOD", typeid_::kModel, 0) \
  X(kStepsResults, "RES", typeid_::kVarRectangularOrVectorSeriesReal, 0) \
  X(kStepsErrors, "ERR", typeid_::kVarVectorSeriesReal, 0) \
  FORECAST_SOLUTION_OPTIONS(X, kSteps)
ZOLT_OPTION_ENUM(StepsOption, STEPS_OPTIONS);

// Card fields: the equation, the series of its forecasts, their first
// entry, the series of its forecast errors.
constexpr int kStepsCardFields[] = {52, 48, 39, 48, 0};

}  // namespace

constexpr InstructionDeclaration kStepsDeclaration{
    kCodeSteps,
    "STEPS",
    {typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(STEPS_OPTIONS),
    {}};

// Runs the same sequence as SIMULATE but without the shock steps: range, equations, terms,
// solution, then output.
void ExecuteSTEPS() {
  ForecastEngine e;
  // The option is preferred to the third parameter, and kEntryNotGiven stands for a start that was
  // written in neither place.
  const std::int32_t from = OptionWritten(kStepsFrom) ? OptionInteger(kStepsFrom) : IntegerParameter(3, kEntryNotGiven);
  e.SetRange("STEPS", forecastrange::kDynamic, StepsOptionOrParameter(kStepsSteps), from, EntryOption(kStepsTo));
  auto* model = static_cast<MODEL*>(OptionField(kStepsModel));
  // The equations come either from MODEL or from cards, never both; with MODEL the cards are not
  // read.
  if (!model) {
    e.count = EquationCountParameter();
    // This card mode goes with the fourth card field, the series for the errors; SIMULATE's cards
    // hold a column number there and are read as plain.
    ReadEquationCards(e, kStepsCardFields, cardmode::kErrorSeries, e.outputStart);
  }
  ReadSolveControlOptions(e, kStepsIterations, kStepsDamping, kStepsCvcrit, kStepsTrace);
  e.SetupFromModel(model, true);
  e.PrepareTerms(termmode::kDynamic);
  e.BindTermData(termmode::kDynamic);
  e.Solve();

  // Both series arrays are sized by e.count, which is final only once SetupFromModel has run.
  const std::vector<SERIES*> results = SeriesArrayOption(kStepsResults, e.count);
  if (!results.empty()) e.BindResultSeries(results.data());
  const std::vector<SERIES*> errors = SeriesArrayOption(kStepsErrors, e.count);
  // Each series is paired with the whole forecast range and replaces the error target the equation
  // had. Without the ERRORS option the loop does not run and targets from cards stay. This must
  // precede CopyResults.
  for (std::size_t i = 0; i < errors.size(); ++i) e.equations[i].errors = {errors[i], {e.First(), e.Last()}};
  e.CopyResults();
  const std::string window = OptionText(kStepsWindow);
  // Actual rows are added to the dates layout so that forecasts can be compared with the data.
  if (!window.empty() || OptionSwitch(kStepsPrint))
    e.PrintForecasts(forecastreport::kDates | forecastreport::kActualRows, window.empty() ? nullptr : window.c_str());
}
