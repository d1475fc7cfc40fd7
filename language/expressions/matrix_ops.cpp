/*
 * Computes the REAL matrix operations, from operand check to finished result. An operation wraps
 * its operands in views, checks their shapes, describes the result in a ResultRequest and lets
 * AcquireResult choose where it is written. The elements then pass through a loop over raw storage
 * when the layouts allow it, or through the views, which resolve transposition and packed storage.
 * Views are made before the result is acquired, because acquiring may redimension the assignment
 * target. The stored flag goes back to the caller, which must then skip the assignment.
 */
#include "language/expressions/matrix_ops.h"

#include <cblas.h>

#include <algorithm>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "numerics/linalg/blocked_solvers.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "language/expressions/scalar_rules.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"

namespace {

// Indexed by the matop codes, and the next table by the joinop codes: the entries must keep the
// order of those constants.
const char* const kOperationNames[] = {"+", "-", ".*", "./"};
const char* const kJoinNames[] = {"~", "~~", "~\\"};

bool SharesWith(const MATRIX* m, const OperandView* operands, int count) {
  for (int k = 0; k < count; ++k) {
    // A different matrix object over overlapping data counts too: writing there would change
    // elements still to be read.
    if (operands[k].matrix == m || StorageOverlaps(operands[k].matrix, m)) return true;
  }
  return false;
}

// A target of this kind can hold a result of the request.
bool KindFits(const MATRIX& target, const ResultRequest& r) {
  const int kind = target.StorageMode();
  // With no kind wanted, a VECTOR target takes a single row or column: 1 x 7 and 7 x 1 fit, 2 x 7
  // does not. Packed targets are refused, so their assignment still has to run.
  if (r.kind == 0) return kind == storagemode::kRectangular || (kind == storagemode::kVector && (r.rows == 1 || r.cols == 1));
  if (kind == r.kind) return true;
  return r.kind == storagemode::kRectangular && kind == storagemode::kVector && (r.rows == 1 || r.cols == 1);
}

// Dimensions in storage for a result read as rows x cols.
void Shape(MATRIX& m, const ResultRequest& r) {
  // A vector is stored as one column whichever way it is read, so 1 x 7 becomes 7 x 1. A
  // transposed result swaps the dimensions: 3 x 5 is stored as 5 x 3 and flagged.
  if (m.StorageMode() == storagemode::kVector) {
    m.Dimension(r.rows * r.cols, 1);
  } else if (r.transposed) {
    m.Dimension(r.cols, r.rows);
    m.SetTransposed(true);
  } else {
    m.Dimension(r.rows, r.cols);
  }
}

// A plain column-major REAL block: vectors and untransposed rectangles.
bool Plain(const OperandView& v) {
  // A transposed rectangle is left out because its storage runs along the rows of the view, so
  // slot k would name a different element.
  return v.elementType == typeid_::kReal && (v.kind == 1 || (v.kind == 2 && !v.transposed));
}

// Vectors combined element by element (with each other or a scalar) are
// typed VECTOR by the compiler: made one at once, the conversion after the
// operation copies nothing.
int ElementwiseKind(const OperandView* operands, int count, bool asVector) {
  if (!asVector) return 0;
  for (int k = 0; k < count; ++k)
    if (operands[k].kind != storagemode::kVector || operands[k].transposed) return 0;
  return storagemode::kVector;
}

// The result's element (i, j): a VECTOR output holds a row or a column.
double* OutAt(const OperandView& o, std::int32_t i, std::int32_t j) {
  // One subscript is 0 in a single row or column, so the larger is the position: (0, 4) and (4, 0)
  // both name slot 4.
  if (o.kind == storagemode::kVector) return static_cast<double*>(o.data) + std::max(i, j);
  return static_cast<double*>(ViewElementTarget(o, i, j));
}

}  // namespace

MATRIX* AcquireResult(const ResultRequest& request, MATRIX* storeTarget, const OperandView* operands, int count,
                      bool inPlace, bool* stored) {
  *stored = false;
  // A target that is also an operand, as in x = x + y, is refused and the result takes one of the
  // later routes. Testing this first means that redimensioning the target cannot disturb an
  // operand.
  if (storeTarget && storeTarget->ElementType() == request.elementType && !SharesWith(storeTarget, operands, count) &&
      KindFits(*storeTarget, request)) {
    Shape(*storeTarget, request);
    *stored = true;
    return storeTarget;
  }
  const int level = MemCurrentTempLevel();
  const int kind = request.kind == 0 ? storagemode::kRectangular : request.kind;
  // Reuse is limited to operands of the current temporary level. Kind, shape, orientation and
  // element type must be equal, since the matrix is returned without being dimensioned again.
  for (int k = 0; inPlace && k < count; ++k) {
    const OperandView& v = operands[k];
    if (v.matrix && v.pool == level && v.pool >= 0 && v.kind == kind && v.rows == request.rows &&
        v.cols == request.cols && v.transposed == request.transposed && v.elementType == request.elementType) {
      return v.matrix;
    }
  }
  MATRIX* m = MATRIX::Create(level);
  m->Init(request.elementType, kind);
  // Comes after Init because Shape reads the storage mode.
  Shape(*m, request);
  return m;
}

