#include "language/expressions/field_values.h"

#include <cstring>
#include <string>

#include "core/memory/ememory.h"
#include "core/text/char_source.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/option_value.h"

namespace {

ExpressionCompiler& Compile(const void* pointer) {
  const auto* record = static_cast<const ExpressionText*>(pointer);
  StringSource source(std::string(record->Text(), static_cast<std::size_t>(record->length)) + "\n");
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(record->typeId, kModeLineEnds, &source);
  return compiler;
}

}  // namespace

int EvaluateFieldText(std::int32_t type, const void* pointer) {
  if (type >= 0 || !pointer) return -1;
  ExpressionCompiler& compiler = Compile(pointer);
  int result = 0;
  return EvaluateExpression(result, compiler.Block());
}

std::int32_t* CompileFieldText(std::int32_t type, const void* pointer) {
  if (type >= 0 || !pointer) return nullptr;
  const std::vector<std::int32_t>& words = Compile(pointer).Words();
  auto* copy = static_cast<std::int32_t*>(MemAllocTemp(words.size(), sizeof(std::int32_t)));
  std::memcpy(copy, words.data(), words.size() * sizeof(std::int32_t));
  return copy;
}
