#pragma once
// Values with a permanent and a temporary class: the one for a pool (-1
// permanent, -2 locked and kept permanent, else the current temporary
// level), new or built in caller memory.
#include <new>

#include "core/memory/eobject.h"

template <class Base, class Perm, class Temp>
Base* NewInPool(int pool) {
  if (pool == kPoolPermanent || pool == kPoolLocked) return new Perm;
  return new Temp;
}

template <class Base, class Perm, class Temp>
Base* ConstructInPool(void* memory, int pool) {
  if (pool == kPoolPermanent || pool == kPoolLocked) return new (memory) Perm;
  return new (memory) Temp;
}
