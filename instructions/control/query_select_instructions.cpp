// QUERY asks for values of variables; SEL lets the user pick items from a
// list. Both reach their dialogs through hooks; without a person at the
// screen the hooks cancel, and the variables stay as they were.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "estimation/output/last_regression.h"
#include "instructions/fields/series_fields.h"
#include "instructions/control/control_instructions.h"
#include "instructions/control/select_items.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "language/dialogs/query_reply.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/dialog_hooks.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/series_walk.h"
#include "language/values/symbols.h"
#include "language/values/type_table.h"
#include "language/values/type_key.h"

// Each row gives an option's index name, its three-letter key, its type and a starting value. The
// list is expanded twice, by ZOLT_OPTION_ROWS for the declaration and by ZOLT_OPTION_ENUM for the
// indexes, so both stay in step when a row is added or moved here.
#define QUERY_OPTIONS(X) \
  X(kQuerySelectPrompt, "PRO", typeid_::kString, 0) \
  X(kQuerySelectStatus, "STA", typeid_::kVarInteger, 0) \
  X(kQuerySelectVarying, "VAR", kSwitchOption, 0) \
  X(kQuerySelectVerify, "VER", typeid_::kFormulaReal, 0) \
  X(kQuerySelectError, "ERR", typeid_::kString, 0) \
  X(kQuerySelectInitial, "INI", kSwitchOption, 0)

constexpr InstructionDeclaration kQueryDeclaration{
    kCodeQuery, "QUERY", {typeid_::kListOf, typeid_::kVariableAny}, ZOLT_OPTION_ROWS(QUERY_OPTIONS), {}, {}, {"VAR"}};

// Gathers the targets, the check and its error text into a request, then hands the hook just the
// prompt, the starting text and a flag. The variables asked for are not written in this function;
// it stores STATUS alone.
void ExecuteQUERY() {
  ZOLT_OPTION_ENUM(QuerySelectQueryOption, QUERY_OPTIONS);
  QueryRequest request;
  // Parameters count from 1, and a record of type 0 ends the list even when parameterCount is
  // larger.
  for (int k = 1; k <= Interpreter().parameterCount && Parameter(k).type != 0; ++k)
    request.targets.push_back(TargetOfParameter(k, 0, true));
  // The condition is kept as text instead of being evaluated, because no reply exists yet to test
  // it against.
  request.verify = OptionExpressionText(kQuerySelectVerify);
  request.verifyError = OptionString(kQuerySelectError);
  const bool offer = OptionWritten(kQuerySelectInitial) && OptionSwitch(kQuerySelectInitial);
  // Must come before QueryBoxHook: the hook's arguments carry neither the targets nor the
  // condition, so this stored request is what makes them available outside this function.
  CurrentQuery() = request;
  const std::string initial = QueryInitialText(request, offer);
  const std::string prompt = OptionString(kQuerySelectPrompt);
  const int result = QueryBoxHook(prompt.c_str(), initial.c_str(), offer ? 1 : 0);
  StoreIntegerOption(kQuerySelectStatus, result);
}

// Sources are tried in the order series, strings, integers, regressors, and the first one given
// wins. The value paired with a text depends on the source: the table number for a series, the
// position from 1 for a string or regressor, and the integer itself for a list. A list of 5 and 9
// thus gives the values 5 and 9, not 1 and 2.
int BuildSelectItems(const std::vector<std::string>* strings, const MATRIX* integers, bool series, bool regressors,
                     std::int32_t limit, std::vector<SelectItem>& items) {
  items.clear();
  std::size_t widest = 0;
  // The text is cut to the fixed size of item.text, and the width is measured after the cut, so
  // the result never exceeds what an item can hold.
  const auto add = [&](const std::string& text, std::int32_t value) {
    SelectItem item{};
    std::snprintf(item.text, sizeof item.text, "%s", text.c_str());
    item.value = value;
    widest = std::max(widest, std::strlen(item.text));
    items.push_back(item);
  };
  if (series) {
    if (SeriesTableCount() == 0) RaiseError(501);
    // Empty slots, the TO marker and built-in series are passed over, but n stays the table
    // number: if slot 2 is empty, the items for slots 1 and 3 carry 1 and 3.
    for (std::int32_t n = 1; n < SeriesTableCount(); ++n) {
      SERIES* s = SeriesByNumber(n);
      if (!s || s == SeriesToMarker() || s->builtIn) continue;
      add(TrimItemText(s->DisplayName()), n);
      if (limit > 0 && n >= limit) break;
    }
  } else if (strings) {
    for (std::size_t i = 0; i < strings->size() && (limit <= 0 || static_cast<std::int32_t>(i) < limit); ++i)
      add(TrimItemText((*strings)[i]), static_cast<std::int32_t>(i + 1));
  } else if (integers) {
    const auto* data = static_cast<const std::int32_t*>(integers->Data());
    // An array without data gives no items rather than an error.
    for (std::int32_t i = 0; data && i < integers->ElementCount() && (limit <= 0 || i < limit); ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%16ld", static_cast<long>(data[i]));
      add(text, data[i]);
    }
  } else if (regressors) {
    const RegWork& last = UsableLastRegression(0);
    for (std::int32_t i = 0; i < last.regressorCount; ++i) add(LabelAt(last, i), i + 1);
  } else {
    RaiseError(1221);
  }
  return static_cast<int>(widest);
}

