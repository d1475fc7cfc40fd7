// Formatting doubles with "%12.4lg" into a buffer: the formatter against
// the runtime's snprintf of the same format.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "core/text/format.h"

namespace {

// A spread of magnitudes so both notations are taken.
std::vector<double> Values() {
  std::vector<double> v;
  double x = 1.2345e-6;
  for (int i = 0; i < 1024; ++i) {
    v.push_back(i % 2 ? x : -x);
    x *= 1.037;
  }
  return v;
}

void BM_FormatToBuffer(benchmark::State& state) {
  const std::vector<double> values = Values();
  char out[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatToBuffer(out, sizeof out, "%12.4lg", values[i++ & 1023]));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatToBuffer);

void BM_Snprintf(benchmark::State& state) {
  const std::vector<double> values = Values();
  char out[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%12.4lg", values[i++ & 1023]));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Snprintf);

}  // namespace
