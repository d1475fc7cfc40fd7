#include "language/builtins/matrix_transpose.h"

#include <cstdint>

#include "language/expressions/operand_view.h"
#include "language/builtins/cell_values.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

using builtin::NewRealMatrix;
using builtin::SetArray;

constexpr int kTranspose = 185;

// The transpose of the view as a RECTANGULAR temporary.
MATRIX* TransposedCopy(const OperandView& v) {
  const std::int32_t rows = v.cols, cols = v.rows;
  MATRIX* m = NewRealMatrix(storagemode::kRectangular);
  auto* x = static_cast<double*>(m->Dimension(rows, cols));
  for (std::int32_t j = 0; j < cols; ++j)
    for (std::int32_t i = 0; i < rows; ++i) x[j * rows + i] = ViewReal(v, j, i);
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
  SetArray(a[0], TransposedCopy(v));
}

}  // namespace

bool CallTranspose(int code, ValueCell* a) {
  if (code != kTranspose) return false;
  Transpose(a);
  return true;
}
