/*
 * Hands out the elements of one array or list at a time, keeping its place in a single shared
 * state. BeginListExpansion notes the object and marks the cell as expanding; each NextListElement
 * call then builds one cell and moves on. Starting another expansion drops the one in progress, so
 * a reader must take all its elements first.
 */
#include "language/expressions/list_expansion.h"

#include <cstring>

#include "language/expressions/type_conversion.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"

namespace {

struct Expansion {
  void* object = nullptr;
  bool list = false;
  std::int32_t next = 0;  // 0-based element handed out next
};

Expansion expansion;

// Numbers and labels are copied into the cell; strings and other objects are only pointed to, so
// they depend on the storage they came from.
ValueCell ElementCell(int type, const void* at) {
  ValueCell cell{};
  cell.typeId = type;
  switch (type) {
    case typeid_::kInteger: std::memcpy(&cell.value.integer, at, sizeof cell.value.integer); break;
    case typeid_::kReal: std::memcpy(&cell.value.real, at, sizeof cell.value.real); break;
    case typeid_::kComplex: std::memcpy(cell.value.complex, at, sizeof cell.value.complex); break;
    case typeid_::kLabel: std::memcpy(cell.value.label, at, sizeof cell.value.label); break;
    case typeid_::kString: cell.value.string = static_cast<const char*>(at); break;
    default: cell.value.object = const_cast<void*>(at); break;
  }
  return cell;
}

}  // namespace

void BeginListExpansion(ValueCell& cell) {
  // The cell's type must be read before the next line overwrites it.
  expansion = Expansion{cell.value.object, TypeKind(cell.typeId) == typekind::kList, 0};
  cell.typeId = kExpandingArrayType;
}

bool NextListElement(ValueCell& out) {
  if (!expansion.object) return false;
  const std::int32_t k = expansion.next++;
  if (expansion.list) {
    auto* list = static_cast<LIST*>(expansion.object);
    if (k >= list->Count()) return false;
    out = ElementCell(list->ElementType(), list->ElementAt(k + 1));
    // A temporary list's old buffers stay until their level goes.
    if (!list->IsTemporary()) out.ownerList = list;
    return true;
  }
  auto* matrix = static_cast<MATRIX*>(expansion.object);
  // Elements in storage order, an array without data having none.
  if (k >= matrix->ElementCount() || !matrix->Data()) return false;
  // The offset is in bytes: element 3 with a stride of 8 lies at 24.
  out = ElementCell(matrix->ElementType(),
                    static_cast<const char*>(matrix->Data()) + static_cast<std::size_t>(k) * matrix->Stride());
  if (!matrix->IsTemporary()) out.ownerArray = matrix;
  return true;
}
