// The whole program DO i=1,1000000 / COMPUTE s = s + i*0.5 / END DO run
// in batch form through the interpreter loop: read, compiled, executed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/program_runner.h"
#include "core/text/format.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"

namespace {

constexpr int kPasses = 1000000;

void BM_DoLoopProgram(benchmark::State& state) {
  const std::string path = benchsupport::WriteProgram("COMPUTE s = 0.0\nDO i=1," + std::to_string(kPasses) +
                                                      "\nCOMPUTE s = s + i*0.5\nEND DO\n");
  InitInterpreter();
  SetOutputSink(nullptr);
  for (auto _ : state) {
    ResetLanguageState();
    benchsupport::RunProgramFile(path, sourceflag::kBatchFile);
  }
  state.SetItemsProcessed(state.iterations() * kPasses);
  std::remove(path.c_str());
}
BENCHMARK(BM_DoLoopProgram)->Unit(benchmark::kMillisecond);

}  // namespace
