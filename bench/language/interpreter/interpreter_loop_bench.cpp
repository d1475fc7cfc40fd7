// Statements through the interpreter loop: a program file of 1000
// statements with no handler (DDD), read from disk, recognized, their
// fields parsed and dispatched; with and without echo of the input.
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

constexpr int kStatements = 1000;

// A new program file; the caller removes it.
std::string WriteProgramFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder && *folder ? folder : "/tmp") + "/zolt_bench_XXXXXX";
  std::FILE* file = fdopen(mkstemp(name.data()), "w");
  for (int i = 0; i < kStatements; ++i) std::fputs("DDD\n", file);
  std::fclose(file);
  return name;
}

void RunStatements(benchmark::State& state, int flags) {
  const std::string path = WriteProgramFile();
  InitInterpreter();
  UNIT* input = UnitTable::FindUnit("INPUT", UnitTable::kCreate);
  SetOutputSink(nullptr);  // echoed lines are formatted, then dropped
  for (auto _ : state) {
    input->Device()->Close();
    input->ResetState();
    input->SetFileName(path);
    input->Device()->SetHandle(OpenDiskFile(path.c_str(), 0));
    PushUnitSource(input, flags);
    ResetLanguageState();
    RunInterpreter();
    EmptySourceStack();
    DeleteRetiredSources();
  }
  state.SetItemsProcessed(state.iterations() * kStatements);
  std::remove(path.c_str());
}

void BM_StatementsQuiet(benchmark::State& state) { RunStatements(state, sourceflag::kBase); }
void BM_StatementsEchoed(benchmark::State& state) { RunStatements(state, sourceflag::kBatchFile); }
BENCHMARK(BM_StatementsQuiet);
BENCHMARK(BM_StatementsEchoed);

}  // namespace
