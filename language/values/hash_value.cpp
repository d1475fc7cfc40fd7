#include "language/values/hash_value.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "language/values/matrix_elements.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"

namespace {

inline constexpr int kVectorStringType = 20;

// HASH first, so a hash built in caller memory starts at that memory.
template <class Pool>
class HashIn final : public HASH, public Pool {
 public:
  ~HashIn() override { ReleaseAll(); }
};
using HASH_TEMP = HashIn<ETempObject>;
using HASH_PERM = HashIn<EPermObject>;
using HASH_LOCKED = HashIn<ELockedObject>;

constexpr std::size_t kHashBytes = std::max({sizeof(HASH_TEMP), sizeof(HASH_PERM), sizeof(HASH_LOCKED)});

template <class T>
HASH* CreateIn() {
  void* p = T::operator new(sizeof(T));
  std::memset(p, 0, sizeof(T));
  return new (p) T;
}

}  // namespace

std::size_t HashValueBytes() { return kHashBytes; }

HASH* HASH::Create(int pool) {
  if (pool == kPoolPermanent) return CreateIn<HASH_PERM>();
  if (pool == kPoolLocked) return CreateIn<HASH_LOCKED>();
  return CreateIn<HASH_TEMP>();
}

HASH* HASH::Construct(void* memory, int pool) {
  std::memset(memory, 0, kHashBytes);
  HASH* hash = nullptr;
  if (pool == kPoolPermanent) {
    hash = new (memory) HASH_PERM;
  } else if (pool == kPoolLocked) {
    hash = new (memory) HASH_LOCKED;
  } else {
    hash = new (memory) HASH_TEMP;
  }
  if (static_cast<void*>(hash) != memory) ProgramBug(__FILE__, __LINE__);
  return hash;
}

void HASH::Init(int elementType) {
  ReleaseAll();
  elementType_ = elementType;
  elementSize_ = static_cast<std::int32_t>(ValueSizeOfType(elementType));
  keys_ = NewMemoryHandle(static_cast<long>(kKeySlotBytes), PoolCode());
  values_ = NewMemoryHandle(static_cast<long>(sizeof(void*)), PoolCode());
}

void HASH::ReleaseAll() {
  if (IsTemporary()) return;  // the level takes everything
  for (std::int32_t k = 0; k < Count(); ++k) {
    void* e = ElementAtIndex(k);
    ReleaseElements(e, 1, elementType_, elementSize_);
    Free(e);
  }
  delete keys_;
  delete values_;
  keys_ = values_ = nullptr;
}

void* HASH::ElementAtIndex(std::int32_t k) const {
  void* e = nullptr;
  std::memcpy(&e, values_->ItemAddress(k), sizeof e);
  return e;
}

void* HASH::FindOrAddKey(const char* key) {
  char cut[kKeySlotBytes] = {};
  CopyAtMost(cut, kMaxKeyLength, key);
  for (std::int32_t k = 0; k < Count(); ++k) {
    if (CompareNoCase(KeyAt(k), cut) == 0) return ElementAtIndex(k);
  }
  void* e = Allocate(static_cast<std::size_t>(std::max<std::int32_t>(elementSize_, 1)));
  std::memset(e, 0, static_cast<std::size_t>(elementSize_));
  InitElementBlock(e, 1, elementType_, elementSize_, PoolCode(),
                   [this, &cut](std::int32_t) { return ElementName(cut); });
  keys_->Push(cut);
  values_->Push(&e);
  return e;
}

std::string HASH::ElementName(const char* key) const {
  return (std::string(Name()) + "{" + key + "}").substr(0, 16);
}

MATRIX* HASH::KeysToVector(MATRIX* vector) const {
  if (!vector) vector = NewMatrixOfType(kVectorStringType);
  vector->Dimension(Count(), 1);
  for (std::int32_t k = 0; k < Count(); ++k) {
    std::memcpy(vector->VectorElement(k + 1), KeyAt(k), kKeySlotBytes);
  }
  return vector;
}

void InstallHashValues() {
  ValueKindHooks hooks;
  hooks.size = HashValueBytes();
  hooks.create = [](int pool) -> void* { return HASH::Create(pool); };
  hooks.construct = [](void* memory, int pool) { HASH::Construct(memory, pool); };
  hooks.initialize = [](void* value, int, int sub) { static_cast<HASH*>(value)->Init(sub); };
  hooks.object = [](void* value) -> EObject* { return static_cast<HASH*>(value); };
  InstallValueKind(ValueKind::Hash, hooks);
}
