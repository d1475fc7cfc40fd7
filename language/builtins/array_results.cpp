/*
 * Creates temporary matrices for built-in functions to fill, and copies argument views into plain
 * vectors with a known layout. The constructors share one helper and differ in element type and
 * shape; the copies read through ViewReal, so callers need not know how a view is stored.
 */
#include "language/builtins/array_results.h"

#include "core/messages/errors.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"

namespace builtin {

namespace {
// Hands the storage back untyped; each caller casts it to the type matching the elementType it
// passed.
MATRIX* NewShaped(int elementType, int mode, std::int32_t rows, std::int32_t cols, void** data) {
  MATRIX* m = NewTemporaryMatrix(elementType, mode);
  *data = m->Dimension(rows, cols);
  return m;
}
}  // namespace

MATRIX* NewRealVector(std::int32_t n, double** data) {
  void* d = nullptr;
  MATRIX* m = NewShaped(typeid_::kReal, storagemode::kVector, n, 1, &d);
  *data = static_cast<double*>(d);
  return m;
}

MATRIX* NewRealRectangular(std::int32_t rows, std::int32_t cols, double** data) {
  void* d = nullptr;
  MATRIX* m = NewShaped(typeid_::kReal, storagemode::kRectangular, rows, cols, &d);
  *data = static_cast<double*>(d);
  return m;
}

MATRIX* NewRealSymmetric(std::int32_t n, double** data) {
  void* d = nullptr;
  MATRIX* m = NewShaped(typeid_::kReal, typekind::kSymmetric, n, n, &d);
  *data = static_cast<double*>(d);
  return m;
}

MATRIX* NewIntegerVector(std::int32_t n, std::int32_t** data) {
  void* d = nullptr;
  MATRIX* m = NewShaped(typeid_::kInteger, storagemode::kVector, n, 1, &d);
  *data = static_cast<std::int32_t*>(d);
  return m;
}

std::vector<double> DenseColumns(const OperandView& v) {
  // Element (i, j) lands at j * rows + i, so in a 2 x 3 view (1, 2) goes to 5. An empty view gives
  // an empty vector.
  std::vector<double> x(static_cast<std::size_t>(ViewLength(v)));
  for (std::int32_t j = 0; j < v.cols; ++j)
    for (std::int32_t i = 0; i < v.rows; ++i) x[static_cast<std::size_t>(j) * v.rows + i] = ViewReal(v, i, j);
  return x;
}

std::vector<double> PackedCopy(const OperandView& v, const char* name) {
  // A single element is its own lower triangle, so its kind does not matter.
  const bool single = v.rows == 1 && v.cols == 1;
  if (v.kind != typekind::kSymmetric && !single) RaiseError(607, name, "SYMMETRIC");
  std::vector<double> s(static_cast<std::size_t>(v.rows) * (v.rows + 1) / 2);
  std::size_t k = 0;
  // Row by row, element (i, j) lands at i * (i + 1) / 2 + j: for 3 rows there are 6 values, with
  // (2, 1) at 4.
  for (std::int32_t i = 0; i < v.rows; ++i)
    for (std::int32_t j = 0; j <= i; ++j) s[k++] = ViewReal(v, i, j);
  return s;
}

}  // namespace builtin
