#include "language/expressions/expression_compiler.h"

namespace {
ExpressionCompiler* gCompiler = nullptr;
}

ExpressionCompiler& TheExpressionCompiler() {
  if (!gCompiler) gCompiler = new ExpressionCompiler;
  return *gCompiler;
}


ExpressionCompilerScope::ExpressionCompilerScope() : saved_(gCompiler) { gCompiler = new ExpressionCompiler; }

ExpressionCompilerScope::~ExpressionCompilerScope() {
  delete gCompiler;
  gCompiler = saved_;
}