#define SEL_OPTIONS(X) \
  X(kQuerySelectSeries, "SER", kSwitchOption, 0) \
  X(kQuerySelectStrings, "STR", typeid_::kVectorStringByAddress, 0) \
  X(kQuerySelectList, "LIS", typeid_::kVectorInteger, 0) \
  X(kQuerySelectStatus, "STA", typeid_::kVarInteger, 0) \
  X(kQuerySelectLimit, "LIM", typeid_::kInteger, 0) \
  X(kQuerySelectPrompt, "PRO", typeid_::kString, 0) \
  X(kQuerySelectRegressors, "REG", kSwitchOption, 0)

constexpr InstructionDeclaration kSelDeclaration{
    kCodeSelect, "SELECT", {typeid_::kVarInteger, typeid_::kVarVectorInteger}, ZOLT_OPTION_ROWS(SEL_OPTIONS), {}};

// Builds the list first, then resolves where the choice goes, and only then shows the dialog.
void ExecuteSEL() {
  ZOLT_OPTION_ENUM(QuerySelectSelectOption, SEL_OPTIONS);
  std::vector<std::string> strings;
  const bool useStrings = OptionWritten(kQuerySelectStrings);
  if (useStrings) strings = OptionStrings(kQuerySelectStrings);
  MATRIX* integers = OptionWritten(kQuerySelectList) ? OptionArray(kQuerySelectList) : nullptr;
  std::vector<SelectItem> items;
  BuildSelectItems(useStrings ? &strings : nullptr, integers, OptionWritten(kQuerySelectSeries) && OptionSwitch(kQuerySelectSeries),
                   OptionWritten(kQuerySelectRegressors) && OptionSwitch(kQuerySelectRegressors),
                   OptionWritten(kQuerySelectLimit) ? OptionInteger(kQuerySelectLimit) : 0, items);
  // With nothing to pick from, no dialog opens: STATUS becomes 0 and the target variable is
  // neither checked nor changed.
  if (items.empty()) {
    StoreIntegerOption(kQuerySelectStatus, 0);
    return;
  }
  const bool several = Interpreter().parameterCount >= 2 && Parameter(2).type != 0;
  QueryTarget choice = TargetOfParameter(1, typeid_::kInteger, true);
  // Only an INTEGER can hold the choice: told before the list is shown,
  // not after a choice that would be dropped with STATUS 1.
  if (choice.typeId != typeid_::kInteger)
    RaiseError(122, CurrentTypeTable().TypeName(choice.typeId), "INTEGER", "");
  MATRIX* chosen = nullptr;
  // The array is taken from the evaluation result at once, before OptionString is called for the
  // prompt, since a further evaluation could replace that shared result.
  if (several) {
    const ParameterRecord& record = Parameter(2);
    EvaluateFieldText(record.type, record.value.pointer);
    chosen = static_cast<MATRIX*>(EvaluationResult().value.object);
  }
  std::int32_t value = 0;
  const int result = SelectListHook(OptionString(kQuerySelectPrompt).c_str(), items, &value, chosen, several ? 1 : 0);
  // The variable is written for result 1 only; any other result leaves it as it was, while STATUS
  // receives the result in every case.
  if (result == 1) std::memcpy(choice.value, &value, sizeof value);
  StoreIntegerOption(kQuerySelectStatus, result);
}
