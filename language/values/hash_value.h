#pragma once
// HASH: the associative container HASH[element], addressed by string keys
// compared without regard to case. A key not yet present is added on its
// first reference, reading or writing. Keys keep their insertion order;
// an index over them makes look-up and insertion constant time on average.
#include <cstdint>
#include <string>

#include "core/memory/ehandle.h"

class MATRIX;

class HASH : public virtual EObject {
 public:
  // Keys are cut to this many characters, both when stored and when
  // looked up, so a longer key always finds the element it made.
  static constexpr std::size_t kMaxKeyLength = 255;
  static constexpr std::size_t kKeySlotBytes = 256;

  // pool -1 permanent, -2 locked, else the current temporary level.
  static HASH* Create(int pool);
  static HASH* Construct(void* memory, int pool);

  // Element type and size, and empty arrays in the hash's pool.
  void Init(int elementType);

  // Makes this hash hold copies of the source's keys and elements, in the
  // source's order; nothing is shared with the source.
  void CopyFrom(const HASH& source);

  // The element of the key, added in its initial state when absent.
  void* FindOrAddKey(const char* key);
  std::int32_t Count() const { return entries_ ? static_cast<std::int32_t>(entries_->Count()) : 0; }
  int ElementType() const { return elementType_; }
  // Valid until the next key is added.
  const char* KeyAt(std::int32_t k) const;
  void* ElementAtIndex(std::int32_t k) const;
  // "%s{%s}" of the hash's name and the key, cut to 16 characters.
  std::string ElementName(const char* key) const;
  // The keys as a count x 1 VECTOR[STRING]: the given one, or a new
  // temporary one when null.
  MATRIX* KeysToVector(MATRIX* vector) const;
  // A loop or call holding one of the elements by address pins the hash:
  // re-filling it (which frees the elements) meanwhile is refused (3243),
  // and so is re-filling while an element array, series, list or hash of
  // it is pinned.
  void Pin() { ++pins_; }
  void Unpin() { --pins_; }
  // Pinned itself, or through an element (at any depth).
  bool HoldsPin() const;

 protected:
  HASH() = default;
  HASH(const HASH&) = delete;
  HASH& operator=(const HASH&) = delete;
  // Releases the elements and the arrays of a permanent hash.
  void ReleaseAll();

 private:
  // One per key, in insertion order.
  struct Entry {
    std::int64_t keyStart;  // offset of the key's text in keyText_
    void* element;
  };
  struct IndexSlot {
    std::int32_t key;    // key number + 1; 0 marks an empty slot
    std::uint32_t hash;  // the key's hash, so most probes skip its text
  };
  const Entry& EntryAt(std::int32_t k) const;
  // The slot holding the key, or the empty slot where it belongs.
  IndexSlot* FindSlot(const char* key, std::uint32_t hash) const;
  // Rebuilds the index with twice the slots, in the spare handle, and
  // swaps the two.
  void GrowIndex();
  // Zero-filled room for a new element in the current element block.
  void* NextElement();

  std::int32_t elementType_ = 0;
  std::int32_t elementSize_ = 0;
  // The keys' texts back to back, each NUL-terminated.
  EMemoryHandle* keyText_ = nullptr;
  EMemoryHandle* entries_ = nullptr;
  // Elements never move, so tables that hold them (series, equations) stay
  // valid as keys are added: they are carved from blocks that double with
  // the hash (the blocks' addresses in elementBlocks_).
  EMemoryHandle* elementBlocks_ = nullptr;
  char* blockNext_ = nullptr;
  std::int32_t blockLeft_ = 0;
  // Open addressing with linear probing over a power of two of slots, at
  // most half of them in use. Both handles are made with the hash, so a
  // temporary hash's index stays at the hash's own level.
  EMemoryHandle* index_ = nullptr;
  EMemoryHandle* spareIndex_ = nullptr;
  int pins_ = 0;
};

std::size_t HashValueBytes();
void InstallHashValues();
