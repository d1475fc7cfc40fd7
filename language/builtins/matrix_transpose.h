#pragma once
// TR: the transpose of a REAL array.
#include "language/expressions/value_cell.h"

// Runs TR with the array at a[0], which receives the result; false for
// any other code.
bool CallTranspose(int code, ValueCell* a);
