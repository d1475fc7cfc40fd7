/*
 * Builds two kinds of REAL array from argument cells: a unit vector, and a symmetric matrix filled
 * from a vector. The dispatcher picks the builder by function code. Each builder checks its
 * arguments, fills a new matrix and only then puts it in a[0], where the first argument was.
 */
#include "language/builtins/unit_vector_functions.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/expressions/operand_view.h"
#include "language/builtins/cell_values.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

using builtin::NewRealMatrix;
using builtin::SetArray;

constexpr int kUnitVector = 221, kVectorToSymmetric = 260;

// n elements, element k 1 and the others 0; k must name one of them.
void UnitVector(ValueCell* a) {
  const std::int32_t n = a[0].value.integer, k = a[1].value.integer;
  // n = 0 passes this test, but no k lies between 1 and 0, so the next one raises the error.
  if (n < 0) RaiseError(608, "%UNITV");
  if (k < 1 || k > n) RaiseError(608, "%unitv(n,<<k>>)");
  MATRIX* v = NewRealMatrix(storagemode::kVector);
  auto* x = static_cast<double*>(v->Dimension(n, 1));
  std::fill_n(x, n, 0.0);
  x[k - 1] = 1.0;
  SetArray(a[0], v);
}

// The first n(n+1)/2 elements of v, in order, become the lower triangle by
// rows; a shorter v cannot fill it.
void VectorToSymmetric(ValueCell* a) {
  const OperandView v = MakeOperandView(static_cast<MATRIX*>(a[0].value.object));
  const std::int32_t n = a[1].value.integer;
  if (v.rows != 1 && v.cols != 1) RaiseError(603, v.rows, v.cols, "%VECTOSYMM", "Nx1 or 1xN");
  if (n < 1) RaiseError(608, "%vectosymm(a,<<rows>>)");
  // Computed in 64 bits because n(n+1) can exceed 32 bits; n = 3 needs 6 elements.
  const std::int64_t count = static_cast<std::int64_t>(n) * (n + 1) / 2;
  const std::int64_t length = static_cast<std::int64_t>(v.rows) * v.cols;
  if (length < count) {
    const std::string wanted = "Number of Elements=" + std::to_string(count);
    RaiseError(603, v.rows, v.cols, "%VECTOSYMM", wanted.c_str());
  }
  MATRIX* s = NewRealMatrix(typekind::kSymmetric);
  auto* x = static_cast<double*>(s->Dimension(n, n));
  // The symmetric storage is filled in packed order, so element k goes straight to x[k]: for n =
  // 3, elements 4 to 6 form row 3.
  for (std::int64_t k = 0; k < count; ++k) {
    const auto at = static_cast<std::int32_t>(k);
    x[k] = v.rows == 1 ? ViewReal(v, 0, at) : ViewReal(v, at, 0);
  }
  SetArray(a[0], s);
}

}  // namespace

bool CallUnitVectorFunction(int code, ValueCell* a) {
  switch (code) {
    case kUnitVector: UnitVector(a); return true;
    case kVectorToSymmetric: VectorToSymmetric(a); return true;
    default: return false;
  }
}
