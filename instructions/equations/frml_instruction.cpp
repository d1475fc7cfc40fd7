// FRML: a formula written out (FRML f = expression, FRML f y =
// expression) or made linear from an equation, the last regression or a
// regressor list.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "instructions/data/entry_fields.h"
#include "instructions/data/option_reading.h"
#include "instructions/equations/equation_fields.h"
#include "instructions/equations/equation_instructions.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/regressor_list.h"
#include "language/values/type_key.h"
#include "language/values/value_factory.h"
#include "language/values/type_relations.h"

namespace {

enum FrmlOption : int {
  kOptEquation = 0, kOptLastRegression = 1, kOptIdentity = 2, kOptAddParms = 3, kOptParmset = 4,
  kOptNames = 5, kOptVector = 6, kOptVariance = 7, kOptResiduals = 8, kOptFix = 9, kOptRegressors = 10,
  kOptCoeffs = 11,
};

constexpr int kDependentType = 48;  // a SERIES[REAL] by address

void BuildLinearFrml(FRML& f) {
  if (f.elementType != typeid_::kReal) RaiseError(122, "FRML[REAL]", "Other FRML");
  std::int32_t n = 0;
  const RegressorTerm* terms = nullptr;
  std::vector<double> coefficients;
  SERIES* dependent = nullptr;
  std::int32_t identity = OptionSwitch(kOptIdentity) ? 1 : 0;
  if (auto* e = static_cast<EQUATION*>(OptionObject(kOptEquation))) {
    e->CheckDefined(false);
    n = e->termCount;
    terms = e->terms;
    const double* c = e->Coefficients();
    coefficients.assign(c, c + n);
    dependent = e->dependent;
    identity = e->identity;
    f.variance = e->variance;
    f.CopySeriesFrom(e->series);
  } else if (OptionSwitch(kOptLastRegression)) {
    RaiseError(1401);
  } else {
    terms = ReadRegressorCard(n);
    coefficients.assign(static_cast<std::size_t>(n), 0.0);
  }
  if (auto* vector = static_cast<MATRIX*>(OptionObject(kOptCoeffs))) {
    const auto* data = static_cast<const double*>(vector->GetDataChecked(n, 1));
    coefficients.assign(data, data + n);
  }
  const std::string prefix = OptionWord(kOptNames);
  auto* target = static_cast<MATRIX*>(OptionObject(kOptVector));
  const bool parameters = OptionSwitch(kOptAddParms) || OptionGiven(kOptParmset);
  if (parameters && !target && prefix.empty()) RaiseError(210, "FRML with ADDPARMS or PARMSET", "VECTOR or NAMES");
  f.BuildLinear(n, terms, coefficients.data(), prefix.empty() ? nullptr : prefix.c_str(), target);
  f.dependent = dependent;
  f.identity = identity;
  if (parameters) RaiseError(1547, "Parameter sets (ADDPARMS and PARMSET)");
}

// Writes each value frozen with & over the placeholder the compiler left
// in the formula's code.
void FreezeValues(std::vector<std::int32_t>& words, const std::vector<std::int32_t>& frozen) {
  for (std::size_t at = 0; at < frozen.size();) {
    const std::int32_t position = frozen[at];
    const ExpressionBlock block{frozen.data() + at + 1};
    int type = 0;
    EvaluateExpression(type, block);
    words[static_cast<std::size_t>(position) + 1] = EvaluationResult().value.integer;
    at += 1 + static_cast<std::size_t>(block.TotalLength());
  }
}

void DefineWrittenFrml(FRML& f) {
  TextSource& source = *Interpreter().currentSource;
  ExpressionCompiler& compiler = TheExpressionCompiler();
  SERIES* dependent = nullptr;
  if (source.PeekNonBlank() != '=') {
    compiler.CompileExpression(kDependentType, kModeBeforeEquals, &source);
    int type = 0;
    EvaluateExpression(type, compiler.Block());
    dependent = static_cast<SERIES*>(EvaluationResult().value.object);
    if (source.PeekNonBlank() != '=') RaiseError(403, "FRML", "formula");
  }
  source.GetChar();
  compiler.CompileExpression(GetFormulaType(f.elementType), kModeFrozenTarget, &source);
  std::vector<std::int32_t> words = compiler.Words();
  const std::vector<std::int32_t> frozen = compiler.FrozenValues();
  FreezeValues(words, frozen);
  // The formula's value is stored into a value of its own before it is
  // returned.
  StorePointer(HiddenTargetSlot(words.data()), CreateValueOfType(kPoolPermanent, f.elementType));
  f.SetCode(words.data(), static_cast<std::int32_t>(words.size()));
  f.dependent = dependent;
  f.ResetSeries();
  f.identity = OptionSwitch(kOptIdentity) ? 1 : 0;
  f.fixed = OptionSwitch(kOptFix) ? 1 : 0;
  f.variance = OptionReal(kOptVariance, 0.0);
}

}  // namespace

void ExecuteFRML() {
  auto* f = static_cast<FRML*>(ParameterObject(1));
  if (!f) RaiseError(403, "FRML", "frml");
  if (OptionGiven(kOptEquation) || OptionSwitch(kOptLastRegression) || OptionSwitch(kOptRegressors))
    BuildLinearFrml(*f);
  else
    DefineWrittenFrml(*f);
}
