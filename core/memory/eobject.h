#pragma once
// Object bases by storage kind. Every object that owns memory knows its
// kind (pool code) and takes storage for its own arrays from that kind, so
// an object and everything it owns share one lifetime.
#include <cstddef>
#include <new>

inline constexpr int kPoolPermanent = -1;
inline constexpr int kPoolLocked = -2;

class EObject {
 public:
  using AllocateCallback = void* (*)(std::size_t count, long size);
  using FreeCallback = void (*)(void* block);

  virtual ~EObject() = default;
  // Storage of the object's own kind; the root kind has none.
  virtual void* Allocate(std::size_t bytes);
  virtual void Free(void* block) = 0;

  void SetName(const char* text);
  // Copies the name into a 17-byte buffer, NUL-filled.
  void GetName(char* buffer) const;
  const char* Name() const { return name_; }
  bool IsTemporary() const { return poolCode_ >= 0; }
  int PoolCode() const { return poolCode_; }
  AllocateCallback AllocateFunction() const { return allocate_; }
  FreeCallback FreeFunction() const { return free_; }
  // Moves a block to newCount items; a smaller count keeps the block.
  void* Reallocate(std::size_t oldCount, std::size_t newCount, std::size_t itemSize, void* block);

 protected:
  EObject() = default;
  void SetKind(int poolCode, AllocateCallback allocate, FreeCallback free) {
    poolCode_ = poolCode;
    allocate_ = allocate;
    free_ = free;
  }

 private:
  int poolCode_ = 0;
  AllocateCallback allocate_ = nullptr;
  FreeCallback free_ = nullptr;
  char name_[17] = {};
};

// Objects in the creating thread's temporary pool, at the level current
// when they were made. Deleting one runs its destructors; the block stays
// in its level until the level goes.
class ETempObject : public virtual EObject {
 public:
  ETempObject();
  void* Allocate(std::size_t bytes) override;
  void Free(void*) override {}

  static void* operator new(std::size_t size);
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*) noexcept {}
  static void operator delete(void*, void*) noexcept {}
};

// Objects in permanent blocks, released by delete or by the language's END.
class EPermObject : public virtual EObject {
 public:
  EPermObject();
  void* Allocate(std::size_t bytes) override;
  void Free(void* block) override;

  static void* operator new(std::size_t size);
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* p) noexcept;
  static void operator delete(void*, void*) noexcept {}
};

// Objects in locked permanent blocks: they survive END.
class ELockedObject : public virtual EObject {
 public:
  ELockedObject();
  void* Allocate(std::size_t bytes) override;
  void Free(void* block) override;

  static void* operator new(std::size_t size);
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* p) noexcept;
  static void operator delete(void*, void*) noexcept {}
};
