/*
 * Keeps values of one element type in a growable array, with one concrete class per memory pool
 * behind the common LIST interface. Create and Construct give a zeroed object that has no array
 * yet, so Init has to run before elements are added: it fixes the element type and size and makes
 * the array. ElementAt, AppendElement, FromMatrix and CopyFrom all grow the list through
 * AddInitialised, while Append pushes plain cell values directly. Re-filling, clearing and growing
 * check for pins before they touch the array. InstallListValues hands the same operations to the
 * value-kind registry, through which lists nested in other values are built.
 */
#include "language/values/list_value.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/expressions/value_cell.h"
#include "language/values/matrix_elements.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"

namespace {

// LIST first, so a list built in caller memory starts at that memory.
template <class Pool>
class ListIn final : public LIST, public Pool {
 public:
  // The element array of a permanent list is its own; a temporary one's
  // goes with its level.
  ~ListIn() override {
    // The pool base is still alive at this point, so IsTemporary can answer; it is gone once this
    // body ends.
    if (!this->IsTemporary()) ReleaseOwnElements();
  }
};
using LIST_TEMP = ListIn<ETempObject>;
using LIST_PERM = ListIn<EPermObject>;
using LIST_LOCKED = ListIn<ELockedObject>;

// The largest of the three classes, so a slot of this size fits a list of whichever pool is built
// in it.
constexpr std::size_t kListBytes = std::max({sizeof(LIST_TEMP), sizeof(LIST_PERM), sizeof(LIST_LOCKED)});

template <class T>
LIST* CreateListIn() {
  // The memory comes from the pool's own operator new and is zeroed before the constructor runs.
  void* p = T::operator new(sizeof(T));
  std::memset(p, 0, sizeof(T));
  return new (p) T;
}

// Plain element types whose values compare by their bytes.
bool ComparesExactly(int type) {
  // LABEL and STRING are left out, so IndexOf and the removals built on it find nothing in such
  // lists.
  return type == typeid_::kInteger || type == typeid_::kReal || type == typeid_::kComplex;
}

}  // namespace

std::size_t ListValueBytes() { return kListBytes; }

// Any code other than permanent or locked selects the temporary class; the level number itself is
// not passed on.
LIST* LIST::Create(int pool) {
  if (pool == kPoolPermanent) return CreateListIn<LIST_PERM>();
  if (pool == kPoolLocked) return CreateListIn<LIST_LOCKED>();
  return CreateListIn<LIST_TEMP>();
}

LIST* LIST::Construct(void* memory, int pool) {
  // Clears the full slot whichever class follows, so the caller has to supply at least
  // ListValueBytes() bytes.
  std::memset(memory, 0, kListBytes);
  LIST* list = nullptr;
  if (pool == kPoolPermanent) {
    list = new (memory) LIST_PERM;
  } else if (pool == kPoolLocked) {
    list = new (memory) LIST_LOCKED;
  } else {
    list = new (memory) LIST_TEMP;
  }
  // Element code casts the slot's address straight to LIST*, which only works while the LIST part
  // lies at offset 0.
  if (static_cast<void*>(list) != memory) ProgramBug(__FILE__, __LINE__);
  return list;
}

// The elements go first, while the buffer and the count can still be read. The null pointer left
// behind makes a second call do nothing and Count() give 0.
void LIST::ReleaseOwnElements() {
  if (!elements_) return;
  ReleaseElements(elements_->Buffer(), Count(), elementType_, elementSize_);
  delete elements_;
  elements_ = nullptr;
}

bool LIST::HoldsPin() const {
  return pins_ > 0 || (elements_ && ElementsPinned(elements_->Buffer(), Count(), elementType_, elementSize_));
}

void LIST::RefuseWhilePinned() const {
  // A temporary list's old buffers stay until their level goes, which
  // outlives any call holding one of its elements.
  if (!IsTemporary() && HoldsPin()) RaiseError(3243, Name());
}

void LIST::Init(int elementType) {
  // A temporary list just lets go of its old array, which is reclaimed with its level.
  if (!IsTemporary()) {
    RefuseWhilePinned();
    ReleaseOwnElements();
  }
  elementType_ = elementType;
  elementSize_ = static_cast<std::int32_t>(ValueSizeOfType(elementType));
  // An item size of at least 1 keeps the array valid for a type whose value size is 0.
  elements_ = NewMemoryHandle(std::max<std::int32_t>(elementSize_, 1), PoolCode());
}

void LIST::Clear() {
  if (!elements_) return;
  RefuseWhilePinned();
  // Nested arrays of a permanent list give their storage back.
  if (!IsTemporary()) ReleaseElements(elements_->Buffer(), Count(), elementType_, elementSize_);
  // The array and the element type stay, so the list can be filled again without Init.
  elements_->SetCount(0);
}

// Needs the array made by Init. Growing may move the block, so element addresses taken earlier are
// no longer good afterwards.
char* LIST::AddInitialised(std::int32_t n) {
  RefuseWhilePinned();
  char* fresh = elements_->AddItems(n);
  // INTEGER elements get their 0 from this fill, since InitElementBlock leaves them untouched.
  std::memset(fresh, 0, static_cast<std::size_t>(n) * elementSize_);
  // The array moves as it grows, so its elements are kept out of the
  // series, equation and model tables.
  InitElementBlock(fresh, n, elementType_, elementSize_, PoolCode(), nullptr, false);
  return fresh;
}

