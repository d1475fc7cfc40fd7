/*
 * Breaks arrays, lists and hashes into elements and feeds them one by one to a DisplayLine. Each
 * element is wrapped in a ValueCell and passed to PutValue, which may call back here for nested
 * containers. Vectors and lists run on along the current line, while matrix rows and hash entries
 * each end theirs with EndRow.
 */
#include "instructions/dataio/display_matrix.h"

#include <cstring>
#include <string>

#include "core/messages/errors.h"
#include "instructions/dataio/display_line.h"
#include "language/values/hash_value.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

// The kind of a type seen through references; -1 for no valid type.
int KindOf(int typeId) {
  const TypeTable& table = CurrentTypeTable();
  const int id = DereferenceType(typeId);
  // The id is checked before Key is asked for it; the -1 makes all three type tests answer false.
  return table.IsValid(id) ? table.Key(id).kind : -1;
}

}  // namespace

bool IsArrayType(int typeId) {
  const int kind = KindOf(typeId);
  // The range test relies on the array kinds being numbered together, from kVector to kMatrix.
  return kind >= typekind::kVector && kind <= typekind::kMatrix;
}

// Numbers and labels are copied into the cell, but strings and objects are only pointed at. Such a
// cell is good only while its container keeps the element in place.
ValueCell ArrayElementCell(int elementType, void* at) {
  ValueCell cell{};
  cell.typeId = elementType;
  switch (elementType) {
    case typeid_::kInteger: std::memcpy(&cell.value.integer, at, sizeof cell.value.integer); break;
    case typeid_::kReal: std::memcpy(&cell.value.real, at, sizeof cell.value.real); break;
    case typeid_::kComplex: std::memcpy(cell.value.complex, at, sizeof cell.value.complex); break;
    case typeid_::kLabel: std::memcpy(cell.value.label, at, sizeof cell.value.label); break;
    case typeid_::kString: cell.value.string = static_cast<const char*>(at); break;
    // Nested arrays and other objects live in the element itself.
    default: cell.value.object = at; break;
  }
  return cell;
}

void PutArray(DisplayLine& line, MATRIX* array) {
  MATRIX& m = RequireMatrix(array);
  std::int32_t rows = 0, cols = 0;
  m.GetData(&rows, &cols);
  const int type = m.ElementType();
  switch (m.StorageMode()) {
    case storagemode::kVector:
      for (std::int32_t i = 1; i <= rows; ++i) line.PutValue(ArrayElementCell(type, m.VectorElement(i)));
      return;
    case storagemode::kRectangular:
      for (std::int32_t i = 1; i <= rows; ++i) {
        for (std::int32_t j = 1; j <= cols; ++j) line.PutValue(ArrayElementCell(type, m.RectElement(i, j)));
        line.EndRow();
      }
      return;
    default:
      // Packed storage keeps one triangle, so row i shows i elements: three rows print 1, 2 and 3
      // values.
      for (std::int32_t i = 1; i <= rows; ++i) {
        for (std::int32_t j = 1; j <= i; ++j) line.PutValue(ArrayElementCell(type, m.PackedElement(i, j)));
        line.EndRow();
      }
      return;
  }
}

bool IsListType(int typeId) { return KindOf(typeId) == typekind::kList; }

void PutList(DisplayLine& line, LIST* list) {
  if (!list) RaiseMissingObject();
  const int type = list->ElementType();
  // List elements count from 1, whereas PutHash counts its entries from 0.
  for (std::int32_t i = 1; i <= list->Count(); ++i) line.PutValue(ArrayElementCell(type, list->ElementAt(i)));
}

bool IsHashType(int typeId) { return KindOf(typeId) == typekind::kHash; }

void PutHash(DisplayLine& line, HASH* hash) {
  if (!hash) RaiseMissingObject();
  const int type = hash->ElementType();
  for (std::int32_t k = 0; k < hash->Count(); ++k) {
    line.Place(std::string("\"") + hash->KeyAt(k) + "\" => ");
    line.PutValue(ArrayElementCell(type, hash->ElementAtIndex(k)));
    // If the value was a matrix, its last row has already been printed, and this call adds no
    // blank line because EndRow left the line marked as printed.
    line.EndRow();
  }
}
