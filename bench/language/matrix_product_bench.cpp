// Matrix products: the plain loop against OpenBLAS dgemm by size (where
// the product switches to dgemm), the 200 x 200 product through the
// operators, and A*B+C written into an existing target.
#include <benchmark/benchmark.h>
#include <cblas.h>

#include <cmath>
#include <vector>

#include "core/memory/ememory.h"
#include "language/expressions/matrix_ops.h"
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
BENCHMARK(BM_ProductPlainLoop)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Arg(48)->Arg(64)->Arg(200);

void BM_ProductDgemm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> a = Values(n, 1), b = Values(n, 2);
  std::vector<double> c(a.size());
  for (auto _ : state) {
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a.data(), n, b.data(), n, 0.0, c.data(), n);
    benchmark::DoNotOptimize(c.data());
  }
}
BENCHMARK(BM_ProductDgemm)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Arg(48)->Arg(64)->Arg(200);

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

}  // namespace
