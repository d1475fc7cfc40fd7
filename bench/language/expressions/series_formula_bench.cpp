// The formula x*x + 2*x{1} compiled once and evaluated at each of a
// million entries of a series (EvaluateOverRange): the evaluator's share of
// SET over a long series, without the instruction around it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/char_source.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "numerics/kernels/sample_range.h"

namespace {

constexpr std::int32_t kEntries = 1000000;
constexpr int kFormulaOfReal = 45;  // reference form 4 (formula) of REAL

void BM_SeriesFormulaOverMillionEntries(benchmark::State& state) {
  InitInterpreter();
  InstallSeriesValueKind();
  ResetLanguageState();
  SERIES* x = SeriesVariableByName("X");
  double* d = reinterpret_cast<double*>(x->PrepareForWrite({1, kEntries}));
  for (std::int32_t t = 1; t <= kEntries; ++t) d[t] = t * 0.001;
  StringSource text("x*x + 2*x{1}\n");
  TheExpressionCompiler().CompileExpression(kFormulaOfReal, kModeLineEnds, &text);
  std::vector<std::int32_t> words = TheExpressionCompiler().Words();
  {
    // Once, untimed: the formula reads what it should.
    MemPushTemp();
    SampleRange range{1, kEntries};
    const double* v = EvaluateOverRange(range, words.data(), 0);
    const bool right = v && v[10] == d[10] * d[10] + 2 * d[9];
    MemPopTemp();
    if (!right) {
      state.SkipWithError("the formula gave a wrong value");
      return;
    }
  }
  for (auto _ : state) {
    MemPushTemp();
    SampleRange range{1, kEntries};
    benchmark::DoNotOptimize(EvaluateOverRange(range, words.data(), 0));
    MemPopTemp();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SeriesFormulaOverMillionEntries)->Unit(benchmark::kMillisecond);

}  // namespace
