#pragma once
// Devices of the standard units that need no display. Without windows the
// screen is the process's standard output; no person types at a keyboard,
// so reading it is at once the end of input; there is no printer, so text
// sent to one is refused with error 1807.
#include "core/io/unit_device.h"

class ConsoleDevice : public UNITDEVICE {
 public:
  // Lines go to standard output; 0 when it refused them.
  int Put(int kind, const char* text) override;
};

class NoPrinterDevice : public UNITDEVICE {
 public:
  // Lines cannot be printed (0); job and page requests have nothing to do.
  int Put(int kind, const char* text) override { return kind == kLine ? 0 : 1; }
  // Error 1807 naming the unit.
  [[noreturn]] void RaiseWriteFailure() override;
};