// Builds column j of out as a sum of a's columns weighted by column j of b, so the inner loop
// walks consecutive memory. With a = (1 2; 3 4) and b's column (5, 6) it adds 5 * (1, 3) and 6 *
// (2, 4), giving (17, 39). out is cleared first, so it must not overlap a or b.
void MultiplyPlain(const double* a, const double* b, double* out, int m, int k, int n) {
  std::fill_n(out, static_cast<std::size_t>(m) * n, 0.0);
  for (int j = 0; j < n; ++j) {
    double* column = out + static_cast<std::size_t>(j) * m;
    for (int l = 0; l < k; ++l) {
      const double s = b[static_cast<std::size_t>(j) * k + l];
      const double* al = a + static_cast<std::size_t>(l) * m;
      for (int i = 0; i < m; ++i) column[i] += al[i] * s;
    }
  }
}

void MultiplyViews(const OperandView& a, const OperandView& b, double* out) {
  const std::int32_t m = a.rows, n = b.cols, inner = a.cols;
  const auto* x = static_cast<const double*>(a.data);
  const auto* y = static_cast<const double*>(b.data);
  // Packed kinds have no leading dimension to hand to the BLAS, so they fall through to the loops
  // below.
  const bool blasForm = a.elementType == typeid_::kReal && b.elementType == typeid_::kReal &&
                        (a.kind == 1 || a.kind == 2) && (b.kind == 1 || b.kind == 2);
  // Widened to 64 bits before multiplying, as the count can pass the 32-bit range. 5 x 5 times 5 x
  // 5 gives 125 and already goes to the BLAS.
  if (blasForm && static_cast<std::int64_t>(m) * n * inner >= kDgemmThreshold) {
    // Stored leading dimensions: a transposed view's storage is cols x rows.
    const int lda = a.transposed ? inner : m;
    // A b read as 3 x 4 through a transposed view is stored 4 x 3, so its leading dimension is 4,
    // which is n.
    const int ldb = b.transposed ? n : inner;
    cblas_dgemm(CblasColMajor, a.transposed ? CblasTrans : CblasNoTrans, b.transposed ? CblasTrans : CblasNoTrans,
                m, n, inner, 1.0, x, std::max(lda, 1), y, std::max(ldb, 1), 0.0, out, std::max(m, 1));
    return;
  }
  if (Plain(a) && Plain(b)) {
    MultiplyPlain(x, y, out, m, inner, n);
    return;
  }
  // Takes small products with a transposed view, and products with packed or non-REAL operands. An
  // inner size of 0 leaves zeros.
  for (std::int32_t j = 0; j < n; ++j) {
    for (std::int32_t i = 0; i < m; ++i) {
      double sum = 0.0;
      for (std::int32_t k = 0; k < inner; ++k) sum += ViewReal(a, i, k) * ViewReal(b, k, j);
      out[static_cast<std::size_t>(j) * m + i] = sum;
    }
  }
}

MATRIX* MultiplyMatrices(MATRIX* a, MATRIX* b, MATRIX* storeTarget, bool* stored) {
  const OperandView views[2] = {MakeOperandView(a), MakeOperandView(b)};
  CheckConformable(views[0], views[1], conform::kProduct, "*");
  ResultRequest r;
  r.rows = views[0].rows;
  r.cols = views[1].cols;
  // No operand may serve as the result: an output element needs a whole row of a and a whole
  // column of b, which earlier writes would have changed.
  MATRIX* out = AcquireResult(r, storeTarget, views, 2, false, stored);
  MultiplyViews(views[0], views[1], static_cast<double*>(out->Data()));
  return out;
}

namespace {

double Combine(int operation, double x, double y) {
  switch (operation) {
    case matop::kAdd: return scalar::Add(x, y);
    case matop::kSubtract: return scalar::Sub(x, y);
    case matop::kElementProduct: return scalar::Mul(x, y);
    default: return scalar::Divide(x, y);
  }
}

// Element-wise over plain stored blocks of one shape.
template <int Operation>
void CombineStored(const double* x, const double* y, double* out, std::size_t n) {
  // The operation is a template argument so that the switch in Combine can be settled at compile
  // time. out may be x or y itself, since slot k is read before it is written.
  for (std::size_t k = 0; k < n; ++k) out[k] = Combine(Operation, x[k], y[k]);
}

}  // namespace

