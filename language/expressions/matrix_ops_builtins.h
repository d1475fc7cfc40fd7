#pragma once
// The built-in functions whose bodies live beside the evaluator's matrix
// operations: %SEQ, %COV, %CORR, %ANNUITY and %PAYMENT.
#include "language/expressions/value_cell.h"

// Runs the body when the code is one of them, with `a` at the first
// argument (which receives the result); false otherwise.
bool CallMatrixBuiltin(int code, ValueCell* a);
