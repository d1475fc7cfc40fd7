/*
 * Holds the process-wide debugging switches and measures the time since timing was switched on.
 */
#include "language/interpreter/debugging.h"

DebugSwitches& Debugging() {
  static DebugSwitches switches;
  return switches;
}

void SetExecutionTiming(bool on) {
  DebugSwitches& d = Debugging();
  d.executionTiming = on;
  // Switching on again restarts the count; switching off leaves the old start time.
  if (on) d.timingStart = std::chrono::steady_clock::now();
}

long SecondsOfExecutionTiming() {
  const auto elapsed = std::chrono::steady_clock::now() - Debugging().timingStart;
  // The cast drops the fraction: 2.9 seconds gives 2.
  return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

void ResetDebugging() { Debugging() = DebugSwitches{}; }
