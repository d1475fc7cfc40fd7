#include "language/expressions/expression_compiler.h"

namespace {
ExpressionCompiler* gCompiler = nullptr;
}

ExpressionCompiler& TheExpressionCompiler() {
  if (!gCompiler) gCompiler = new ExpressionCompiler;
  return *gCompiler;
}

