// Temporary allocation against malloc/free of the same sizes. Each
// iteration makes a batch of 1,000 pieces and then releases them the way
// each allocator releases: the level at once, or free() piece by piece.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/memory/ememory.h"

namespace {

constexpr int kBatch = 1000;

void BM_MemAllocTemp(benchmark::State& state) {
  const long size = state.range(0);
  MemFreeAllTemp();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(MemAllocTemp(1, size));
    MemFreeAllTemp();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MemAllocTemp)->Arg(16)->Arg(64)->Arg(256);

void BM_MallocFree(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  void* pieces[kBatch];
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      pieces[i] = std::malloc(size);
      benchmark::DoNotOptimize(pieces[i]);
    }
    for (int i = 0; i < kBatch; ++i) std::free(pieces[i]);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(64)->Arg(256);

// One level opened, one piece taken, the level released: the bracket that
// computations put around their scratch work.
void BM_PushAllocPop(benchmark::State& state) {
  const long size = state.range(0);
  for (auto _ : state) {
    MemPushTemp();
    benchmark::DoNotOptimize(MemAllocTemp(1, size));
    MemPopTemp();
  }
}
BENCHMARK(BM_PushAllocPop)->Arg(16)->Arg(256);

void BM_MallocFreeOne(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    void* p = std::malloc(size);
    benchmark::DoNotOptimize(p);
    std::free(p);
  }
}
BENCHMARK(BM_MallocFreeOne)->Arg(16)->Arg(256);

}  // namespace
