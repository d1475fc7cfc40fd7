#pragma once
// A unit that is its own memory device, made for one transfer (clipboard
// copy and paste) in storage its user gives, often on the stack. Its byte
// array lives in the temporary pool level current when it was made.
#include "core/io/memory_device.h"
#include "core/io/unit.h"

class MEMORYUNIT : public UNIT, public MEMORYDEVICE {
 public:
  static constexpr long kArrayStep = 32000;
  explicit MEMORYUNIT(const char* name);

  // The unit's operations, not the device's, when called on the unit.
  using UNIT::Close;
  using UNIT::Rewind;
};
