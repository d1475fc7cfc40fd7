/*
 * Turns a type id into storage with an initial state. Ids are resolved to keys in the current type
 * table, and ModuleKind then decides whether a value belongs to a kind with installed hooks or is
 * a plain block handled here. CreateValueOfType allocates, initializes and, for a few types,
 * enters the value in its kind's table; ConstructValueInPlace works in the caller's memory and
 * enters nothing. The type table and the hooks of the kinds used must be in place first.
 */
#include "language/values/value_factory.h"

#include <cstdint>
#include <cstring>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_kinds.h"

namespace {

const TypeKey& KeyOfValid(int typeId) {
  const TypeTable& table = CurrentTypeTable();
  if (!table.IsValid(typeId)) ProgramBug(__FILE__, __LINE__);
  return table.Key(typeId);
}

// The module that makes values of a type, if its values are objects of
// such a module.
bool ModuleKind(const TypeKey& k, ValueKind& out) {
  switch (k.kind) {
    case typekind::kVector:
    case typekind::kRectangular:
    case typekind::kSymmetric:
    case typekind::kPacked:
    case typekind::kMatrix: out = ValueKind::Matrix; return true;
    case typekind::kSeries: out = ValueKind::Series; return true;
    case typekind::kFrml: out = ValueKind::Frml; return true;
    case typekind::kList: out = ValueKind::List; return true;
    case typekind::kHash: out = ValueKind::Hash; return true;
    case typekind::kBasic:
      switch (k.sub) {
        case basictype::kEquation: out = ValueKind::Equation; return true;
        case basictype::kModel: out = ValueKind::Model; return true;
        case basictype::kParmset: out = ValueKind::Parmset; return true;
        case basictype::kRegression: out = ValueKind::Regression; return true;
        case basictype::kReport: out = ValueKind::Report; return true;
        default: return false;
      }
    default: return false;
  }
}

// A plain block from the pool's allocator.
void* PoolBlock(int pool, std::size_t bytes) {
  const long size = static_cast<long>(bytes);
  if (pool == kPoolPermanent) return MemAllocSub(1, size);
  // CreateValueOfType hands plain blocks of the locked pool on to MemLockPerm, so they are taken
  // from MemAllocPerm. Pool numbers of 0 or more all lead to MemAllocTemp, whatever their value.
  if (pool == kPoolLocked) return MemAllocPerm(1, size);
  return MemAllocTemp(1, size);
}

// STRING and DLM blocks: a block of their own in permanent memory (so
// they can be freed alone), else temporary.
void* OwnBlock(int pool, std::size_t bytes) {
  const long size = static_cast<long>(bytes);
  return pool < 0 ? MemAllocPerm(1, size) : MemAllocTemp(1, size);
}

// Sets plain when the block came from PoolBlock, which leaves the locking to CreateValueOfType; a
// create hook is given the pool and deals with it itself.
void* ModuleValue(ValueKind kind, int pool, bool& plain) {
  const ValueKindHooks& hooks = RequireValueKind(kind);
  plain = hooks.create == nullptr;
  return plain ? PoolBlock(pool, hooks.size) : hooks.create(pool);
}

// INTEGER, REAL, COMPLEX, LABEL and STRING: a CONSTANT of one of them
// holds a value of it (which a DOFOR sets).
bool IsScalarBasic(int sub) { return sub >= basictype::kInteger && sub <= basictype::kString; }

// The test is on exact type ids: a SERIES of another element type uses the same hooks but is not
// entered.
bool EntersTable(int typeId) {
  return typeId == typeid_::kSeriesReal || typeId == typeid_::kSeriesComplex ||
         typeId == typeid_::kEquation || typeId == typeid_::kModel;
}

}  // namespace

void* CreateValueOfType(int pool, int typeId) {
  const TypeKey k = KeyOfValid(typeId);
  ValueKind module = ValueKind::Matrix;
  void* value = nullptr;
  bool plain = true;
  // Tested before the other basic types because these two need OwnBlock: a STRING in pool -1 is
  // 256 bytes from MemAllocPerm, while a REAL there is 8 bytes from MemAllocSub.
  if (typeId == typeid_::kString || typeId == typeid_::kDlm) {
    value = OwnBlock(pool, ValueSizeOfType(typeId));
  } else if (ModuleKind(k, module)) {
    value = ModuleValue(module, pool, plain);
  } else if (k.kind == typekind::kBasic || k.kind == typekind::kConstant) {
    // Here k.sub serves as a type id, which relies on each basic type having its code as its id. A
    // CONSTANT of INTEGER thus gets 4 bytes.
    value = PoolBlock(pool, ValueSizeOfType(k.sub));
  } else if (k.kind == typekind::kFunction || k.kind == typekind::kPointer) {
    value = PoolBlock(pool, sizeof(void*));
  } else {
    return nullptr;
  }
  // Done before the enter hook runs, so that the table receives a value already in its starting
  // state.
  InitValueOfType(value, k.kind, k.sub);
  if (EntersTable(typeId)) {
    if (const ValueKindHooks* hooks = InstalledValueKind(module); hooks && hooks->enter)
      hooks->enter(value);
  }
  // Objects of the locked pool lock their own blocks.
  if (pool == kPoolLocked && plain) MemLockPerm(value);
  return value;
}

