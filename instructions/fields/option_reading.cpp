/*
 * Turns option records into words, numbers, texts and arrays. A negative record type means that
 * the value is the address of expression text, which is evaluated; otherwise the value itself is
 * the number. Results come through the one shared EvaluationResult cell, so each function reads it
 * right after its own evaluation.
 */
#include "instructions/fields/option_reading.h"

#include <cstring>

#include "core/messages/errors.h"
#include "instructions/fields/series_fields.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/values/type_key.h"

namespace {

const void* TextRecord(const OptionValue& o) { return reinterpret_cast<const void*>(o.value); }

}  // namespace

// The word is taken from the stored text without evaluating it. One pair of matching quotes is
// removed: 'abc' gives abc, while a lone quote or an unmatched pair stays.
std::string OptionWord(int index) {
  const OptionValue& o = OptionAt(index);
  if (o.type >= 0 || !o.value) return {};
  const auto* record = static_cast<const ExpressionText*>(TextRecord(o));
  std::string word(record->Text(), static_cast<std::size_t>(record->length));
  if (word.size() >= 2 && (word.front() == '"' || word.front() == '\'') && word.back() == word.front())
    word = word.substr(1, word.size() - 2);
  return word;
}

std::int32_t OptionInteger(int index) {
  const OptionValue& o = OptionAt(index);
  if (o.type >= 0) return static_cast<std::int32_t>(o.value);
  EvaluateFieldText(o.type, TextRecord(o));
  return EvaluationResult().value.integer;
}

// The pointer is the evaluated object's own storage, so writing through it changes the user's
// variable.
char* OptionStringTarget(int index) {
  const OptionValue& o = OptionAt(index);
  EvaluateFieldText(o.type, TextRecord(o));
  char* target = static_cast<char*>(EvaluationResult().value.object);
  if (!target) RaiseError(613, "an element outside its array");
  return target;
}

MATRIX* OptionArray(int index) {
  const OptionValue& o = OptionAt(index);
  if (EvaluateFieldText(o.type, TextRecord(o)) < 0) return nullptr;
  return static_cast<MATRIX*>(EvaluationResult().value.object);
}

std::string OptionText(int index) {
  const OptionValue& o = OptionAt(index);
  if (!o.given || o.type >= 0) return {};
  if (EvaluateFieldText(o.type, TextRecord(o)) < 0) return {};
  const ValueCell& result = EvaluationResult();
  if (result.typeId == typeid_::kString) return result.value.string ? result.value.string : "";
  // A label of 16 characters need not have a terminator, so the length is bounded.
  if (result.typeId == typeid_::kLabel) return std::string(result.value.label, strnlen(result.value.label, 16));
  return {};
}

double OptionReal(int index) {
  const OptionValue& o = OptionAt(index);
  if (o.type >= 0) return static_cast<double>(o.value);
  EvaluateFieldText(o.type, TextRecord(o));
  const ValueCell& result = EvaluationResult();
  // An INTEGER result sits in another member of the cell and has to be converted, so that 4 is
  // read as 4.0.
  return result.typeId == typeid_::kInteger ? result.value.integer : result.value.real;
}
