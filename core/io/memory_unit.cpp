/*
 * Makes a unit its own device over a growable byte array.
 */
#include "core/io/memory_unit.h"

MEMORYUNIT::MEMORYUNIT(const char* name) : UNIT(name) {
  auto* bytes = new ETempHandle(1);
  bytes->SetStep(kArrayStep);
  bytes->Reserve(kArrayStep);
  SetHandle(bytes);
  SetDeviceNotOwned(this);
}
