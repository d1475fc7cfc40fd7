// Calls of a user FUNCTION from an expression and of a PROCEDURE through
// @name, 100000 of each inside a DO loop, the whole program run in batch
// form: the cost of preparing a call's data cells and running its unit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/program_runner.h"
#include "core/text/format.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/declare_instructions.h"

namespace {

constexpr int kCalls = 100000;

void RunProgram(benchmark::State& state, const char* text) {
  char program[512];
  std::snprintf(program, sizeof program, text, kCalls);
  const std::string path = benchsupport::WriteProgram(program);
  InitInterpreter();
  RegisterInterpreterInstructions();
  RegisterDeclarationInstructions();
  RegisterProcedureInstructions();
  SetOutputSink(nullptr);
  for (auto _ : state) {
    ResetLanguageState();
    benchsupport::RunProgramFile(path, sourceflag::kBatchFile);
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
