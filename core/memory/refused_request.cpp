/*
 * Holds one byte count per thread; taking it resets it to 0, which stands for nothing noted.
 */
#include "core/memory/refused_request.h"

#include <limits>

namespace {
thread_local std::size_t refusedBytes = 0;
}  // namespace

void NoteRefusedRequest(std::size_t bytes) { refusedBytes = bytes; }

std::size_t TakeRefusedRequest() {
  const std::size_t bytes = refusedBytes;
  refusedBytes = 0;
  return bytes != 0 ? bytes : std::numeric_limits<std::size_t>::max();
}
