#include "language/expressions/field_values.h"

#include <string>

#include "core/text/char_source.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/option_value.h"

int EvaluateFieldText(std::int32_t type, const void* pointer) {
  if (type >= 0 || !pointer) return -1;
  const auto* record = static_cast<const ExpressionText*>(pointer);
  StringSource source(std::string(record->Text(), static_cast<std::size_t>(record->length)) + "\n");
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(record->typeId, kModeLineEnds, &source);
  int result = 0;
  return EvaluateExpression(result, compiler.Block());
}
