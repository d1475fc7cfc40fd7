#pragma once
// TR and INV: the transpose and the inverse of a REAL array.
#include "language/expressions/value_cell.h"

// Runs TR or INV with the array at a[0], which receives the result; false
// for any other code.
bool CallTransposeInverse(int code, ValueCell* a);
