#include "language/expressions/list_ops.h"

#include "core/messages/errors.h"
#include "language/expressions/opcodes.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

LIST& ListOf(const ValueCell& c) {
  auto* list = static_cast<LIST*>(c.value.object);
  if (!list) RaiseMissingObject();
  return *list;
}

void SetList(ValueCell& c, LIST* list) {
  c.typeId = CurrentTypeTable().FindOrAdd(typekind::kList, list->ElementType());
  c.value.object = list;
}

bool HeldByValue(int type) { return type >= typeid_::kInteger && type <= typeid_::kString; }

// One value of the list's element type, as a cell holds it.
void AppendCell(LIST& list, const ValueCell& c) {
  if (HeldByValue(list.ElementType())) {
    list.Append(c);
  } else if (c.value.object) {
    list.AppendElement(c.value.object);
  }
}

void AppendArray(LIST& list, MATRIX* array) {
  MATRIX& m = RequireMatrix(array);
  const char* data = static_cast<const char*>(m.Data());
  for (std::int32_t k = 0; data && k < m.ElementCount(); ++k)
    list.AppendElement(data + static_cast<std::size_t>(k) * m.Stride());
}

// The element reference of a list position; a position below 1 is outside
// the list (reads NA, stores error 613).
void ListElement(ValueCell& cell, std::int32_t position) {
  LIST& list = ListOf(cell);
  cell.ForgetOwner();
  if (void* at = list.ElementAt(position)) {
    cell.typeId = list.ElementType();
    cell.value.object = at;
    // A temporary list's old buffers stay until their level goes.
    if (!list.IsTemporary()) cell.ownerList = &list;
    return;
  }
  cell.outOfRange = {&list, position, 0, list.Name()};
  cell.typeId = 0;
  cell.value.object = nullptr;
}

}  // namespace

bool RunListOpcode(int code, ValueCell* cells, int& sp, int next) {
  ValueCell& top = cells[sp];
  ValueCell& left = cells[sp - 1];
  // L = L + x: the sum is stored back into the list it was made from, so
  // x is appended in place instead of copying the whole list twice. An
  // element held by address may lie in the list's own buffer, which the
  // append can move: only elements held by value take this way.
  if (next == op::kStoreList && sp >= 2 && left.value.object && cells[sp - 2].value.object == left.value.object &&
      (code == op::kAddListVector ||
       (code == op::kAddListElement && HeldByValue(ListOf(left).ElementType())))) {
    LIST& list = ListOf(left);
    if (code == op::kAddListElement) AppendCell(list, top);
    else AppendArray(list, static_cast<MATRIX*>(top.value.object));
    SetList(left, &list);
    --sp;
    return true;
  }
  switch (code) {
    case op::kAddList: case op::kAddListElement: case op::kAddListVector:
    case op::kSubList: case op::kSubListElement: case op::kSubListVector: {
      LIST* result = ListOf(left).Clone();
      switch (code) {
        case op::kAddList: {
          const LIST& other = ListOf(top);
          // The count is read once: a list joined with itself doubles.
          const std::int32_t n = other.Count();
          for (std::int32_t k = 1; k <= n; ++k) result->AppendElement(const_cast<LIST&>(other).ElementAt(k));
          break;
        }
        case op::kAddListElement: AppendCell(*result, top); break;
        case op::kAddListVector: AppendArray(*result, static_cast<MATRIX*>(top.value.object)); break;
        case op::kSubList: result->RemoveAllOf(ListOf(top)); break;
        case op::kSubListElement: result->RemoveCell(top); break;
        default: result->RemoveAllOfMatrix(RequireMatrix(static_cast<MATRIX*>(top.value.object))); break;
      }
      SetList(left, result);
      --sp;
      return true;
    }
    case op::kStoreList: {
      LIST& target = ListOf(left);
      target.CopyFrom(ListOf(top));
      SetList(left, &target);
      --sp;
      return true;
    }
    case op::kListToVector: {
      const LIST& list = ListOf(top);
      MATRIX* v = NewTemporaryMatrix(list.ElementType(), storagemode::kVector);
      list.ToVector(*v);
      top.typeId = CurrentTypeTable().FindOrAdd(typekind::kVector, list.ElementType());
      top.value.object = v;
      return true;
    }
    case op::kArrayToList: {
      MATRIX& m = RequireMatrix(static_cast<MATRIX*>(top.value.object));
      LIST* list = NewTempList(m.ElementType());
      list->FromMatrix(m);
      SetList(top, list);
      return true;
    }
    case op::kElementList:
      ListElement(left, top.value.integer);
      --sp;
      return true;
    default: return false;
  }
}
