// LIS..: an INTEGER index variable and a list of values, so that one
// CARDS statement stands for one card per value.
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/card_list.h"
#include "language/interpreter/card_values.h"
#include "language/interpreter/handlers.h"
#include "language/statements/interpreter_state.h"
#include "language/values/list_numbers.h"

namespace {

constexpr const char* kSyntax = "Syntax: LIST index = list of values";
constexpr int kIntegerVariable = 47;
constexpr int kIntegerElementOrArray = 50;

bool EndsStatement(int c) {
  return c == '\n' || c == ';' || c == TextSource::kEndOfInput || c == TextSource::kSourceEnd;
}

const ValueCell& CompileAndEvaluate(TextSource& source, int type, int mode) {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(type, mode, &source);
  int result = 0;
  EvaluateExpression(result, compiler.Block());
  return EvaluationResult();
}

}  // namespace

void ExecuteLIST() {
  TextSource& source = *Interpreter().currentSource;
  CardList& list = ActiveCardList();
  // A LIST that fails leaves no LIST active.
  list.index = nullptr;
  list.values.clear();
  const int upperCase = source.UpperCase();
  source.SetUpperCase(0);
  if (EndsStatement(source.PeekNonBlank())) RaiseInputError(303, kSyntax);
  auto* index = static_cast<std::int32_t*>(CompileAndEvaluate(source, kIntegerVariable, kModeBeforeEquals).value.object);
  if (source.PeekNonBlank() != '=') RaiseInputError(303, kSyntax);
  source.GetChar();
  std::vector<ValueCell> cells;
  while (!EndsStatement(source.PeekNonBlank()))
    AddCardValues(CompileAndEvaluate(source, kIntegerElementOrArray, kModeBlankEnds), kIntegerElementOrArray, true,
                  cells);
  source.SetUpperCase(upperCase);
  NumberListBuilder builder;
  for (const ValueCell& cell : cells)
    while (builder.Add(cell.value.integer)) {
    }
  list.values = builder.Finish();
  list.index = index;
}
