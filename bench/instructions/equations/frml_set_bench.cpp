// SET y = f with FRML f = b0 + b1*x + b2*x{1} over a million entries,
// against the same expression written in the SET. Both run as program
// statements; the counter allocs_per_entry reports temporary allocations
// made per entry by the statement (the goal is none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/program_runner.h"
#include "core/memory/ethread.h"
#include "core/text/format.h"
#include "instructions/equations/equation_instructions.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "tests/support/data_families.h"

namespace {

constexpr int kEntries = 1000000;

void RunSetOverMillionEntries(benchmark::State& state, const std::string& statement) {
  const std::string setup = benchsupport::WriteProgram(
      "ALLOCATE " + std::to_string(kEntries) +
      "\nSET x = t\nCOMPUTE b0 = 1.5, b1 = 0.25, b2 = -0.5\nFRML f = b0 + b1*x + b2*x{1}\nSET y = 0\n");
  const std::string program = benchsupport::WriteProgram(statement + "\n");
  InitInterpreter();
  InstallSeriesValueKind();
  RegisterSeriesInstructions();
  RegisterDataFamilies();
  RegisterEquationInstructions();
  SetOutputSink(nullptr);
  ResetLanguageState();
  benchsupport::RunProgramFile(setup, sourceflag::kBase);
  const long before = CurrentThreadRecord()->memory.AllocationCount();
  benchsupport::RunProgramFile(program, sourceflag::kBase);
  const long perRun = CurrentThreadRecord()->memory.AllocationCount() - before;
  for (auto _ : state) benchsupport::RunProgramFile(program, sourceflag::kBase);
  // y(10) = 1.5 + 0.25*10 - 0.5*9: the statement computed what it should.
  const double* y = SeriesVariableByName("Y")->RealData();
  if (y[10] != -0.5) state.SkipWithError("SET gave a wrong value");
  state.counters["allocs_per_entry"] = static_cast<double>(perRun) / kEntries;
  state.SetItemsProcessed(state.iterations() * kEntries);
  std::remove(setup.c_str());
  std::remove(program.c_str());
}

void BM_SetWithFrml(benchmark::State& state) { RunSetOverMillionEntries(state, "SET y = f"); }
void BM_SetWithInlineExpression(benchmark::State& state) {
  RunSetOverMillionEntries(state, "SET y = b0 + b1*x + b2*x{1}");
}
BENCHMARK(BM_SetWithFrml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetWithInlineExpression)->Unit(benchmark::kMillisecond);

}  // namespace