MATRIX* CombineMatrices(MATRIX* a, MATRIX* b, int operation, MATRIX* storeTarget, bool* stored, bool asVector) {
  const OperandView views[2] = {MakeOperandView(a), MakeOperandView(b)};
  CheckConformable(views[0], views[1], conform::kSameShapeOrVectors, kOperationNames[operation]);
  ResultRequest r;
  r.kind = ElementwiseKind(views, 2, asVector);
  r.rows = views[0].rows;
  r.cols = views[0].cols;
  MATRIX* out = AcquireResult(r, storeTarget, views, 2, true, stored);
  const OperandView o = MakeOperandView(out);
  // A row and a column of equal length conform without sharing a shape. For a 1 x 4 and b 4 x 1
  // the row counts differ, and b is read with its subscripts swapped.
  const bool sameOrientation = views[1].rows == r.rows;
  if (sameOrientation && Plain(views[0]) && Plain(views[1]) && Plain(o)) {
    // Both operands and the result are column-major blocks of one shape.
    const auto* x = static_cast<const double*>(views[0].data);
    const auto* y = static_cast<const double*>(views[1].data);
    auto* z = static_cast<double*>(o.data);
    const std::size_t n = static_cast<std::size_t>(r.rows) * r.cols;
    switch (operation) {
      case matop::kAdd: CombineStored<matop::kAdd>(x, y, z, n); break;
      case matop::kSubtract: CombineStored<matop::kSubtract>(x, y, z, n); break;
      case matop::kElementProduct: CombineStored<matop::kElementProduct>(x, y, z, n); break;
      default: CombineStored<matop::kElementQuotient>(x, y, z, n); break;
    }
    return out;
  }
  for (std::int32_t j = 0; j < r.cols; ++j) {
    for (std::int32_t i = 0; i < r.rows; ++i) {
      const double x = ViewReal(views[0], i, j);
      const double y = sameOrientation ? ViewReal(views[1], i, j) : ViewReal(views[1], j, i);
      *OutAt(o, i, j) = Combine(operation, x, y);
    }
  }
  return out;
}

MATRIX* ApplyScalar(MATRIX* a, double x, int operation, bool scalarFirst, MATRIX* storeTarget, bool* stored,
                    bool asVector) {
  const OperandView v = MakeOperandView(a);
  ResultRequest r;
  r.kind = ElementwiseKind(&v, 1, asVector);
  r.rows = v.rows;
  r.cols = v.cols;
  MATRIX* out = AcquireResult(r, storeTarget, &v, 1, true, stored);
  const OperandView o = MakeOperandView(out);
  // Operand order matters for subtraction and power: x = 10 and y = 3 give 7 with scalarFirst and
  // -7 without.
  auto apply = [&](double y) {
    const double left = scalarFirst ? x : y, right = scalarFirst ? y : x;
    return operation == scalarop::kAdd        ? scalar::Add(left, right)
           : operation == scalarop::kSubtract ? scalar::Sub(left, right)
           : operation == scalarop::kMultiply ? scalar::Mul(left, right)
                                              : scalar::Power(left, right);
  };
  if (Plain(v) && Plain(o)) {
    const auto* from = static_cast<const double*>(v.data);
    auto* to = static_cast<double*>(o.data);
    const std::size_t n = static_cast<std::size_t>(r.rows) * r.cols;
    for (std::size_t k = 0; k < n; ++k) to[k] = apply(from[k]);
    return out;
  }
  for (std::int32_t j = 0; j < r.cols; ++j)
    for (std::int32_t i = 0; i < r.rows; ++i) *OutAt(o, i, j) = apply(ViewReal(v, i, j));
  return out;
}

namespace {

// out = a * b for n x n blocks: the BLAS once the product is big enough.
void MultiplySquare(const double* a, const double* b, double* out, std::int32_t n) {
  if (static_cast<std::int64_t>(n) * n * n >= kDgemmThreshold) {
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a, n, b, n, 0.0, out, n);
    return;
  }
  MultiplyPlain(a, b, out, n, n, n);
}

