#pragma once
// Where a statement's text ends: the end of its line, a semicolon before
// the next statement on the line, or the end of its source. The marker a
// source starts with begins a statement and ends none.
#include "core/text/char_source.h"

inline bool EndsStatement(int c) {
  return c == '\n' || c == ';' || c == TextSource::kEndOfInput || c == TextSource::kSourceEnd;
}
