#pragma once
// The line around a position of a window's bytes, as the line commands and
// searches see lines: LF ends a line, and a CR before the LF is part of
// the line end.
#include <string_view>

struct TextLineBounds {
  long start = 0;
  long contentEnd = 0;  // before the line end
  long next = 0;        // the next line's start; past the text after the last line
};

TextLineBounds LineHolding(std::string_view text, long pos);
