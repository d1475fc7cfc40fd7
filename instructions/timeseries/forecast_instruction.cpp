// FORECAST: forecasts or simulations of a model or of equations given on
// cards, with shocks, result series, a table and standard errors from the
// model's responses to its shocks.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/errors.h"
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
#include "language/values/type_key.h"

namespace {

// The enum and the declaration share this list and so its order. STEPS, FROM and TO are read only
// after OptionWritten says they were given, so their listed defaults play no part.
#define FORECAST_OPTIONS(X) \
  X(kForecastPrint, "PRI", kSwitchOption, 0) \
  X(kForecastWindow, "WIN", typeid_::kString, 0) \
  X(kForecastModel, "MOD", typeid_::kModel, 0) \
  X(kForecastResults, "RES", typeid_::kVarVectorSeriesReal, 0) \
  X(kForecastSteps, "STE", typeid_::kInteger, -32766) \
  X(kForecastFrom, "FRO", typeid_::kInteger, -32766) \
  X(kForecastTo, "TO", typeid_::kInteger, -32766) \
  X(kForecastStderrs, "STD", typeid_::kVarVectorSeriesReal, 0) \
  X(kForecastErrors, "ERR", typeid_::kVarVectorSeriesReal, 0) \
  X(kForecastStatic, "STA", kSwitchOption, 0) \
  X(kForecastIterations, "ITE", typeid_::kInteger, 50) \
  X(kForecastDamping, "DAM", typeid_::kReal, 0) \
  X(kForecastCvcrit, "CVC", typeid_::kReal, 0) \
  X(kForecastTrace, "TRA", kSwitchOption, 0) \
  X(kForecastPaths, "PAT", kSwitchOption, 0) \
  X(kForecastInput, "INP", kSwitchOption, 0) \
  X(kForecastShocks, "SHO", typeid_::kVectorReal, 0) \
  X(kForecastMatrix, "MAT", typeid_::kRectangularReal, 0) \
  X(kForecastSkip, "SKI", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(ForecastOption, FORECAST_OPTIONS);

// Card fields: the equation, the series of its forecasts, its first entry.
constexpr int kForecastCardFields[] = {52, 48, 39, 0};

}  // namespace

constexpr InstructionDeclaration kForecastDeclaration{
    kCodeForecast,
    "FORECAST",
    {typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(FORECAST_OPTIONS),
    {}};

// Sets the engine up from a model or from cards, solves once, and then hands out the results. The
// engine calls build on each other: range, equations, terms and shocks must be in place before
// Solve.
void ExecuteFORECAST() {
  ForecastEngine e;
  e.staticMode = OptionSwitch(kForecastStatic) ? 1 : 0;
  // FROM wins over the third parameter; if neither is given, the engine receives kEntryNotGiven.
  const std::int32_t from = OptionWritten(kForecastFrom) ? OptionInteger(kForecastFrom) : IntegerParameter(3, kEntryNotGiven);
  e.SetRange("FORECAST", forecastrange::kDynamic, StepsOptionOrParameter(kForecastSteps), from, EntryOption(kForecastTo));
  auto* model = static_cast<MODEL*>(OptionField(kForecastModel));
  if (!model) {
    // ReadEquationCards loops over e.count, so the count comes first. The cards' start entry is
    // the engine's, known only once SetRange has run.
    e.count = EquationCountParameter();
    ReadEquationCards(e, kForecastCardFields, cardmode::kPlain, e.outputStart);
  }
  ReadSolveControlOptions(e, kForecastIterations, kForecastDamping, kForecastCvcrit, kForecastTrace);
  e.SetupFromModel(model, true);
  // Tested before the solve, so that a model unfit for standard errors stops before any series is
  // written.
  const bool stderrs = OptionWritten(kForecastStderrs);
  // The response runs switch exogenous terms off only in linear equations.
  if (stderrs && e.kind != 0) RaiseError(1311, "FORECAST");
  // Preparing and binding must use the same mode, hence one variable for both calls.
  const int terms = e.staticMode ? termmode::kStatic : termmode::kDynamic;
  e.PrepareTerms(terms);
  // Any shock input on cards is read here, after the equation cards, so the user's lines must come
  // in that order. The equations must be set up by now, because the input card is read for
  // e.shockCount values.
  e.SetShocks(ReadShockInput(e, static_cast<MATRIX*>(OptionField(kForecastShocks)), OptionSwitch(kForecastInput),
                                 OptionSwitch(kForecastPaths), static_cast<MATRIX*>(OptionField(kForecastMatrix))),
              0, false);
  e.BindTermData(terms);
  e.Solve();

  // A negative SKIP counts as 0. It is set after the solve and so bears only on what follows.
  e.skip = std::max(OptionInteger(kForecastSkip), 0);
  const std::vector<SERIES*> results = SeriesArrayOption(kForecastResults, e.count);
  // The targets must be bound before CopyResults; an empty list means there was no array to bind.
  if (!results.empty()) e.BindResultSeries(results.data());
  if (e.staticMode) {
    // Empty when the option is absent or names no array.
    const std::vector<SERIES*> errors = SeriesArrayOption(kForecastErrors, e.count);
    // Each errors series is paired with the range it covers. In dynamic mode the ERRORS option is
    // passed over.
    for (std::size_t i = 0; i < errors.size(); ++i) e.equations[i].errors = {errors[i], {e.First(), e.Last()}};
  }
  e.CopyResults();
  const std::string window = OptionText(kForecastWindow);
  // Naming a window is enough to get the table, even without PRINT.
  if (!window.empty() || OptionSwitch(kForecastPrint))
    e.PrintForecasts(forecastreport::kDates, window.empty() ? nullptr : window.c_str());
  // Comes last, once the forecasts are copied and printed, so nothing done to the engine here can
  // reach them.
  if (stderrs) {
    const std::vector<SERIES*> targets = SeriesArrayOption(kForecastStderrs, e.count);
    if (!targets.empty()) e.WriteStandardErrors(targets.data());
  }
}
