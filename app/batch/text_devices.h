#pragma once
// Devices of the standard units that need no display. Without windows the
// screen is the process's standard output; the keyboard reads the lines
// the window requests give (none in a batch run: reading it is at once the
// end of input).
#include <string>

#include "core/io/unit_device.h"

class ConsoleDevice : public UNITDEVICE {
 public:
  // Lines go to standard output; 0 when it refused them.
  int Put(int kind, const char* text) override;
};

class KeyboardDevice : public ConsoleDevice {
 public:
  // The next character of the line being read, a newline after it; -1 at
  // the end of input.
  int ReadChar(int prompt) override;

 private:
  std::string line_;
  std::size_t at_ = 0;
};
