// Lag products of a long series: the direct sums against the transform,
// and the Burg recursion, to place the switch between the two and to
// show what CORRELATE costs per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/correlation/autocorrelations.h"
#include "estimation/correlation/lag_products.h"

namespace {

// Times three routines on the same smooth deterministic series: lag products by direct sums, lag
// products by the general entry point, and Burg autocorrelations. The series and the result arrays
// are made before the timed loop. The series keeps entry 0 unused, so the lag-product calls pass
// data() + 1 while Burg takes data() with a range starting at 1.
std::vector<double> Series(std::int64_t n) {
  std::vector<double> x(static_cast<std::size_t>(n) + 1);
  for (std::int64_t t = 1; t <= n; ++t) x[static_cast<std::size_t>(t)] = std::sin(0.7 * t) + 0.5 * std::cos(0.013 * t);
  return x;
}

void BM_LagProductsDirect(benchmark::State& state) {
  const std::vector<double> x = Series(state.range(0));
  // One slot for each lag from 0 to the largest, hence the + 1.
  std::vector<double> sums(static_cast<std::size_t>(state.range(1)) + 1);
  for (auto _ : state) {
    LagProductsDirect(x.data() + 1, state.range(0), static_cast<std::int32_t>(state.range(1)), sums.data());
    benchmark::DoNotOptimize(sums.data());
  }
}

void BM_LagProducts(benchmark::State& state) {
  const std::vector<double> x = Series(state.range(0));
  std::vector<double> sums(static_cast<std::size_t>(state.range(1)) + 1);
  for (auto _ : state) {
    // Temporary work memory is released on every pass, so it cannot pile up over the repetitions;
    // the push and pop are part of the time.
    MemPushTemp();
    LagProducts(x.data() + 1, state.range(0), static_cast<std::int32_t>(state.range(1)), sums.data());
    MemPopTemp();
    benchmark::DoNotOptimize(sums.data());
  }
}

void BM_Burg(benchmark::State& state) {
  const std::vector<double> x = Series(state.range(0));
  const auto lags = static_cast<std::int32_t>(state.range(1));
  std::vector<double> acf(static_cast<std::size_t>(lags) + 1);
  SampleRange range;
  range.first = 1;
  range.last = static_cast<std::int32_t>(state.range(0));
  std::int32_t n = 0;
  for (auto _ : state) {
    MemPushTemp();
    BurgAutocorrelations(x.data(), range, lags, 1, acf.data(), nullptr, nullptr, 0, &n);
    MemPopTemp();
    benchmark::DoNotOptimize(acf.data());
  }
}

}  // namespace

BENCHMARK(BM_LagProductsDirect)
    ->Args({1000000, 100})
    ->Args({1000000, 20})
    ->Args({100000, 300})
    ->Unit(benchmark::kMillisecond);
// The same sizes as for the direct sums, so the rows compare one to one. Direct work grows as
// length times lags: about 1e8, 2e7 and 3e7 products for the three.
BENCHMARK(BM_LagProducts)
    ->Args({1000000, 100})
    ->Args({1000000, 20})
    ->Args({100000, 300})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Burg)->Args({1000000, 100})->Unit(benchmark::kMillisecond);
