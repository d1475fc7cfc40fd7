#pragma once
// WRITE's cells through a table writer: a scalar a row, an array a row per
// matrix row (a vector one element per row, a symmetric matrix its lower
// triangle), a binary file every element in storage order.
#include <cstdint>

#include "language/expressions/value_cell.h"

class ETableCopy;
class MATRIX;

// INTEGER, REAL, COMPLEX, LABEL and STRING.
bool IsBasicValueType(int typeId);

class WriteProcessor {
 public:
  // binary: elements in storage order, without rows (as a binary READ
  // takes them back). skip: a blank row after each inner array of an
  // array of arrays, where the writer provides one.
  WriteProcessor(ETableCopy& writer, bool binary, bool skip) : writer_(writer), binary_(binary), skip_(skip) {}

  // A scalar of a basic type on a row of its own.
  void WriteScalar(const ValueCell& cell);
  // Error 615 for no array, 601 (its name) for an array without data.
  void WriteArray(MATRIX* array);

 private:
  // The next output row; the very first cell stays on row 0.
  void NewRow();
  // The cells of one value at the current column: a COMPLEX takes two,
  // a LABEL is a name cell.
  void PutValue(const ValueCell& cell);
  void WriteBinaryElements(MATRIX& m);

  ETableCopy& writer_;
  bool binary_, skip_;
  std::int32_t row_ = 0, column_ = 0;
  bool started_ = false;
};
