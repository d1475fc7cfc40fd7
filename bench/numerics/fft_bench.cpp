// Transform lengths of every kind: powers of two, smooth mixed lengths,
// and lengths with large prime factors (chirp convolution).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/memory/ememory.h"
#include "numerics/fft/fft.h"

namespace {

void BM_FFTMixedRadix(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<double> re(n), im(n), workRe(n), workIm(n);
  for (std::int32_t j = 0; j < n; ++j) {
    re[j] = static_cast<double>((j * 7919 + 13) % 10007);
    im[j] = static_cast<double>((j * 104729 + 13) % 10007);
  }
  std::vector<Complex> out(n);
  for (auto _ : state) {
    workRe = re;
    workIm = im;
    MemPushTemp();
    FFTMixedRadix(workRe.data(), workIm.data(), out.data(), n);
    MemPopTemp();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FFTMixedRadix)
    ->Arg(1024)
    ->Arg(1000)
    ->Arg(65536)
    ->Arg(1009)
    ->Arg(1009 * 1013)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
