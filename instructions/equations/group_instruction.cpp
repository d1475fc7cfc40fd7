// GROUP: a model made of equations, formulas and other models, each
// member with an optional result series.
#include "core/messages/errors.h"
#include "instructions/equations/equation_fields.h"
#include "instructions/equations/equation_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"

namespace {

// The single option names a symmetric real matrix; ExecuteGROUP reads it only after the members
// are in place.
#define GROUP_OPTIONS(X) X(kOptCovariance, "CV", typeid_::kSymmetricReal, 0)
ZOLT_OPTION_ENUM(GroupOption, GROUP_OPTIONS);

// Finds the series written as a modifier beside a member. Null means that none was written or that
// evaluating it gave no positive type, and the caller hands that null on as the result. The
// evaluation goes through the shared EvaluationResult, so the caller must have taken its own value
// out first.
SERIES* ResultSeries(const ParameterRecord& record) {
  if (record.modifierType == 0) return nullptr;
  if (EvaluateFieldText(record.modifierType, record.modifier.pointer) <= 0) return nullptr;
  return static_cast<SERIES*>(EvaluationResult().value.object);
}

}  // namespace

constexpr InstructionDeclaration kGroupDeclaration{
    kCodeGroup,
    "GROUP",
    {typeid_::kVarModel, typeid_::kListWithModifiers, typeid_::kElementArrayModelEquationFrml,
     typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(GROUP_OPTIONS),
    {{"VCV", "CV"}}};

// Rebuilds the model from parameter 1 with the members listed from parameter 2 on, in the order
// written. With no members listed the loop does not run and the model stays empty.
void ExecuteGROUP() {
  auto* model = static_cast<MODEL*>(ParameterObject(1));
  if (!model) RaiseError(403, "GROUP", "model");
  // Emptied, but kept in the model list under its number.
  const std::int32_t registered = model->registered;
  model->Reset();
  model->registered = registered;
  const int count = Interpreter().parameterCount;
  for (int k = 2; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) RaiseError(403, "GROUP", "formula/equation/model");
    const int evaluated = EvaluateFieldText(record.type, record.value.pointer);
    // Copied now because ResultSeries below evaluates again and reads its answer from the same
    // EvaluationResult.
    void* member = EvaluationResult().value.object;
    if (evaluated <= 0 || !member) RaiseError(403, "GROUP", "formula/equation/model");
    // The field can evaluate to a by-address type, so the type is dereferenced before it is
    // compared with the plain model and equation types.
    const int type = DereferenceType(evaluated);
    SERIES* result = ResultSeries(record);
    // A model's members are appended without the result series. The last branch casts whatever is
    // neither model nor equation to FRML, so it relies on the declaration admitting just those
    // three kinds.
    if (type == typeid_::kModel) model->AppendModel(*static_cast<MODEL*>(member));
    else if (type == typeid_::kEquation) model->SetEquation(-1, static_cast<EQUATION*>(member), result);
    else model->SetFormula(-1, static_cast<FRML*>(member), result);
  }
  if (auto* cv = static_cast<MATRIX*>(OptionObject(kOptCovariance))) model->SetCovarianceData(cv);
}
