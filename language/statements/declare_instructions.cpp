#include "language/statements/declare_instructions.h"

#include <string>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/interpreter_state.h"
#include "language/values/hash_value.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

constexpr int kCodeNew = 23, kCodeDeclare = 24, kCodeDimension = 27, kCodeOverlay = 28;
// A reference to an element target of ANY: the array with its subscripts.
constexpr int kElementTargetOfAny = 56;

TextSource& Source() { return *Interpreter().currentSource; }

bool EndsLine(int c) { return c == '\n' || c < 0; }
bool SeparatesNames(int c) { return c == ' ' || c == '\t' || c == '\r' || c == ';'; }

std::string TrimmedName(const char* buffer) {
  std::string name(buffer);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// name(subscripts): the array gets the dimensions.
void DimensionItem() {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(kElementTargetOfAny, kModeBlankEnds, &Source());
  int type = 0;
  EvaluateExpression(type, compiler.Block());
  ValueStack& stack = TheValueStack();
  // The subscripts stay in the cells above the result.
  const ValueCell& array = EvaluationResult();
  const ValueCell& first = stack.At(stack.TopIndex() + 2);
  const ValueCell& second = stack.At(stack.TopIndex() + 3);
  const int kind = type > 0 ? CurrentTypeTable().Key(type).kind : 0;
  if (kind == typekind::kSeries) {
    ReportWarning(611);
    return;
  }
  if (kind < typekind::kVector || kind > typekind::kMatrix || !array.value.object) {
    ReportWarning(618);
    return;
  }
  auto* m = static_cast<MATRIX*>(array.value.object);
  const bool two = kind == typekind::kRectangular || kind == typekind::kSymmetric || kind == typekind::kPacked;
  m->Dimension(first.value.integer, two ? second.value.integer : 1);
}

}  // namespace

void ExecuteDECLARE() {
  TextSource& source = Source();
  if (EndsLine(source.PeekNonBlank())) return;
  const int type = CurrentTypeTable().ParseTypeFrom(source);
  if (type == 0) return;
  for (;;) {
    int c = source.PeekNonBlank();
    if (EndsLine(c)) return;
    if (SeparatesNames(c)) {
      source.GetChar();
      continue;
    }
    if (c == '*') source.GetChar();
    char buffer[17];
    if (!source.ReadName(buffer)) RaiseInputError(103);
    const std::string name = TrimmedName(buffer);
    FindOrCreateVariable(name.c_str(), type);
    c = source.PeekChar();
    if (c == '(') {
      source.UngetString(name);
      DimensionItem();
    } else if (!EndsLine(c) && !SeparatesNames(c)) {
      RaiseInputError(119, std::string(1, static_cast<char>(c)));
    }
  }
}

void ExecuteDIMENSION() {
  TextSource& source = Source();
  for (;;) {
    const int c = source.PeekNonBlank();
    if (EndsLine(c)) return;
    if (SeparatesNames(c)) {
      source.GetChar();
      continue;
    }
    DimensionItem();
  }
}

void ExecuteNEW() {
  TextSource& source = Source();
  char buffer[17];
  source.PeekNonBlank();
  if (!source.ReadName(buffer)) RaiseInputError(103);
  if (EndsLine(source.PeekNonBlank())) return;
  TypeTable& types = CurrentTypeTable();
  const int type = types.ParseTypeFrom(source);
  types.AddAlias(TrimmedName(buffer).c_str(), type);
}

void RegisterDeclarationInstructions() {
  InstallMatrixValues();
  InstallListValues();
  InstallHashValues();
  SetInstructionHandler(kCodeNew, ExecuteNEW);
  SetInstructionHandler(kCodeDeclare, ExecuteDECLARE);
  SetInstructionHandler(kCodeDimension, ExecuteDIMENSION);
  SetInstructionHandler(kCodeOverlay, ExecuteOVERLAY);
}
