#include "instructions/dataio/write_matrix.h"

#include "dataio/formats/free_format.h"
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

bool IsBasicValueType(int typeId) { return typeId >= typeid_::kInteger && typeId <= typeid_::kString; }

void WriteValueCells(ETableCopy& writer, const ValueCell& cell) {
  switch (cell.typeId) {
    case typeid_::kInteger: writer.WriteInteger(0, 0, cell.value.integer); break;
    case typeid_::kReal: writer.WriteReal(0, 0, cell.value.real, nullptr); break;
    case typeid_::kComplex:
      writer.WriteReal(0, 0, cell.value.complex[0], nullptr);
      writer.WriteReal(0, 0, cell.value.complex[1], nullptr);
      break;
    case typeid_::kLabel: writer.WriteLabel(0, 0, text::LabelToString(cell.value.label)); break;
    default: writer.WriteLabel(0, 0, cell.value.string); break;
  }
}

void WriteArray(ETableCopy& writer, MATRIX* array, bool skip) {
  MATRIX& m = RequireMatrix(array);
  std::int32_t rows = 0, cols = 0;
  char* data = static_cast<char*>(m.GetData(&rows, &cols));
  const int type = m.ElementType();
  if (IsArrayType(type)) {
    // Inner arrays are built in place, each at the start of its element.
    for (std::int32_t k = 0; k < m.ElementCount(); ++k) {
      WriteArray(writer, static_cast<MATRIX*>(static_cast<void*>(data + static_cast<std::size_t>(k) * m.Stride())),
                 skip);
      if (skip) writer.EndBlock(0);
    }
    return;
  }
  if (!IsBasicValueType(type)) return;
  const std::int32_t perBlock = CellsPerBlock(type);
  for (std::int32_t i = 1; i <= rows; ++i) {
    std::int32_t count = 1;
    if (m.StorageMode() == storagemode::kRectangular) count = cols;
    else if (m.StorageMode() != storagemode::kVector) count = i;
    writer.BeginRow(i);
    for (std::int32_t j = 0; j < count; ++j) {
      if (j > 0 && j % perBlock == 0) writer.BeginBlock(i, j);
      WriteValueCells(writer, ArrayElementCell(type, m.ElementAddress(i, j + 1)));
    }
    writer.EndRow(i);
  }
}

void WriteBinaryCells(ETableCopy& writer, const ValueCell& cell) {
  if (cell.typeId == typeid_::kLabel) writer.WriteNameCell(0, 0, text::LabelToString(cell.value.label));
  else WriteValueCells(writer, cell);
}

void WriteBinaryArray(ETableCopy& writer, MATRIX* array) {
  MATRIX& m = RequireMatrix(array);
  std::int32_t rows = 0, cols = 0;
  char* data = static_cast<char*>(m.GetData(&rows, &cols));
  const int type = m.ElementType();
  for (std::int32_t k = 0; k < m.ElementCount(); ++k) {
    void* element = data + static_cast<std::size_t>(k) * m.Stride();
    if (IsArrayType(type)) WriteBinaryArray(writer, static_cast<MATRIX*>(element));
    else if (IsBasicValueType(type)) WriteBinaryCells(writer, ArrayElementCell(type, element));
  }
}
