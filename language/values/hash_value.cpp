/*
 * Implements a growing container of typed elements addressed by string keys. FindOrAddKey is the
 * centre: it cuts and hashes the key, probes the index through FindSlot, and for a new key
 * initializes an element, then records its text, entry and slot. Init must run before keys are
 * used, as it makes the handles and the first index. Entries hold key offsets and element
 * addresses, so key text and index may be reallocated while elements stay put. The pool decides
 * clean-up: ReleaseAll frees permanent and locked hashes, while a temporary one goes with its
 * level.
 */
#include "language/values/hash_value.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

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
// Slots of a new hash's index: a power of two.
inline constexpr long kFirstIndexSlots = 8;
inline constexpr std::int32_t kFirstBlockElements = 8;

// Elements sit in their blocks at this spacing, aligned for any value.
std::size_t ElementStride(std::int32_t elementSize) {
  // Rounds up to a multiple of the strictest alignment: where that is 16, a size of 24 takes 32
  // bytes. A size of 0 counts as 1, so elements still get distinct addresses.
  const std::size_t align = alignof(std::max_align_t);
  const auto size = static_cast<std::size_t>(std::max<std::int32_t>(elementSize, 1));
  return (size + align - 1) / align * align;
}

// HASH first, so a hash built in caller memory starts at that memory.
template <class Pool>
class HashIn final : public HASH, public Pool {
 public:
  // Runs before the Pool base is destroyed, which ReleaseAll needs because it asks whether the
  // hash is temporary.
  ~HashIn() override { ReleaseAll(); }
};
using HASH_TEMP = HashIn<ETempObject>;
using HASH_PERM = HashIn<EPermObject>;
using HASH_LOCKED = HashIn<ELockedObject>;

// One size covers all three pools, so memory given to Construct must have this many bytes whatever
// the pool; Construct clears them all.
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
  // Callers use the memory itself as the HASH pointer, so the HASH part has to sit at its very
  // start.
  if (static_cast<void*>(hash) != memory) ProgramBug(__FILE__, __LINE__);
  return hash;
}

bool HASH::HoldsPin() const {
  if (pins_ > 0) return true;
  for (std::int32_t k = 0; k < Count(); ++k)
    if (ElementsPinned(ElementAtIndex(k), 1, elementType_, elementSize_)) return true;
  return false;
}

void HASH::Init(int elementType) {
  // A temporary hash's blocks stay until their level goes.
  if (!IsTemporary() && HoldsPin()) RaiseError(3243, Name());
  // Must come before the new type and size are stored, since the old elements are released by the
  // old ones.
  ReleaseAll();
  elementType_ = elementType;
  elementSize_ = static_cast<std::int32_t>(ValueSizeOfType(elementType));
  keyText_ = NewMemoryHandle(1, PoolCode());
  entries_ = NewMemoryHandle(static_cast<long>(sizeof(Entry)), PoolCode());
  elementBlocks_ = NewMemoryHandle(static_cast<long>(sizeof(void*)), PoolCode());
  blockNext_ = nullptr;
  blockLeft_ = 0;
  index_ = NewMemoryHandle(static_cast<long>(sizeof(IndexSlot)), PoolCode());
  spareIndex_ = NewMemoryHandle(static_cast<long>(sizeof(IndexSlot)), PoolCode());
  // A zero key marks an empty slot, so the slots must be cleared. The handle's count is the number
  // of slots, not of keys, and FindSlot derives its mask from it.
  std::memset(index_->AllocateFresh(kFirstIndexSlots), 0, kFirstIndexSlots * sizeof(IndexSlot));
  index_->SetCount(kFirstIndexSlots);
}

void HASH::CopyFrom(const HASH& source) {
  // Init would empty the source before anything was copied from it.
  if (&source == this) return;
  Init(source.elementType_);
  for (std::int32_t k = 0; k < source.Count(); ++k)
    CopyElements(FindOrAddKey(source.KeyAt(k)), source.ElementAtIndex(k), 1, elementType_, elementSize_);
}

void HASH::ReleaseAll() {
  if (IsTemporary()) return;  // the level takes everything
  // Elements are released before their blocks and before entries_, through which they are found.
  // Count() gives 0 without entries_, so a hash that was never initialized passes through.
  for (std::int32_t k = 0; k < Count(); ++k) ReleaseElements(ElementAtIndex(k), 1, elementType_, elementSize_);
  for (long b = 0; elementBlocks_ && b < elementBlocks_->Count(); ++b) {
    void* block = nullptr;
    std::memcpy(&block, elementBlocks_->ItemAddress(b), sizeof block);
    Free(block);
  }
  delete keyText_;
  delete entries_;
  delete elementBlocks_;
  delete index_;
  delete spareIndex_;
  keyText_ = entries_ = elementBlocks_ = index_ = spareIndex_ = nullptr;
  blockNext_ = nullptr;
  blockLeft_ = 0;
}

const HASH::Entry& HASH::EntryAt(std::int32_t k) const {
  return *reinterpret_cast<const Entry*>(entries_->ItemAddress(k));
}

const char* HASH::KeyAt(std::int32_t k) const {
  return keyText_->ItemAddress(static_cast<long>(EntryAt(k).keyStart));
}

void* HASH::ElementAtIndex(std::int32_t k) const { return EntryAt(k).element; }

