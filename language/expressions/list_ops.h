#pragma once
// The evaluator's operations on LIST values: joins and removals, the LIST
// store, conversions between lists and arrays, and list elements.
#include <cstdint>

#include "language/expressions/value_cell.h"

// Runs the operation when it is one of these, on the value stack's cells
// with top index sp; false for any other operation. `next` is the
// operation that follows (a join stored straight back into its own list
// appends in place).
bool RunListOpcode(int code, ValueCell* cells, int& sp, int next = 0);
