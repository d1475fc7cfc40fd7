#pragma once
// DISPLAY of arrays, lists and hashes: a vector's elements on the current
// line, a rectangular matrix a row per line, a symmetric (packed) one the
// lower triangle a row per line, a list's elements in turn, a hash a key
// and its value per line.
#include <cstdint>

#include "language/expressions/value_cell.h"

class DisplayLine;
class HASH;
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
// HASH types; each key in slot order as "key" => then its value, a line
// each (615 for no hash).
bool IsHashType(int typeId);
void PutHash(DisplayLine& line, HASH* hash);
