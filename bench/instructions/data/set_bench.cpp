// SET y = x*x + 2*x{1} over a series of a million entries, run as a
// program statement through the interpreter loop: the statement is read,
// its formula compiled once and evaluated at every entry. y exists from
// the first pass on, so later passes allocate no series storage.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/program_runner.h"
#include "core/text/format.h"
#include "instructions/data/data_instructions.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"

namespace {

constexpr int kEntries = 1000000;

void BM_SetFormulaOverMillionEntries(benchmark::State& state) {
  const std::string setup = benchsupport::WriteProgram("ALLOCATE " + std::to_string(kEntries) + "\nSET x = t\n");
  const std::string formula = benchsupport::WriteProgram("SET y = x*x + 2*x{1}\n");
  InitInterpreter();
  InstallSeriesValueKind();
  RegisterSeriesInstructions();
  RegisterDataInstructions();
  SetOutputSink(nullptr);
  ResetLanguageState();
  benchsupport::RunProgramFile(setup, sourceflag::kBase);
  for (auto _ : state) benchsupport::RunProgramFile(formula, sourceflag::kBase);
  // y(10) = 10*10 + 2*9: the statement ran and computed what it should.
  const double* y = SeriesVariableByName("Y")->RealData();
  if (y[10] != 118.0) state.SkipWithError("SET gave a wrong value");
  state.SetItemsProcessed(state.iterations() * kEntries);
  std::remove(setup.c_str());
  std::remove(formula.c_str());
}
BENCHMARK(BM_SetFormulaOverMillionEntries)->Unit(benchmark::kMillisecond);

}  // namespace
