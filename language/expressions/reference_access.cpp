/*
 * Moves values between stack cells and the storage they refer to. A cell comes in holding an
 * address, and type 0 marks one without a value. A fetch replaces the address with what it reads
 * there; the stores get their address from StoreTarget, write through it and then update the
 * target cell, so that an assignment can itself be used as a value.
 */
#include "language/expressions/reference_access.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/text_values.h"
#include "language/values/type_key.h"

void* StoreTarget(const ValueCell& target) {
  if (target.typeId != 0 && target.value.object) return target.value.object;
  // The out-of-range record is consulted only for a cell of type 0; a typed cell with a null
  // address gets the general text.
  const char* owner = target.typeId == 0 ? target.outOfRange.name : nullptr;
  if (!owner) RaiseError(613, "an element outside its array");
  // A long name is cut to fit the 64 bytes, not written past them.
  char element[64];
  // A second index of 0 stands for a single subscript: first 5 and second 0 print as (5), first 5
  // and second 2 as (5,2).
  if (target.outOfRange.second != 0) {
    std::snprintf(element, sizeof element, "out-of-range %s(%ld,%ld)", owner,
                  static_cast<long>(target.outOfRange.first), static_cast<long>(target.outOfRange.second));
  } else {
    std::snprintf(element, sizeof element, "out-of-range %s(%ld)", owner, static_cast<long>(target.outOfRange.first));
  }
  RaiseError(613, element);
}

void FetchThrough(ValueCell& c, int opcode) {
  // The address is taken out first, since each case overwrites the cell's value.
  const void* at = c.typeId == 0 ? nullptr : c.value.object;
  switch (opcode) {
    case op::kFetchInteger:
      c.value.integer = at ? *static_cast<const std::int32_t*>(at) : 0;
      // The type changes only after a real read, so later code can still tell a missing value from
      // a stored 0.
      if (at) c.typeId = typeid_::kInteger;
      return;
    case op::kFetchReal:
      if (at) std::memcpy(&c.value.real, at, sizeof(double));
      else c.value.real = NAValue;
      if (at) c.typeId = typeid_::kReal;
      return;
    case op::kFetchComplex:
      if (at) std::memcpy(c.value.complex, at, 2 * sizeof(double));
      else c.value.complex[0] = c.value.complex[1] = 0;
      if (at) c.typeId = typeid_::kComplex;
      return;
    case op::kFetchLabel:
      if (at) std::memcpy(c.value.label, at, text::kLabelChars);
      else std::memset(c.value.label, ' ', text::kLabelChars);
      if (at) c.typeId = typeid_::kLabel;
      return;
    default:
      // No characters are copied: the cell points at the variable's own string.
      c.value.string = static_cast<const char*>(at);
      if (at) c.typeId = typeid_::kString;
      return;
  }
}

void StoreThrough(ValueCell& target, const ValueCell& v, int opcode) {
  void* at = StoreTarget(target);
  switch (opcode) {
    case op::kStoreInteger:
      std::memcpy(at, &v.value.integer, sizeof(std::int32_t));
      target.typeId = typeid_::kInteger;
      target.value.integer = v.value.integer;
      return;
    case op::kStoreReal:
      std::memcpy(at, &v.value.real, sizeof(double));
      target.typeId = typeid_::kReal;
      target.value.real = v.value.real;
      return;
    case op::kStoreComplex:
      std::memcpy(at, v.value.complex, 2 * sizeof(double));
      target.typeId = typeid_::kComplex;
      target.value.complex[0] = v.value.complex[0];
      target.value.complex[1] = v.value.complex[1];
      return;
    case op::kStoreLabel:
      std::memcpy(at, v.value.label, text::kLabelChars);
      target.typeId = typeid_::kLabel;
      std::memcpy(target.value.label, v.value.label, text::kLabelChars);
      return;
    default:
      text::Store(static_cast<char*>(at), v.value.string);
      target.typeId = typeid_::kString;
      // The cell refers to the target's storage, not the source's, so it reads what was actually
      // stored.
      target.value.string = static_cast<const char*>(at);
      return;
  }
}

void RefuseMovablePointer(const ValueCell& v) {
  if (v.ownerSeries || v.ownerArray || v.ownerList) RaiseError(1567);
}

void StorePointerThrough(ValueCell& target, const ValueCell& v) {
  // This check comes before the write, so a refused pointer leaves the target as it was.
  RefuseMovablePointer(v);
  // Both cells hold addresses of pointer slots, hence the double indirection; a null source
  // reference stores a null pointer.
  void* at = StoreTarget(target);
  *static_cast<void**>(at) = v.value.object ? *static_cast<void* const*>(v.value.object) : nullptr;
  target.typeId = v.typeId;
}
