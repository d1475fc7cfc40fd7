// Type-key look-up, name look-up in a full global table, and making a
// temporary REAL value: the three operations the compiler and the
// evaluator run for every name and every intermediate value.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"
#include "language/values/predefined_types.h"
#include "language/values/symbols.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

void BM_TypeFind(benchmark::State& state) {
  TypeTable table;
  int i = 0;
  for (auto _ : state) {
    const TypeKey& k = kPredefinedTypes[i];
    benchmark::DoNotOptimize(table.Find(k.kind, k.sub, k.sub2));
    if (++i == kPredefinedTypeCount) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeFind);

// n names in the global table, looked up in turn: the time per look-up
// stays the same from 500 names to a million.
void BM_LookupSymbol(benchmark::State& state) {
  TypeTable table;
  SetCurrentTypeTable(&table);
  EHashTable global(EHashTable::kGlobalBuckets);
  Symbols().global = &global;
  std::vector<std::string> names;
  static int object;
  for (int i = 0; i < state.range(0); ++i) {
    names.push_back("NAME" + std::to_string(i));
    DefineSymbol(names.back().c_str(), &object, symbolcode::kVariable, 2, symbolscope::kNormal);
  }
  SymbolEntry entry;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LookupSymbol(names[i].c_str(), &entry, symbolscope::kNormal));
    if (++i == names.size()) i = 0;
  }
  Symbols().global = nullptr;
  SetCurrentTypeTable(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupSymbol)->Arg(500)->Arg(5000)->Arg(1000000);

void BM_CreateTemporaryReal(benchmark::State& state) {
  TypeTable table;
  SetCurrentTypeTable(&table);
  MemPushTemp();
  const int level = MemCurrentTempLevel();
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CreateValueOfType(level, typeid_::kReal));
    if (++n == 1000) {
      MemRewindTemp(level);
      n = 0;
    }
  }
  MemPopTemp();
  SetCurrentTypeTable(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateTemporaryReal);

}  // namespace
