// The forecasting engine through FORECAST and ERRORS statements: an AR(2)
// equation forecast over a million steps, the variance decomposition of a
// 20-equation simultaneous linear model over 48 steps, and a model of ten
// formulas solved by Gauss-Seidel over 10^4 periods with exactly 20 sweeps
// a period (the counter ns_per_sweep_equation). The set-up program runs
// once outside the timing: the times are those of the statement alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/program_runner.h"
#include "core/text/format.h"
#include "instructions/equations/equation_instructions.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/declare_instructions.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "tests/support/data_families.h"

namespace {

void RunStatement(benchmark::State& state, const std::string& setupText, const std::string& statement) {
  const std::string setup = benchsupport::WriteProgram(setupText);
  const std::string program = benchsupport::WriteProgram(statement + "\n");
  InitInterpreter();
  InstallSeriesValueKind();
  RegisterSeriesInstructions();
  RegisterDataFamilies();
  RegisterEquationInstructions();
  RegisterTimeseriesInstructions();
  RegisterDeclarationInstructions();
  SetOutputSink(nullptr);
  ResetLanguageState();
  benchsupport::RunProgramFile(setup, sourceflag::kBase);
  for (auto _ : state) benchsupport::RunProgramFile(program, sourceflag::kBase);
  std::remove(setup.c_str());
  std::remove(program.c_str());
}

constexpr int kSteps = 1000000;

void BM_ForecastAr2MillionSteps(benchmark::State& state) {
  RunStatement(state,
               "ALLOCATE " + std::to_string(kSteps + 2) +
                   "\nSET y 1 2 = t\nEQUATION(COEFFS=||0.5,0.6,0.3||) e y\n# CONSTANT y{1} y{2}\n",
               "FORECAST(FROM=3,STEPS=" + std::to_string(kSteps) + ") 1\n# e f");
  // f(3) = 0.5 + 0.6*2 + 0.3*1: the statement computed what it should.
  const double* f = SeriesVariableByName("F")->RealData();
  if (f[3] != 0.5 + 0.6 * 2 + 0.3 * 1) state.SkipWithError("FORECAST gave a wrong value");
  state.SetItemsProcessed(state.iterations() * kSteps);
}

// y1 reads y20 at lag 0, so the whole set is one simultaneous block; the
// standard errors go to s1 .. s20.
std::string TwentyEquations() {
  std::string text = "ALLOCATE 100\n";
  std::string group = "GROUP m";
  for (int i = 1; i <= 20; ++i) text += "SET y" + std::to_string(i) + " = 0\nSET s" + std::to_string(i) + " = 0\n";
  for (int i = 1; i <= 20; ++i) {
    const std::string n = std::to_string(i);
    const int next = i % 20 + 1;
    text += "EQUATION(COEFFS=||1.0,0.4,0.1,0.2||,VARIANCE=" + n + ".0) e" + n + " y" + n + "\n# CONSTANT y" + n +
            "{1} y" + std::to_string(next) + "{1} y" + std::to_string(i == 1 ? 20 : i - 1) + "\n";
    group += " e" + n + ">>s" + n;
  }
  return text + group + "\n";
}

void BM_ErrorsTwentyEquations48Steps(benchmark::State& state) {
  RunStatement(state, TwentyEquations(), "ERRORS(MODEL=m,STEPS=48,NOPRINT)");
  const double* s = SeriesVariableByName("S20")->RealData();
  if (!(s[48] > 0)) state.SkipWithError("ERRORS gave no standard errors");
}

constexpr int kPeriods = 10000, kSweeps = 20, kFormulas = 10;

void BM_GaussSeidelTenFormulas(benchmark::State& state) {
  std::string setup = "ALLOCATE " + std::to_string(kPeriods) + "\nSET x = 0.001*t\n";
  std::string group = "GROUP m";
  for (int i = 1; i <= kFormulas; ++i) setup += "SET y" + std::to_string(i) + " 1 1 = 1\n";
  // Each formula a slow fixed-point iteration: every period takes all sweeps.
  for (int i = 1; i <= kFormulas; ++i) {
    const std::string y = "y" + std::to_string(i);
    setup += "FRML f" + std::to_string(i) + " " + y + " = x + 0.999*" + y + " + 0.0001*y" +
             std::to_string(i % kFormulas + 1) + "{1}\n";
    group += " f" + std::to_string(i) + ">>r" + std::to_string(i);
  }
  RunStatement(state, setup + group + "\n",
               "FORECAST(MODEL=m,FROM=2,STEPS=" + std::to_string(kPeriods - 1) +
                   ",ITERS=" + std::to_string(kSweeps) + ",CVCRIT=1e-10)");
  SERIES* r = SeriesVariableByName("R10");
  if (!r || r->storedLast < kPeriods || !(r->RealData()[kPeriods] > 0)) state.SkipWithError("no solution");
  state.counters["ns_per_sweep_equation"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * (kPeriods - 1) * kSweeps * kFormulas,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ForecastAr2MillionSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErrorsTwentyEquations48Steps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussSeidelTenFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
