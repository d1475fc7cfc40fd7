#pragma once
// The layout of a complete compiled unit: the header words, the
// statements, the data area, the line table and the source-position block.
#include <cstdint>
#include <string>
#include <vector>

class CompilerStatus;

// Fills the header and appends the data area, the line table (closed by a
// record at position -1) and the source-position block; returns the unit.
std::vector<std::int32_t> FinishUnitLayout(CompilerStatus& status);

// The statement text kept for a handler that reads its own parameter
// field: [length][the text with its NUL, padded to whole words].
void AppendRestText(std::vector<std::int32_t>& words, const std::string& text);
// Reads such text at p and advances p past it.
std::string ReadRestText(const std::int32_t*& p);

// Words taken by the text record of an option or parameter expression
// that starts at p ([type id][mode][length][block length][text][block]).
inline int ExpressionTextWords(const std::int32_t* p) { return 4 + (p[2] + 1 + 3) / 4 + p[3]; }
