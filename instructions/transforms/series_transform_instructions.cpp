// Entry-by-entry series transformations without expressions: constant
// series, seasonal dummies, running sums, logarithms, exponentials, square
// roots, copies and the four arithmetic operations on two series.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_value.h"
#include "language/values/workspace_calendar.h"

namespace {

#define SEA_OPTIONS(X) \
  X(kSeriesTransformCenter, "CEN", kSwitchOption, 0) \
  X(kSeriesTransformSpan, "SPA", typeid_::kInteger, 0) \
  X(kSeriesTransformPeriod, "PER", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(SeriesTransformSeasonalOption, SEA_OPTIONS);
#define ACC_OPTIONS(X) X(kSeriesTransformStandardize, "STA", kSwitchOption, 0)
ZOLT_OPTION_ENUM(SeriesTransformAccOption, ACC_OPTIONS);

// Without a mask every entry counts, so the flag is looked at only when there is one.
bool Admitted(const EntryRange& r, std::int32_t t) { return !r.mask || r.Flag(t); }

// The series parameter 1 of UNITS, ZEROS and SEASONAL; null after warning
// 403 when there is none to write.
SERIES* WritableSeries(const char* name) {
  // Since 403 is only a warning here, control comes back and the callers must test for null before
  // they write.
  SERIES* s = FieldGiven(1) ? SeriesField(1) : nullptr;
  if (!s) ReportWarning(403, name, "series");
  return s;
}

// The range is settled before the storage is prepared, and SMPL's exclusions come in as a mask.
// Masked entries inside the range are not assigned the constant.
void FillConstant(const char* name, double value) {
  EntryRange range = RangeFromParameters(2);
  range.ApplySmplDefaults();
  SERIES* s = WritableSeries(name);
  if (!s) return;
  range.ApplySmplExclusion();
  double* data = reinterpret_cast<double*>(s->PrepareForWrite({range.first, range.last}));
  for (std::int32_t t = range.first; t <= range.last; ++t)
    if (Admitted(range, t)) data[t] = value;
}

// Non-negative remainder of a by b > 0.
std::int64_t Modulo(std::int64_t a, std::int64_t b) { return ((a % b) + b) % b; }

// Source and result are indexed by the same entry, and each value is read before its own entry is
// written. There is no test for NA: the operation gets whatever is stored.
template <class Op>
void Unary(Op op) {
  SeriesTransform w;
  TransformRange(w);
  for (std::int32_t t = w.range.first; t <= w.range.last; ++t)
    if (Admitted(w.range, t)) w.out[t] = op(w.in[t]);
}

// As Unary, with a second operand read at the same entry; BinaryOperands sets the range, both
// sources and the output before the loop.
template <class Op>
void Binary(Op op) {
  SeriesTransform w;
  const double* second = nullptr;
  BinaryOperands(w, second);
  for (std::int32_t t = w.range.first; t <= w.range.last; ++t)
    if (Admitted(w.range, t)) w.out[t] = op(w.in[t], second[t]);
}

}  // namespace

constexpr InstructionDeclaration kUnitsDeclaration{
    kCodeUnits, "UNITS", {typeid_::kSeriesRealByAddress, typeid_::kEntryRange}, {}, {}};

void ExecuteUNITS() { FillConstant("UNITS", 1.0); }
constexpr InstructionDeclaration kZerosDeclaration{
    kCodeZeros, "ZEROS", {typeid_::kSeriesRealByAddress, typeid_::kEntryRange}, {}, {}};

void ExecuteZEROS() { FillConstant("ZEROS", 0.0); }

// The entry range takes two parameters, which makes the span parameter 4 and the first entry of
// the dummy parameter 5.
constexpr InstructionDeclaration kSeaDeclaration{
    kCodeSeasonal,
    "SEASONAL",
    {typeid_::kSeriesRealByAddress, typeid_::kEntryRange, typeid_::kInteger, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(SEA_OPTIONS),
    {}};

void ExecuteSEA() {
  EntryRange range = RangeFromParameters(2);
  range.ApplySmplDefaults();
  const CalendarScheme& calendar = WorkspaceCalendar();

  // The span comes from SPAN, then from parameter 4, then from the calendar. SPAN=0 counts as not
  // given, but a zero in parameter 4 does not fall back to the calendar and ends in 1501. A
  // calendar without periods per year only warns before its period count is used.
  std::int32_t span = OptionChoice(kSeriesTransformSpan);
  if (span == 0 && FieldGiven(4)) span = IntegerParameter(4, 0);
  if (span == 0 && !FieldGiven(4)) {
    if (calendar.scheme != kSchemePeriodsPerYear) ReportWarning(1209);
    span = CalendarPeriods();
  }
  if (span <= 0) RaiseError(1501, "seasonal", static_cast<long>(span), 2L, 32767L);

  // PERIOD is a period of the year and has to become an entry number. With a quarterly calendar
  // starting in period 3, PERIOD=1 gives 1 + 1 - 3 = -1, four entries before entry 3, the first
  // one in period 1. The result may thus be zero or negative.
  std::int64_t first;
  if (OptionWritten(kSeriesTransformPeriod)) {
    first = OptionChoice(kSeriesTransformPeriod);
    if (calendar.scheme == kSchemePeriodsPerYear) first += 1 - calendar.startPeriod;
  } else {
    // By default the dummy falls on the last entry of each span: entries 4, 8, 12 for a span of 4.
    first = FieldGiven(5) ? IntegerParameter(5, span) : span;
  }
  // Zero stands for "no panel of individuals" in all the tests that follow.
  const std::int64_t g = calendar.panelKind == kPanelIndividuals ? calendar.panelSize : 0;
  std::int64_t h;
  // Brings the first entry to a positive one of the same phase, the two branches covering positive
  // and other values. In the example above, first = -1 and span 4 give 4 - 1 = 3. In a panel it is
  // reduced by the individual's size first, so entry 23 with size 10 counts as entry 3.
  if (first > 0) h = Modulo(g > 0 ? Modulo(first - 1, g) : first - 1, span) + 1;
  else h = g > 0 ? g - Modulo(-first, g) : span - Modulo(-first, span);

  // With nothing but the series given, the dummy runs span - 1 entries past the default end: a
  // last entry of 100 becomes 103 for a span of 4. A panel is not extended, as the extra entries
  // would belong to the next individual or to none.
  if (g == 0 && Interpreter().parameterCount <= 1) range.last += span - 1;
  SERIES* s = WritableSeries("SEASONAL");
  if (!s) return;
  range.ApplySmplExclusion();
  double* data = reinterpret_cast<double*>(s->PrepareForWrite({range.first, range.last}));
  // Centring takes off the mean over a full span: for a span of 4 the values are 0.75 once and
  // -0.25 three times, which sum to zero.
  const double centre = OptionSwitch(kSeriesTransformCenter) ? 1.0 / span : 0.0;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (!Admitted(range, t)) continue;
    // In a panel the position restarts at 1 for each individual, so with size 10 entry 11 has
    // position 1 and the pattern does not run on from the individual before.
    const std::int64_t p = g > 0 ? Modulo(t - 1, g) + 1 : t;
    data[t] = (Modulo(p - h, span) == 0 ? 1.0 : 0.0) - centre;
  }
}

constexpr InstructionDeclaration kAccDeclaration{
    kCodeAccumulate,
    "ACCUMULATE",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(ACC_OPTIONS),
    {{"SCA", "STA"}}};

// Missing values are passed through without breaking the sum: 1, NA, 3 gives 1, NA, 4, and with
// STANDARDIZE 0.25, NA, 1. Entries outside the mask neither add to the sum nor are written.
void ExecuteACC() {
  SeriesTransform w;
  TransformRange(w);
  const bool standardize = OptionSwitch(kSeriesTransformStandardize);
  // Missing flags first: in place the running sums overwrite the source.
  std::vector<char> missing(static_cast<std::size_t>(w.range.last - w.range.first + 1));
  double sum = 0.0;
  for (std::int32_t t = w.range.first; t <= w.range.last; ++t) {
    if (!Admitted(w.range, t)) continue;
    const double x = w.in[t];
    missing[static_cast<std::size_t>(t - w.range.first)] = IsNA(x);
    if (IsNA(x)) {
      w.out[t] = NAValue;
      continue;
    }
    sum += x;
    w.out[t] = sum;
  }
  // A total of zero cannot be a divisor, so the running sums are then left unscaled.
  if (!standardize || sum == 0.0) return;
  for (std::int32_t t = w.range.first; t <= w.range.last; ++t)
    if (Admitted(w.range, t) && !missing[static_cast<std::size_t>(t - w.range.first)]) w.out[t] /= sum;
}

constexpr InstructionDeclaration kLogDeclaration{
    kCodeLog,
    "LOG",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    {},
    {}};

// Zero gives minus infinity and a negative value NaN, as std::log returns them; they are stored
// without being turned into NA.
void ExecuteLOG() { Unary([](double x) { return std::log(x); }); }
constexpr InstructionDeclaration kExpDeclaration{
    kCodeExp,
    "EXP",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    {},
    {}};

void ExecuteEXP() { Unary([](double x) { return std::exp(x); }); }
constexpr InstructionDeclaration kSqrDeclaration{
    kCodeSqrt,
    "SQRT",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    {},
    {}};

void ExecuteSQR() { Unary([](double x) { return std::sqrt(x); }); }
constexpr InstructionDeclaration kMovDeclaration{
    kCodeMove,
    "MOVE",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    {},
    {}};

// The identity, so that a copy shares the range and mask handling of the other one-series
// operations.
void ExecuteMOV() { Unary([](double x) { return x; }); }

// Two series come before the range here, so the range is parameters 3 and 4 and the result series
// parameter 5, one later than for the one-series instructions.
constexpr InstructionDeclaration kAddDeclaration{kCodeAdd,
                                                 "ADD",
                                                 {typeid_::kSeriesReal, typeid_::kSeriesReal, typeid_::kEntryRange,
                                                  typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
                                                 {},
                                                 {}};

void ExecuteADD() { Binary([](double a, double b) { return a + b; }); }
constexpr InstructionDeclaration kSubDeclaration{kCodeSubtract,
                                                 "SUBTRACT",
                                                 {typeid_::kSeriesReal, typeid_::kSeriesReal, typeid_::kEntryRange,
                                                  typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
                                                 {},
                                                 {}};

void ExecuteSUB() { Binary([](double a, double b) { return a - b; }); }
constexpr InstructionDeclaration kMulDeclaration{kCodeMultiply,
                                                 "MULTIPLY",
                                                 {typeid_::kSeriesReal, typeid_::kSeriesReal, typeid_::kEntryRange,
                                                  typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
                                                 {},
                                                 {}};

void ExecuteMUL() { Binary([](double a, double b) { return a * b; }); }
constexpr InstructionDeclaration kDivDeclaration{kCodeDivide,
                                                 "DIVIDE",
                                                 {typeid_::kSeriesReal, typeid_::kSeriesReal, typeid_::kEntryRange,
                                                  typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
                                                 {},
                                                 {}};

// Divisors are not tested: in IEEE arithmetic a zero gives an infinity, or NaN for 0 / 0, and the
// loop goes on.
void ExecuteDIV() { Binary([](double a, double b) { return a / b; }); }
