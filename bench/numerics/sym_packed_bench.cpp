// Packed Choleski factor and inverse beside LAPACK's dpptrf and dpptrf +
// dpptri on the same packed layout (our lower triangle by rows is LAPACK's
// upper triangle by columns). Every iteration restores the input first, in
// both, so the copy costs the same on each side.
#include <benchmark/benchmark.h>
#include <lapacke.h>

#include <random>
#include <vector>

#include "numerics/matrix/sym_packed_factor.h"

namespace {

std::vector<double> SpdPacked(int n) {
  std::mt19937_64 engine(12345);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> m(static_cast<std::size_t>(n) * n);
  for (double& x : m) x = uniform(engine);
  std::vector<double> packed;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      double s = i == j ? n : 0.0;
      for (int k = 0; k < n; ++k) s += m[k * n + i] * m[k * n + j];
      packed.push_back(s);
    }
  }
  return packed;
}

void BM_SymPackedFactor(benchmark::State& state) {
  MeasureRelativePrecision();
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> input = SpdPacked(n);
  std::vector<double> s(input.size());
  for (auto _ : state) {
    s = input;
    benchmark::DoNotOptimize(SymPackedFactor(s.data(), n, kPackedFactor, nullptr, nullptr));
    benchmark::ClobberMemory();
  }
}

void BM_LapackDpptrf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> input = SpdPacked(n);
  std::vector<double> s(input.size());
  for (auto _ : state) {
    s = input;
    benchmark::DoNotOptimize(LAPACKE_dpptrf_work(LAPACK_COL_MAJOR, 'U', n, s.data()));
    benchmark::ClobberMemory();
  }
}

void BM_SymPackedInverse(benchmark::State& state) {
  MeasureRelativePrecision();
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> input = SpdPacked(n);
  std::vector<double> s(input.size());
  for (auto _ : state) {
    s = input;
    benchmark::DoNotOptimize(SymPackedFactor(s.data(), n, kPackedInverse, nullptr, nullptr));
    benchmark::ClobberMemory();
  }
}

void BM_LapackDpptrfDpptri(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> input = SpdPacked(n);
  std::vector<double> s(input.size());
  for (auto _ : state) {
    s = input;
    LAPACKE_dpptrf_work(LAPACK_COL_MAJOR, 'U', n, s.data());
    benchmark::DoNotOptimize(LAPACKE_dpptri_work(LAPACK_COL_MAJOR, 'U', n, s.data()));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_SymPackedFactor)->Arg(10)->Arg(20)->Arg(50)->Arg(200);
BENCHMARK(BM_LapackDpptrf)->Arg(10)->Arg(20)->Arg(50)->Arg(200);
BENCHMARK(BM_SymPackedInverse)->Arg(10)->Arg(20)->Arg(50)->Arg(200);
BENCHMARK(BM_LapackDpptrfDpptri)->Arg(10)->Arg(20)->Arg(50)->Arg(200);

}  // namespace
