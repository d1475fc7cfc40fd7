/*
 * Ties each storage kind to its allocator: a constructor hands SetKind the pool code and a pair of
 * callbacks, while Allocate and operator new call the matching MemAlloc function directly. Growing
 * goes through the virtual Allocate and Free, so a moved block stays in its object's kind.
 */
#include "core/memory/eobject.h"

#include <cstring>

#include "core/memory/ememory.h"

namespace {
void* AllocLockedCallback(std::size_t count, long size) { return MemAllocLocked(count, size); }
void* AllocPermCallback(std::size_t count, long size) { return MemAllocPerm(count, size); }
void* AllocTempCallback(std::size_t count, long size) { return MemAllocTemp(count, size); }
// Temporary blocks go with their whole level, so the callback has nothing to release.
void FreeNothing(void*) {}
}  // namespace

void* EObject::Allocate(std::size_t) { return nullptr; }

void EObject::SetName(const char* text) {
  // Clearing all 17 bytes first removes the rest of a longer old name and keeps index 16, which
  // the loop never reaches, as the terminator. A null text leaves the name empty.
  std::memset(name_, 0, sizeof name_);
  if (!text) return;
  for (int i = 0; i < 16 && text[i]; ++i) name_[i] = text[i];
}

void EObject::GetName(char* buffer) const {
  std::memset(buffer, 0, 17);
  for (int i = 0; i < 16 && name_[i]; ++i) buffer[i] = name_[i];
}

void* EObject::Reallocate(std::size_t oldCount, std::size_t newCount, std::size_t itemSize,
                          void* block) {
  // Only a smaller count keeps the block; an equal one still moves it.
  if (newCount < oldCount) return block;
  void* fresh = Allocate(newCount * itemSize);
  if (block) {
    // Items are copied as raw bytes, without constructors, so they must be trivially copyable.
    std::memcpy(fresh, block, oldCount * itemSize);
    Free(block);
  }
  return fresh;
}

ETempObject::ETempObject() { SetKind(MemCurrentTempLevel(), AllocTempCallback, FreeNothing); }
void* ETempObject::Allocate(std::size_t bytes) {
  // Always at the object's own level, so its arrays live exactly as long
  // as the object, whatever levels the thread has pushed since.
  return MemAllocTempAtLevel(bytes, PoolCode());
}
void* ETempObject::operator new(std::size_t size) { return MemAllocTemp(1, static_cast<long>(size)); }

EPermObject::EPermObject() { SetKind(kPoolPermanent, AllocPermCallback, MemFreePerm); }
void* EPermObject::Allocate(std::size_t bytes) { return MemAllocPerm(1, static_cast<long>(bytes)); }
void EPermObject::Free(void* block) {
  if (block) MemFreePerm(block);
}
void* EPermObject::operator new(std::size_t size) { return MemAllocPerm(1, static_cast<long>(size)); }
void EPermObject::operator delete(void* p) noexcept { MemFreePerm(p); }

ELockedObject::ELockedObject() { SetKind(kPoolLocked, AllocLockedCallback, MemFreePerm); }
void* ELockedObject::Allocate(std::size_t bytes) { return MemAllocLocked(1, static_cast<long>(bytes)); }
void ELockedObject::Free(void* block) {
  if (block) MemFreePerm(block);
}
void* ELockedObject::operator new(std::size_t size) {
  return MemAllocLocked(1, static_cast<long>(size));
}
void ELockedObject::operator delete(void* p) noexcept { MemFreePerm(p); }
