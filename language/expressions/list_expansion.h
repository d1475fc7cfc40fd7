#pragma once
// An array or list value handed out element by element where a single
// element was expected (a list of values in a parameter, a card or a
// LIST): the expression leaves a cell of kExpandingArrayType, and the
// reader takes the elements one at a time.
#include "language/expressions/value_cell.h"

// The cell holds the array (its own type id); it becomes the expanding
// cell and the elements are handed out from the first.
void BeginListExpansion(ValueCell& cell);
// The next element as a cell of the element's type, with the permanent
// array or list it lies in as its owner; false when all have been handed
// out.
bool NextListElement(ValueCell& out);
