#pragma once
// %UNITV and %VECTOSYMM: a unit vector, and a SYMMETRIC array filled from
// a vector's elements.
#include "language/expressions/value_cell.h"

// Runs the function when the code is one of them, with `a` at the first
// argument (which receives the result); false otherwise.
bool CallUnitVectorFunction(int code, ValueCell* a);
