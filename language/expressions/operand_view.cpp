/*
 * Reads and writes matrices of different storage layouts through one zero-based (row, column)
 * view. MakeOperandView takes shape, stride and data pointer from a MATRIX, ViewElementOffset
 * turns a position into an element index, and the checked accessors add bounds tests and the byte
 * stride. The conformity check, the dot product and StoreView work on such views. A view borrows
 * the matrix's data, so it must not be used after that matrix is redimensioned.
 */
#include "language/expressions/operand_view.h"

#include <algorithm>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/values/matrix_elements.h"
#include "language/values/matrix_value.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

// What PACKED views read above the diagonal.
const double kSharedZero = 0.0;

// Ordering the indices first makes (1,2) and (2,1) share a cell: 2*3/2 + 1 = 4.
std::int64_t PackedIndex(std::int32_t i, std::int32_t j) {
  const std::int64_t hi = std::max(i, j), lo = std::min(i, j);
  return hi * (hi + 1) / 2 + lo;
}

// A view without data fails here too, so its elements are never addressed.
bool Inside(const OperandView& v, std::int32_t i, std::int32_t j) {
  return v.data && i >= 0 && j >= 0 && i < v.rows && j < v.cols;
}

bool SharesData(const MATRIX* matrix, const OperandView& view) {
  return view.matrix == matrix || StorageOverlaps(view.matrix, matrix);
}

}  // namespace

OperandView MakeOperandView(MATRIX* matrix) {
  MATRIX& m = RequireMatrix(matrix);
  OperandView v;
  v.matrix = matrix;
  v.data = m.Data();
  // MATRIX storage is the packed lower triangle, read as SYMMETRIC.
  v.kind = std::min(m.StorageMode(), 4);
  // Only mode 4 keeps kind 4, whose upper triangle reads as zero; higher modes become kind 3,
  // which mirrors the lower triangle.
  if (m.StorageMode() > 4) v.kind = 3;
  v.elementType = m.ElementType();
  v.stride = m.Stride();
  v.transposed = m.Transposed();
  v.pool = m.PoolCode();
  if (!v.data) return v;
  if (v.kind == 1) {
    v.rows = m.ElementCount();
    v.cols = 1;
  } else if (v.kind == 2) {
    v.rows = m.Rows();
    v.cols = m.Cols();
  } else {
    v.rows = v.cols = m.Rows();
  }
  // Rows and columns describe the shape as seen, so a transposed vector of n elements becomes 1 by
  // n. Square kinds need no swap.
  if (v.transposed && v.kind <= 2) std::swap(v.rows, v.cols);
  return v;
}

std::int64_t ViewElementOffset(const OperandView& v, std::int32_t i, std::int32_t j) {
  switch (v.kind) {
    // One index is always 0 in a row or column, so the larger one is the position.
    case 1: return std::max(i, j);
    // The swapped v.cols is the stored row count. A stored 2 by 3 matrix seen as 3 by 2 has (2,1)
    // at 1 + 2*2 = 5, its last element.
    case 2: return v.transposed ? j + static_cast<std::int64_t>(i) * v.cols : i + static_cast<std::int64_t>(j) * v.rows;
    case 4:
      if (j > i) return -1;
      return PackedIndex(i, j);
    default: return PackedIndex(i, j);
  }
}

const void* ViewElementChecked(const OperandView& v, std::int32_t i, std::int32_t j) {
  if (!Inside(v, i, j)) return nullptr;
  const std::int64_t k = ViewElementOffset(v, i, j);
  if (k < 0) return &kSharedZero;
  return static_cast<const char*>(v.data) + k * v.stride;
}

// Returns null above the diagonal of kind 4 as well as out of bounds, so the shared zero is never
// handed out for writing.
void* ViewElementTarget(const OperandView& v, std::int32_t i, std::int32_t j) {
  if (!Inside(v, i, j)) return nullptr;
  const std::int64_t k = ViewElementOffset(v, i, j);
  return k < 0 ? nullptr : static_cast<char*>(v.data) + k * v.stride;
}

