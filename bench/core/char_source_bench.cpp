// The command reader's input path: characters of a program read through a
// unit source over a memory unit, and numeric literals read from a text.
#include <benchmark/benchmark.h>

#include <string>

#include "core/io/memory_unit.h"
#include "core/memory/ememory.h"
#include "core/text/char_source.h"
#include "core/text/char_source_number.h"
#include "core/text/char_source_unit.h"

namespace {

std::string ProgramText() {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "SET X" + std::to_string(i) + " = 1.5E-3 * Y + 42   ; comment\r\n";
  return text;
}

void BM_UnitSourceGetChar(benchmark::State& state) {
  const std::string text = ProgramText();
  MemPushTemp();
  MEMORYUNIT unit("PROG");
  unit.Bytes()->AppendBytes(text.data(), static_cast<long>(text.size()));
  UnitSourceTemp source(&unit);
  std::size_t chars = 0;
  for (auto _ : state) {
    unit.UNIT::Rewind();
    source.Reset();
    for (int c = source.GetChar(); c != TextSource::kEndOfInput; c = source.GetChar()) {
      benchmark::DoNotOptimize(c);
      ++chars;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(chars));
  MemPopTemp();
}
BENCHMARK(BM_UnitSourceGetChar);

void BM_ReadNumber(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "1.5E-3 42 3.25 1000000 7.EQ. ";
  const int perText = 2000 * 5;
  MemPushTemp();
  auto* source = new StringSource(text);
  int read = 0;
  double real;
  std::int32_t integer;
  for (auto _ : state) {
    if (read == perText) {
      state.PauseTiming();
      MemPopTemp();
      MemPushTemp();
      source = new StringSource(text);
      read = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(ReadNumber(*source, real, integer, 0));
    source->GetChar();  // the blank, or the point that opens .EQ.
    if (read % 5 == 4) {
      source->SkipWord();  // EQ
      source->GetChar();   // its closing point
      source->GetChar();   // the blank
    }
    ++read;
  }
  state.SetItemsProcessed(state.iterations());
  MemPopTemp();
}
BENCHMARK(BM_ReadNumber);

}  // namespace
