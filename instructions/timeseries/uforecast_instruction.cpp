// UFORECAST: forecasts of a single equation (by default the last
// regression), dynamic or static, with simulated or bootstrapped shocks,
// forecast errors and forecast standard errors.
#include <cstdint>
#include <string>

#include "core/memory/ememory.h"
#include "estimation/forecast/forecast_engine.h"
#include "estimation/output/regression_targets.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/forecast_option_fields.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/equation_value.h"

namespace {

// This list feeds both the enum and the declaration's rows. The default -32766 of the entry
// options differs from any ordinary entry, and OptionWritten tells whether one was written.
#define UFORECAST_OPTIONS(X) \
  X(kUforecastPrint, "PRI", kSwitchOption, 0) \
  X(kUforecastWindow, "WIN", typeid_::kString, 0) \
  X(kUforecastEquation, "EQU", typeid_::kEquation, 0) \
  X(kUforecastSteps, "STE", typeid_::kInteger, -32766) \
  X(kUforecastFrom, "FRO", typeid_::kInteger, -32766) \
  X(kUforecastTo, "TO", typeid_::kInteger, -32766) \
  X(kUforecastStatic, "STA", kSwitchOption, 0) \
  X(kUforecastStderrs, "STD", typeid_::kSeriesRealByAddress, 0) \
  X(kUforecastErrors, "ERR", typeid_::kSeriesRealByAddress, 0) \
  X(kUforecastSimulate, "SIM", kSwitchOption, 0) \
  X(kUforecastBootstrap, "BOO", kSwitchOption, 0)
ZOLT_OPTION_ENUM(UforecastOption, UFORECAST_OPTIONS);

// The EQUATION option, else the last regression as a temporary equation
// (1401 when there is none usable).
EQUATION* ForecastEquation() {
  if (auto* e = static_cast<EQUATION*>(OptionField(kUforecastEquation))) return e;
  // Created at the current temporary level, so the equation is scratch for this instruction and
  // needs no release here.
  EQUATION* e = EQUATION::Create(MemCurrentTempLevel());
  LoadLastRegressionIntoEquation(e);
  return e;
}

}  // namespace

constexpr InstructionDeclaration kUforecastDeclaration{kCodeUforecast,
                                                       "UFORECAST",
                                                       {typeid_::kSeriesRealByAddress, typeid_::kEntryRange},
                                                       ZOLT_OPTION_ROWS(UFORECAST_OPTIONS),
                                                       {}};

// Runs one equation through the engine by way of a card built in code, so it shares the path of
// the card-driven instructions.
void ExecuteUFORECAST() {
  EQUATION* equation = ForecastEquation();
  const bool isStatic = OptionSwitch(kUforecastStatic);
  const bool simulate = OptionSwitch(kUforecastSimulate);
  const bool bootstrap = OptionSwitch(kUforecastBootstrap);

  ForecastEngine e;
  // In-sample work defaults to the range of the equation's residuals.
  EntryRange residualRange;
  residualRange.Init();
  EntrySpan defined;
  // Applies only if the equation has a series with defined entries; otherwise the engine keeps its
  // own default. Residuals defined over 5 to 100 make that the default range.
  if ((isStatic || simulate || bootstrap) && equation->series &&
      equation->series->DefinedRange(defined) != kEntryEmpty) {
    residualRange.first = defined.first;
    residualRange.last = defined.last;
    // The engine holds the address and not a copy, and it must be set before SetRange, which
    // settles the range.
    e.defaultRange = &residualRange;
  }
  // The entry range after the series fills parameters 2 and 3, its start and end; a written option
  // overrides its own end only.
  const std::int32_t from = OptionWritten(kUforecastFrom) ? OptionInteger(kUforecastFrom) : IntegerParameter(2, kEntryNotGiven);
  const std::int32_t to = OptionWritten(kUforecastTo) ? OptionInteger(kUforecastTo) : IntegerParameter(3, kEntryNotGiven);
  e.SetRange("UFORECAST", forecastrange::kDynamic, EntryOption(kUforecastSteps), from, to);

  // Stands in for a supplementary card. The flags in given follow the card's field order: 0 the
  // equation, 1 the forecast series, 3 the error series. The start field is not marked, and
  // e.outputStart is passed to the set-up.
  ForecastCard card;
  card.equation = equation;
  card.series = SeriesField(1);
  card.fourthSeries = OptionSeries(kUforecastErrors);
  card.given[0] = true;
  card.given[1] = card.series != nullptr;
  card.given[3] = card.fourthSeries != nullptr;
  // The set-up reads as many cards as this count, and only one exists.
  e.count = 1;
  e.SetupFromCards(&card, cardmode::kErrorSeries, e.outputStart);

  // The same mode must go to PrepareTerms and BindTermData and agree with staticMode, or the terms
  // would be prepared for one kind of forecast and solved as another.
  const int terms = isStatic ? termmode::kStatic : termmode::kDynamic;
  e.staticMode = isStatic ? 1 : 0;
  e.PrepareTerms(terms);
  // Bootstrapping is tried first and wins if both switches are on. If it draws nothing, SIMULATE
  // takes over when it is on; otherwise no normal shocks are drawn.
  const bool drawn = bootstrap && e.DrawResidualShocks(0);
  if (!drawn && simulate) {
    e.AllocShockArrays();
    // There is no option for a covariance or factor here, so both are passed as null.
    e.BuildShockFactor(nullptr, nullptr);
    e.DrawNormalShocks();
  }
  e.BindTermData(terms);
  e.Solve();
  e.CopyResults();
  const std::string window = OptionText(kUforecastWindow);
  // A window name asks for the report even without PRINT; static forecasts also show the actual
  // values.
  if (!window.empty() || OptionSwitch(kUforecastPrint)) {
    const int layout = isStatic ? forecastreport::kDates | forecastreport::kActualRows : forecastreport::kDates;
    e.PrintForecasts(layout, window.empty() ? nullptr : window.c_str());
  }
  // The address of the single pointer serves as an array of one series, which matches the count of
  // 1.
  if (SERIES* stderrs = OptionSeries(kUforecastStderrs)) e.WriteStandardErrors(&stderrs);
}
