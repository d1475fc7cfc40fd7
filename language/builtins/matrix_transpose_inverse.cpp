#include "language/builtins/matrix_transpose_inverse.h"

#include <cstdint>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/expressions/operand_view.h"
#include "language/builtins/cell_values.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "numerics/linalg/blocked_solvers.h"

namespace {

using builtin::NewRealMatrix;
using builtin::SetArray;

constexpr int kInverse = 184, kTranspose = 185;

// The view's elements as a RECTANGULAR temporary of the view's shape, or of
// its transpose.
MATRIX* RectangularCopy(const OperandView& v, bool transpose) {
  const std::int32_t rows = transpose ? v.cols : v.rows, cols = transpose ? v.rows : v.cols;
  MATRIX* m = NewRealMatrix(storagemode::kRectangular);
  auto* x = static_cast<double*>(m->Dimension(rows, cols));
  for (std::int32_t j = 0; j < cols; ++j)
    for (std::int32_t i = 0; i < rows; ++i) x[j * rows + i] = transpose ? ViewReal(v, j, i) : ViewReal(v, i, j);
  return m;
}

// A SYMMETRIC array is its own transpose; anything else becomes a
// RECTANGULAR copy with rows and columns swapped, so stored results never
// carry a transposed flag.
void Transpose(ValueCell* a) {
  MATRIX* m = static_cast<MATRIX*>(a[0].value.object);
  const OperandView v = MakeOperandView(m);
  if (v.kind == typekind::kSymmetric) {
    SetArray(a[0], m);
    return;
  }
  SetArray(a[0], RectangularCopy(v, true));
}

// SYMMETRIC: the Choleski inverse, generalised (with warning 614) when the
// matrix is deficient. Other kinds: the row-pivoted inverse of a full copy,
// error 614 on a pivot below its limit; the result takes the argument's
// kind.
void Inverse(ValueCell* a) {
  MATRIX* m = static_cast<MATRIX*>(a[0].value.object);
  const OperandView v = MakeOperandView(m);
  if (v.rows != v.cols) RaiseError(603, v.rows, v.cols, "INV", "NxN");
  const std::int32_t n = v.rows;
  if (v.kind == typekind::kSymmetric) {
    MATRIX* s = NewRealMatrix(m->StorageMode());
    m->CopyTo(s);
    if (n > 0 && SymPackedInverseBlocked(static_cast<double*>(s->Data()), n) < n) ReportWarning(614);
    SetArray(a[0], s);
    return;
  }
  MATRIX* full = RectangularCopy(v, false);
  if (n > 0 && InvertRowPivoted(static_cast<double*>(full->Data()), n, nullptr) != 0) RaiseError(614);
  if (v.kind == storagemode::kRectangular) {
    SetArray(a[0], full);
    return;
  }
  MATRIX* result = NewRealMatrix(v.kind);
  StoreView(result, MakeOperandView(full));
  SetArray(a[0], result);
}

}  // namespace

bool CallTransposeInverse(int code, ValueCell* a) {
  switch (code) {
    case kTranspose: Transpose(a); return true;
    case kInverse: Inverse(a); return true;
    default: return false;
  }
}
