/*
 * Turns scalars and arrays into calls on a table writer, keeping the output position itself.
 * WriteScalar and WriteArray share row_, column_ and started_, so successive calls carry on down
 * the same output. Text output opens a row with NewRow and BeginRow, sends each value through
 * PutValue, which moves the column, and closes it with EndRow. Binary arrays skip the row calls
 * and go element by element. Arrays of arrays are handled by recursion on both paths.
 */
#include "instructions/dataio/write_matrix.h"

#include "dataio/table_copy.h"
#include "instructions/dataio/display_matrix.h"
#include "language/expressions/text_values.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"

namespace {

// Elements of a row between the points where the writer may start a new
// block of cells.
std::int32_t CellsPerBlock(int elementType) {
  switch (elementType) {
    case typeid_::kComplex: return 2;
    case typeid_::kLabel: return 4;
    case typeid_::kString: return 1;
    default: return 5;
  }
}

}  // namespace

// A range test, so the five basic type ids must stay consecutive, with INTEGER lowest and STRING
// highest.
bool IsBasicValueType(int typeId) { return typeId >= typeid_::kInteger && typeId <= typeid_::kString; }

void WriteProcessor::NewRow() {
  if (started_) ++row_;
  started_ = true;
  column_ = 0;
}

void WriteProcessor::PutValue(const ValueCell& cell) {
  switch (cell.typeId) {
    case typeid_::kInteger: writer_.WriteInteger(row_, column_++, cell.value.integer); break;
    case typeid_::kReal: writer_.WriteReal(row_, column_++, cell.value.real, nullptr); break;
    case typeid_::kComplex:
      writer_.WriteReal(row_, column_++, cell.value.complex[0], nullptr);
      writer_.WriteReal(row_, column_++, cell.value.complex[1], nullptr);
      break;
    case typeid_::kLabel: writer_.WriteNameCell(row_, column_++, text::LabelToString(cell.value.label)); break;
    default: writer_.WriteLabel(row_, column_++, cell.value.string); break;
  }
}

void WriteProcessor::WriteScalar(const ValueCell& cell) {
  NewRow();
  writer_.BeginRow(row_);
  PutValue(cell);
  writer_.EndRow(row_);
}

void WriteProcessor::WriteBinaryElements(MATRIX& m) {
  std::int32_t rows = 0, cols = 0;
  char* data = static_cast<char*>(m.GetData(&rows, &cols));
  const int type = m.ElementType();
  for (std::int32_t k = 0; k < m.ElementCount(); ++k) {
    void* element = data + static_cast<std::size_t>(k) * m.Stride();
    // Recursion flattens nested arrays: an array holding arrays of 2 and 3 numbers gives five
    // values in a row.
    if (IsArrayType(type)) WriteBinaryElements(RequireMatrix(static_cast<MATRIX*>(element)));
    else if (IsBasicValueType(type)) PutValue(ArrayElementCell(type, element));
  }
}

void WriteProcessor::WriteArray(MATRIX* array) {
  MATRIX& m = RequireMatrix(array);
  if (binary_) return WriteBinaryElements(m);
  std::int32_t rows = 0, cols = 0;
  char* data = static_cast<char*>(m.GetData(&rows, &cols));
  const int type = m.ElementType();
  if (IsArrayType(type)) {
    // Inner arrays are built in place, each at the start of its element.
    for (std::int32_t k = 0; k < m.ElementCount(); ++k) {
      WriteArray(static_cast<MATRIX*>(static_cast<void*>(data + static_cast<std::size_t>(k) * m.Stride())));
      // If an inner array ends on row 1 and EndBlock accepts, row_ becomes 2; the next NewRow
      // moves to 3, which leaves row 2 blank.
      if (skip_ && writer_.EndBlock(row_)) ++row_;
    }
    return;
  }
  if (!IsBasicValueType(type)) return;
  // With 5 per block, a row of 12 REALs is offered a break before its 6th and 11th elements; if
  // BeginBlock declines, the columns simply run on.
  const std::int32_t perBlock = CellsPerBlock(type);
  for (std::int32_t i = 1; i <= rows; ++i) {
    std::int32_t count = 1;
    // A rectangular matrix has cols cells in every row; a packed 3 x 3 matrix has 1, 2 and 3 cells
    // in its rows.
    if (m.StorageMode() == storagemode::kRectangular) count = cols;
    else if (m.StorageMode() != storagemode::kVector) count = i;
    NewRow();
    writer_.BeginRow(row_);
    for (std::int32_t j = 0; j < count; ++j) {
      // A writer that keeps lines short goes on on a new line.
      if (j > 0 && j % perBlock == 0 && writer_.BeginBlock(row_, j)) {
        ++row_;
        column_ = 0;
      }
      PutValue(ArrayElementCell(type, m.ElementAddress(i, j + 1)));
    }
    writer_.EndRow(row_);
  }
}
