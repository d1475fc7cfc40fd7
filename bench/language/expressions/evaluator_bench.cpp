// Evaluation of a compiled scalar expression of ten operations: REAL
// arithmetic and comparisons on a variable and constants, the shape of a
// formula evaluated once per entry of a series.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "language/expressions/evaluator.h"
#include "language/expressions/opcodes.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

void PushReal(std::vector<std::int32_t>& code, double v) {
  code.push_back(op::kPushReal);
  code.resize(code.size() + 2);
  StoreDouble(&code[code.size() - 2], v);
}

// ((((x*1.5 + 2) - x) / 4 * x + 0.25 - 1) > 0) .AND. (x <> 3), ten
// operators over a fetched REAL variable.
std::vector<std::int32_t> TenOperationBlock(double* x) {
  std::vector<std::int32_t> code = {0, 0, 0, 0};
  auto pushX = [&] {
    code.push_back(op::kPushVariable);
    code.resize(code.size() + ExpressionBlock::kPointerWords);
    StorePointer(&code[code.size() - ExpressionBlock::kPointerWords], x);
    code.push_back(typeid_::kReal);
    code.push_back(op::kFetchReal);
  };
  pushX();
  PushReal(code, 1.5);
  code.push_back(op::kMulReal);
  PushReal(code, 2);
  code.push_back(op::kAddReal);
  pushX();
  code.push_back(op::kSubReal);
  PushReal(code, 4);
  code.push_back(op::kDivReal);
  pushX();
  code.push_back(op::kMulReal);
  PushReal(code, 0.25);
  code.push_back(op::kAddReal);
  PushReal(code, 1);
  code.push_back(op::kSubReal);
  PushReal(code, 0);
  code.push_back(op::kGtReal);
  pushX();
  PushReal(code, 3);
  code.push_back(op::kNeReal);
  code.push_back(op::kAndReal);
  code[1] = static_cast<std::int32_t>(code.size());
  code.push_back(op::kEnd);
  code[0] = static_cast<std::int32_t>(code.size());
  return code;
}

void BM_EvaluateTenOperations(benchmark::State& state) {
  // Fetching a variable asks the type table what its type holds.
  TypeTable types;
  SetCurrentTypeTable(&types);
  double x = 2.0;
  const std::vector<std::int32_t> words = TenOperationBlock(&x);
  const ExpressionBlock block{words.data()};
  TheValueStack().Reset();
  int type = 0;
  for (auto _ : state) {
    EvaluateExpression(type, block);
    benchmark::DoNotOptimize(EvaluationResult().value.real);
  }
  state.SetItemsProcessed(state.iterations() * 10);
  SetCurrentTypeTable(nullptr);
}
BENCHMARK(BM_EvaluateTenOperations)->Iterations(10000000);

}  // namespace
