// The whole program DO i=1,1000000 / COMPUTE s = s + i*0.5 / END DO run
// in batch form through the interpreter loop: read, compiled, executed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/text/disk_file.h"
#include "core/text/format.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"

namespace {

constexpr int kPasses = 1000000;

// A new program file; the caller removes it.
std::string WriteLoopProgram() {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder && *folder ? folder : "/tmp") + "/zolt_bench_XXXXXX";
  std::FILE* file = fdopen(mkstemp(name.data()), "w");
  std::fprintf(file, "COMPUTE s = 0.0\nDO i=1,%d\nCOMPUTE s = s + i*0.5\nEND DO\n", kPasses);
  std::fclose(file);
  return name;
}

void BM_DoLoopProgram(benchmark::State& state) {
  const std::string path = WriteLoopProgram();
  InitInterpreter();
  UNIT* input = UnitTable::FindUnit("INPUT", UnitTable::kCreate);
  SetOutputSink(nullptr);
  for (auto _ : state) {
    input->Device()->Close();
    input->ResetState();
    input->SetFileName(path);
    input->Device()->SetHandle(OpenDiskFile(path.c_str(), 0));
    PushUnitSource(input, sourceflag::kBatchFile);
    ResetLanguageState();
    RunInterpreter();
    EmptySourceStack();
    DeleteRetiredSources();
  }
  state.SetItemsProcessed(state.iterations() * kPasses);
  std::remove(path.c_str());
}
BENCHMARK(BM_DoLoopProgram)->Unit(benchmark::kMillisecond);

}  // namespace
