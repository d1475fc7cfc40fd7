#pragma once
// Calls of user FUNCTIONs from expressions.
#include "language/expressions/value_cell.h"

// The function cell lies under the k argument cells at the top (sp): the
// arguments go into the function's parameter cells, its unit runs, and its
// result replaces the function cell. Returns the new top index.
int CallUserFunction(ValueCell* cells, int sp, int k);
