// FRML: a formula written out (FRML f = expression, FRML f y =
// expression) or made linear from an equation, the last regression or a
// regressor list.
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/name16.h"
#include "estimation/optimization/parmset.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regression_targets.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/equations/equation_fields.h"
#include "instructions/equations/equation_instructions.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/opcodes.h"
#include "language/interpreter/compiled_rest.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/statements/statement_end.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/regressor_list.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/value_factory.h"

namespace {

#define FRML_OPTIONS(X) \
  X(kFrmlEquation, "EQU", typeid_::kEquation, 0) \
  X(kFrmlLastRegression, "LAS", kSwitchOption, 0) \
  X(kFrmlIdentity, "IDE", kSwitchOption, 0) \
  X(kFrmlAddParms, "ADD", kSwitchOption, 0) \
  X(kFrmlParmset, "PAR", typeid_::kVarParmset, 0) \
  X(kFrmlNames, "NAM", typeid_::kLabel, 0) \
  X(kFrmlVector, "VEC", typeid_::kVarVectorReal, 0) \
  X(kFrmlVariance, "VAR", typeid_::kReal, 0) \
  X(kFrmlResiduals, "RES", typeid_::kSeriesReal, 0) \
  X(kFrmlFix, "FIX", kSwitchOption, 0) \
  X(kFrmlRegressors, "REG", kSwitchOption, 0) \
  X(kFrmlCoeffs, "COE", typeid_::kVectorReal, 0)
ZOLT_OPTION_ENUM(FrmlOption, FRML_OPTIONS);

constexpr int kDependentType = 48;  // a SERIES[REAL] by address

// "X" or "X{2}" (lags in braces, leads negative), "Constant" for the
// intercept.
std::string TermLabel(const RegressorTerm& term) {
  char name[17] = {};
  term.variable->GetName(name);
  std::string label = term.variable->number == 0 ? std::string("Constant") : std::string(name);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  if (term.lag != 0) label += "{" + std::to_string(term.lag) + "}";
  return label;
}

// One parameter per coefficient of the linear form, appended to the set
// PARMSET names (emptied first unless ADDPARMS) or to the default set.
void AddCoefficientParameters(std::int32_t n, const RegressorTerm* terms, const std::string& prefix, MATRIX* target) {
  auto* set = static_cast<PARMSET*>(OptionObject(kFrmlParmset));
  const bool named = set != nullptr;
  if (!set) set = DefaultParmset();
  set->EnsureLists();
  if (named && !OptionSwitch(kFrmlAddParms)) set->Clear();
  for (std::int32_t i = 0; i < n; ++i) {
    std::vector<std::int32_t> block;
    std::string label;
    if (target) {
      block = ElementParameterBlock(target, i + 1);
      char name[17] = {};
      target->GetName(name);
      label = target->ElementName(name, i) + "=" + TermLabel(terms[i]);
    } else {
      char name[17];
      MakeNumberedName(name, prefix.c_str(), i + 1);
      block = ParameterBlock(static_cast<double*>(FindOrCreateVariable(name, typeid_::kReal)));
      label = name;
    }
    set->AddMember(label.substr(0, 32).c_str(), parmkind::kParameter, block.data(), static_cast<std::int32_t>(block.size()));
  }
}

void BuildLinearFrml(FRML& f) {
  if (f.elementType != typeid_::kReal) RaiseError(122, "Other FRML", "FRML[REAL]", "");
  std::int32_t n = 0;
  const RegressorTerm* terms = nullptr;
  std::vector<double> coefficients;
  SERIES* dependent = nullptr;
  std::int32_t identity = OptionSwitch(kFrmlIdentity) ? 1 : 0;
  if (auto* e = static_cast<EQUATION*>(OptionObject(kFrmlEquation))) {
    e->CheckDefined(false);
    n = e->termCount;
    terms = e->terms;
    const double* c = e->Coefficients();
    coefficients.assign(c, c + n);
    dependent = e->dependent;
    identity = e->identity;
    f.variance = e->variance;
    f.CopySeriesFrom(e->series);
  } else if (OptionSwitch(kFrmlLastRegression)) {
    const RegWork& w = LastRegressionForFrml();
    n = w.regressorCount;
    terms = w.terms;
    coefficients.assign(w.coefficients, w.coefficients + n);
    dependent = w.dependent;
  } else {
    terms = ReadRegressorCard(n);
    coefficients.assign(static_cast<std::size_t>(n), 0.0);
  }
  if (auto* vector = static_cast<MATRIX*>(OptionObject(kFrmlCoeffs))) {
    const auto* data = static_cast<const double*>(vector->GetDataChecked(n, 1));
    coefficients.assign(data, data + n);
  }
  const std::string prefix = OptionWord(kFrmlNames);
  auto* target = static_cast<MATRIX*>(OptionObject(kFrmlVector));
  const bool parameters = OptionSwitch(kFrmlAddParms) || OptionGiven(kFrmlParmset);
  if (parameters && !target && prefix.empty()) RaiseError(210, "FRML with ADDPARMS or PARMSET", "VECTOR or NAMES");
  f.BuildLinear(n, terms, coefficients.data(), prefix.empty() ? nullptr : prefix.c_str(), target);
  f.dependent = dependent;
  f.identity = identity;
  if (parameters) AddCoefficientParameters(n, terms, prefix, target);
}

// Writes each value frozen with & over the placeholder the compiler left
// in the formula's code.
void FreezeValues(std::vector<std::int32_t>& words, const std::int32_t* frozen, std::int32_t n) {
  for (std::int32_t at = 0; at < n;) {
    const std::int32_t position = frozen[at];
    const ExpressionBlock block{frozen + at + 1};
    int type = 0;
    EvaluateExpression(type, block);
    words[static_cast<std::size_t>(position) + 1] = EvaluationResult().value.integer;
    at += 1 + block.TotalLength();
  }
}

void AppendCounted(std::vector<std::int32_t>& words, const std::vector<std::int32_t>& part) {
  words.push_back(static_cast<std::int32_t>(part.size()));
  words.insert(words.end(), part.begin(), part.end());
}

// The formula's value needs no hidden target to be stored into when the
// code is just the push of that target, the expression and the store: both
// go (with the target's operand span), and the frozen records move with
// the code. False when the code has another shape.
bool DropHiddenTarget(std::vector<std::int32_t>& words, std::vector<std::int32_t>& frozen, int elementType) {
  const int push = ExpressionBlock::kHeaderWords + (words[ExpressionBlock::kHeaderWords] == op::kFormula ? 1 : 0);
  const int pushWords = 2 + ExpressionBlock::kPointerWords;
  const std::int32_t end = words[1];
  const std::int32_t store = elementType == typeid_::kComplex ? op::kStoreComplex : op::kStoreReal;
  if (words[static_cast<std::size_t>(push)] != op::kPushVariable || LoadPointer(&words[static_cast<std::size_t>(push) + 1]) ||
      words[static_cast<std::size_t>(end) - 1] != store)
    return false;
  std::vector<std::int32_t> out(words.begin(), words.begin() + push);
  out.insert(out.end(), words.begin() + push + pushWords, words.begin() + end - 1);
  const auto newEnd = static_cast<std::int32_t>(out.size());
  out.push_back(op::kEnd);
  for (std::size_t i = static_cast<std::size_t>(end) + 1; i + 1 < words.size(); i += 2) {
    if (words[i] == push) continue;
    out.push_back(words[i] > push ? words[i] - pushWords : words[i]);
    out.push_back(words[i + 1]);
  }
  out[0] = static_cast<std::int32_t>(out.size());
  out[1] = newEnd;
  for (std::size_t at = 0; at < frozen.size(); at += 2 + static_cast<std::size_t>(frozen[at + 1]))
    if (frozen[at] > push) frozen[at] -= pushWords;
  words = out;
  return true;
}

// The rest of a written FRML statement compiled: the element type, then
// counted parts: the dependent's block (none when not written), the
// formula's block and the records of values frozen with &. A statement
// without a formula (a linear form) gives the single word 0.
void CompileWrittenFrml(int elementType, std::vector<std::int32_t>& words) {
  TextSource& source = *Interpreter().currentSource;
  if (EndsStatement(source.PeekNonBlank())) {
    words.push_back(0);
    return;
  }
  ExpressionCompiler& compiler = TheExpressionCompiler();
  std::vector<std::int32_t> dependent;
  if (source.PeekNonBlank() != '=') {
    compiler.CompileExpression(kDependentType, kModeBeforeEquals, &source);
    dependent = compiler.Words();
    if (source.PeekNonBlank() != '=') RaiseInputError(120, "=");
  }
  source.GetChar();
  compiler.CompileExpression(GetFormulaType(elementType), kModeFrozenTarget, &source);
  std::vector<std::int32_t> formula = compiler.Words();
  std::vector<std::int32_t> frozen = compiler.FrozenValues();
  // Otherwise the formula's value is stored into a value of its own before
  // it is returned.
  if (!DropHiddenTarget(formula, frozen, elementType))
    StorePointer(HiddenTargetSlot(formula.data()), CreateValueOfType(kPoolPermanent, elementType));
  words.push_back(elementType);
  AppendCounted(words, dependent);
  AppendCounted(words, formula);
  AppendCounted(words, frozen);
}

// Defines the formula from compiled words (none: the FRML stays as it is).
void DefineWrittenFrml(FRML& f, const std::int32_t* words) {
  if (words[0] == 0) return;
  // Code compiled for another element type cannot fill this FRML.
  if (words[0] != f.elementType)
    RaiseError(122, CurrentTypeTable().TypeName(CurrentTypeTable().FindOrAdd(typekind::kFrml, words[0])),
               CurrentTypeTable().TypeName(CurrentTypeTable().FindOrAdd(typekind::kFrml, f.elementType)), "");
  const std::int32_t* at = words + 1;
  SERIES* dependent = nullptr;
  if (const std::int32_t n = *at++; n > 0) {
    int type = 0;
    EvaluateExpression(type, ExpressionBlock{at});
    dependent = static_cast<SERIES*>(EvaluationResult().value.object);
    at += n;
  }
  const std::int32_t n = *at++;
  std::vector<std::int32_t> formula(at, at + n);
  at += n;
  const std::int32_t frozen = *at++;
  FreezeValues(formula, at, frozen);
  f.SetCode(formula.data(), n);
  f.BindFrame(Evaluator().frame);
  f.dependent = dependent;
  f.ResetSeries();
  f.identity = OptionSwitch(kFrmlIdentity) ? 1 : 0;
  f.fixed = OptionSwitch(kFrmlFix) ? 1 : 0;
  f.variance = OptionReal(kFrmlVariance, 0.0);
}

}  // namespace

