// The undo history under a large step: recording 10^6 records of 32 bytes,
// then undoing them all. Each repetition times one whole pass and prints
// the median of seven:
//   build/bench/bench_gui --benchmark_filter=Undo
// The step's 48 MB land on fresh pages each time (freeing the history
// gives them back to the system), so BM_UndoFloorFreshBlocks times the
// floor under the recording: the same blocks from the memory manager,
// filled, with no history around them. To time the history on pages the
// heap keeps (as in a long session), keep freed memory in the process:
//   GLIBC_TUNABLES=glibc.malloc.trim_threshold=1073741824 build/bench/bench_gui --benchmark_filter=Undo
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/memory/ememory.h"
#include "gui/framework/undo_history.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kRecordBytes = 32;

class SummingHistory : public EUndo {
 public:
  ~SummingHistory() override { ClearHistory(); }
  int UndoRecord(int kind, const void* data, int length) override {
    std::int64_t v;
    std::memcpy(&v, data, sizeof v);
    sum += v + kind + length;
    return 1;
  }
  std::int64_t sum = 0;
};

void Record(SummingHistory& h) {
  unsigned char record[kRecordBytes] = {};
  h.BeginStep("Typing");
  for (std::int64_t i = 0; i < kRecords; ++i) {
    std::memcpy(record, &i, sizeof i);
    h.AddRecord(1, record, kRecordBytes);
  }
  h.EndStep();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_UndoRecordMillion(benchmark::State& state) {
  for (auto _ : state) {
    SummingHistory h;
    const auto start = std::chrono::steady_clock::now();
    Record(h);
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(BM_UndoRecordMillion)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_UndoReplayMillion(benchmark::State& state) {
  for (auto _ : state) {
    SummingHistory h;
    Record(h);
    const auto start = std::chrono::steady_clock::now();
    h.Undo();
    state.SetIterationTime(Seconds(start));
    benchmark::DoNotOptimize(h.sum);
  }
}
BENCHMARK(BM_UndoReplayMillion)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_UndoFloorFreshBlocks(benchmark::State& state) {
  // 41 records of 48 bytes fill each 2028-byte block.
  constexpr int kBlocks = (kRecords + 40) / 41;
  for (auto _ : state) {
    std::vector<void*> blocks(kBlocks);
    const auto start = std::chrono::steady_clock::now();
    for (void*& block : blocks) {
      block = MemAllocPerm(1, EUndo::kDefaultBlockSize);
      MemLockPerm(block);
      std::memset(block, 1, EUndo::kDefaultBlockSize);
    }
    state.SetIterationTime(Seconds(start));
    MemFreePermArray(blocks.data(), kBlocks);
  }
}
BENCHMARK(BM_UndoFloorFreshBlocks)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly()->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
