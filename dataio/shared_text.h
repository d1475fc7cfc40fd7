#pragma once
// The text buffer through which readers, targets and writers pass the
// current field, cell text or series name, and the date-order text of the
// date parser. Each thread has its own; both hold at most 255 bytes: a
// longer text is cut before the character that would not fit, never
// overflows.
#include <string_view>

inline constexpr int kSharedTextBytes = 256;

// This thread's buffer, kSharedTextBytes long and always NUL-terminated.
char* SharedText();
// Copies at most 255 bytes of the text into the buffer.
void SetSharedText(std::string_view text);

const char* DateOrderText();
void SetDateOrderTextBuffer(std::string_view text);
