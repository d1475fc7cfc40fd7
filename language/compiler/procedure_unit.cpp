/*
 * Keeps a unit's current definition behind a slot that stays at one address while definitions come
 * and go. Install swaps in the words, local table and generation, and publishes the unit in the
 * slot last, so a unit is not reachable as compiled while half replaced.
 */
#include "language/compiler/procedure_unit.h"

#include <cstring>

#include "core/memory/ememory.h"
#include "language/values/hash_table.h"

ProcedureUnit::ProcedureUnit(const char* unitName) {
  std::strncpy(name, unitName, sizeof name - 1);
  slot = static_cast<ProcedureSlot*>(MemAllocPerm(1, sizeof(ProcedureSlot)));
  slot->compiled = nullptr;
  slot->unit = this;
}

ProcedureUnit::~ProcedureUnit() { delete localSymbols; }

void ProcedureUnit::Install(const std::vector<std::int32_t>& words, EHashTable* locals, int line) {
  code.SetCount(0);
  code.AppendInts(words.data(), static_cast<long>(words.size()));
  // The unit owns its table, so locals must not be the one already held.
  delete localSymbols;
  localSymbols = locals;
  firstLine = line;
  // One counter serves all units; generation 0 therefore means never installed.
  static std::int64_t installations = 0;
  generation = ++installations;
  slot->compiled = this;
}

std::vector<std::int32_t> CopyUnitWords(const ProcedureUnit& unit) {
  const std::int32_t* words = unit.code.WordAddress(0);
  return std::vector<std::int32_t>(words, words + unit.code.Count());
}
