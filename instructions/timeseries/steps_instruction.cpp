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

#define STEPS_OPTIONS(X) \
  X(kOptPrint, "PRI", kSwitchOption, 0) \
  X(kOptWindow, "WIN", typeid_::kString, 0) \
  X(kOptModel, "MOD", typeid_::kModel, 0) \
  X(kOptResults, "RES", typeid_::kVarRectangularOrVectorSeriesReal, 0) \
  X(kOptErrors, "ERR", typeid_::kVarVectorSeriesReal, 0) \
  FORECAST_SOLUTION_OPTIONS(X)
ZOLT_OPTION_ENUM(StepsOption, STEPS_OPTIONS);

// Card fields: the equation, the series of its forecasts, their first
// entry, the series of its forecast errors.
constexpr int kCardFields[] = {52, 48, 39, 48, 0};

}  // namespace

constexpr InstructionDeclaration kStepsDeclaration{
    kCodeSteps,
    "STEPS",
    {typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(STEPS_OPTIONS),
    {}};

void ExecuteSTEPS() {
  ForecastEngine e;
  const std::int32_t from = OptionWritten(kOptFrom) ? OptionInteger(kOptFrom) : IntegerParameter(3, kEntryNotGiven);
  e.SetRange("STEPS", forecastrange::kDynamic, StepsOptionOrParameter(kOptSteps), from, EntryOption(kOptTo));
  auto* model = static_cast<MODEL*>(OptionField(kOptModel));
  if (!model) {
    e.count = EquationCountParameter();
    ReadEquationCards(e, kCardFields, cardmode::kErrorSeries, e.outputStart);
  }
  ReadSolveControlOptions(e, kOptIterations, kOptDamping, kOptCvcrit, kOptTrace);
  e.SetupFromModel(model, true);
  e.PrepareTerms(termmode::kDynamic);
  e.BindTermData(termmode::kDynamic);
  e.Solve();

  const std::vector<SERIES*> results = SeriesArrayOption(kOptResults, e.count);
  if (!results.empty()) e.BindResultSeries(results.data());
  const std::vector<SERIES*> errors = SeriesArrayOption(kOptErrors, e.count);
  for (std::size_t i = 0; i < errors.size(); ++i) e.equations[i].errors = {errors[i], {e.First(), e.Last()}};
  e.CopyResults();
  const std::string window = OptionText(kOptWindow);
  if (!window.empty() || OptionSwitch(kOptPrint))
    e.PrintForecasts(forecastreport::kDates | forecastreport::kActualRows, window.empty() ? nullptr : window.c_str());
}
