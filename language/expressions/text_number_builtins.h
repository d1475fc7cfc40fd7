#pragma once
// %VALUE and %STRVAL: the number a text starts with, and a number written
// with a picture code.
#include "language/expressions/value_cell.h"

// Runs the function when the code is one of them, with `a` at the first
// argument (which receives the result); false otherwise.
bool CallTextNumberBuiltin(int code, ValueCell* a);
