// Throughput of the uniform, integer and normal streams, and of the normal
// CDF and quantile over a million points.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "numerics/random/draws.h"
#include "numerics/random/rng.h"
#include "numerics/special/normal_distribution.h"

namespace {

constexpr int kStreamLength = 10000000;
constexpr int kPoints = 1000000;

void BM_RngUniform(benchmark::State& state) {
  RngSeed(12345);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kStreamLength; ++i) sum += RngUniform();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kStreamLength);
}
BENCHMARK(BM_RngUniform)->Unit(benchmark::kMillisecond);

void BM_DrawUniform(benchmark::State& state) {
  RngSeed(12345);
  std::vector<double> out(kStreamLength);
  for (auto _ : state) {
    DrawUniform(out.data(), kStreamLength, 0, 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kStreamLength);
}
BENCHMARK(BM_DrawUniform)->Unit(benchmark::kMillisecond);

// The integer draws of a bootstrap of 100 or 1,000 rows, a call a
// resample: as DrawIntegers makes them, the same after a step of the
// generator between calls (so no call goes on in the last one's block:
// the short calls step the generator, the long ones make a block
// afresh), and a step of the generator a draw, as they were made before.
constexpr int kDraws = 1000000;

void BM_DrawIntegers(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  RngSeed(12345);
  std::vector<std::int32_t> out(rows);
  for (auto _ : state) {
    for (int r = 0; r < kDraws / rows; ++r) {
      DrawIntegers(out.data(), rows, 1, rows, 1);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_DrawIntegers)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DrawIntegersAfterAStep(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  RngSeed(12345);
  std::vector<std::int32_t> out(rows);
  for (auto _ : state) {
    for (int r = 0; r < kDraws / rows; ++r) {
      benchmark::DoNotOptimize(RngUniform());
      DrawIntegers(out.data(), rows, 1, rows, 1);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_DrawIntegersAfterAStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DrawIntegersStepEach(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  RngSeed(12345);
  std::vector<std::int32_t> out(rows);
  for (auto _ : state) {
    for (int r = 0; r < kDraws / rows; ++r) {
      for (int i = 0; i < rows; ++i)
        out[i] = static_cast<std::int32_t>(1 + static_cast<std::int64_t>(RngUniform() * static_cast<double>(rows)));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_DrawIntegersStepEach)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DrawNormals(benchmark::State& state) {
  RngSeed(12345);
  std::vector<double> out(kStreamLength);
  for (auto _ : state) {
    DrawNormals(out.data(), kStreamLength);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kStreamLength);
}
BENCHMARK(BM_DrawNormals)->Unit(benchmark::kMillisecond);

// The same count drawn as separate one-draw calls make them (SET x = %RAN(1.0)).
void BM_DrawNormalsEach(benchmark::State& state) {
  RngSeed(12345);
  std::vector<double> out(kStreamLength);
  for (auto _ : state) {
    DrawNormalsEach(out.data(), kStreamLength);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kStreamLength);
}
BENCHMARK(BM_DrawNormalsEach)->Unit(benchmark::kMillisecond);

void BM_NormalCdf(benchmark::State& state) {
  std::vector<double> x(kPoints);
  for (int i = 0; i < kPoints; ++i) x[i] = -8 + 16.0 * i / kPoints;
  for (auto _ : state) {
    double sum = 0;
    for (double v : x) sum += NormalCdf(v);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_NormalCdf)->Unit(benchmark::kMillisecond);

void BM_InvNormalCdf(benchmark::State& state) {
  std::vector<double> p(kPoints);
  for (int i = 0; i < kPoints; ++i) p[i] = (i + 0.5) / kPoints;
  for (auto _ : state) {
    double sum = 0;
    for (double v : p) sum += InvNormalCdf(v);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_InvNormalCdf)->Unit(benchmark::kMillisecond);

}  // namespace
