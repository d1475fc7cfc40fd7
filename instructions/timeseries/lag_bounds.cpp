/*
 * Raises error 1501 when a value lies outside low to kMostLag, and returns silently when it is
 * within, both ends included.
 */
#include "instructions/timeseries/lag_bounds.h"

#include <algorithm>
#include <climits>

#include "core/messages/errors.h"

void RequireLagInBounds(const char* what, std::int64_t value, std::int64_t low) {
  // The test uses the full 64-bit value; clamping serves only the message, so 5000000000 is
  // rejected and reported as 2147483647.
  if (value < low || value > kMostLag)
    RaiseError(1501, what, static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)),
               static_cast<std::int32_t>(low), kMostLag);
}
