#pragma once
// DISPLAY of arrays and lists: a vector's elements on the current line, a
// rectangular matrix a row per line, a symmetric (packed) one the lower
// triangle a row per line.
#include <cstdint>

#include "language/expressions/value_cell.h"

class DisplayLine;
class LIST;
class MATRIX;

// True for the VECTOR, RECTANGULAR, SYMMETRIC, PACKED and MATRIX types.
bool IsArrayType(int typeId);
// The value of the element at `at` of an array of the element type.
ValueCell ArrayElementCell(int elementType, void* at);
// Error 615 for no array, 601 (its name) for an array without data.
void PutArray(DisplayLine& line, MATRIX* array);
// LIST types; a list's elements are placed in turn (615 for no list).
bool IsListType(int typeId);
void PutList(DisplayLine& line, LIST* list);