// Inside a compiled block the formula is compiled for the element type of
// the FRML the statement names, as its parameter compiled to; REAL when
// that type is not a FRML's.
void CompileRestOfFrml(std::vector<std::int32_t>& words) {
  int elementType = typeid_::kReal;
  if (Interpreter().parameterCount >= 1 && Parameter(1).type < 0) {
    const TypeKey key = CurrentTypeTable().Key(DereferenceType(-Parameter(1).type));
    if (key.kind == typekind::kFrml) elementType = key.sub;
  }
  CompileWrittenFrml(elementType, words);
}

constexpr InstructionDeclaration kFrmlDeclaration{
    kCodeFrml, "FRML", {typeid_::kVarFrmlAny, typeid_::kRestOfStatement}, ZOLT_OPTION_ROWS(FRML_OPTIONS), {},
    {},        {"RES"}};

void ExecuteFRML() {
  auto* f = static_cast<FRML*>(ParameterObject(1));
  if (!f) RaiseError(403, "FRML", "frml");
  if (OptionGiven(kFrmlEquation) || OptionSwitch(kFrmlLastRegression) || OptionSwitch(kFrmlRegressors)) {
    BuildLinearFrml(*f);
    return;
  }
  if (const std::int32_t* compiled = CompiledRestWords()) {
    DefineWrittenFrml(*f, compiled);
    return;
  }
  // A statement run at once: compiled for the FRML's own element type.
  std::vector<std::int32_t> words;
  CompileWrittenFrml(f->elementType, words);
  DefineWrittenFrml(*f, words.data());
}
