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

#define SIMULATE_OPTIONS(X) \
  X(kOptPrint, "PRI", kSwitchOption, 0) \
  X(kOptWindow, "WIN", typeid_::kString, 0) \
  X(kOptFactor, "FAC", typeid_::kRectangularReal, 0) \
  X(kOptCv, "CV", typeid_::kSymmetricReal, 0) \
  X(kOptModel, "MOD", typeid_::kModel, 0) \
  FORECAST_SOLUTION_OPTIONS(X) \
  X(kOptResults, "RES", typeid_::kVarVectorSeriesReal, 0)
ZOLT_OPTION_ENUM(SimulateOption, SIMULATE_OPTIONS);

// Card fields: the equation, the series of its simulation, its first
// entry, its column in the covariance or factor.
constexpr int kCardFields[] = {52, 48, 39, 39, 0};

}  // namespace

constexpr InstructionDeclaration kSimulateDeclaration{
    kCodeSimulate,
    "SIMULATE",
    {typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kSymmetricReal},
    ZOLT_OPTION_ROWS(SIMULATE_OPTIONS),
    {{"DEC", "FAC"}}};

void ExecuteSIMULATE() {
  ForecastEngine e;
  const std::int32_t from = OptionWritten(kOptFrom) ? OptionInteger(kOptFrom) : IntegerParameter(3, kEntryNotGiven);
  e.SetRange("SIMULATE", forecastrange::kDynamic, StepsOptionOrParameter(kOptSteps), from, EntryOption(kOptTo));
  auto* model = static_cast<MODEL*>(OptionField(kOptModel));
  if (!model) {
    e.count = EquationCountParameter();
    ReadEquationCards(e, kCardFields, cardmode::kPlain, e.outputStart);
  }
  ReadSolveControlOptions(e, kOptIterations, kOptDamping, kOptCvcrit, kOptTrace);
  e.SetupFromModel(model, true);
  e.PrepareTerms(termmode::kDynamic);
  e.AllocShockArrays();
  auto* covariance = static_cast<MATRIX*>(FieldGiven(4) ? ObjectField(4) : OptionField(kOptCv));
  e.BuildShockFactor(covariance, static_cast<MATRIX*>(OptionField(kOptFactor)));
  e.DrawNormalShocks();
  e.BindTermData(termmode::kDynamic);
  e.Solve();

  const std::vector<SERIES*> results = SeriesArrayOption(kOptResults, e.count);
  if (!results.empty()) e.BindResultSeries(results.data());
  e.CopyResults();
  const std::string window = OptionText(kOptWindow);
  if (!window.empty() || OptionSwitch(kOptPrint))
    e.PrintForecasts(forecastreport::kDates, window.empty() ? nullptr : window.c_str());
}
