// SET y = x*x + 2*x{1} over a series of a million entries, run as a
// program statement through the interpreter loop: the statement is read,
// its formula compiled once and evaluated at every entry. y exists from
// the first pass on, so later passes allocate no series storage. Then SET
// formulas that read their own target, and a loop of short SETs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/program_runner.h"
#include "core/text/format.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "tests/support/data_families.h"

namespace {

constexpr int kEntries = 1000000;

void Prepare(const std::string& setup) {
  InitInterpreter();
  InstallSeriesValueKind();
  RegisterSeriesInstructions();
  RegisterDataFamilies();
  SetOutputSink(nullptr);
  ResetLanguageState();
  benchsupport::RunProgramFile(setup, sourceflag::kBase);
}

void BM_SetFormulaOverMillionEntries(benchmark::State& state) {
  const std::string setup = benchsupport::WriteProgram("ALLOCATE " + std::to_string(kEntries) + "\nSET x = t\n");
  const std::string formula = benchsupport::WriteProgram("SET y = x*x + 2*x{1}\n");
  Prepare(setup);
  for (auto _ : state) benchsupport::RunProgramFile(formula, sourceflag::kBase);
  // y(10) = 10*10 + 2*9: the statement ran and computed what it should.
  const double* y = SeriesVariableByName("Y")->RealData();
  if (y[10] != 118.0) state.SkipWithError("SET gave a wrong value");
  state.SetItemsProcessed(state.iterations() * kEntries);
  std::remove(setup.c_str());
  std::remove(formula.c_str());
}
BENCHMARK(BM_SetFormulaOverMillionEntries)->Unit(benchmark::kMillisecond);

// Formulas that read the series they write: at T itself (by blocks) and
// through its own lag (a recursion, entry by entry), against the same
// formula written into another series.
void BM_SetReadingItsOwnTarget(benchmark::State& state) {
  static const char* const kFormulas[] = {
      "SET y = y + x\n", "SET y = y*0.5\n", "SET z = y + x\n",
      "SET y 2 1000000 = 0.6*y{1} + x\n", "SET z 2 1000000 = 0.6*y{1} + x\n",
  };
  const char* text = kFormulas[state.range(0)];
  state.SetLabel(std::string(text, std::string(text).size() - 1));
  const std::string setup =
      benchsupport::WriteProgram("ALLOCATE " + std::to_string(kEntries) + "\nSET x = 0.001*t\nSET y = x\n");
  const std::string formula = benchsupport::WriteProgram(text);
  Prepare(setup);
  for (auto _ : state) benchsupport::RunProgramFile(formula, sourceflag::kBase);
  state.SetItemsProcessed(state.iterations() * kEntries);
  std::remove(setup.c_str());
  std::remove(formula.c_str());
}
BENCHMARK(BM_SetReadingItsOwnTarget)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A SET over 10 entries and a COMPUTE, 10^5 passes of a compiled loop: the
// per-pass cost of instructions in loops.
void BM_LoopOfShortSets(benchmark::State& state) {
  const std::string setup = benchsupport::WriteProgram("ALLOCATE 10\nSET x = t\nSET y = 0.0\n");
  const std::string loop = benchsupport::WriteProgram(
      "COMPUTE s = 0.0\nDO i=1,100000\n  SET y = x*i + 1.0\n  COMPUTE s = s + y(10)\nEND DO\n");
  Prepare(setup);
  for (auto _ : state) benchsupport::RunProgramFile(loop, sourceflag::kBase);
  state.SetItemsProcessed(state.iterations() * 100000);
  std::remove(setup.c_str());
  std::remove(loop.c_str());
}
BENCHMARK(BM_LoopOfShortSets)->Unit(benchmark::kMillisecond);

}  // namespace
