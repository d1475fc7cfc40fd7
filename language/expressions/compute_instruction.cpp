/*
 * Compiles from the interpreter's current source with the shared compiler and runs the resulting
 * block for its effects; the result's type is dropped.
 */
#include "language/expressions/compute_instruction.h"

#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/interpreter_state.h"
#include "language/values/type_key.h"

void ExecuteCOMPUTE() {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(typeid_::kAny, kModeLineEnds, Interpreter().currentSource);
  int type = 0;
  EvaluateExpression(type, compiler.Block());
}
