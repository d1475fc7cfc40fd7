#pragma once
// Clean-up routines that long computations register so that an error
// releases their state before it unwinds.
#include <cstdint>

using ErrorCleanupFn = void (*)(std::int32_t value);

inline constexpr int kMaxErrorCleanups = 20;

// Pushes an entry and returns the new count; a full stack is error 1522.
int AddErrorCleanup(ErrorCleanupFn routine, std::int32_t value);
void PopErrorCleanup();
void ClearErrorCleanups();
int ErrorCleanupCount();
// Calls every entry with its value, newest first, and empties the stack.
void RunErrorCleanups();
