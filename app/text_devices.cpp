#include "app/text_devices.h"

#include <cstdio>

int ConsoleDevice::Put(int kind, const char* text) {
  if (kind != kLine) return 1;
  return std::fputs(text, stdout) >= 0 ? 1 : 0;
}
