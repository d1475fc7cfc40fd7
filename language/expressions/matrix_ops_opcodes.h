#pragma once
// The evaluator's operations on arrays and hashes: in-line matrices,
// element references, matrix arithmetic and stores.
#include <cstdint>

#include "language/expressions/value_cell.h"

// Runs the operation when it is one of these, with the value stack's cells
// and top index and the code position (advanced past inline operands and
// past an assignment done here); false for any other operation.
bool RunMatrixOpcode(int code, ValueCell* cells, int& sp, const std::int32_t*& pc);

// The variable the result of the operation ending at cells[sp] (with
// `operands` cells) is assigned to, when the assignment follows at once at
// pc (after a conversion to the target's own storage kind, which writing
// into the target makes); null otherwise. *words tells how many words of
// code that takes.
class MATRIX;
MATRIX* AssignmentTarget(ValueCell* cells, int sp, int operands, const std::int32_t* pc, int* words);

// A RECTANGULAR REAL result held transposed becomes a plain copy, so a
// finished evaluation never hands out the flag.
void MakeResultPlain(ValueCell& result);
