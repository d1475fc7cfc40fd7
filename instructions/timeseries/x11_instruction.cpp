// X11: seasonal adjustment of a monthly or quarterly series by the X11
// engine; copies out the adjusted series, the combined factors (through the
// leads) and the trend-cycle.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/messages/errors.h"
#include "core/report/number_formatter.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/seasonal/x11_engine.h"
#include "estimation/seasonal/x11_state.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/series_value.h"
#include "language/values/workspace_calendar.h"

namespace {

// Reads the X11 instruction's fields and options into one global engine state, loads the
// observations into its work tables, runs the engine and copies the results out. The state carries
// everything between the steps, since the run itself takes no arguments: settings and range go in
// first, then the tables are allocated and filled, and results are read only after the run. Series
// are indexed by entry number, while the state's tables start at 0 for the first entry of the
// range. The result series are optional, and one that is not supplied is skipped.
#define X11_OPTIONS(X) \
  X(kX11Mode, "MOD", kChoiceOption, 1, "MUL ADD PSE LOG") \
  X(kX11Print, "PRI", kChoiceOption, 1, "NON SHO STA LON FUL") \
  X(kX11Decimals, "DEC", typeid_::kInteger, -1) \
  X(kX11Factors, "FAC", typeid_::kSeriesRealByAddress, 0) \
  X(kX11Adjusted, "ADJ", typeid_::kSeriesRealByAddress, 0) \
  X(kX11Extension, "EXT", typeid_::kSeriesReal, 0) \
  X(kX11Prefactors, "PRE", typeid_::kSeriesReal, 0) \
  X(kX11Leads, "LEA", typeid_::kInteger, 0) \
  X(kX11Lags, "LAG", typeid_::kInteger, 0) \
  X(kX11Graduate, "GRA", kSwitchOption, 1) \
  X(kX11Lower, "LOW", typeid_::kReal, 0) \
  X(kX11Upper, "UPP", typeid_::kReal, 0) \
  X(kX11TradeDay, "TRA", kChoiceOption, 1, "NON COM APP SIG PRI") \
  X(kX11TdSigma, "TDS", typeid_::kReal, 0) \
  X(kX11Dayweights, "DAY", typeid_::kVectorReal, 0) \
  X(kX11Equation, "EQU", typeid_::kEquation, 0) \
  X(kX11Easter, "EAS", typeid_::kInteger, 0) \
  X(kX11LaborDay, "LAB", typeid_::kInteger, 0) \
  X(kX11Thanksgiving, "THA", typeid_::kInteger, 0) \
  X(kX11Critical, "CRI", typeid_::kReal, 0) \
  X(kX11Multiplicative, "MUL", kSwitchOption, 0) \
  X(kX11TrendCycle, "TC", typeid_::kSeriesRealByAddress, 0)
ZOLT_OPTION_ENUM(X11Option, X11_OPTIONS);

// TRADEDAY choices that run the trading-day regression: COMPUTE, APPLY, SIG.
bool TradingDayComputed(std::int32_t choice) { return choice >= 2 && choice <= 4; }

// A series named by the option wins over the positional field. Passing 0 as the parameter means
// there is no positional field, and a null result makes CopyOut skip that table.
SERIES* Output(int option, int parameter) {
  if (SERIES* s = OptionSeries(option)) return s;
  return parameter && FieldGiven(parameter) ? SeriesField(parameter) : nullptr;
}

// The table is zero-based and the target is indexed by entry, so with first = 13 the value
// values[0] lands in out[13].
void CopyOut(SERIES* target, const double* values, std::int32_t first, std::int32_t last) {
  if (!target) return;
  target->PrepareForWrite({first, last});
  double* out = target->RealData();
  for (std::int32_t t = first; t <= last; ++t) out[t] = values[t - first];
}

// Builds the printf format of the table cells. Two decimals on a monthly calendar give "%8.2lf"; a
// negative count, the default, lets the data choose. That path reads the extremes through
// iterators, so n must be at least 1.
void SetFormats(X11State& g, const double* data, std::int32_t n) {
  const int width = g.periods == 12 ? 8 : 11;
  const std::int32_t decimals = OptionInteger(kX11Decimals);
  char buffer[32];
  if (decimals >= 0) {
    std::snprintf(buffer, sizeof buffer, "%%%d.%dlf", width, static_cast<int>(decimals));
  } else {
    const auto [low, high] = std::minmax_element(data, data + n);
    // Both extremes go in with their negations, so the choice of decimals sees each magnitude
    // under either sign.
    ChooseFixedFormatV(width, buffer, -*high, *high, *low, -*low);
  }
  g.cellFormat = buffer;
  g.totalFormat = "%14lf";
  CombineNumberFormats(g.totalFormat, g.cellFormat);
}

}  // namespace

constexpr InstructionDeclaration kX11Declaration{
    kCodeX11,
    "X11",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(X11_OPTIONS),
    {},
    {},
    {"LAG", "DAY", "EQU"}};