// The base of a negative power, in place: SYMMETRIC by the Choleski
// inverse (deficient: warning 614, the generalised inverse stands), PACKED
// by the triangular inverse, others by the row-pivoted inverse (error 614).
void InvertBase(std::vector<double>& base, std::int32_t n, int kind) {
  if (kind == 3 || kind == 4) {
    std::vector<double> packed(static_cast<std::size_t>(PackedSize(n)));
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j) packed[PackedIndex(i, j)] = base[static_cast<std::size_t>(j) * n + i];
    if (kind == 3) {
      if (SymPackedInverseBlocked(packed.data(), n) < n) ReportWarning(614);
    } else {
      SymPackedFactor(packed.data(), n, kPackedInvertLower, nullptr, nullptr);
    }
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j) {
        base[static_cast<std::size_t>(j) * n + i] = packed[PackedIndex(i, j)];
        // Fills the upper triangle: mirrored for kind 3, zero for kind 4. On the diagonal both
        // writes hit the same cell, so the i == j test keeps the value from being zeroed.
        base[static_cast<std::size_t>(i) * n + j] = kind == 3 || i == j ? packed[PackedIndex(i, j)] : 0.0;
      }
    return;
  }
  if (InvertRowPivoted(base.data(), base.data(), n, nullptr) != 0) RaiseError(614);
}

}  // namespace

MATRIX* PowerMatrix(MATRIX* a, std::int32_t n, MATRIX* storeTarget, bool* stored) {
  const OperandView v = MakeOperandView(a);
  if (v.rows != v.cols) RaiseError(603, v.rows, v.cols, "^ or **", "NxN");
  const std::int32_t size = v.rows;
  const std::size_t cells = static_cast<std::size_t>(size) * size;
  // The work happens in private full blocks, so the operand is completely read before the result
  // is acquired and may be overwritten by it. product is scratch that swaps places with result or
  // square, which avoids copying.
  std::vector<double> square(cells), product(cells), result(cells, 0.0);
  for (std::int32_t j = 0; j < size; ++j)
    for (std::int32_t i = 0; i < size; ++i) square[static_cast<std::size_t>(j) * size + i] = ViewReal(v, i, j);
  const bool packedKind = v.kind == 3 || v.kind == 4;
  if (n < 0) InvertBase(square, size, v.kind);
  // Binary powers: the result collects the squares of the base that the
  // bits of |n| name.
  for (std::int32_t k = 0; k < size; ++k) result[static_cast<std::size_t>(k) * size + k] = 1.0;
  // The sign is removed in unsigned arithmetic because the smallest int32 has no positive
  // counterpart. For n = 5, binary 101, the loop takes the base, skips its square and takes its
  // fourth power. For n = 0 it does not run and the identity remains.
  for (std::uint32_t bits = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n); bits > 0;
       bits >>= 1) {
    if (bits & 1) {
      MultiplySquare(result.data(), square.data(), product.data(), size);
      result.swap(product);
    }
    // After the highest bit no further square is needed, which saves one multiplication.
    if (bits > 1) {
      MultiplySquare(square.data(), square.data(), product.data(), size);
      square.swap(product);
    }
  }
  ResultRequest r;
  r.kind = packedKind ? v.kind : 0;
  r.rows = r.cols = size;
  MATRIX* out = AcquireResult(r, storeTarget, &v, 1, true, stored);
  const OperandView o = MakeOperandView(out);
  // For a packed result the rows start at the diagonal, so just the lower triangle is written.
  for (std::int32_t j = 0; j < size; ++j)
    for (std::int32_t i = packedKind ? j : 0; i < size; ++i)
      *OutAt(o, i, j) = result[static_cast<std::size_t>(j) * size + i];
  return out;
}

MATRIX* JoinMatrices(MATRIX* a, MATRIX* b, int join, MATRIX* storeTarget, bool* stored) {
  const OperandView views[2] = {MakeOperandView(a), MakeOperandView(b)};
  const OperandView &l = views[0], &r = views[1];
  if (join == joinop::kAcross) CheckConformable(l, r, conform::kSameRows, kJoinNames[join]);
  if (join == joinop::kDown) CheckConformable(l, r, conform::kSameColumns, kJoinNames[join]);
  // Where the right operand starts in the result.
  const std::int32_t rowAt = join == joinop::kAcross ? 0 : l.rows;
  const std::int32_t colAt = join == joinop::kDown ? 0 : l.cols;
  ResultRequest request;
  request.rows = join == joinop::kAcross ? l.rows : l.rows + r.rows;
  request.cols = join == joinop::kDown ? l.cols : l.cols + r.cols;
  MATRIX* out = AcquireResult(request, storeTarget, views, 2, false, stored);
  const OperandView o = MakeOperandView(out);
  for (std::int32_t j = 0; j < request.cols; ++j) {
    for (std::int32_t i = 0; i < request.rows; ++i) {
      // Stays 0.0 in the two off-diagonal blocks of a diagonal join, which neither test below
      // covers.
      double x = 0.0;
      if (i < l.rows && j < l.cols) {
        x = ViewReal(l, i, j);
      } else if (i >= rowAt && j >= colAt) {
        x = ViewReal(r, i - rowAt, j - colAt);
      }
      *OutAt(o, i, j) = x;
    }
  }
  return out;
}
