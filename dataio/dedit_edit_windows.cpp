/*
 * Keeps the program's one set of window callbacks; closing does nothing without one.
 */
#include "dataio/dedit_edit_windows.h"

DeditEditWindows& DeditWindows() {
  static DeditEditWindows windows;
  return windows;
}

void CloseDeditWindows(const Dedit& dedit) {
  if (DeditWindows().closeWindowsOf) DeditWindows().closeWindowsOf(dedit);
}
