// LIS..: an INTEGER index variable and a list of values, so that one
// CARDS statement stands for one card per value.
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/card_list.h"
#include "language/interpreter/card_values.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/handlers.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/statement_end.h"
#include "language/values/list_numbers.h"

namespace {

constexpr const char* kSyntax = "Syntax: LIST index = list of values";
constexpr int kIntegerVariable = 47;
constexpr int kIntegerElementOrArray = 50;

// Appends the block of the expression at the source.
void AppendExpression(TextSource& source, int type, int mode, std::vector<std::int32_t>& words) {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(type, mode, &source);
  words.insert(words.end(), compiler.Words().begin(), compiler.Words().end());
}

// Runs the block at p and steps over it.
const ValueCell& EvaluateBlock(const std::int32_t*& p) {
  const ExpressionBlock block{p};
  p += block.TotalLength();
  int result = 0;
  EvaluateExpression(result, block);
  return EvaluationResult();
}

}  // namespace

// The index variable's block, then a block per item, then 0.
void CompileLIST(std::vector<std::int32_t>& words) {
  TextSource& source = *Interpreter().currentSource;
  const int upperCase = source.UpperCase();
  source.SetUpperCase(0);
  if (EndsStatement(source.PeekNonBlank())) RaiseInputError(303, kSyntax);
  AppendExpression(source, kIntegerVariable, kModeBeforeEquals, words);
  if (source.PeekNonBlank() != '=') RaiseInputError(303, kSyntax);
  source.GetChar();
  while (!EndsStatement(source.PeekNonBlank())) AppendExpression(source, kIntegerElementOrArray, kModeBlankEnds, words);
  words.push_back(0);
  source.SetUpperCase(upperCase);
}

void ExecuteLIST() {
  CardList& list = ActiveCardList();
  // A LIST that fails leaves no LIST active.
  list.index = nullptr;
  list.values.clear();
  std::vector<std::int32_t> local;
  const std::int32_t* p = RestWords(CompileLIST, local);
  auto* index = static_cast<std::int32_t*>(EvaluateBlock(p).value.object);
  std::vector<ValueCell> cells;
  while (*p != 0) AddCardValues(EvaluateBlock(p), kIntegerElementOrArray, true, cells);
  NumberListBuilder builder;
  for (const ValueCell& cell : cells)
    while (builder.Add(cell.value.integer)) {
    }
  list.values = builder.Finish();
  list.index = index;
}
