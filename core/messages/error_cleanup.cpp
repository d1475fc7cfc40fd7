#include "core/messages/error_cleanup.h"

#include "core/messages/errors.h"

namespace {

struct Cleanup {
  ErrorCleanupFn routine;
  std::int32_t value;
};

Cleanup cleanups[kMaxErrorCleanups];
int cleanupCount = 0;

}  // namespace

int AddErrorCleanup(ErrorCleanupFn routine, std::int32_t value) {
  if (cleanupCount == kMaxErrorCleanups) RaiseError(1522, kMaxErrorCleanups);
  cleanups[cleanupCount++] = Cleanup{routine, value};
  return cleanupCount;
}

void PopErrorCleanup() {
  if (cleanupCount > 0) --cleanupCount;
}

void ClearErrorCleanups() { cleanupCount = 0; }
int ErrorCleanupCount() { return cleanupCount; }

void RunErrorCleanups() {
  // The count drops before each call, so a routine that raises again
  // cannot run the same entry twice.
  while (cleanupCount > 0) {
    const Cleanup entry = cleanups[--cleanupCount];
    entry.routine(entry.value);
  }
}
