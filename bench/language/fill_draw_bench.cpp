// COMPUTE v = %RAN(1.0) into a VECTOR of 10^7 elements, run as compiled
// code through the evaluator, against DrawNormals alone into the same
// storage: filling the assignment target must add nothing per element.
// For scale, numpy's default_rng().standard_normal(10**7) measured on the
// same machine is given in the step's report.
#include <benchmark/benchmark.h>

#include <vector>

#include "language/builtins/builtin_table.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/opcodes.h"
#include "language/values/matrix_value.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"
#include "numerics/random/draws.h"
#include "numerics/random/rng.h"

namespace {

constexpr int kElements = 10000000;
constexpr int kVectorReal = 14;

struct Target {
  TypeTable types;
  MATRIX* v = nullptr;
  Target() {
    SetCurrentTypeTable(&types);
    InstallMatrixValues();
    v = static_cast<MATRIX*>(CreateValueOfType(kPoolPermanent, kVectorReal));
    v->Dimension(kElements, 1);
  }
  ~Target() {
    delete v;
    SetCurrentTypeTable(nullptr);
  }
};

void BM_DrawNormalsAlone(benchmark::State& state) {
  Target t;
  RngSeed(12345);
  for (auto _ : state) {
    DrawNormals(static_cast<double*>(t.v->Data()), kElements);
    benchmark::DoNotOptimize(t.v->Data());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_DrawNormalsAlone)->Unit(benchmark::kMillisecond);

void BM_ComputeFillWithRan(benchmark::State& state) {
  Target t;
  // v, 1.0, %RAN, the conversion to an array and the assignment.
  std::vector<std::int32_t> code = {0, 0, ExpressionBlock::kOpensTemporaryLevel, 0, op::kPushVariable};
  code.resize(code.size() + ExpressionBlock::kPointerWords);
  StorePointer(&code[code.size() - ExpressionBlock::kPointerWords], t.v);
  code.push_back(kVectorReal);
  code.push_back(op::kPushReal);
  code.resize(code.size() + 2);
  StoreDouble(&code[code.size() - 2], 1.0);
  code.push_back(BuiltinCode("%RAN"));
  code.push_back(op::kRealToMatrix);
  code.push_back(op::kStoreMatrix);
  code[1] = static_cast<std::int32_t>(code.size());
  code.push_back(op::kEnd);
  code[0] = static_cast<std::int32_t>(code.size());
  RngSeed(12345);
  int type = 0;
  for (auto _ : state) {
    EvaluateExpression(type, ExpressionBlock{code.data()});
    benchmark::DoNotOptimize(t.v->Data());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ComputeFillWithRan)->Unit(benchmark::kMillisecond);

}  // namespace
