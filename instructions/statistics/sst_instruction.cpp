// SST: expressions evaluated at every entry of a range, each reduced to a
// sum, weighted mean, product, maximum, minimum or fractile and stored
// into its variable (expression>>variable).
#include <cstdint>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "instructions/fields/series_fields.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/statistics/statistics_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "numerics/order/quantiles.h"

namespace {

#define SST_OPTIONS(X) \
  X(kSstSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kSstProduct, "PRO", kSwitchOption, 0) \
  X(kSstMaximum, "MAX", kSwitchOption, 0) \
  X(kSstMinimum, "MIN", kSwitchOption, 0) \
  X(kSstMean, "MEA", kSwitchOption, 0) \
  X(kSstFractile, "FRA", typeid_::kReal, 0) \
  X(kSstPanel, "PAN", kSwitchOption, 1) \
  X(kSstWeight, "WEI", typeid_::kFormulaReal, 0) \
  X(kSstStart, "STA", typeid_::kFormulaAny, 0)
ZOLT_OPTION_ENUM(SstOption, SST_OPTIONS);

enum class Reduction { kSum, kProduct, kMaximum, kMinimum };

// The result of one expression. count takes in only admitted entries with a value, and
// extremeEntry is set only by the maximum and minimum.
struct Outcome {
  double value = 0.0;
  std::int32_t count = 0;
  std::int32_t extremeEntry = 0;
};

// The p-fractile of the non-NA values of values[first..last].
double FractileOfValues(double* values, const EntryRange& range, double p) {
  // The fractile gets a mask of its own, so the NAs of one expression do not exclude entries from
  // the next. Entries outside the SMPL were set to NA by the caller and drop out here as well.
  SampleRange valid{range.first, range.last};
  valid.CreateMask();
  for (std::int32_t t = range.first; t <= range.last; ++t)
    if (IsNA(values[t])) valid.Flag(t) = 0;
  return SampleQuantile(values, nullptr, p, valid);
}

// Where the result of parameter k goes: the REAL variable its modifier
// names, or nowhere.
void StoreResult(const ParameterRecord& record, double value) {
  // Without a modifier the value itself is not stored, though it still counts for the reserved
  // scalars.
  if (record.modifierType == 0) return;
  const int type = EvaluateFieldText(record.modifierType, record.modifier.pointer);
  void* target = EvaluationResult().value.object;
  // The modifier must evaluate to something with a positive type and an address, because the
  // double is copied straight to that address.
  if (type <= 0 || !target) RaiseError(613, "a result variable");
  std::memcpy(target, &value, sizeof value);
}

}  // namespace

constexpr InstructionDeclaration kSstDeclaration{
    kCodeSstats,
    "SSTATS",
    {typeid_::kEntryRange, typeid_::kListWithModifiers, typeid_::kFormulaReal, typeid_::kVarReal},
    ZOLT_OPTION_ROWS(SST_OPTIONS),
    {{"QUA", "FRA"}}};