// Reads the cell as a double without looking at elementType, so the view must hold REAL elements.
double ViewReal(const OperandView& v, std::int32_t i, std::int32_t j) {
  const void* e = ViewElementChecked(v, i, j);
  return e ? *static_cast<const double*>(e) : NAValue;
}

void CheckConformable(const OperandView& l, const OperandView& r, int rule, const char* operation) {
  bool fits = false;
  switch (rule) {
    case conform::kSameShapeOrVectors:
      // Vectors fit whatever their direction: 1 by 3 matches 3 by 1.
      fits = (l.rows == r.rows && l.cols == r.cols) ||
             (std::min(l.rows, l.cols) == 1 && std::min(r.rows, r.cols) == 1 &&
              std::max(l.rows, l.cols) == std::max(r.rows, r.cols));
      break;
    case conform::kSameShape: fits = l.rows == r.rows && l.cols == r.cols; break;
    case conform::kProduct: fits = l.cols == r.rows; break;
    case conform::kSameRows: fits = l.rows == r.rows; break;
    default: fits = l.cols == r.cols; break;
  }
  if (!fits) RaiseError(602, l.rows, l.cols, r.rows, r.cols, operation);
}

double DotSkippingNA(const OperandView& a, const OperandView& b) {
  double sum = 0.0;
  for (std::int32_t j = 0; j < a.cols; ++j) {
    for (std::int32_t i = 0; i < a.rows; ++i) {
      // Pairs go by equal (i, j) over a's shape; a position outside b reads as NA and adds
      // nothing.
      const double x = ViewReal(a, i, j), y = ViewReal(b, i, j);
      if (!IsNA(x) && !IsNA(y)) sum += x * y;
    }
  }
  return sum;
}

void StoreView(MATRIX* matrix, const OperandView& source) {
  MATRIX& m = RequireMatrix(matrix);
  if (m.ElementType() != source.elementType) {
    TypeTable& t = CurrentTypeTable();
    RaiseTypeMismatch(t.FindOrAdd(m.StorageMode(), m.ElementType()), t.FindOrAdd(source.kind, source.elementType),
                      false);
  }
  OperandView view = source;
  // Dimensioning the target would drop the data the view reads.
  if (source.matrix && SharesData(&m, source)) view = MakeOperandView(CloneMatrix(source.matrix));
  const int mode = m.StorageMode();
  const std::int32_t rows = view.rows, cols = view.cols;
  // Elements of object types go through CopyElements; the others are copied as raw bytes.
  const bool plain = !IsObjectType(view.elementType);
  auto copy = [&](void* to, std::int32_t i, std::int32_t j) {
    const void* from = ViewElementChecked(view, i, j);
    if (plain) {
      std::memcpy(to, from, static_cast<std::size_t>(view.stride));
    } else {
      CopyElements(to, from, 1, view.elementType, view.stride);
    }
  };
  if (mode == 1) {
    // Shape tests come before Dimension, so a source that does not fit is reported before the
    // target is resized.
    if (rows != 1 && cols != 1 && rows * cols != 0) RaiseError(606, rows, cols);
    const std::int32_t n = rows * cols;
    m.Dimension(n, 1);
    // The view counts from 0 and the MATRIX accessors from 1; the moving index follows whichever
    // direction the source has.
    for (std::int32_t k = 0; k < n; ++k) copy(m.VectorElement(k + 1), rows == 1 ? 0 : k, rows == 1 ? k : 0);
  } else if (mode == 2) {
    m.Dimension(rows, cols);
    for (std::int32_t j = 0; j < cols; ++j)
      for (std::int32_t i = 0; i < rows; ++i) copy(m.RectElement(i + 1, j + 1), i, j);
  } else {
    if (rows != cols) RaiseError(603, rows, cols, m.Name(), "NxN");
    m.Dimension(rows, rows);
    // Only the lower triangle is stored, so source values above the diagonal are not read.
    for (std::int32_t i = 0; i < rows; ++i)
      for (std::int32_t j = 0; j <= i; ++j) copy(m.PackedElement(i + 1, j + 1), i, j);
  }
}
