#pragma once
// A PROCEDURE or FUNCTION compiled once and kept under its name: its
// compiled words and its local table. The name's symbol points at the
// unit's slot, whose first word is the unit once it is complete (none
// while it is compiled or after its compilation failed); a FUNCTION value
// is read through the same first word.
#include <cstdint>
#include <vector>

#include "core/memory/ehandle.h"
#include "core/memory/eobject.h"

class EHashTable;
class ProcedureUnit;

struct ProcedureSlot {
  ProcedureUnit* compiled;  // read by calls: none until the unit is complete
  ProcedureUnit* unit;
};

class ProcedureUnit : public EPermObject {
 public:
  explicit ProcedureUnit(const char* unitName);
  ~ProcedureUnit() override;

  // Takes the complete unit and its local table; the slot then points at it.
  void Install(const std::vector<std::int32_t>& words, EHashTable* locals, int line);
  // Clears the slot while a new definition of the name is compiled.
  void Withdraw() { slot->compiled = nullptr; }

  ProcedureSlot* slot = nullptr;
  EPermHandle code{4};
  EHashTable* localSymbols = nullptr;
  char name[17] = {};
  int firstLine = 1;
  // Changes with every installation: calls compiled against one
  // definition of the name know when it has been replaced.
  std::int64_t generation = 0;
};

// The unit behind a symbol's object (complete or not), or none.
inline ProcedureUnit* UnitOfSlot(void* object) {
  return object ? static_cast<ProcedureSlot*>(object)->unit : nullptr;
}
// The complete unit behind a symbol's object, or none.
inline ProcedureUnit* CompiledUnitOfSlot(void* object) {
  return object ? static_cast<ProcedureSlot*>(object)->compiled : nullptr;
}

// The unit's words as a copy, to run with a data area of its own.
std::vector<std::int32_t> CopyUnitWords(const ProcedureUnit& unit);
