#pragma once
// %XT, %PT and %S: the values of an array of series at one entry, their
// store back into the series, and the series of a name.
#include "language/expressions/value_cell.h"

// Runs the function when the code is one of them, with `a` at the first
// argument (which receives the result); false otherwise.
bool CallSeriesArrayBuiltin(int code, ValueCell* a);