void* LIST::ElementAt(std::int32_t i) {
  if (i < 1) return nullptr;
  const std::int32_t n = Count();
  // With 3 elements, asking for i = 5 adds 2 and returns the item at 0-based index 4.
  if (i > n) AddInitialised(i - n);
  return elements_->ItemAddress(i - 1);
}

void LIST::AppendElement(const void* element) {
  CopyElements(AddInitialised(1), element, 1, elementType_, elementSize_);
}

void LIST::Append(const ValueCell& cell) {
  RefuseWhilePinned();
  switch (elementType_) {
    case typeid_::kInteger: elements_->Push(&cell.value.integer); break;
    case typeid_::kReal: elements_->Push(&cell.value.real); break;
    case typeid_::kComplex: elements_->Push(cell.value.complex); break;
    case typeid_::kLabel: elements_->Push(cell.value.label); break;
    case typeid_::kString: {
      char* slot = elements_->AddItems(1);
      // The zero fill ends the string even when 255 characters are copied into a 256 byte slot,
      // and leaves it empty for a null one.
      std::memset(slot, 0, static_cast<std::size_t>(elementSize_));
      if (cell.value.string) std::strncpy(slot, cell.value.string, static_cast<std::size_t>(elementSize_) - 1);
      break;
    }
    default: break;
  }
}

std::int32_t LIST::IndexOf(const void* value) const {
  if (!ComparesExactly(elementType_)) return -1;
  for (std::int32_t k = 0; k < Count(); ++k) {
    // Bytes decide, not numeric equality: 0.0 and -0.0 differ, while two NAs with the same bits
    // match.
    if (std::memcmp(elements_->ItemAddress(k), value, static_cast<std::size_t>(elementSize_)) == 0) return k;
  }
  return -1;
}

std::int32_t LIST::RemoveValue(const void* value) {
  const std::int32_t k = IndexOf(value);
  if (k < 0) return -1;
  // With 5 elements and k = 1, the 3 elements after it move down one place and the count becomes
  // 4. The order is kept; memmove is needed because the two ranges overlap.
  const std::int32_t after = Count() - k - 1;
  if (after > 0) {
    std::memmove(elements_->ItemAddress(k), elements_->ItemAddress(k + 1),
                 static_cast<std::size_t>(after) * elementSize_);
  }
  elements_->SetCount(Count() - 1);
  return k;
}

std::int32_t LIST::RemoveCell(const ValueCell& cell) { return RemoveValue(&cell.value); }

void LIST::RemoveAllOf(const LIST& other) {
  // One removal for each entry: taking 2 2 from 1 2 2 2 leaves 1 2. Both lists need the same
  // element type, as RemoveValue reads this list's element size at each address.
  for (std::int32_t k = 0; k < other.Count(); ++k) RemoveValue(other.elements_->ItemAddress(k));
}

void LIST::RemoveAllOfMatrix(const MATRIX& matrix) {
  const char* data = static_cast<const char*>(matrix.Data());
  for (std::int32_t k = 0; data && k < matrix.ElementCount(); ++k) {
    // Steps by the matrix's own stride, in storage order.
    RemoveValue(data + static_cast<std::size_t>(k) * matrix.Stride());
  }
}

void LIST::FromMatrix(const MATRIX& matrix) {
  Clear();
  const std::int32_t n = matrix.Data() ? matrix.ElementCount() : 0;
  // The type set by Init must be the matrix's element type, because one element size serves for
  // both sides.
  if (n > 0) CopyElements(AddInitialised(n), matrix.Data(), n, elementType_, elementSize_);
}

void LIST::ToVector(MATRIX& matrix) const {
  // Dimension sizes the block by the matrix's own element type, so that has to equal the list's
  // before the copy.
  matrix.Dimension(Count(), 1);
  CopyElements(matrix.Data(), elements_->Buffer(), Count(), elementType_, elementSize_);
}

void LIST::CopyFrom(const LIST& other) {
  // Init would release the very elements that are about to be copied.
  if (&other == this) return;
  Init(other.elementType_);
  if (other.Count() > 0)
    CopyElements(AddInitialised(other.Count()), other.elements_->Buffer(), other.Count(), elementType_, elementSize_);
}

LIST* LIST::Clone() const {
  LIST* copy = Create(MemCurrentTempLevel());
  copy->CopyFrom(*this);
  return copy;
}

LIST* NewTempList(int elementType) {
  LIST* list = LIST::Create(MemCurrentTempLevel());
  list->Init(elementType);
  return list;
}

void InstallListValues() {
  ValueKindHooks hooks;
  hooks.size = ListValueBytes();
  hooks.create = [](int pool) -> void* { return LIST::Create(pool); };
  hooks.construct = [](void* memory, int pool) { LIST::Construct(memory, pool); };
  // The unnamed argument is the kind, which a list has no use for; sub is the element type.
  hooks.initialize = [](void* value, int, int sub) { static_cast<LIST*>(value)->Init(sub); };
  // The cast to LIST* comes first because EObject is a virtual base, whose address the compiler
  // has to work out from the LIST.
  hooks.object = [](void* value) -> EObject* { return static_cast<LIST*>(value); };
  hooks.copy = [](void* target, const void* source) {
    static_cast<LIST*>(target)->CopyFrom(*static_cast<const LIST*>(source));
  };
  InstallValueKind(ValueKind::List, hooks);
}
