/*
 * Moves the arguments of matrix functions from value cells into flat arrays of doubles and puts
 * the results back into the first cell. A function views an argument through ArgView, may copy it
 * in column order or as a packed triangle, and passes its numbers to ReturnDense or ReturnStorage.
 * Both obtain an array from Result, which offers the assigned target for reuse, and end in
 * ReturnMatrix, which overwrites a[0]. Arguments must therefore be read before a result is
 * returned.
 */
#include "language/builtins/matrix_call.h"

#include <cstring>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/cell_values.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "numerics/matrix/sym_packed.h"

namespace builtin {

// The product has its own limit of INT32_MAX: 50000 x 50000 is refused although each size passes
// alone. Callers must have ruled out negative sizes.
std::size_t ResultCells(std::int64_t rows, std::int64_t cols) {
  // Either size alone past 32 bits would overflow the product.
  if (rows > INT32_MAX || cols > INT32_MAX || rows * cols > INT32_MAX)
    RaiseError(1562, static_cast<double>(rows), static_cast<double>(cols));
  const std::int64_t n = rows * cols;
  MemCheckRequest(static_cast<std::size_t>(n), static_cast<long>(sizeof(double)));
  return static_cast<std::size_t>(n);
}

OperandView ArgView(const MatrixCall& call, int k) {
  return MakeOperandView(static_cast<MATRIX*>(call.a[k].value.object));
}

std::vector<double> Dense(const OperandView& v) {
  std::vector<double> x(static_cast<std::size_t>(v.rows) * static_cast<std::size_t>(v.cols));
  // One block copy is right only when the elements are REAL and already lie in column order. Other
  // views, transposed or INTEGER ones among them, go through ViewReal element by element.
  if (v.elementType == typeid_::kReal && !v.transposed && (v.kind == 1 || v.kind == 2)) {
    // An empty array may have no storage, and memcpy must not be given a null pointer even for 0
    // bytes.
    if (!x.empty()) std::memcpy(x.data(), v.data, x.size() * sizeof(double));
    return x;
  }
  for (std::int32_t j = 0; j < v.cols; ++j)
    for (std::int32_t i = 0; i < v.rows; ++i) x[static_cast<std::size_t>(j) * v.rows + i] = ViewReal(v, i, j);
  return x;
}

std::vector<double> Packed(const OperandView& v) {
  std::vector<double> x(static_cast<std::size_t>(PackedSize(v.rows)));
  // Transposition needs no test here, because a symmetric matrix equals its transpose.
  if (v.kind == typekind::kSymmetric && v.elementType == typeid_::kReal) {
    if (!x.empty()) std::memcpy(x.data(), v.data, x.size() * sizeof(double));
    return x;
  }
  // Only elements on and below the diagonal are read and the size comes from the rows alone, so
  // the view has to be square.
  for (std::int32_t i = 0; i < v.rows; ++i)
    for (std::int32_t j = 0; j <= i; ++j) x[PackedIndex(i, j)] = ViewReal(v, i, j);
  return x;
}

std::vector<double> StorageElements(const OperandView& v) {
  return v.kind == typekind::kSymmetric || v.kind == typekind::kPacked ? Packed(v) : Dense(v);
}

// Elements are read as 32-bit integers without conversion, so the array must be of type INTEGER. A
// single row is read along its columns.
std::vector<std::int32_t> IntegerVector(const OperandView& v) {
  const std::int32_t n = v.rows == 1 ? v.cols : v.rows;
  std::vector<std::int32_t> k(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i)
    k[i] = *static_cast<const std::int32_t*>(ViewElementChecked(v, v.rows == 1 ? 0 : i, v.rows == 1 ? i : 0));
  return k;
}

MATRIX* Result(MatrixCall& call, int kind, std::int32_t rows, std::int32_t cols, int elementType) {
  ResultRequest r;
  r.kind = kind;
  r.elementType = elementType;
  r.rows = rows;
  r.cols = cols;
  // The target is taken only when it shares no storage with an array
  // argument.
  OperandView views[kMostArguments];
  // Without a target there is no overlap to detect, and the loop ends at once. The view array is
  // fixed in size, so call.count must not exceed kMostArguments.
  int count = 0;
  for (int k = 0; k < call.count && call.target; ++k) {
    const ValueCell& c = call.a[k];
    const TypeKey key = CurrentTypeTable().Key(c.typeId > 0 ? c.typeId : 0);
    if (c.typeId > 0 && key.kind >= typekind::kVector && key.kind <= typekind::kMatrix && c.value.object)
      views[count++] = MakeOperandView(static_cast<MATRIX*>(c.value.object));
  }
  return AcquireResult(r, call.target, views, count, false, &call.stored);
}

// Lets a result follow the kind of the assigned REAL array. Use it only for results that are
// symmetric, because ReturnDense keeps just the lower triangle for a symmetric target.
int TargetKind(const MatrixCall& call, int fallback) {
  if (!call.target || call.target->ElementType() != typeid_::kReal) return fallback;
  const int kind = call.target->StorageMode();
  return kind == storagemode::kRectangular || kind == typekind::kSymmetric ? kind : fallback;
}

void ReturnDense(MatrixCall& call, int kind, std::int32_t rows, std::int32_t cols, const double* x) {
  MATRIX* out = Result(call, kind, rows, cols);
  auto* y = static_cast<double*>(out->Data());
  // Tests the array actually obtained, not the kind asked for, since its layout decides how x must
  // be copied.
  if (out->StorageMode() == storagemode::kRectangular || out->StorageMode() == storagemode::kVector) {
    // x may be null when the result is empty, so nothing is copied then.
    if (rows > 0 && cols > 0) std::memcpy(y, x, static_cast<std::size_t>(rows) * cols * sizeof(double));
  } else {
    // From a 2 x 2 x holding 1, 2, 3, 4 in column order, 1, 2 and 4 are stored; the 3 above the
    // diagonal is dropped.
    for (std::int32_t i = 0; i < rows; ++i)
      for (std::int32_t j = 0; j <= i; ++j) y[PackedIndex(i, j)] = x[static_cast<std::size_t>(j) * rows + i];
  }
  ReturnMatrix(call, out);
}

// x must already be in the storage order of `kind`, with exactly as many elements as the result
// holds, because its length alone sets the size of the copy.
void ReturnStorage(MatrixCall& call, int kind, std::int32_t rows, std::int32_t cols, const std::vector<double>& x) {
  MATRIX* out = Result(call, kind, rows, cols);
  if (!x.empty()) std::memcpy(out->Data(), x.data(), x.size() * sizeof(double));
  ReturnMatrix(call, out);
}

// PackedIndex is called with the larger subscript first, so an element above the diagonal is read
// from its mirror position, or set to 0 when the matrix is triangular.
std::vector<double> DenseOfPacked(const double* x, std::int32_t n, bool symmetric) {
  std::vector<double> y(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i)
      y[static_cast<std::size_t>(j) * n + i] = i >= j ? x[PackedIndex(i, j)] : symmetric ? x[PackedIndex(j, i)] : 0.0;
  return y;
}

std::vector<MATRIX*> ReturnMatrices(MatrixCall& call, int count, int elementType) {
  const int elementTypeId = CurrentTypeTable().FindOrAdd(storagemode::kRectangular, elementType);
  MATRIX* vector = nullptr;
  // The target is reused only if it is a vector whose elements are rectangular arrays of the
  // requested type.
  if (call.target && call.target->StorageMode() == storagemode::kVector &&
      call.target->ElementType() == elementTypeId) {
    vector = call.target;
    call.stored = true;
  } else {
    vector = NewTemporaryMatrix(elementTypeId, storagemode::kVector);
  }
  vector->Dimension(count, 1);
  // a[0] is replaced before the caller has filled the elements, so the caller must have finished
  // reading its arguments by now.
  ReturnMatrix(call, vector);
  std::vector<MATRIX*> elements(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) elements[k] = ElementMatrix(vector->VectorElement(k + 1));
  return elements;
}

// A result other than the first argument's own array is no element of
// whatever array held that argument.
void ReturnMatrix(MatrixCall& call, MATRIX* m) {
  // The comparison has to precede SetArray, which overwrites the pointer. Functions that change
  // their first argument in place keep its owner.
  if (call.a[0].value.object != m) call.a[0].ForgetOwner();
  SetArray(call.a[0], m);
}
void ReturnReal(MatrixCall& call, double x) {
  call.a[0].ForgetOwner();
  SetReal(call.a[0], x);
}
void ReturnInteger(MatrixCall& call, std::int32_t x) {
  call.a[0].ForgetOwner();
  SetInteger(call.a[0], x);
}

void RequireSquare(const OperandView& v, const char* name) {
  if (v.rows != v.cols) RaiseError(603, v.rows, v.cols, name, "NxN");
}

void RequireSymmetric(const OperandView& v, const char* name) {
  // Judges by storage kind, not by values: a rectangular matrix with equal halves is refused,
  // while a 1 x 1 array of any kind passes.
  if (v.kind != typekind::kSymmetric && !(v.rows == 1 && v.cols == 1)) RaiseError(607, name, "SYMMETRIC");
}

void RequireVector(const OperandView& v, const char* name) {
  if (!VectorShaped(v)) RaiseError(603, v.rows, v.cols, name, "Nx1 or 1xN");
}

double VectorAt(const OperandView& v, std::int32_t k) { return v.rows == 1 ? ViewReal(v, 0, k) : ViewReal(v, k, 0); }

// Stops at the first missing element; an empty view has none and gives false.
bool AnyMissing(const OperandView& v) {
  for (std::int32_t j = 0; j < v.cols; ++j)
    for (std::int32_t i = 0; i < v.rows; ++i)
      if (IsNA(ViewReal(v, i, j))) return true;
  return false;
}

}  // namespace builtin
