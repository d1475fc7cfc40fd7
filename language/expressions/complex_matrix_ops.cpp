/*
 * Computes COMPLEX results by reading the operands through views, which hide transposition and
 * storage kind, and writing them into a matrix of the result's shape. The arithmetic functions
 * check the shapes first where there are two operands, then get that matrix from AcquireResult,
 * handing on the caller's store target and stored flag. The two conversions make new temporary
 * matrices instead, and return them without dimensions when the source has no data.
 */
#include "language/expressions/complex_matrix_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "language/expressions/matrix_ops.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"

namespace {

// Elements above the diagonal of a PACKED view are 0 whatever their type.
Complex ViewComplex(const OperandView& v, std::int32_t i, std::int32_t j) {
  const void* e = ViewElementTarget(v, i, j);
  Complex z{0.0, 0.0};
  if (e) std::memcpy(&z, e, sizeof z);
  return z;
}

// The result's element (i, j): a VECTOR output holds a row or a column.
Complex* OutAt(const OperandView& o, std::int32_t i, std::int32_t j) {
  // One of the two indices is 0 in a vector, so the larger one is the position: (0, 2) of a row
  // and (2, 0) of a column both give element 2.
  if (o.kind == storagemode::kVector) return static_cast<Complex*>(o.data) + std::max(i, j);
  return static_cast<Complex*>(ViewElementTarget(o, i, j));
}

ResultRequest ComplexShape(std::int32_t rows, std::int32_t cols) {
  ResultRequest r;
  r.elementType = typeid_::kComplex;
  r.rows = rows;
  r.cols = cols;
  return r;
}

}  // namespace

MATRIX* CombineComplexMatrices(MATRIX* a, MATRIX* b, bool subtract, MATRIX* storeTarget, bool* stored) {
  const OperandView views[2] = {MakeOperandView(a), MakeOperandView(b)};
  CheckConformable(views[0], views[1], conform::kSameShapeOrVectors, subtract ? "-" : "+");
  const ResultRequest r = ComplexShape(views[0].rows, views[0].cols);
  MATRIX* out = AcquireResult(r, storeTarget, views, 2, true, stored);
  const OperandView o = MakeOperandView(out);
  // Two vectors may differ in orientation. For a 1 by 3 row plus a 3 by 1 column the row counts
  // are 1 and 3, so b is read with swapped indices and the element (0, 2) of a meets (2, 0) of b.
  const bool sameOrientation = views[1].rows == r.rows;
  for (std::int32_t j = 0; j < r.cols; ++j) {
    for (std::int32_t i = 0; i < r.rows; ++i) {
      const Complex x = ViewComplex(views[0], i, j);
      const Complex y = sameOrientation ? ViewComplex(views[1], i, j) : ViewComplex(views[1], j, i);
      *OutAt(o, i, j) = subtract ? ComplexSub(x, y) : ComplexAdd(x, y);
    }
  }
  return out;
}

MATRIX* MultiplyComplexMatrices(MATRIX* a, MATRIX* b, MATRIX* storeTarget, bool* stored) {
  const OperandView views[2] = {MakeOperandView(a), MakeOperandView(b)};
  CheckConformable(views[0], views[1], conform::kProduct, "*");
  const ResultRequest r = ComplexShape(views[0].rows, views[1].cols);
  // Each element needs a whole row of a and a whole column of b, so writing over either operand
  // would spoil later elements; the elementwise functions pass true here.
  MATRIX* out = AcquireResult(r, storeTarget, views, 2, false, stored);
  const OperandView o = MakeOperandView(out);
  for (std::int32_t j = 0; j < r.cols; ++j) {
    for (std::int32_t i = 0; i < r.rows; ++i) {
      Complex sum{0.0, 0.0};
      for (std::int32_t k = 0; k < views[0].cols; ++k)
        sum = ComplexAdd(sum, ComplexMul(ViewComplex(views[0], i, k), ViewComplex(views[1], k, j)));
      *OutAt(o, i, j) = sum;
    }
  }
  return out;
}

MATRIX* ScaleComplexMatrix(MATRIX* a, Complex z, MATRIX* storeTarget, bool* stored) {
  const OperandView v = MakeOperandView(a);
  const ResultRequest r = ComplexShape(v.rows, v.cols);
  MATRIX* out = AcquireResult(r, storeTarget, &v, 1, true, stored);
  const OperandView o = MakeOperandView(out);
  for (std::int32_t j = 0; j < r.cols; ++j)
    for (std::int32_t i = 0; i < r.rows; ++i) *OutAt(o, i, j) = ComplexMul(z, ViewComplex(v, i, j));
  return out;
}

MATRIX* ComplexCopyOfReal(MATRIX* a) {
  const OperandView v = MakeOperandView(a);
  // The stored elements keep their order: a transposed view is made plain.
  const bool plain = !v.transposed;
  MATRIX* out = NewTemporaryMatrix(typeid_::kComplex, plain ? RequireMatrix(a).StorageMode() : storagemode::kRectangular);
  if (!v.data) return out;
  if (plain) {
    auto* to = static_cast<Complex*>(out->Dimension(a->Rows(), a->Cols()));
    const auto* from = static_cast<const double*>(v.data);
    // Copying by stored position keeps the source's storage kind, so a PACKED matrix stays PACKED
    // and just its stored elements are visited.
    for (std::int32_t k = 0; k < a->ElementCount(); ++k) to[k] = {from[k], 0.0};
    return out;
  }
  auto* to = static_cast<Complex*>(out->Dimension(v.rows, v.cols));
  // Filled column by column: with 3 rows, element (1, 2) goes to position 2 * 3 + 1 = 7.
  for (std::int32_t j = 0; j < v.cols; ++j)
    for (std::int32_t i = 0; i < v.rows; ++i) to[static_cast<std::size_t>(j) * v.rows + i] = {ViewReal(v, i, j), 0.0};
  return out;
}

MATRIX* RealCopyOfInteger(MATRIX* a) {
  const OperandView v = MakeOperandView(a);
  MATRIX* out = NewTemporaryMatrix(typeid_::kReal, storagemode::kRectangular);
  if (!v.data) return out;
  auto* to = static_cast<double*>(out->Dimension(v.rows, v.cols));
  for (std::int32_t j = 0; j < v.cols; ++j) {
    for (std::int32_t i = 0; i < v.rows; ++i) {
      const void* e = ViewElementTarget(v, i, j);
      // Stays 0 where the view has no stored element, as above the diagonal of a PACKED matrix.
      std::int32_t x = 0;
      if (e) std::memcpy(&x, e, sizeof x);
      to[static_cast<std::size_t>(j) * v.rows + i] = x;
    }
  }
  return out;
}