void ExecuteSST() {
  const bool mean = OptionSwitch(kSstMean);
  const bool fractile = OptionWritten(kSstFractile);
  // MEAN overrides the other reductions, and with no option at all the result is a plain sum.
  // FRACTILE alone turns sumMode off but leaves reduction at kSum, so the entry loop then only
  // counts.
  const bool sumMode = mean || !(OptionSwitch(kSstProduct) || OptionSwitch(kSstMaximum) ||
                                 OptionSwitch(kSstMinimum) || fractile);
  Reduction reduction = Reduction::kSum;
  if (!sumMode) {
    // When several switches are on, product comes before maximum and maximum before minimum.
    if (OptionSwitch(kSstProduct)) reduction = Reduction::kProduct;
    else if (OptionSwitch(kSstMaximum)) reduction = Reduction::kMaximum;
    else if (OptionSwitch(kSstMinimum)) reduction = Reduction::kMinimum;
  }
  const bool fractileResult = fractile && !mean;
  const double probability = fractileResult ? OptionReal(kSstFractile) : 0.0;

  EntryRange range = RangeFromParameters(1);
  range.ApplySmplDefaults();
  // The SMPL mask first: without the option it is rebuilt from the global
  // exclusions, which would drop the weights' exclusions.
  range.SetSmplMask(Interpreter().optionValues[kSstSmpl]);
  // Null weights count as 1 at each entry. Weights affect only sums and means.
  const double* weights = nullptr;
  if (std::int32_t* words = CompileOption(kSstWeight))
    weights = EvaluateOverRange(range, words, evalmode::kDropNegative);

  Outcome last;
  {
    EntryLoop loop;
    const PanelLagScope panel(OptionSwitch(kSstPanel));
    // The entry is set before START is evaluated, so START sees the first entry of the range. It
    // runs once for the whole instruction, not once per expression.
    Evaluator().entry = range.first;
    EvaluateOptionOnce(kSstStart);
    const int count = Interpreter().parameterCount;
    // The range takes parameters 1 and 2, so the expressions begin at 3. An empty field is skipped
    // and leaves last as it was.
    for (int k = 3; k <= count; ++k) {
      const ParameterRecord& record = Parameter(k);
      std::int32_t* words = record.type != 0 ? CompileFieldText(record.type, record.value.pointer) : nullptr;
      if (!words) continue;
      // Only the entries the mask admits are evaluated; a formula without
      // a value counts as NA at each of them.
      double* values = EvaluateOverRange(range, words, evalmode::kKeepAll, true);
      if (!values) {
        values = NewTempVectorOverRange(range.first, range.last);
        for (std::int32_t t = range.first; t <= range.last; ++t) values[t] = NAValue;
      }
      Outcome out;
      // A sum starts from 0 and a product from 1; a maximum or minimum replaces the start with its
      // first value.
      double accumulator = sumMode ? 0.0 : 1.0, weightSum = 0.0;
      std::int32_t admitted = 0;
      for (std::int32_t t = range.first; t <= range.last; ++t) {
        if (range.mask && !range.Flag(t)) {
          values[t] = NAValue;
          continue;
        }
        // Counted before the NA test, to tell a range that admits nothing from one whose values
        // are all missing.
        ++admitted;
        const double x = values[t];
        if (IsNA(x)) continue;
        ++out.count;
        const double w = weights ? weights[t] : 1.0;
        if (sumMode) {
          // Only entries with a value add their weight. Values 2 and 4 with weights 1 and 3 give a
          // sum of 14, a weight sum of 4 and a mean of 3.5.
          weightSum += w;
          accumulator += x * w;
        } else if (reduction == Reduction::kProduct) {
          accumulator *= x;
        } else if (reduction == Reduction::kMaximum) {
          // The strict comparison keeps the first of equal values, here and for the minimum.
          if (out.count == 1 || x > accumulator) accumulator = x, out.extremeEntry = t;
        } else if (reduction == Reduction::kMinimum) {
          if (out.count == 1 || x < accumulator) accumulator = x, out.extremeEntry = t;
        }
      }
      // The fractile is tested first, so it decides the result even when PRODUCT, MAXIMUM or
      // MINIMUM is on as well.
      if (fractileResult) out.value = FractileOfValues(values, range, probability);
      // A sum over no entry is 0; over entries that all lack a value it
      // is missing, not 0.
      else if (out.count == 0) out.value = sumMode && !mean && admitted == 0 ? 0.0 : NAValue;
      else if (mean) out.value = weightSum != 0.0 ? accumulator / weightSum : NAValue;
      else out.value = accumulator;
      // Stored before the next expression is evaluated, so a later expression can use this result.
      StoreResult(record, out.value);
      last = out;
    }
  }
  // The reserved scalars describe the last expression evaluated; with none, %NOBS is 0.
  SetReservedScalar("%NOBS", &last.count);
  // Without any valid value the entry scalar is not written and keeps what it held.
  if (last.count > 0 && !sumMode && reduction == Reduction::kMaximum)
    SetReservedScalar("%MAXENT", &last.extremeEntry);
  if (last.count > 0 && !sumMode && reduction == Reduction::kMinimum)
    SetReservedScalar("%MINENT", &last.extremeEntry);
}
