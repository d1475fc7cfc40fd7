// Reading one statement: the instruction word, an option field with a
// NO-switch, a switch, a choice and a value, and a parameter field with a
// range, from a fresh string source each time.
#include <benchmark/benchmark.h>

#include "core/memory/ememory.h"
#include "core/text/char_source.h"
#include "language/statements/instruction_recognizer.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_field.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/parameter_field.h"
#include "language/values/type_table.h"

namespace {

void BM_ReadStatementFields(benchmark::State& state) {
  static TypeTable* types = new TypeTable;
  SetCurrentTypeTable(types);
  OptionValue values[kOptionValueCount];
  InterpreterState& interpreter = Interpreter();
  interpreter.optionValues = values;
  interpreter.parameterList = NewParameterList(-1, 200);
  for (auto _ : state) {
    MemPushTemp();
    interpreter.currentSource =
        new StringSource("LINREG(NOPRINT, ROBUST, LWINDOW=BARTLETT, LAGS=4) y 1 100 c x1\n");
    const InstructionDef row = ReadInstructionName();
    ParseOptionField(row.optionCount, OptionDescriptorStream() + row.firstOption, kOptionsInteractive);
    int rest = 0;
    ParseParameterField(row.paramCount, ParameterTypeTable() + row.firstParam, rest);
    benchmark::DoNotOptimize(interpreter.parameterCount);
    MemPopTemp();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadStatementFields);

}  // namespace
