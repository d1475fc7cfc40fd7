/*
 * Writes console lines to standard output and reports printer failures by unit name, or as PRINTER
 * without a unit.
 */
#include "app/text_devices.h"

#include <cstdio>

#include "core/io/unit.h"
#include "core/messages/errors.h"

int ConsoleDevice::Put(int kind, const char* text) {
  if (kind != kLine) return 1;
  return std::fputs(text, stdout) >= 0 ? 1 : 0;
}

void NoPrinterDevice::RaiseWriteFailure() {
  char name[17] = "PRINTER";
  if (Unit()) Unit()->GetName(name);
  RaiseError(1807, name);
}
