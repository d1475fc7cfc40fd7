#pragma once
// Compiled expressions run by both evaluators: REAL variables, arrays and
// series to refer to, and the value and partials of one evaluation.
#include <string>
#include <vector>

#include "core/text/char_source.h"
#include "language/builtins/builtin_table.h"
#include "language/expressions/derivative_evaluator.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/value_kinds.h"
#include "tests/language/expressions/evaluator_fixture.h"

class DerivativeTest : public EvaluatorTest {
 protected:
  void SetUp() override {
    EvaluatorTest::SetUp();
    InstallMatrixValues();
    InstallSeriesValueKind();
    ClearSeriesState();
    ResetSeriesTable();
    RegisterBuiltinNames();
  }
  void TearDown() override {
    ClearSeriesState();
    for (ValueKind k : {ValueKind::Matrix, ValueKind::Series}) InstallValueKind(k, ValueKindHooks{});
    EvaluatorTest::TearDown();
  }

  template <class T>
  T* Var(const char* name, int typeId) {
    return static_cast<T*>(FindOrCreateVariable(name, typeId));
  }
  double* Real(const char* name, double v) {
    double* x = Var<double>(name, typeid_::kReal);
    *x = v;
    return x;
  }

  // The words of the text compiled for the type (any type by default).
  static std::vector<std::int32_t> CompileText(const std::string& textLine, int typeId = typeid_::kAny) {
    StringSource source(textLine + "\n");
    ExpressionCompiler& compiler = TheExpressionCompiler();
    compiler.CompileExpression(typeId, kModeLineEnds, &source);
    return compiler.Words();
  }

  struct Gradient {
    int type;
    double value;
    std::vector<double> partials;
  };
  // One run of the derivative evaluator, partials by the seeds.
  Gradient Differentiate(const std::vector<std::int32_t>& words, const std::vector<const void*>& seeds) {
    GradientEvaluation g(seeds.data(), static_cast<int>(seeds.size()));
    const int type = g.Evaluate(ExpressionBlock{words.data()});
    EXPECT_TRUE(TheValueStack().Empty());
    return {type, g.Value(), std::vector<double>(g.Partials(), g.Partials() + g.Count())};
  }
  // The ordinary evaluator's REAL value of the same words.
  double Ordinary(const std::vector<std::int32_t>& words) { return Run(words).value.real; }
};
