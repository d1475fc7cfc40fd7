/*
 * Treats a block as n elements spaced stride bytes apart and picks the handling from the element
 * type. A block's owner, such as a matrix or a list, allocates and zeroes the memory, has
 * InitElementBlock bring the elements to their starting state, and may then fill them with
 * CopyElements. Before giving the block up it can ask ElementsPinned, then calls ReleaseElements.
 * The memory of the block itself stays with the owner throughout. Nested values make these
 * functions recursive, since a nested matrix or list calls back here for its own elements.
 */
#include "language/values/matrix_elements.h"

#include <algorithm>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/values/hash_value.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"

namespace {

char* At(void* block, std::int32_t k, std::int32_t stride) {
  // The index is widened before multiplying, so blocks beyond 2 GB are addressed correctly.
  return static_cast<char*>(block) + static_cast<std::size_t>(k) * stride;
}

// Relies on the codes from kVector to kMatrix being consecutive and standing for matrix storage
// only.
bool IsMatrixKind(int kind) { return kind >= typekind::kVector && kind <= typekind::kMatrix; }

// The table a new element of the type is entered in, if any.
const ValueKindHooks* TableOf(int typeId) {
  switch (typeId) {
    case typeid_::kSeriesReal:
    case typeid_::kSeriesComplex: return InstalledValueKind(ValueKind::Series);
    case typeid_::kEquation: return InstalledValueKind(ValueKind::Equation);
    case typeid_::kModel: return InstalledValueKind(ValueKind::Model);
    default: return nullptr;
  }
}

}  // namespace

void InitElementBlock(void* block, std::int32_t n, int elementType, std::int32_t stride, int pool,
                      const ElementNamer& namer, bool enterInTables) {
  if (n <= 0 || !block) return;
  if (elementType == typeid_::kReal) {
    // A zeroed REAL would read as a genuine 0.0, so missing is written explicitly.
    std::fill_n(static_cast<double*>(block), n, NAValue);
    return;
  }
  // The zeros the owner wrote are already the starting value.
  if (elementType == typeid_::kInteger) return;
  const bool named = CarriesName(elementType);
  const ValueKindHooks* table = enterInTables ? TableOf(elementType) : nullptr;
  for (std::int32_t k = 0; k < n; ++k) {
    void* e = At(block, k, stride);
    // The object has to exist before it can be named, and it is entered in its table last, so the
    // table receives an element that is built and named.
    ConstructValueInPlace(e, pool, elementType);
    if (named && namer) NameValueObject(e, elementType, namer(k).c_str());
    if (table && table->enter) table->enter(e);
  }
}

void ReleaseElements(void* block, std::int32_t n, int elementType, std::int32_t stride) {
  if (n <= 0 || !block) return;
  if (elementType == typeid_::kString) {
    // Emptying the first byte is enough to end the string; the rest of the slot is left as it was.
    for (std::int32_t k = 0; k < n; ++k) *At(block, k, stride) = '\0';
    return;
  }
  const int kind = CurrentTypeTable().Key(elementType).kind;
  if (IsMatrixKind(kind)) {
    // The matrix object survives and only its block goes. ReleaseData raises 3243 if the matrix is
    // pinned, and reaches deeper levels by calling back here for its own elements.
    for (std::int32_t k = 0; k < n; ++k) static_cast<MATRIX*>(static_cast<void*>(At(block, k, stride)))->ReleaseData();
    return;
  }
  if (kind == typekind::kSeries) {
    const ValueKindHooks& series = RequireValueKind(ValueKind::Series);
    // The virtual destructor runs the concrete class's cleanup without freeing the slot, which is
    // part of the block. The slot holds no object afterwards and must be built again before use.
    for (std::int32_t k = 0; k < n; ++k) series.object(At(block, k, stride))->~EObject();
  }
  // Equations, formulas, models and reports built in place give back their
  // arrays, and leave the equation table and the model list.
  if (kind == typekind::kFrml || elementType == typeid_::kEquation || elementType == typeid_::kModel ||
      elementType == typeid_::kReport) {
    for (std::int32_t k = 0; k < n; ++k)
      if (EObject* object = ValueObject(At(block, k, stride), elementType)) object->~EObject();
  }
  // A list built in place gives back the array of its elements.
  if (kind == typekind::kList) {
    for (std::int32_t k = 0; k < n; ++k) {
      // Converting to EObject* first sends the destructor call to the concrete pool class.
      EObject* list = static_cast<LIST*>(static_cast<void*>(At(block, k, stride)));
      list->~EObject();
    }
  }
}

bool ElementsPinned(const void* block, std::int32_t n, int elementType, std::int32_t stride) {
  if (n <= 0 || !block || elementType == typeid_::kString) return false;
  const int kind = CurrentTypeTable().Key(elementType).kind;
  // Elements of other kinds have no pin to ask about, so the block counts as unpinned.
  if (!IsMatrixKind(kind) && kind != typekind::kSeries && kind != typekind::kList && kind != typekind::kHash)
    return false;
  const auto* bytes = static_cast<const char*>(block);
  for (std::int32_t k = 0; k < n; ++k) {
    const void* e = bytes + static_cast<std::size_t>(k) * static_cast<std::size_t>(stride);
    // A matrix's HoldsPin looks at its own pins and then at its elements through this function,
    // which is how a pin several levels down is found.
    if (IsMatrixKind(kind) && static_cast<const MATRIX*>(e)->HoldsPin()) return true;
    // A series built in place starts at its element's memory.
    if (kind == typekind::kSeries && static_cast<const SERIES*>(e)->Pinned()) return true;
    // So do a list and a hash.
    if (kind == typekind::kList && static_cast<const LIST*>(e)->HoldsPin()) return true;
    if (kind == typekind::kHash && static_cast<const HASH*>(e)->HoldsPin()) return true;
  }
  return false;
}

void CopyElements(void* target, const void* source, std::int32_t n, int elementType, std::int32_t stride) {
  if (n <= 0 || !target || !source) return;
  // Copying an object's bytes would leave two elements owning the same storage, so each one is
  // assigned by its type. The targets must already be built.
  if (IsObjectType(elementType)) {
    for (std::int32_t k = 0; k < n; ++k)
      CopyValueOfType(elementType, At(target, k, stride), At(const_cast<void*>(source), k, stride));
    return;
  }
  // Plain values only, and the two blocks may not overlap.
  std::memcpy(target, source, static_cast<std::size_t>(n) * stride);
}
