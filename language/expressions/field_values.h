#pragma once
// Values of option and parameter fields, given by expressions. A statement
// run at once keeps each expression's text and compiles it when its handler
// asks; inside compiled code the block compiled with the statement is used.
#include <cstdint>
#include <string_view>
#include <vector>

// Compiles the text of a field's expression for the required type id; the
// words stay valid until the next compilation.
const std::vector<std::int32_t>& CompileFieldExpression(int typeId, std::string_view text);

// Evaluates the expression of a field entry (type < 0, pointer to its text
// record); the result cell is EvaluationResult(). Returns the result type
// id, or -1 when the entry holds no expression.
int EvaluateFieldText(std::int32_t type, const void* pointer);

// The block of a field entry's expression, for evaluation again and again:
// a copy in the current temporary level, or null when the entry holds no
// expression.
std::int32_t* CompileFieldText(std::int32_t type, const void* pointer);

// The block of a field entry's expression prepared for runs at entries
// (PrepareBlockForEntries), or null when the entry holds no expression. A
// block compiled with its statement is prepared where it lies: preparing
// gives the same words at every pass, and a loop then copies nothing.
// Only for a block that nothing else writes into (no hidden target).
std::int32_t* FieldBlockForEntries(std::int32_t type, const void* pointer);
// The block compiled with the entry's statement, or null (an entry read
// from its text, or holding no expression).
const std::int32_t* CompiledFieldBlock(std::int32_t type, const void* pointer);
// The block of an entry's field, prepared for entries as
// FieldBlockForEntries leaves it (written only when it is not already).
std::int32_t* BlockPreparedForEntries(const std::int32_t* words);
// The series a field compiled with its statement names by a lone push of a
// variable whose object the code holds (the same at every pass), with its
// type id; null for any other field.
void* FixedSeriesField(std::int32_t type, const void* pointer, int& typeId);

// Evaluates a field entry that names a series, as EvaluateFieldText does.
// A block that only pushes one series variable (the statement's own name
// of it) is read without running the evaluator: a loop names its target
// at every pass.
int EvaluateSeriesField(std::int32_t type, const void* pointer);
