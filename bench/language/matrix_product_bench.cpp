// Matrix products: the plain loop against OpenBLAS dgemm by size (where
// the product switches to dgemm), the 200 x 200 product through the
// operators, and A*B+C written into an existing target.
#include <benchmark/benchmark.h>
#include <cblas.h>

#include <cmath>
#include <vector>

#include "core/memory/ememory.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/matrix_ops.h"
#include "language/expressions/opcodes.h"
#include "language/values/matrix_value.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

std::vector<double> Values(int n, double seed) {
  std::vector<double> v(static_cast<std::size_t>(n) * n);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::sin(seed + static_cast<double>(i));
  return v;
}

void BM_ProductPlainLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> a = Values(n, 1), b = Values(n, 2);
  std::vector<double> c(a.size());
  for (auto _ : state) {
    MultiplyPlain(a.data(), b.data(), c.data(), n, n, n);
    benchmark::DoNotOptimize(c.data());
  }
}
BENCHMARK(BM_ProductPlainLoop)
    ->Arg(2)->Arg(4)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Arg(48)->Arg(64)->Arg(200);

void BM_ProductDgemm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> a = Values(n, 1), b = Values(n, 2);
  std::vector<double> c(a.size());
  for (auto _ : state) {
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a.data(), n, b.data(), n, 0.0, c.data(), n);
    benchmark::DoNotOptimize(c.data());
  }
}
BENCHMARK(BM_ProductDgemm)
    ->Arg(2)->Arg(4)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Arg(48)->Arg(64)->Arg(200);

// Permanent n x n REAL matrices, as variables are.
struct Operands {
  TypeTable types;
  MATRIX *a, *b, *c, *x;
  explicit Operands(int n) {
    SetCurrentTypeTable(&types);
    InstallMatrixValues();
    MATRIX** all[] = {&a, &b, &c, &x};
    double seed = 1;
    for (MATRIX** m : all) {
      *m = static_cast<MATRIX*>(CreateValueOfType(kPoolPermanent, 15));
      auto* d = static_cast<double*>((*m)->Dimension(n, n));
      const std::vector<double> v = Values(n, seed++);
      std::copy(v.begin(), v.end(), d);
    }
  }
  ~Operands() {
    for (MATRIX* m : {a, b, c, x}) delete m;
    SetCurrentTypeTable(nullptr);
  }
};

// X = A*B: the product written straight into X.
void BM_AssignProduct200(benchmark::State& state) {
  Operands o(200);
  bool stored = false;
  for (auto _ : state) {
    MultiplyMatrices(o.a, o.b, o.x, &stored);
    benchmark::DoNotOptimize(o.x->Data());
  }
}
BENCHMARK(BM_AssignProduct200);

// X = A*B+C: one temporary for the product, the sum written into X.
void BM_AssignProductPlusSum200(benchmark::State& state) {
  Operands o(200);
  bool stored = false;
  for (auto _ : state) {
    MemPushTemp();
    MATRIX* t = MultiplyMatrices(o.a, o.b, nullptr, &stored);
    CombineMatrices(t, o.c, matop::kAdd, o.x, &stored);
    MemPopTemp();
  }
}
BENCHMARK(BM_AssignProductPlusSum200);

// X = A*B+C through the evaluator, as a compiled COMPUTE runs it: the
// product goes to one temporary, the sum straight into X's own storage.
void BM_EvaluateProductPlusSum200(benchmark::State& state) {
  Operands o(200);
  std::vector<std::int32_t> code = {0, 0, ExpressionBlock::kOpensTemporaryLevel, 0};
  auto push = [&](MATRIX* m) {
    code.push_back(op::kPushVariable);
    code.resize(code.size() + ExpressionBlock::kPointerWords);
    StorePointer(&code[code.size() - ExpressionBlock::kPointerWords], m);
    code.push_back(15);
  };
  push(o.x);
  push(o.a);
  push(o.b);
  code.push_back(op::kMulMatrix);
  push(o.c);
  code.push_back(op::kAddMatrix);
  code.push_back(op::kStoreMatrix);
  code[1] = static_cast<std::int32_t>(code.size());
  code.push_back(op::kEnd);
  code[0] = static_cast<std::int32_t>(code.size());
  const void* storage = o.x->Data();
  int type = 0;
  for (auto _ : state) {
    EvaluateExpression(type, ExpressionBlock{code.data()});
    benchmark::DoNotOptimize(o.x->Data());
  }
  // 1 when X kept its own storage throughout.
  state.counters["target_storage_kept"] = o.x->Data() == storage ? 1 : 0;
}
BENCHMARK(BM_EvaluateProductPlusSum200);

}  // namespace
