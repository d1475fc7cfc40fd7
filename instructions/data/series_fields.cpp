#include "instructions/data/series_fields.h"

#include <cstring>

#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/statements/parameter_field.h"
#include "language/values/type_key.h"

namespace {

const OptionValue& Option(int index) { return Interpreter().optionValues[index]; }
const void* TextOf(const OptionValue& o) { return reinterpret_cast<const void*>(o.value); }

}  // namespace

SERIES* SeriesParameter(int k) {
  if (Interpreter().parameterCount < k || Parameter(k).type == 0) return nullptr;
  const ParameterRecord& record = Parameter(k);
  if (EvaluateFieldText(record.type, record.value.pointer) <= 0) return nullptr;
  return static_cast<SERIES*>(EvaluationResult().value.object);
}

SERIES* SeriesOption(int index) {
  const OptionValue& o = Option(index);
  if (!o.given) return nullptr;
  if (o.type >= 0) return reinterpret_cast<SERIES*>(o.value);
  if (EvaluateFieldText(o.type, TextOf(o)) <= 0) return nullptr;
  return static_cast<SERIES*>(EvaluationResult().value.object);
}

double RealOption(int index, double absent) {
  const OptionValue& o = Option(index);
  if (!o.given) return absent;
  if (o.type >= 0) {
    // A default set by DEF: a copy of the value cell.
    if (!o.value) return absent;
    double v;
    std::memcpy(&v, reinterpret_cast<const void*>(o.value), sizeof v);
    return v;
  }
  const int type = EvaluateFieldText(o.type, TextOf(o));
  const ValueCell& r = EvaluationResult();
  return type == typeid_::kInteger ? r.value.integer : r.value.real;
}

std::string TextOption(int index) {
  const OptionValue& o = Option(index);
  if (!o.given) return {};
  if (o.type >= 0) return o.value ? std::string(reinterpret_cast<const char*>(o.value)) : std::string();
  if (EvaluateFieldText(o.type, TextOf(o)) <= 0) return {};
  const char* s = EvaluationResult().value.string;
  return s ? std::string(s) : std::string();
}

int ChoiceOption(int index) { return static_cast<int>(Option(index).value); }

bool OptionWritten(int index) { return Option(index).given != 0; }
