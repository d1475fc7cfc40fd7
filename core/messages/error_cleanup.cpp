#include "core/messages/error_cleanup.h"

#include "core/messages/errors.h"

constinit ErrorCleanupStack theErrorCleanups;

void RaiseErrorCleanupsFull() { RaiseError(1522, kMaxErrorCleanups); }

void RunErrorCleanups() {
  // The count drops before each call, so a routine that raises again
  // cannot run the same entry twice.
  ErrorCleanupStack& s = theErrorCleanups;
  while (s.count > 0) {
    const ErrorCleanupStack::Entry entry = s.entries[--s.count];
    entry.routine(entry.value);
  }
}
