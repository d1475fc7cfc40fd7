/*
 * Writes the unit's name into its data area, then finds or creates the unit behind the global
 * symbol. The data area must already hold words 1 to 4, since they are overwritten in place.
 */
#include "language/compiler/unit_names.h"

#include <cstring>

#include "language/compiler/compiler_status.h"
#include "language/compiler/procedure_unit.h"
#include "language/values/symbols.h"

namespace {
constexpr int kUnitNamesNameWords = 4;
}

ProcedureUnit* RegisterUnitName(CompilerStatus& status, const char* name, int code, int typeId) {
  std::memset(status.unitName, 0, sizeof status.unitName);
  std::strncpy(status.unitName, name, sizeof status.unitName - 1);
  std::int32_t words[kUnitNamesNameWords] = {};
  std::memcpy(words, status.unitName, sizeof words);
  for (int i = 0; i < kUnitNamesNameWords; ++i) *status.data.WordAddress(1 + i) = words[i];

  SymbolEntry entry{};
  if (LookupSymbol(name, &entry, symbolscope::kGlobal)) {
    if (entry.code == code) {
      // The unit and its slot are reused, so references to the slot reach the new definition once
      // it is installed.
      ProcedureUnit* unit = UnitOfSlot(entry.object);
      unit->Withdraw();
      return unit;
    }
    // A name still to be loaded gives way to a PROCEDURE only; a FUNCTION raises the error.
    if (!(code == symbolcode::kProcedure && entry.code == symbolcode::kToLoad))
      RaiseSymbolTypeError(name, entry.code, entry.typeId);
  }
  auto* unit = new ProcedureUnit(name);
  DefineSymbol(name, unit->slot, code, typeId, symbolscope::kGlobal);
  return unit;
}
