#pragma once
// HASH: the associative container HASH[element], addressed by string keys
// compared without regard to case. A key not yet present is added on its
// first reference, reading or writing. Keys keep their insertion order;
// look-up is a linear scan.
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

  // Element type and size, and the two empty arrays in the hash's pool.
  void Init(int elementType);

  // The element of the key, added in its initial state when absent.
  void* FindOrAddKey(const char* key);
  std::int32_t Count() const { return keys_ ? static_cast<std::int32_t>(keys_->Count()) : 0; }
  int ElementType() const { return elementType_; }
  const char* KeyAt(std::int32_t k) const { return keys_->ItemAddress(k); }
  void* ElementAtIndex(std::int32_t k) const;
  // "%s{%s}" of the hash's name and the key, cut to 16 characters.
  std::string ElementName(const char* key) const;
  // The keys as a count x 1 VECTOR[STRING]: the given one, or a new
  // temporary one when null.
  MATRIX* KeysToVector(MATRIX* vector) const;

 protected:
  HASH() = default;
  HASH(const HASH&) = delete;
  HASH& operator=(const HASH&) = delete;
  // Releases the elements and both arrays of a permanent hash.
  void ReleaseAll();

 private:
  std::int32_t elementType_ = 0;
  std::int32_t elementSize_ = 0;
  EMemoryHandle* keys_ = nullptr;
  // One pointer per key to its element's own block: elements never move,
  // so tables that hold them (series, equations) stay valid as keys grow.
  EMemoryHandle* values_ = nullptr;
};

std::size_t HashValueBytes();
void InstallHashValues();