HASH::IndexSlot* HASH::FindSlot(const char* key, std::uint32_t hash) const {
  auto* slots = reinterpret_cast<IndexSlot*>(index_->Buffer());
  const auto mask = static_cast<std::uint32_t>(index_->Count() - 1);
  // The loop ends because the index is at most half full, so an empty slot is always met. Probing
  // wraps through the mask: with 8 slots, hash 15 starts at slot 7 and goes on to slot 0.
  for (std::uint32_t i = hash & mask;; i = (i + 1) & mask) {
    IndexSlot& slot = slots[i];
    if (slot.key == 0) return &slot;
    if (slot.hash == hash && CompareNoCase(KeyAt(slot.key - 1), key) == 0) return &slot;
  }
}

void HASH::GrowIndex() {
  const long n = index_->Count();
  const auto* old = reinterpret_cast<const IndexSlot*>(index_->Buffer());
  spareIndex_->FreeBuffer();
  auto* slots = reinterpret_cast<IndexSlot*>(spareIndex_->AllocateFresh(2 * n));
  std::memset(slots, 0, static_cast<std::size_t>(2 * n) * sizeof(IndexSlot));
  spareIndex_->SetCount(2 * n);
  const auto mask = static_cast<std::uint32_t>(2 * n - 1);
  // The stored hashes are enough to place the slots again, and no key is compared because all are
  // known to differ. Hash 9 sits at slot 1 of 8 and starts at slot 9 of 16.
  for (long k = 0; k < n; ++k) {
    if (old[k].key == 0) continue;
    std::uint32_t i = old[k].hash & mask;
    while (slots[i].key != 0) i = (i + 1) & mask;
    slots[i] = old[k];
  }
  std::swap(index_, spareIndex_);
  spareIndex_->FreeBuffer();
}

void* HASH::NextElement() {
  const std::size_t stride = ElementStride(elementSize_);
  // Blocks take 8, 8, 16, 32 elements and so on, the total doubling each time. The room is not
  // used up here: FindOrAddKey moves blockNext_ on only after the element is initialized.
  if (blockLeft_ == 0) {
    // Each block holds as many elements as the hash has, so there are few.
    const std::int32_t n = std::max<std::int32_t>(kFirstBlockElements, Count());
    blockNext_ = static_cast<char*>(Allocate(static_cast<std::size_t>(n) * stride));
    elementBlocks_->Push(&blockNext_);
    blockLeft_ = n;
  }
  std::memset(blockNext_, 0, stride);
  return blockNext_;
}

void* HASH::FindOrAddKey(const char* key) {
  char cut[kKeySlotBytes] = {};
  // Keys that agree in their first 255 characters, ignoring case, share one element.
  CopyAtMost(cut, kMaxKeyLength, key);
  const std::uint32_t hash = HashNoCase(cut);
  IndexSlot* slot = FindSlot(cut, hash);
  if (slot->key != 0) return ElementAtIndex(slot->key - 1);
  void* e = NextElement();
  InitElementBlock(e, 1, elementType_, elementSize_, PoolCode(),
                   [this, &cut](std::int32_t) { return ElementName(cut); });
  blockNext_ += ElementStride(elementSize_);
  --blockLeft_;
  // An offset is kept rather than a pointer, as the text buffer may move when it grows. It is read
  // before the append, when the count is where the new text will start.
  const Entry entry{static_cast<std::int64_t>(keyText_->Count()), e};
  keyText_->AppendBytes(cut, static_cast<long>(std::strlen(cut) + 1));
  // Pushed before the slot is filled, so that Count() there is already the key number plus 1.
  entries_->Push(&entry);
  *slot = IndexSlot{Count(), hash};
  // Growth comes last because it replaces the buffer that slot points into. With 8 slots the fifth
  // key triggers it, 10 being above 8, and leaves 16.
  if (2L * Count() > index_->Count()) GrowIndex();
  return e;
}

std::string HASH::ElementName(const char* key) const {
  // PRICES with key JANUARY2020 gives PRICES{JANUARY20, so the closing brace can be lost and
  // different keys can share a name.
  return (std::string(Name()) + "{" + key + "}").substr(0, 16);
}

MATRIX* HASH::KeysToVector(MATRIX* vector) const {
  if (!vector) vector = NewMatrixOfType(kVectorStringType);
  vector->Dimension(Count(), 1);
  for (std::int32_t k = 0; k < Count(); ++k) {
    const char* text = KeyAt(k);
    char* slot = static_cast<char*>(vector->VectorElement(k + 1));
    // Clears the whole slot, so a shorter key leaves no remains of an earlier string. A key has at
    // most 255 characters, which leaves room for the closing NUL.
    std::memset(slot, 0, kKeySlotBytes);
    std::memcpy(slot, text, std::strlen(text));
  }
  return vector;
}

void InstallHashValues() {
  ValueKindHooks hooks;
  hooks.size = HashValueBytes();
  hooks.create = [](int pool) -> void* { return HASH::Create(pool); };
  hooks.construct = [](void* memory, int pool) { HASH::Construct(memory, pool); };
  hooks.initialize = [](void* value, int, int sub) { static_cast<HASH*>(value)->Init(sub); };
  // The cast goes through HASH because EObject is a virtual base, whose position cannot be worked
  // out from a bare void pointer.
  hooks.object = [](void* value) -> EObject* { return static_cast<HASH*>(value); };
  hooks.copy = [](void* target, const void* source) {
    static_cast<HASH*>(target)->CopyFrom(*static_cast<const HASH*>(source));
  };
  InstallValueKind(ValueKind::Hash, hooks);
}
