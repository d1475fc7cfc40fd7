#pragma once
// WRITE of values: a scalar's cells, and an array a matrix row per output
// row (a vector one element per row, a symmetric matrix its lower
// triangle).
#include "language/expressions/value_cell.h"

class ETableCopy;
class MATRIX;

// INTEGER, REAL, COMPLEX, LABEL and STRING.
bool IsBasicValueType(int typeId);
// The cells of a scalar of a basic type: a COMPLEX takes two.
void WriteValueCells(ETableCopy& writer, const ValueCell& cell);
// Error 615 for no array, 601 (its name) for an array without data. An
// array of arrays writes each inner array in turn, with skip a blank row
// after each block where the writer provides one.
void WriteArray(ETableCopy& writer, MATRIX* array, bool skip);

// Binary WRITE: the elements of an array in storage order (as a binary
// READ takes them back), labels as 16 blank-padded bytes.
void WriteBinaryCells(ETableCopy& writer, const ValueCell& cell);
void WriteBinaryArray(ETableCopy& writer, MATRIX* array);
