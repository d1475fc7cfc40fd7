/*
 * Reads the parameters and options of instructions that work entry by entry. An option holds
 * either a plain value or, when its type is negative, expression text that has to be evaluated.
 * Expressions go through CompileOption, which yields null for an unwritten option, and are then
 * prepared and run at the current entry.
 */
#include "instructions/fields/entry_fields.h"

#include "core/messages/error_cleanup.h"
#include "instructions/fields/series_fields.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/statements/parameter_field.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

const void* TextOf(const OptionValue& o) { return reinterpret_cast<const void*>(o.value); }

}  // namespace

namespace {

// Parameter k's INTEGER, kEntryNotGiven when it was left out (as most
// ranges are, in a loop at every pass).
std::int32_t EntryParameter(int k, int count) {
  // Past the parameter count no record is looked up: with k = 2 and two parameters, the range's
  // first entry is read and its last stays not given.
  if (k > count) return kEntryNotGiven;
  const ParameterRecord& record = Parameter(k);
  return record.type == 0 ? kEntryNotGiven : IntegerParameter(k, kEntryNotGiven);
}

}  // namespace

EntryRange RangeFromParameters(int k) {
  EntryRange range{{kEntryNotGiven, kEntryNotGiven}};  // as Init() leaves it
  const int count = Interpreter().parameterCount;
  range.first = EntryParameter(k, count);
  range.last = EntryParameter(k + 1, count);
  return range;
}

bool OptionSwitch(int index) {
  const OptionValue& o = OptionAt(index);
  // A type of zero or more means the value itself is the switch; otherwise the text is evaluated
  // again at every call.
  if (o.type >= 0) return o.value != 0;
  EvaluateFieldText(o.type, TextOf(o));
  return EvaluationResult().value.integer != 0;
}

// Testing given first makes an unwritten option off even if its default is on.
bool OptionSwitchWritten(int index) { return OptionAt(index).given && OptionSwitch(index); }

void EvaluateOptionOnce(int index) {
  std::int32_t* words = CompileOption(index);
  if (!words) return;
  PrepareBlockForEntries(words);
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{words});
}

double OptionFormulaValue(int index, double absent) {
  std::int32_t* words = CompileOption(index);
  if (!words) return absent;
  PrepareBlockForEntries(words);
  int type = 0;
  if (EvaluateExpression(type, ExpressionBlock{words}) == 0) return absent;
  const ValueCell& result = EvaluationResult();
  if (type == typeid_::kInteger) return result.value.integer;
  // A result that is neither INTEGER nor REAL counts as absent.
  return type == typeid_::kReal ? result.value.real : absent;
}

std::int32_t* CompileOption(int index) {
  const OptionValue& o = OptionAt(index);
  return o.given ? CompileFieldText(o.type, TextOf(o)) : nullptr;
}

