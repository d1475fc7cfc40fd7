// Calls of a user FUNCTION from an expression and of a PROCEDURE through
// @name, 100000 of each inside a DO loop, the whole program run in batch
// form: the cost of preparing a call's data cells and running its unit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/text/disk_file.h"
#include "core/text/format.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/declare_instructions.h"

namespace {

constexpr int kCalls = 100000;

// A new program file; the caller removes it.
std::string WriteProgram(const char* text) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder && *folder ? folder : "/tmp") + "/zolt_bench_XXXXXX";
  std::FILE* file = fdopen(mkstemp(name.data()), "w");
  std::fprintf(file, text, kCalls);
  std::fclose(file);
  return name;
}

void RunProgram(benchmark::State& state, const char* text) {
  const std::string path = WriteProgram(text);
  InitInterpreter();
  RegisterDeclarationInstructions();
  RegisterProcedureInstructions();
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
  state.SetItemsProcessed(state.iterations() * kCalls);
  std::remove(path.c_str());
}

void BM_FunctionCalls(benchmark::State& state) {
  RunProgram(state,
             "FUNCTION hyp a b\nCOMPUTE hyp = sqrt(a^2+b^2)\nEND\n"
             "COMPUTE s = 0.0\nDO i=1,%d\nCOMPUTE s = s + hyp(i,1.0)\nEND DO\n");
}
BENCHMARK(BM_FunctionCalls)->Unit(benchmark::kMillisecond);

void BM_ProcedureCalls(benchmark::State& state) {
  RunProgram(state,
             "PROCEDURE add n total\nTYPE INTEGER *total\nCOMPUTE total = total + n\nEND\n"
             "COMPUTE s = 0\nDO i=1,%d\n@add i s\nEND DO\n");
}
BENCHMARK(BM_ProcedureCalls)->Unit(benchmark::kMillisecond);

}  // namespace
