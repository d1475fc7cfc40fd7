// The inner loop of every series record: 10^7 values mapped through a
// value axis and encoded as 16-bit fractions into a buffer made once.
// Reports values per second (items_per_second); the target is at least
// 2e8 on a linear axis.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/stream/graph_value_encoding.h"
#include "graphics/transforms/graph_axis_scale.h"

namespace {

constexpr std::size_t kValues = 10'000'000;

const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> draw(-5, 105);  // some outside the axis, to be held
    std::vector<double> v(kValues);
    for (double& x : v) x = draw(random);
    return v;
  }();
  return values;
}

void MapAndEncode(benchmark::State& state, bool logarithmic) {
  const std::vector<double>& values = Values();
  std::vector<unsigned char> out(2 * kValues);
  GraphAxisScale scale;
  scale.Set(0.05, 0.95, logarithmic ? 1 : 0, 100, logarithmic);
  for (auto _ : state) {
    unsigned char* p = out.data();
    for (double v : values) {
      graphstream::StoreShort(p, graphstream::FractionBits(scale.Map(v)));
      p += 2;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kValues);
}

void BM_LinearAxisToFractions(benchmark::State& state) { MapAndEncode(state, false); }
void BM_LogAxisToFractions(benchmark::State& state) { MapAndEncode(state, true); }

BENCHMARK(BM_LinearAxisToFractions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogAxisToFractions)->Unit(benchmark::kMillisecond);

}  // namespace
