#pragma once
// Values of option and parameter fields, whose expressions the field
// parsers keep as text: the text is compiled for its required type and
// evaluated at once.
#include <cstdint>

// Evaluates the expression text of a field entry (type < 0, pointer to its
// text record); the result cell is EvaluationResult(). Returns the result
// type id, or -1 when the entry holds no expression text.
int EvaluateFieldText(std::int32_t type, const void* pointer);

// Compiles the expression text of a field entry once, for evaluation again
// and again: a copy of the block in the current temporary level, or null
// when the entry holds no expression text.
std::int32_t* CompileFieldText(std::int32_t type, const void* pointer);
