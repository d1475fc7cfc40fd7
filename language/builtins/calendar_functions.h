#pragma once
// The date-literal operators of compiled expressions over the workspace
// calendar: year:period, year:month:day and individual//entry.
#include "language/expressions/value_cell.h"

// Runs the operator when the code is one of the three, replacing its
// operands (ending at cells[sp]) by the INTEGER entry; false otherwise.
bool RunDateOperator(int code, ValueCell* cells, int& sp);
