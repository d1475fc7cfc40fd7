// Temporary allocation against malloc/free of the same sizes.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/memory/ememory.h"

namespace {

void BM_MemAllocTemp(benchmark::State& state) {
  const long size = state.range(0);
  MemFreeAllTemp();
  long n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MemAllocTemp(1, size));
    // Rewind now and then so the level does not grow without bound; the
    // cost is spread over the allocations as it is in the interpreter.
    if (++n == 4096) {
      state.PauseTiming();
      MemFreeAllTemp();
      n = 0;
      state.ResumeTiming();
    }
  }
  MemFreeAllTemp();
}
BENCHMARK(BM_MemAllocTemp)->Arg(16)->Arg(64)->Arg(256);

void BM_MallocFree(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    void* p = std::malloc(size);
    benchmark::DoNotOptimize(p);
    std::free(p);
  }
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(64)->Arg(256);

void BM_PushAllocPop(benchmark::State& state) {
  const long size = state.range(0);
  for (auto _ : state) {
    MemPushTemp();
    benchmark::DoNotOptimize(MemAllocTemp(1, size));
    MemPopTemp();
  }
}
BENCHMARK(BM_PushAllocPop)->Arg(16)->Arg(64)->Arg(256);

}  // namespace
