/*
 * Holds two text buffers for each thread, both filled by one routine that cuts and terminates.
 */
#include "dataio/shared_text.h"

#include <cstring>

#include "core/text/text_encodings.h"

namespace {

thread_local char sharedText[kSharedTextBytes];
thread_local char dateOrderText[kSharedTextBytes];

void CopyCut(char* buffer, std::string_view text) {
  // One byte stays free for the terminator: 254 ASCII bytes followed by a two-byte character keep
  // 254.
  const std::size_t n = Utf8CutLength(text, kSharedTextBytes - 1);
  // An empty view may carry a null pointer, which memcpy must not get.
  if (n) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

}  // namespace

char* SharedText() { return sharedText; }

void SetSharedText(std::string_view text) { CopyCut(sharedText, text); }

const char* DateOrderText() { return dateOrderText; }

void SetDateOrderTextBuffer(std::string_view text) { CopyCut(dateOrderText, text); }
