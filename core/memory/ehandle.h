#pragma once
// Growable arrays of fixed-size items whose storage comes from the object
// they are part of, so a handle lives exactly as long as its owner's kind.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/memory/eobject.h"

class EMemoryHandle : public virtual EObject {
 public:
  static constexpr long kDefaultStep = 100;
  static constexpr long kCopyChunk = 1000000;  // items copied between yields

  void Init(long itemSize);

  char* Buffer() const { return buffer_; }
  long Capacity() const { return capacity_; }
  long ItemSize() const { return itemSize_; }
  long ValueSize() const { return valueSize_; }
  void SetValueSize(long n) { valueSize_ = n; }
  long Count() const { return count_; }
  long Step() const { return step_; }
  void SetStep(long n) { step_ = n; }
  long Cursor() const { return cursor_; }

  char* Reserve(long n);
  void CopyIn(const void* source, long n);
  char* AllocateFresh(long n);
  char* SetCount(long n);
  char* AddItems(long n);
  char* Push(const void* item);
  // Appends one item given by value: a 1-byte item takes the low byte, a
  // 4-byte item an int32, other sizes copy the value's own bytes.
  template <class T>
  char* PushValue(const T& value) {
    char* p = AddItems(1);
    if (valueSize_ == 1) {
      p[0] = static_cast<char>(static_cast<std::int64_t>(value));
    } else if (valueSize_ == 4) {
      std::int32_t w = static_cast<std::int32_t>(static_cast<std::int64_t>(value));
      std::memcpy(p, &w, 4);
    } else {
      std::memcpy(p, &value, static_cast<std::size_t>(valueSize_) < sizeof(T) ? valueSize_ : sizeof(T));
    }
    return p;
  }
  char* AppendBytes(const void* bytes, long length);
  char* Assign(const void* bytes, long length);
  char* ShiftItems(long position, long k);
  char* ItemAddress(long i) const { return buffer_ + i * itemSize_; }
  void GetItem(long i, void* out, long bytes) const;
  void SetItemBytes(long i, const void* bytes, long n);
  void SetItem(long i, const void* source);
  void FreeBuffer();
  void CopyFrom(const EMemoryHandle& other);

  // 4-byte words (compiled code and integer lists).
  std::int32_t* PushInt(std::int32_t w);
  template <class... W>
  std::int32_t* PushInts(W... words) {
    const std::int32_t v[] = {static_cast<std::int32_t>(words)...};
    return AppendInts(v, static_cast<long>(sizeof...(W)));
  }
  std::int32_t* AppendInts(const std::int32_t* array, long n);
  char* AppendWordAligned(const void* bytes, long length);
  char* AppendWordSpace(long length) { return AppendWordAligned(nullptr, length); }
  std::int32_t SetWord(long i, std::int32_t w);
  std::int32_t* WordAddress(long i) const { return reinterpret_cast<std::int32_t*>(buffer_) + i; }

  // Byte-stream use (item size 1).
  int Seek(long offset, int whence);
  void Rewind() { cursor_ = 0; }
  int WriteAt(const void* bytes, long length);
  int ReadItem(void* out);
  int ReadBytes(void* out, long n);
  int GetChar();

 protected:
  EMemoryHandle() = default;
  // Storage and copying shared by the kind classes' copy constructors.
  void CopyConstruct(const EMemoryHandle& other);
  // Raises the count to `needed`, growing by the growth rule.
  void Grow(long needed);

 private:
  char* buffer_ = nullptr;
  long capacity_ = 0;
  long itemSize_ = 0;
  long valueSize_ = 0;
  long count_ = 0;
  long step_ = kDefaultStep;
  long cursor_ = 0;
};

class ETempHandle : public EMemoryHandle, public ETempObject {
 public:
  explicit ETempHandle(long itemSize) { Init(itemSize); }
  ETempHandle(const ETempHandle& other) : EMemoryHandle(), ETempObject() { CopyConstruct(other); }
  explicit ETempHandle(const EMemoryHandle& other) { CopyConstruct(other); }
  ~ETempHandle() override { FreeBuffer(); }
  ETempHandle& operator=(const ETempHandle&) = delete;
};

class EPermHandle : public EMemoryHandle, public EPermObject {
 public:
  explicit EPermHandle(long itemSize) { Init(itemSize); }
  EPermHandle(const EPermHandle& other) : EMemoryHandle(), EPermObject() { CopyConstruct(other); }
  explicit EPermHandle(const EMemoryHandle& other) { CopyConstruct(other); }
  ~EPermHandle() override { FreeBuffer(); }
  EPermHandle& operator=(const EPermHandle&) = delete;
};

class ELockedHandle : public EMemoryHandle, public ELockedObject {
 public:
  explicit ELockedHandle(long itemSize) { Init(itemSize); }
  ELockedHandle(const ELockedHandle& other) : EMemoryHandle(), ELockedObject() { CopyConstruct(other); }
  explicit ELockedHandle(const EMemoryHandle& other) { CopyConstruct(other); }
  ~ELockedHandle() override { FreeBuffer(); }
  ELockedHandle& operator=(const ELockedHandle&) = delete;
};

// Factories by kind: -2 locked, -1 permanent, anything else temporary at
// the calling thread's current level.
EMemoryHandle* NewMemoryHandle(long itemSize, int kind);
EMemoryHandle* NewMemoryHandleCopy(const EMemoryHandle& handle, int kind);
EMemoryHandle* NewIntHandle(long n, int kind);

// Edits of the expression compiler's code buffer (4-byte words).
void CodeBufferRemoveWord(EMemoryHandle& code, long position);  // 1-based
void CodeBufferOpenGap(EMemoryHandle& code, long position, long k);  // 0-based
void CodeBufferStoreDouble(EMemoryHandle& code, long position, double value);  // 0-based
