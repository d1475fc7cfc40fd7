#pragma once
// Fetches and stores through the references on the value stack, the same
// for the evaluator and the derivative evaluator.
#include <cstdint>

#include "core/messages/errors.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/value_cell.h"

// The check after an object is pushed: error 615 for a null object,
// unless %DEFINED or the end of the block reads it next.
inline void CheckDefined(const ValueCell& c, std::int32_t nextOpcode) {
  constexpr int kBuiltinDefined = 31;
  if (!c.value.object && nextOpcode != kBuiltinDefined && nextOpcode != op::kEnd) RaiseMissingObject();
}
// The address a store writes to; a target that is no address (a null
// reference, an element outside its object) raises error 613.
void* StoreTarget(const ValueCell& target);
// A fetch of the opcode's kind (594 to 598) through the cell's reference;
// a cell without value reads as the missing value of the kind and keeps
// type 0.
void FetchThrough(ValueCell& c, int opcode);
// A plain store (503 to 507): the value goes through the target, which
// becomes the stored value with the target's basic type.
void StoreThrough(ValueCell& target, const ValueCell& v, int opcode);
// The pointer store (515): the address held in the value's slot goes into
// the target's slot. A pointer into the storage of an array, series or
// list is refused (error 1567): resizing the owner would leave it dangling.
void StorePointerThrough(ValueCell& target, const ValueCell& v);
// Error 1567 when the pointer value points into the storage of an array,
// series or list.
void RefuseMovablePointer(const ValueCell& v);
