// Entering the built-in names at a reset, and calling built-in bodies on
// value cells as the evaluator does for every call in an expression.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/memory/ememory.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"

namespace {

void BM_RegisterBuiltinNames(benchmark::State& state) {
  for (auto _ : state) {
    TypeTable types;
    // Both tables are new on each pass, so the names always go into empty tables; building and
    // destroying the tables is timed too.
    SetCurrentTypeTable(&types);
    EHashTable global(EHashTable::kGlobalBuckets);
    Symbols().global = &global;
    RegisterBuiltinNames();
    // The shared pointers are cleared before the two locals they point to are destroyed at the end
    // of the pass.
    Symbols().global = nullptr;
    SetCurrentTypeTable(nullptr);
  }
  // Counts names, not passes, so the reported rate is per name entered.
  state.SetItemsProcessed(state.iterations() * (kBuiltinFunctionCount + kReservedVariableCount));
}
BENCHMARK(BM_RegisterBuiltinNames);

ValueCell RealCell(double v) {
  ValueCell c{};
  c.typeId = typeid_::kReal;
  c.value.real = v;
  return c;
}
ValueCell IntegerCell(std::int32_t v) {
  ValueCell c{};
  c.typeId = typeid_::kInteger;
  c.value.integer = v;
  return c;
}

// One call of the code on fresh copies of the arguments.
void CallLoop(benchmark::State& state, int code, const std::vector<ValueCell>& args) {
  TypeTable types;
  SetCurrentTypeTable(&types);
  // Arguments start at cell 1, so two arguments take three cells; cell 0 stays zeroed here.
  std::vector<ValueCell> cells(args.size() + 1);
  for (auto _ : state) {
    // The call gets a writable pointer to the cells, so they are refilled before every call; the
    // time includes this copy.
    std::copy(args.begin(), args.end(), cells.begin() + 1);
    benchmark::DoNotOptimize(CallBuiltin(code, cells.data(), static_cast<int>(args.size())));
    benchmark::DoNotOptimize(cells[1].value.real);
  }
  SetCurrentTypeTable(nullptr);
  state.SetItemsProcessed(state.iterations());
}

// The code is looked up once, before the loop starts, so the lookup by name is not timed.
void BM_CallSin(benchmark::State& state) { CallLoop(state, BuiltinCode("SIN", 2), {RealCell(0.7)}); }
BENCHMARK(BM_CallSin);
void BM_CallRound(benchmark::State& state) {
  CallLoop(state, BuiltinCode("%ROUND"), {RealCell(2.71828), IntegerCell(2)});
}
BENCHMARK(BM_CallRound);
void BM_CallTCdf(benchmark::State& state) { CallLoop(state, BuiltinCode("%TCDF"), {RealCell(1.3), RealCell(7)}); }
BENCHMARK(BM_CallTCdf);
void BM_CallStrFind(benchmark::State& state) {
  ValueCell text{}, part{};
  text.typeId = part.typeId = typeid_::kString;
  text.value.string = "The quick brown fox";
  // Differs in case from "brown" in the text, so an exact comparison would find no match.
  part.value.string = "BROWN";
  CallLoop(state, BuiltinCode("%STRFIND"), {text, part});
}
BENCHMARK(BM_CallStrFind);

}  // namespace
