// Compiling one typical right-hand side: names, constants converted in
// place, precedence, a fetch per variable and an assignment.
#include <benchmark/benchmark.h>

#include "core/text/char_source.h"
#include "language/expressions/expression_compiler.h"
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"
#include "language/values/symbol_entry.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

// Binds three names into a local symbol table, then times one compile of the same text per
// iteration, reusing a single compiler object.
void BM_CompileExpression(benchmark::State& state) {
  TypeTable types;
  SetCurrentTypeTable(&types);
  EHashTable global(EHashTable::kGlobalBuckets);
  Symbols().global = &global;
  // Only the addresses are bound; no value is stored here, since the text is compiled and never
  // evaluated.
  static double storage[3];
  bool isNew = false;
  global.Bind("X", &storage[0], symbolcode::kVariable, typeid_::kReal, false, isNew);
  global.Bind("BETA", &storage[1], symbolcode::kVariable, typeid_::kReal, false, isNew);
  global.Bind("N", &storage[2], symbolcode::kVariable, typeid_::kInteger, false, isNew);
  const char* text = "X = (BETA * X + 2) ^ 2 / N - 1.5 * (X > 0 .AND. N <= 10)\n";
  ExpressionCompiler compiler;
  for (auto _ : state) {
    // A compile reads its source up to the line end, so each pass starts from a fresh one.
    StringSource source(text);
    compiler.CompileExpression(typeid_::kAny, kModeLineEnds, &source);
    benchmark::DoNotOptimize(compiler.Block().words);
  }
  state.SetItemsProcessed(state.iterations());
  // The shared symbol context and current type table point at locals of this function, so both are
  // cleared before those go away.
  Symbols() = SymbolContext{};
  SetCurrentTypeTable(nullptr);
}
BENCHMARK(BM_CompileExpression);

}  // namespace
