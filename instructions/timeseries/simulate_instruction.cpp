// SIMULATE: one simulated path of a model or of equations on cards, with
// random normal shocks drawn through a factor of the residual covariance.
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
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"

namespace {

// The enum and the rows of the declaration both expand from this one list, so an option's number
// and its row cannot drift apart when one is added or moved.
#define SIMULATE_OPTIONS(X) \
  X(kSimulatePrint, "PRI", kSwitchOption, 0) \
  X(kSimulateWindow, "WIN", typeid_::kString, 0) \
  X(kSimulateFactor, "FAC", typeid_::kRectangularReal, 0) \
  X(kSimulateCv, "CV", typeid_::kSymmetricReal, 0) \
  X(kSimulateModel, "MOD", typeid_::kModel, 0) \
  FORECAST_SOLUTION_OPTIONS(X, kSimulate) \
  X(kSimulateResults, "RES", typeid_::kVarVectorSeriesReal, 0)
ZOLT_OPTION_ENUM(SimulateOption, SIMULATE_OPTIONS);

// Card fields: the equation, the series of its simulation, its first
// entry, its column in the covariance or factor.
constexpr int kSimulateCardFields[] = {52, 48, 39, 39, 0};

}  // namespace

constexpr InstructionDeclaration kSimulateDeclaration{
    kCodeSimulate,
    "SIMULATE",
    {typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kSymmetricReal},
    ZOLT_OPTION_ROWS(SIMULATE_OPTIONS),
    {{"DEC", "FAC"}}};

// Sets the range, reads the equations, draws the shocks, solves, then copies and prints. The
// shocks have to be in place before Solve, as the path is computed from them.
void ExecuteSIMULATE() {
  ForecastEngine e;
  // A written FROM option wins over the third parameter; with neither, the engine is told that no
  // start was given.
  const std::int32_t from = OptionWritten(kSimulateFrom) ? OptionInteger(kSimulateFrom) : IntegerParameter(3, kEntryNotGiven);
  e.SetRange("SIMULATE", forecastrange::kDynamic, StepsOptionOrParameter(kSimulateSteps), from, EntryOption(kSimulateTo));
  auto* model = static_cast<MODEL*>(OptionField(kSimulateModel));
  // Cards are read only without MODEL. Their reader is handed e.outputStart, so this follows
  // SetRange, and the count is set first.
  if (!model) {
    e.count = EquationCountParameter();
    ReadEquationCards(e, kSimulateCardFields, cardmode::kPlain, e.outputStart);
  }
  ReadSolveControlOptions(e, kSimulateIterations, kSimulateDamping, kSimulateCvcrit, kSimulateTrace);
  // The model is null when cards were read, so this one call serves both sources.
  e.SetupFromModel(model, true);
  e.PrepareTerms(termmode::kDynamic);
  e.AllocShockArrays();
  // The fourth parameter wins over the CV option; covariance is null when neither is given.
  auto* covariance = static_cast<MATRIX*>(FieldGiven(4) ? ObjectField(4) : OptionField(kSimulateCv));
  e.BuildShockFactor(covariance, static_cast<MATRIX*>(OptionField(kSimulateFactor)));
  e.DrawNormalShocks();
  e.BindTermData(termmode::kDynamic);
  e.Solve();

  // With MODEL nothing in this function sets e.count, so the option can be read only after the
  // set-up.
  const std::vector<SERIES*> results = SeriesArrayOption(kSimulateResults, e.count);
  // The series must be bound before CopyResults, which delivers the path to them.
  if (!results.empty()) e.BindResultSeries(results.data());
  e.CopyResults();
  // Naming a window is enough to get the report; with PRINT alone a null window name is passed.
  const std::string window = OptionText(kSimulateWindow);
  if (!window.empty() || OptionSwitch(kSimulatePrint))
    e.PrintForecasts(forecastreport::kDates, window.empty() ? nullptr : window.c_str());
}
