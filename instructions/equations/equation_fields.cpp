/*
 * Reads the options and parameters of an instruction as objects, numbers or lag lists. A field
 * holding an expression is evaluated when it is asked for, and its value is then taken from the
 * evaluator's shared result. That result has to be used before another field is evaluated. Fields
 * that were not given yield null, an empty list or the caller's default.
 */
#include "instructions/equations/equation_fields.h"

#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"

namespace {

const OptionValue& Option(int index) { return Interpreter().optionValues[index]; }
const void* TextOf(const OptionValue& o) { return reinterpret_cast<const void*>(o.value); }

// Lags of an evaluated INTEGER or array result.
std::vector<std::int32_t> LagsOfResult(int type) {
  std::vector<std::int32_t> lags;
  const ValueCell& r = EvaluationResult();
  if (type == typeid_::kInteger) {
    // INTEGER 3 gives lags 1, 2 and 3; zero or a negative number gives none.
    for (std::int32_t l = 1; l <= r.value.integer; ++l) lags.push_back(l);
    return lags;
  }
  auto* m = static_cast<MATRIX*>(r.value.object);
  if (type <= 0 || !m || !m->Data()) return lags;
  const std::int32_t n = m->ElementCount();
  for (std::int32_t i = 0; i < n; ++i) {
    const char* at = static_cast<const char*>(m->Data()) + static_cast<std::size_t>(i) * m->Stride();
    if (m->ElementType() == typeid_::kInteger) lags.push_back(*reinterpret_cast<const std::int32_t*>(at));
    else lags.push_back(static_cast<std::int32_t>(*reinterpret_cast<const double*>(at)));
  }
  return lags;
}

}  // namespace

bool OptionGiven(int index) { return Option(index).given != 0; }

void* OptionObject(int index) {
  const OptionValue& o = Option(index);
  if (!o.given) return nullptr;
  // A negative type marks expression text still to be evaluated; otherwise the stored value is
  // already the object's address.
  if (o.type >= 0) return reinterpret_cast<void*>(o.value);
  if (EvaluateFieldText(o.type, TextOf(o)) <= 0) return nullptr;
  return EvaluationResult().value.object;
}

double OptionReal(int index, double absent) {
  const OptionValue& o = Option(index);
  // Only a value written as an expression is evaluated; an option holding a stored value gives
  // `absent` too.
  if (!o.given || o.type >= 0) return absent;
  const int type = EvaluateFieldText(o.type, TextOf(o));
  const ValueCell& r = EvaluationResult();
  return type == typeid_::kInteger ? r.value.integer : r.value.real;
}

// The count is tested first, so Parameter(k) is not asked for a record past the last one.
bool ParameterGiven(int k) { return Interpreter().parameterCount >= k && Parameter(k).type != 0; }

void* ParameterObject(int k) {
  if (!ParameterGiven(k)) return nullptr;
  const ParameterRecord& record = Parameter(k);
  if (EvaluateFieldText(record.type, record.value.pointer) <= 0) return nullptr;
  return EvaluationResult().value.object;
}

std::vector<std::int32_t> OptionLags(int index) {
  const OptionValue& o = Option(index);
  if (!o.given || o.type >= 0) return {};
  return LagsOfResult(EvaluateFieldText(o.type, TextOf(o)));
}

std::vector<std::int32_t> ParameterLags(int k) {
  if (!ParameterGiven(k)) return {};
  const ParameterRecord& record = Parameter(k);
  return LagsOfResult(EvaluateFieldText(record.type, record.value.pointer));
}
