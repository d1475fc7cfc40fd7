#pragma once
// The debugging instruction's switches that the compiler and the executor
// read. They last until the language state is reset.
#include <chrono>

struct DebugSwitches {
  // The compile loop prints each statement's words.
  bool compiledWords = false;
  // The executor prints each word's offset and the seconds since the
  // timing was switched on.
  bool executionTiming = false;
  std::chrono::steady_clock::time_point timingStart{};
};

DebugSwitches& Debugging();

// Switches the execution timing on (taking the start time) or off.
void SetExecutionTiming(bool on);
// The whole seconds since the execution timing was switched on.
long SecondsOfExecutionTiming();

// Both switches off, with the rest of the language state.
void ResetDebugging();
