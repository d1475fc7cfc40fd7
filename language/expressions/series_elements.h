#pragma once
// Series inside compiled expressions: the element of an entry (which
// series references and lags compile to) and the conversions between a
// series, its number and a vector of its values.
#include "language/expressions/value_cell.h"

// The series cell becomes a reference to the element of the entry in the
// cell above it, or a cell without value (type 0, with the entry recorded)
// outside the stored entries. False when the series cell itself has no
// value: the evaluation then ends with no value.
bool SeriesElement(ValueCell& series, std::int32_t entry);
// The INTEGER in the cell becomes the series of that number (REAL or
// COMPLEX table); an empty slot gives a cell without value.
void SeriesFromNumber(ValueCell& cell, bool complex);
// The series in the cell becomes its number (-32765 for none).
void SeriesToNumber(ValueCell& cell);
// The series in the cell becomes a temporary VECTOR[REAL] holding a copy of
// its values over its default range.
void SeriesToVector(ValueCell& cell);
// The same vector over the series' storage, without the copy.
void SeriesToVectorView(ValueCell& cell);
