#pragma once
// Compiled expressions run by both evaluators: REAL variables, arrays and
// series to refer to, and the value and partials of one evaluation.
#include <string>
#include <vector>

#include "language/expressions/derivative_evaluator.h"
#include "tests/language/expressions/evaluator_fixture.h"

class DerivativeTest : public EvaluatorValuesTest {
 protected:
  double* Real(const char* name, double v) {
    double* x = Var<double>(name, typeid_::kReal);
    *x = v;
    return x;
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
