#pragma once
// Clean-up routines that long computations register so that an error
// releases their state before it unwinds.
#include <cstdint>

using ErrorCleanupFn = void (*)(std::int32_t value);

inline constexpr int kMaxErrorCleanups = 20;

// The stack, reached inline: a loop's instruction pushes and pops an entry
// at every pass.
struct ErrorCleanupStack {
  struct Entry {
    ErrorCleanupFn routine;
    std::int32_t value;
  };
  Entry entries[kMaxErrorCleanups] = {};
  int count = 0;
};
extern constinit ErrorCleanupStack theErrorCleanups;

// Error 1522: the stack is full.
[[noreturn]] void RaiseErrorCleanupsFull();

// Pushes an entry and returns the new count; a full stack is error 1522.
inline int AddErrorCleanup(ErrorCleanupFn routine, std::int32_t value) {
  ErrorCleanupStack& s = theErrorCleanups;
  if (s.count == kMaxErrorCleanups) RaiseErrorCleanupsFull();
  s.entries[s.count++] = {routine, value};
  return s.count;
}
inline void PopErrorCleanup() {
  if (theErrorCleanups.count > 0) --theErrorCleanups.count;
}
inline void ClearErrorCleanups() { theErrorCleanups.count = 0; }
inline int ErrorCleanupCount() { return theErrorCleanups.count; }
// Calls every entry with its value, newest first, and empties the stack.
void RunErrorCleanups();
