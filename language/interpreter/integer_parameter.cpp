/*
 * Fetches numeric parameters in three cases: omitted ones yield the caller's default, positive
 * types hold their value in the record, and negative types hold expression text. That text is
 * evaluated first, and the number is then read from the shared EvaluationResult.
 */
#include "language/interpreter/integer_parameter.h"

#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"

std::int32_t IntegerParameter(int k, std::int32_t absent) {
  if (k > Interpreter().parameterCount) return absent;
  const ParameterRecord& record = Parameter(k);
  if (record.type == 0) return absent;
  if (record.type > 0) return record.value.integer;
  EvaluateFieldText(record.type, record.value.pointer);
  return EvaluationResult().value.integer;
}

double RealParameter(int k, double absent) {
  if (k > Interpreter().parameterCount) return absent;
  const ParameterRecord& record = Parameter(k);
  if (record.type == 0) return absent;
  // An INTEGER 3 is returned as 3.0.
  if (record.type > 0) return record.type == typeid_::kInteger ? record.value.integer : record.value.real;
  // The result may be a reference, so its type is dereferenced before choosing which member of the
  // cell to read.
  const int type = DereferenceType(EvaluateFieldText(record.type, record.value.pointer));
  const ValueCell& cell = EvaluationResult();
  if (type == typeid_::kInteger) return cell.value.integer;
  return type == typeid_::kReal ? cell.value.real : absent;
}
