#include "language/expressions/field_values.h"

#include <string>

#include "core/text/char_source.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/option_value.h"

namespace {

const ExpressionText* Record(std::int32_t type, const void* pointer) {
  return type < 0 && pointer ? static_cast<const ExpressionText*>(pointer) : nullptr;
}

// The record's block: the one compiled with its statement, else the text
// compiled now.
const std::int32_t* BlockOf(const ExpressionText& record) {
  if (const std::int32_t* block = record.Block()) return block;
  return CompileFieldExpression(record.typeId, {record.Text(), static_cast<std::size_t>(record.length)}).data();
}

}  // namespace

const std::vector<std::int32_t>& CompileFieldExpression(int typeId, std::string_view text) {
  StringSource source(std::string(text) + "\n");
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(typeId, kModeLineEnds, &source);
  return compiler.Words();
}

int EvaluateFieldText(std::int32_t type, const void* pointer) {
  const ExpressionText* record = Record(type, pointer);
  if (!record) return -1;
  int result = 0;
  return EvaluateExpression(result, ExpressionBlock{BlockOf(*record)});
}

std::int32_t* CompileFieldText(std::int32_t type, const void* pointer) {
  const ExpressionText* record = Record(type, pointer);
  if (!record) return nullptr;
  return CopyBlockToTemporary(BlockOf(*record));
}
