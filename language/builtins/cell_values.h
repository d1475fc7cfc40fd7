#pragma once
// Setting the result cell of a built-in function.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/memory/ememory.h"
#include "core/text/string_helpers.h"
#include "language/expressions/text_values.h"

#include "language/expressions/value_cell.h"
#include "language/values/matrix_value.h"
#include "language/values/type_table.h"
#include "language/values/type_key.h"
#include "numerics/complex/complex.h"

namespace builtin {

inline void SetInteger(ValueCell& c, std::int32_t v) {
  c.typeId = typeid_::kInteger;
  c.value.integer = v;
}
inline void SetReal(ValueCell& c, double v) {
  c.typeId = typeid_::kReal;
  c.value.real = v;
}
inline void SetComplex(ValueCell& c, Complex z) {
  c.typeId = typeid_::kComplex;
  c.value.complex[0] = z.re;
  c.value.complex[1] = z.im;
}
// An array result: the cell takes the matrix with the type of its kind and
// element.
inline void SetArray(ValueCell& c, MATRIX* m) {
  c.typeId = CurrentTypeTable().FindOrAdd(m->StorageMode(), m->ElementType());
  c.value.object = m;
}
// A REAL matrix of the storage mode in the current temporary level, not
// dimensioned yet.
inline MATRIX* NewRealMatrix(int storageMode) { return NewTemporaryMatrix(typeid_::kReal, storageMode); }
// A new temporary STRING, the text fitted to it (text::FittedLength).
inline void SetText(ValueCell& c, const std::string& s) {
  const std::size_t n = text::FittedLength(s.c_str());
  char* t = static_cast<char*>(MemAllocTemp(1, text::kMaxText + 1));
  std::memcpy(t, s.data(), n);
  t[n] = '\0';
  c.typeId = typeid_::kString;
  c.value.string = t;
}
inline void SetLabel(ValueCell& c, const std::string& s) {
  c.typeId = typeid_::kLabel;
  text::StringToLabel(s.c_str(), c.value.label);
}
inline Complex CellComplex(const ValueCell& c) { return {c.value.complex[0], c.value.complex[1]}; }

}  // namespace builtin
