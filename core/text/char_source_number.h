#pragma once
// The numeric-literal reader of the command language.
#include <cstdint>

class TextSource;

// Reads a number from the source. Returns 1 for a whole number (both
// results set), 2 for a real one (a point or an exponent, or a value out
// of the integer range). A malformed number is input error 114, except in
// mode 2, where the result is 0. In mode 0 a point followed by a dotted
// operator (1.EQ.X) is left unread.
int ReadNumber(TextSource& source, double& real, std::int32_t& integer, int mode);
