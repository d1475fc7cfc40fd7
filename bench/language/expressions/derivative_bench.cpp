// The gradient of a ten-coefficient formula over 100000 entries: by the
// derivative evaluator (one evaluation per entry) and by central
// differences with the ordinary evaluator (21 evaluations per entry). Each
// benchmark reports the largest error of its partials against the closed
// forms, relative to the partial or to 1 if smaller, as max_rel_err.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/char_source.h"
#include "language/expressions/derivative_evaluator.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"

namespace {

constexpr std::int32_t kEntries = 100000;
constexpr int kCoefficients = 10;
constexpr int kFormulaOfReal = 45;  // reference form 4 (formula) of REAL
constexpr double kStep = 1e-6;      // relative step of the differences

struct Problem {
  double* b[kCoefficients];
  const double* x[5];  // series data by entry
  std::vector<std::int32_t> words;
};

// Series X1..X5 from a fixed-seed generator, coefficients B1..B10, and the
// formula compiled once.
Problem& TheProblem() {
  static Problem p = [] {
    Problem q;
    InitInterpreter();
    InstallSeriesValueKind();
    ResetLanguageState();
    std::mt19937 generator(20261212);
    auto uniform = [&] { return generator() / 4294967296.0; };
    for (int s = 0; s < 5; ++s) {
      const std::string name = "X" + std::to_string(s + 1);
      double* d = reinterpret_cast<double*>(SeriesVariableByName(name.c_str())->PrepareForWrite({1, kEntries + 1}));
      for (std::int32_t t = 1; t <= kEntries + 1; ++t) d[t] = s == 1 ? 1 + uniform() : s == 2 ? 2 * uniform() - 1 : uniform();
      q.x[s] = d;
    }
    const double b[kCoefficients] = {0.5, 1.2, 0.3, -0.7, 0.4, 2.0, 0.8, 1.5, 0.6, -0.25};
    for (int i = 0; i < kCoefficients; ++i) {
      const std::string name = "B" + std::to_string(i + 1);
      q.b[i] = static_cast<double*>(FindOrCreateVariable(name.c_str(), typeid_::kReal));
      *q.b[i] = b[i];
    }
    StringSource text(
        "b1 + b2*EXP(b3*x1) + b4*LOG(x2 + b5) + b6*%CDF(b7*x3) + b8*x4{1}/(1 + b9*x5) + b10*x1*x1\n");
    TheExpressionCompiler().CompileExpression(kFormulaOfReal, kModeLineEnds, &text);
    q.words = TheExpressionCompiler().Words();
    PrepareBlockForEntries(q.words.data());
    return q;
  }();
  return p;
}

// The partials by the closed forms at entry t.
void ClosedForm(const Problem& p, std::int32_t t, double* d) {
  double b[kCoefficients];
  for (int i = 0; i < kCoefficients; ++i) b[i] = *p.b[i];
  const double x1 = p.x[0][t], x2 = p.x[1][t], x3 = p.x[2][t], x4 = p.x[3][t - 1], x5 = p.x[4][t];
  const double e = std::exp(b[2] * x1);
  const double z = b[6] * x3;
  const double q = 1 + b[8] * x5;
  d[0] = 1;
  d[1] = e;
  d[2] = b[1] * x1 * e;
  d[3] = std::log(x2 + b[4]);
  d[4] = b[3] / (x2 + b[4]);
  d[5] = 0.5 * std::erfc(-z / std::sqrt(2.0));
  d[6] = b[5] * x3 * std::exp(-z * z / 2) / std::sqrt(2 * M_PI);
  d[7] = x4 / q;
  d[8] = -b[7] * x4 * x5 / (q * q);
  d[9] = x1 * x1;
}

double ValueAt(const Problem& p, std::int32_t t) {
  Evaluator().entry = t;
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{p.words.data()});
  return EvaluationResult().value.real;
}

// The 10 central differences at entry t (21 evaluations with the value).
double Differences(Problem& p, std::int32_t t, double* d) {
  const double value = ValueAt(p, t);
  for (int i = 0; i < kCoefficients; ++i) {
    double& b = *p.b[i];
    const double at = b;
    const double h = kStep * std::fabs(at);
    b = at + h;
    const double up = ValueAt(p, t);
    b = at - h;
    const double down = ValueAt(p, t);
    b = at;
    d[i] = (up - down) / (2 * h);
  }
  return value;
}

// Relative to the partial, or to 1 for partials below 1 (where x1 or x3
// passes near 0 some partials vanish, and an error relative to them says
// nothing about the method).
double LargestRelativeError(const double* d, const double* exact) {
  double worst = 0;
  for (int i = 0; i < kCoefficients; ++i)
    worst = std::fmax(worst, std::fabs(d[i] - exact[i]) / std::fmax(1.0, std::fabs(exact[i])));
  return worst;
}

void BM_GradientByDerivativeEvaluator(benchmark::State& state) {
  Problem& p = TheProblem();
  MemPushTemp();
  const void* seeds[kCoefficients];
  for (int i = 0; i < kCoefficients; ++i) seeds[i] = p.b[i];
  GradientEvaluation gradient(seeds, kCoefficients);
  const ExpressionBlock block{p.words.data()};
  double worst = 0, exact[kCoefficients];
  for (std::int32_t t = 2; t <= kEntries + 1; ++t) {
    Evaluator().entry = t;
    gradient.Evaluate(block);
    ClosedForm(p, t, exact);
    worst = std::fmax(worst, LargestRelativeError(gradient.Partials(), exact));
  }
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t t = 2; t <= kEntries + 1; ++t) {
      Evaluator().entry = t;
      gradient.Evaluate(block);
      sum += gradient.Partials()[kCoefficients - 1];
    }
    benchmark::DoNotOptimize(sum);
  }
  MemPopTemp();
  state.counters["max_rel_err"] = worst;
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_GradientByDerivativeEvaluator)->Unit(benchmark::kMillisecond);

void BM_GradientByCentralDifferences(benchmark::State& state) {
  Problem& p = TheProblem();
  double worst = 0, d[kCoefficients], exact[kCoefficients];
  for (std::int32_t t = 2; t <= kEntries + 1; ++t) {
    Differences(p, t, d);
    ClosedForm(p, t, exact);
    worst = std::fmax(worst, LargestRelativeError(d, exact));
  }
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t t = 2; t <= kEntries + 1; ++t) {
      Differences(p, t, d);
      sum += d[kCoefficients - 1];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["max_rel_err"] = worst;
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_GradientByCentralDifferences)->Unit(benchmark::kMillisecond);

}  // namespace
