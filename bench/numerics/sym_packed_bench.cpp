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

// Our routine in one mode (kPackedFactor or kPackedInverse).
void BM_SymPacked(benchmark::State& state, std::int32_t mode) {
  MeasureRelativePrecision();
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> input = SpdPacked(n);
  std::vector<double> s(input.size());
  for (auto _ : state) {
    s = input;
    benchmark::DoNotOptimize(SymPackedFactor(s.data(), n, mode, nullptr, nullptr));
    benchmark::ClobberMemory();
  }
}

// LAPACK's factor, and with invert its inverse from that factor.
void BM_Lapack(benchmark::State& state, bool invert) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> input = SpdPacked(n);
  std::vector<double> s(input.size());
  for (auto _ : state) {
    s = input;
    benchmark::DoNotOptimize(LAPACKE_dpptrf_work(LAPACK_COL_MAJOR, 'U', n, s.data()));
    if (invert) benchmark::DoNotOptimize(LAPACKE_dpptri_work(LAPACK_COL_MAJOR, 'U', n, s.data()));
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(BM_SymPacked, Factor, kPackedFactor)->Arg(10)->Arg(20)->Arg(50)->Arg(200);
BENCHMARK_CAPTURE(BM_Lapack, Dpptrf, false)->Arg(10)->Arg(20)->Arg(50)->Arg(200);
BENCHMARK_CAPTURE(BM_SymPacked, Inverse, kPackedInverse)->Arg(10)->Arg(20)->Arg(50)->Arg(200);
BENCHMARK_CAPTURE(BM_Lapack, DpptrfDpptri, true)->Arg(10)->Arg(20)->Arg(50)->Arg(200);

}  // namespace