void ExecuteX11() {
  SERIES* series = SeriesField(1);
  if (!series) RaiseError(1210, "X11");
  SERIES* adjusted = Output(kX11Adjusted, 4);
  SERIES* factors = Output(kX11Factors, 5);
  SERIES* trendCycle = Output(kX11TrendCycle, 0);

  EntryRange range;
  range.Init();
  range.first = IntegerParameter(2, kEntryNotGiven);
  range.last = IntegerParameter(3, kEntryNotGiven);
  range.DefaultFromSeries(series, 0);
  range.ApplySmplExclusion();
  range.Check();
  series->MakeRangeAvailable({range.first, range.last}, "Using");

  X11State& g = X11Global();
  // The state is global, so it is reset here; otherwise settings of an earlier X11 would carry
  // over into this one.
  g = X11State{};
  // The MUL switch overrides MODE only when the program writes it: on means multiplicative, off
  // means additive.
  g.mode = OptionWritten(kX11Multiplicative) ? (OptionSwitch(kX11Multiplicative) ? kX11Mult : kX11Additive)
                                              : OptionChoice(kX11Mode);
  SERIES* prefactors = OptionSeries(kX11Prefactors);
  if (g.mode == kX11PseudoAdd && prefactors) RaiseError(209, "MODE=PSEUDOADD", "PREFACTORS");
  g.printLevel = OptionChoice(kX11Print);
  g.graduate = OptionSwitch(kX11Graduate) ? 1 : 0;
  g.lowerLimit = OptionRealValue(kX11Lower, 1.5);
  g.upperLimit = OptionRealValue(kX11Upper, 2.5);
  g.tradingDay = TradingDayComputed(OptionChoice(kX11TradeDay)) ? 1 : 0;
  g.tdSigmaLimit = OptionRealValue(kX11TdSigma, 2.5);
  g.easterWindow = OptionInteger(kX11Easter);
  g.laborDayWindow = OptionInteger(kX11LaborDay);
  g.thanksgivingWindow = OptionInteger(kX11Thanksgiving);
  g.criticalValue = OptionRealValue(kX11Critical, NAValue);

  g.calendar = WorkspaceCalendar();
  // Only a non-panel calendar with 4 or 12 periods per year goes on; later code relies on periods
  // being one of these two.
  if (g.calendar.scheme != kSchemePeriodsPerYear || g.calendar.panelKind != kPanelNone ||
      (g.calendar.periods != 4 && g.calendar.periods != 12))
    RaiseError(3101);
  g.periods = g.calendar.periods;
  // Zero means no Easter effect and passes; any other value must lie in 1 to 25.
  if (g.easterWindow != 0 && (g.easterWindow < 1 || g.easterWindow > 25)) RaiseError(3105, "EASTER", 1L, 25L);
  if (g.periods == 4 && (g.easterWindow || g.laborDayWindow || g.thanksgivingWindow)) RaiseError(3106);

  const std::int32_t leads = std::max<std::int32_t>(OptionInteger(kX11Leads), 0);
  // Compares by subtraction because range.last + leads could overflow. With last = 2147483600 only
  // 47 entries remain, so 100 leads raise the error.
  if (leads > std::numeric_limits<std::int32_t>::max() - range.last) RaiseError(3107, static_cast<long>(leads));
  g.first = range.first;
  g.last = range.last;
  g.workLast = range.last + leads;
  // The count includes the leads: entries 1 to 120 with 12 leads give workLast = 132 and count =
  // 132.
  g.count = g.workLast - g.first + 1;
  SERIES* extension = OptionSeries(kX11Extension);
  if (leads >= 1) {
    if (!extension) RaiseError(210, "X11 with LEADS", "EXTENSION");
    extension->MakeRangeAvailable({g.last + 1, g.workLast}, "Using");
  }
  // At least three years are needed, 36 months or 12 quarters, and leads count towards them: 30
  // months plus 6 leads pass.
  if (g.count < 3 * g.periods) RaiseError(3104, static_cast<long>(g.count), static_cast<long>(3 * g.periods));

  // Must follow the settings above and precede the first write to g.O. The argument says whether
  // prefactors will be loaded.
  X11AllocateWork(prefactors != nullptr);
  const double* data = series->RealData();
  for (std::int32_t t = g.first; t <= g.last; ++t) g.O[t - g.first] = data[t];
  if (leads >= 1) {
    const double* more = extension->RealData();
    for (std::int32_t t = g.last + 1; t <= g.workLast; ++t) g.O[t - g.first] = more[t];
  }
  bool nonPositive = false;
  for (std::int32_t i = 0; i < g.count; ++i) {
    // Covers the lead entries as well, so a missing value in the extension also stops the
    // instruction.
    if (IsNA(g.O[i])) RaiseError(3102);
    if (g.O[i] <= 0) nonPositive = true;
  }
  // A single zero or negative value, even among the leads, turns any other mode into additive with
  // a warning instead of an error.
  if (nonPositive && g.mode != kX11Additive) {
    g.mode = kX11Additive;
    ReportWarning(3103);
  }
  // The tables' number format fits the series over the range.
  SetFormats(g, g.O, g.last - g.first + 1);
  if (prefactors) {
    prefactors->MakeRangeAvailable({g.first, g.workLast}, "Using");
    const double* pf = prefactors->RealData();
    for (std::int32_t t = g.first; t <= g.workLast; ++t) g.PF[t - g.first] = pf[t];
  }

  X11Run();

  // The observations were copied into g.O before the run, so a target may be the source series
  // itself. Only the factors extend through the leads: with 120 entries and 12 leads they get 132
  // values, the other two 120.
  CopyOut(adjusted, g.SA, g.first, g.last);
  CopyOut(factors, g.CF, g.first, g.workLast);
  CopyOut(trendCycle, g.T, g.first, g.last);
}
