#pragma once
// The program marked busy while a window exports or copies its table, so
// that document windows refuse to close meanwhile; the state before comes
// back afterwards, also when the export ends by an error.
#include "gui/framework/window_host.h"

class BusyMark {
 public:
  explicit BusyMark(WindowHost& host) : host_(host), before_(host.SwapRunState(1)) {}
  ~BusyMark() { host_.SwapRunState(before_); }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;

 private:
  WindowHost& host_;
  int before_;
};
