#include "instructions/fields/saved_cross_moments.h"

#include "language/executor/reset_session.h"

namespace {

// The permanent blocks go with the reset's release of permanent memory.
void ForgetCrossMoments() { CrossMomentStore() = SavedCrossMoments{}; }

}  // namespace

SavedCrossMoments& CrossMomentStore() {
  static SavedCrossMoments store;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    AddSessionResetHook(ForgetCrossMoments);
  }
  return store;
}