void ConstructValueInPlace(void* memory, int pool, int typeId) {
  const TypeKey k = KeyOfValid(typeId);
  ValueKind module;
  if (typeId == typeid_::kDlm) {
    InitDlmRecord(memory);
  } else if (ModuleKind(k, module)) {
    const ValueKindHooks& hooks = RequireValueKind(module);
    // Without a construct hook the memory is taken as it is and goes straight to initialization.
    if (hooks.construct) hooks.construct(memory, pool);
  }
  InitValueOfType(memory, k.kind, k.sub);
}

void InitValueOfType(void* value, int kind, int sub) {
  ValueKind module;
  if (ModuleKind(TypeKey{kind, sub, 0}, module)) {
    const ValueKindHooks& hooks = RequireValueKind(module);
    if (hooks.initialize) hooks.initialize(value, kind, sub);
    return;
  }
  if (kind == typekind::kFunction || kind == typekind::kPointer) {
    *static_cast<void**>(value) = nullptr;
    return;
  }
  // A CONSTANT of REAL starts as NA, like a REAL; a constant outside these basic types is left
  // untouched by the return below.
  if (kind == typekind::kConstant && IsScalarBasic(sub)) kind = typekind::kBasic;
  if (kind != typekind::kBasic) return;
  switch (sub) {
    // An INTEGER read before anything is put in it is 0 on every build,
    // not whatever its block held.
    case basictype::kInteger: *static_cast<std::int32_t*>(value) = 0; break;
    case basictype::kReal: *static_cast<double*>(value) = NAValue; break;
    case basictype::kComplex: std::memset(value, 0, kComplexValueBytes); break;
    case basictype::kLabel:
    case basictype::kString: *static_cast<char*>(value) = '\0'; break;
    case basictype::kDlm: InitDlmRecord(value); break;
    default: break;
  }
}

// Sets the first 72 of the record's 88 bytes, 8 for the two words and 64 of zeros; the last 16
// keep what they held.
void InitDlmRecord(void* record) {
  const std::int32_t words[2] = {3, 0};
  std::memcpy(record, words, sizeof words);
  std::memset(static_cast<char*>(record) + sizeof words, 0, 64);
}

std::size_t ValueSizeOfType(int typeId) {
  const TypeKey& k = KeyOfValid(typeId);
  ValueKind module;
  if (ModuleKind(k, module)) return RequireValueKind(module).size;
  switch (k.kind) {
    case typekind::kBasic:
      switch (k.sub) {
        case basictype::kVoid: return 0;
        case basictype::kInteger: return sizeof(std::int32_t);
        case basictype::kReal: return sizeof(double);
        case basictype::kComplex: return kComplexValueBytes;
        case basictype::kLabel: return kLabelValueBytes;
        case basictype::kString: return kStringValueBytes;
        case basictype::kDlm: return kDlmRecordBytes;
        default: break;  // ANY holds what a MATRIX object can
      }
      break;
    case typekind::kFunction:
    case typekind::kPointer: return sizeof(void*);
    case typekind::kConstant:
      if (IsScalarBasic(k.sub)) return ValueSizeOfType(k.sub);
      break;
    default: break;
  }
  // ANY, constants of other types and kinds not named above get the size of a MATRIX object, so
  // the Matrix kind must be installed even for them.
  return RequireValueKind(ValueKind::Matrix).size;
}

std::size_t ListElementSize(int typeId) {
  switch (DereferenceType(typeId)) {
    case typeid_::kReal: return sizeof(double);
    case typeid_::kComplex: return kComplexValueBytes;
    case typeid_::kLabel: return kLabelValueBytes;
    // Other entries are as wide as a pointer: an INTEGER value takes 4 bytes and a STRING 256, but
    // in a list each takes sizeof(void*).
    default: return sizeof(void*);
  }
}

void NameValueObject(void* value, int typeId, const char* name) {
  if (EObject* object = ValueObject(value, typeId)) object->SetName(name);
}

void CopyValueOfType(int typeId, void* target, const void* source) {
  ValueKind module;
  const ValueKindHooks* hooks = ModuleKind(KeyOfValid(typeId), module) ? InstalledValueKind(module) : nullptr;
  // Plain values have no copy hook, so a REAL passed here ends in ProgramBug rather than being
  // copied.
  if (!hooks || !hooks->copy) ProgramBug(__FILE__, __LINE__);
  hooks->copy(target, source);
}

EObject* ValueObject(void* value, int typeId) {
  ValueKind module;
  // A null value is answered before its type is looked up, so the id need not be valid then.
  if (!value || !ModuleKind(KeyOfValid(typeId), module)) return nullptr;
  const ValueKindHooks& hooks = RequireValueKind(module);
  return hooks.object ? hooks.object(value) : nullptr;
}
