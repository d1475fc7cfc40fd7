#pragma once
// The values an item of a card gives: a list or an array gives each of its
// elements, anything else itself, converted to the type the reader wants.
#include <cstdint>
#include <vector>

#include "language/expressions/value_cell.h"

// Appends the value of the evaluated result to `out` as cells of type t
// (a reference type stands for the type it refers to). `expandArrays`:
// an array result gives its elements. Error 122 when a value does not
// convert.
void AddCardValues(const ValueCell& result, int t, bool expandArrays, std::vector<ValueCell>& out);

// The cell converted to type t; error 122 when it does not convert.
ValueCell ConvertCardValue(const ValueCell& cell, int t);

// True for element types held in one word (INTEGER and objects), which
// an omitted item may leave as 0.
bool OmissibleElement(int t);

// Copies the cells into a temporary array of t's element size (objects
// by their address), with one zeroed element after the last.
void* CardValueArray(const std::vector<ValueCell>& cells, int t);

class EQUATION;
// The equation an item of a card names: by its object or, an INTEGER, by
// its number; null for an omitted item.
EQUATION* CardEquation(const ValueCell& cell);
