/*
 * Reads instruction fields as expression text and stores results in the variables that this text
 * names. TextOf copies the characters out of a field record, and ParameterText strips quotes from
 * the copy. The store functions pass the text to NamedVariable, which returns storage of the
 * requested type or raises an error, and then write through that pointer. An option not given or a
 * parameter left out makes its store do nothing.
 */
#include "language/interpreter/field_text.h"

#include <cstring>

#include "core/messages/errors.h"
#include "core/text/name16.h"
#include "language/executor/procedure_run.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"

namespace {

std::string TextOf(std::int32_t type, const void* pointer) {
  // Only a negative type marks a pointer to expression text; other fields give an empty string.
  if (type >= 0 || !pointer) return {};
  const auto* record = static_cast<const ExpressionText*>(pointer);
  return std::string(record->Text(), static_cast<std::size_t>(record->length));
}

// The variable of that name and type: inside a procedure its own LOCAL,
// parameter or option of that name, in the running call; else the global
// one, made when missing (103 for a bad name).
void* NamedVariable(const std::string& text, int type) {
  char name[kNameLength + 1] = {};
  std::strncpy(name, text.c_str(), kNameLength);
  // The copy above is cut at kNameLength, so the length test keeps an overlong name from silently
  // reaching another variable.
  if (text.size() > kNameLength || !ValidateName(name)) RaiseError(103);
  SymbolEntry entry{};
  if (LookupSymbol(name, &entry, symbolscope::kNormal) && IsVariableCode(entry.code) &&
      entry.code != symbolcode::kVariable) {
    int held = 0;
    void* storage = RunningFrameStorage(entry, text, held);
    // Callers cast the untyped pointer to their own type, so a mismatch must be raised before the
    // storage is handed out.
    if (held != type) RaiseTypeMismatch(type, held, false, name);
    return storage;
  }
  return FindOrCreateVariable(name, type);
}

}  // namespace

std::string ParameterText(int k) {
  if (k > Interpreter().parameterCount) return {};
  const ParameterRecord& record = Parameter(k);
  std::string text = TextOf(record.type, record.value.pointer);
  // Only a matching pair is removed: 'AB' has size 4, so two characters are kept from position 1.
  // A lone quote stays as it is.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  return text;
}

void StoreIntegerOption(int index, std::int32_t value) {
  const OptionValue& option = Interpreter().optionValues[index];
  if (!option.given) return;
  StoreIntegerVariable(TextOf(option.type, reinterpret_cast<const void*>(option.value)), value);
}

void StoreRealOption(int index, double value) {
  const OptionValue& option = Interpreter().optionValues[index];
  if (!option.given) return;
  *static_cast<double*>(NamedVariable(TextOf(option.type, reinterpret_cast<const void*>(option.value)),
                                      typeid_::kReal)) = value;
}

void StoreIntegerParameter(int k, std::int32_t value) {
  if (k > Interpreter().parameterCount) return;
  const ParameterRecord& record = Parameter(k);
  // Type 0 marks a parameter omitted within the count.
  if (record.type == 0) return;
  StoreIntegerVariable(TextOf(record.type, record.value.pointer), value);
}

void StoreIntegerVariable(const std::string& text, std::int32_t value) {
  *static_cast<std::int32_t*>(NamedVariable(text, typeid_::kInteger)) = value;
}
