#include "language/expressions/expression_compiler.h"

namespace {
ExpressionCompiler* gCompiler = nullptr;
}

ExpressionCompiler& TheExpressionCompiler() {
  if (!gCompiler) gCompiler = new ExpressionCompiler;
  return *gCompiler;
}


// The function's own compiler is made when its statements first need one.
ExpressionCompilerScope::ExpressionCompilerScope() : saved_(gCompiler) { gCompiler = nullptr; }

ExpressionCompilerScope::~ExpressionCompilerScope() {
  delete gCompiler;
  gCompiler = saved_;
}
