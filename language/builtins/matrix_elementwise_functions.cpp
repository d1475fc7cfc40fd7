// Element-wise functions of REAL arrays, and the summaries and searches
// that reduce an array to a number.
#include <cmath>
#include <utility>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/matrix_call.h"
#include "language/builtins/matrix_functions.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"

namespace {

using namespace builtin;

// Maps arrays element by element and reduces them to sums, extremes, positions, shapes or
// integrals. CallMatrixElementwise picks the handler and passes the code or a flag along where one
// handler serves several functions. Arrays are computed in a local vector before being handed
// over, so the argument has been read by the time the target is written. Missing elements are
// handled per function: Summary and Dot skip them, Patch replaces them, and LineSums has no test
// for them.
constexpr int kMatrixElementwiseRect = storagemode::kRectangular;

// The default case serves %SQRT. A function added to the dispatcher needs its own case here too,
// or it would return square roots.
double Apply(int code, double x) {
  switch (code) {
    case BuiltinCode("SIN"): return std::sin(x);
    case BuiltinCode("COS"): return std::cos(x);
    case BuiltinCode("TAN"): return std::tan(x);
    case BuiltinCode("%PLUS"): return x > 0.0 ? x : 0.0;  // a missing element compares false: 0
    case BuiltinCode("%MINUS"): return x < 0.0 ? x : 0.0;
    case BuiltinCode("%LOG"): return std::log(x);
    case BuiltinCode("%EXP"): return std::exp(x);
    case BuiltinCode("%ABS"): return std::fabs(x);
    default: return std::sqrt(x);
  }
}

void Elementwise(MatrixCall& c, int code) {
  const OperandView v = ArgView(c, 0);
  std::vector<double> x = StorageElements(v);
  for (double& e : x) e = Apply(code, e);
  // The kind is kept because just the stored elements were mapped: 6, not 9, for a 3 x 3
  // SYMMETRIC. The zeros above the diagonal of a PACKED matrix never reach Apply, so they stay
  // zero even under COS or %EXP.
  ReturnStorage(c, v.kind, v.rows, v.cols, x);
}

// A's element, or B's (or 0) where A's is missing.
void Patch(MatrixCall& c, bool fromB) {
  const OperandView a = ArgView(c, 0);
  std::vector<double> x = Dense(a);
  if (fromB) {
    const OperandView b = ArgView(c, 1);
    CheckConformable(a, b, conform::kSameShapeOrVectors, "%PATCHMAT");
    const std::vector<double> y = Dense(b);
    // Both blocks run by columns, so k names the same element in equal shapes and the same
    // position in a row and a column. The check above keeps y[k] within its block. An element
    // missing in both stays missing.
    for (std::size_t k = 0; k < x.size(); ++k)
      if (IsNA(x[k])) x[k] = y[k];
  } else {
    for (double& e : x)
      if (IsNA(e)) e = 0.0;
  }
  ReturnDense(c, kMatrixElementwiseRect, a.rows, a.cols, x.data());
}

// A(i, j) v[j], or A(i, j) (1 / v[j]).
void DiagonalScale(MatrixCall& c, bool divide) {
  const OperandView a = ArgView(c, 0), v = ArgView(c, 1);
  if (Length(v) != a.cols) RaiseError(602, a.rows, a.cols, v.rows, v.cols, divide ? "%DDIVIDE" : "%DMULT");
  std::vector<double> x = Dense(a);
  // One factor serves a whole column. With v = (2, 4), dividing halves the first column and
  // quarters the second. A zero in v makes the factor infinite and raises no error.
  for (std::int32_t j = 0; j < a.cols; ++j) {
    const double f = divide ? 1.0 / VectorAt(v, j) : VectorAt(v, j);
    for (std::int32_t i = 0; i < a.rows; ++i) x[static_cast<std::size_t>(j) * a.rows + i] *= f;
  }
  ReturnDense(c, kMatrixElementwiseRect, a.rows, a.cols, x.data());
}

// Sums, means, extremes and squares over the non-missing storage elements.
void Summary(MatrixCall& c, int code) {
  const OperandView v = ArgView(c, 0);
  // Reads the storage directly, so a SYMMETRIC matrix counts each off-diagonal pair once: the rows
  // (1, 2) and (2, 3) are stored as 1, 2, 3 and sum to 6, not 8. Index results are storage
  // positions too.
  const auto* x = static_cast<const double*>(v.data);
  // Without a block the count is 0, so the loop never reads x.
  const std::int32_t n = x ? v.matrix->ElementCount() : 0;
  double sum = 0.0, squares = 0.0, best = NAValue;
  std::int32_t valid = 0, at = 0;
  const bool largest = code == BuiltinCode("%MAXVALUE") || code == BuiltinCode("%MAXINDEX");
  for (std::int32_t k = 0; k < n; ++k) {
    if (IsNA(x[k])) continue;
    sum += x[k];
    squares += x[k] * x[k];
    // The first valid element is taken unconditionally because best starts as missing and cannot
    // be compared with. The strict comparisons keep the first of equal values: 3, 7, 7 gives
    // %MAXINDEX 2. Missing elements still take up a position, so NA, 5, 2 gives 2 as well.
    if (valid == 0 || (largest ? x[k] > best : x[k] < best)) {
      best = x[k];
      at = k + 1;
    }
    ++valid;
  }
  switch (code) {
    case BuiltinCode("%SUM"): return ReturnReal(c, sum);
    // Divides by the number of valid elements: 1, NA, 3 averages 2. With none, %AVG and the
    // extremes are missing, while %SUM and %NORMSQR are 0.
    case BuiltinCode("%AVG"): return ReturnReal(c, valid > 0 ? sum / valid : NAValue);
    case BuiltinCode("%NORMSQR"): return ReturnReal(c, squares);
    case BuiltinCode("%MAXVALUE"): case BuiltinCode("%MINVALUE"): return ReturnReal(c, best);
    default: return ReturnInteger(c, at);  // %MAXINDEX, %MININDEX: 0 without a valid element
  }
}

// Returns the first stored element, or missing for an array without elements.
void Scalar(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  ReturnReal(c, v.data && v.matrix->ElementCount() > 0 ? *static_cast<const double*>(v.data) : NAValue);
}

void Valid(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const auto* x = static_cast<const double*>(v.data);
  bool ok = true;
  // Stops at the first missing element. An array without elements passes as valid and returns 1.
  for (std::int32_t k = 0; x && ok && k < v.matrix->ElementCount(); ++k) ok = !IsNA(x[k]);
  ReturnReal(c, ok ? 1.0 : 0.0);
}

// Column sums as a row, or row sums as a column.
void LineSums(MatrixCall& c, bool columns) {
  const OperandView v = ArgView(c, 0);
  // Reads by row and column, not by storage, so both halves of a SYMMETRIC matrix count: the rows
  // (1, 2) and (2, 3) give 3 and 5.
  std::vector<double> s(static_cast<std::size_t>(columns ? v.cols : v.rows), 0.0);
  for (std::int32_t j = 0; j < v.cols; ++j)
    for (std::int32_t i = 0; i < v.rows; ++i) s[static_cast<std::size_t>(columns ? j : i)] += ViewReal(v, i, j);
  ReturnDense(c, kMatrixElementwiseRect, columns ? 1 : v.rows, columns ? v.cols : 1, s.data());
}

// Both arrays' elements pairwise: a row and a column of one length pair
// by position.
template <typename Each>
void Pairs(const OperandView& a, const OperandView& b, const char* name, Each each) {
  CheckConformable(a, b, conform::kSameShapeOrVectors, name);
  // Conformable arrays with different row counts are a row and a column, so B's indices are
  // swapped: A(0, 2) of a 1 x 3 pairs with B(2, 0) of a 3 x 1.
  const bool across = a.rows != b.rows;
  for (std::int32_t j = 0; j < a.cols; ++j)
    for (std::int32_t i = 0; i < a.rows; ++i) each(ViewReal(a, i, j), across ? ViewReal(b, j, i) : ViewReal(b, i, j));
}

void Dot(MatrixCall& c) {
  double sum = 0.0;
  Pairs(ArgView(c, 0), ArgView(c, 1), "%DOT", [&](double x, double y) {
    // A pair with either side missing is dropped, and the rest still add up.
    if (!IsNA(x) && !IsNA(y)) sum += x * y;
  });
  ReturnReal(c, sum);
}

void TestDiff(MatrixCall& c) {
  double worst = 0.0;
  Pairs(ArgView(c, 0), ArgView(c, 1), "%TESTDIFF", [&](double x, double y) {
    // Relative to x from |x| = 1 upwards, absolute below that, so a small or zero x never divides.
    // 200 against 202 gives 0.01; 0.5 against 0.6 gives 0.1. The first argument is the reference,
    // so swapping the two can change the result.
    const double d = std::fabs(x) >= 1.0 ? std::fabs(y - x) / std::fabs(x) : std::fabs(y - x);
    if (d > worst) worst = d;
  });
  ReturnReal(c, worst);
}

void Shape(MatrixCall& c, int code) {
  OperandView v = ArgView(c, 0);
  // A rectangular array without elements keeps the shape it was given
  // (ALLOCATE 20 makes %X 20 by 0).
  if (!v.data && v.kind == storagemode::kRectangular) {
    v.rows = v.matrix->Rows();
    v.cols = v.matrix->Cols();
    // The matrix holds its untransposed shape, so the transpose of a 20 x 0 array reports 0 x 20.
    if (v.transposed) std::swap(v.rows, v.cols);
  }
  if (code == BuiltinCode("%ROWS")) return ReturnInteger(c, v.rows);
  if (code == BuiltinCode("%COLS")) return ReturnInteger(c, v.cols);
  // Counts stored elements, so a 3 x 3 SYMMETRIC has size 6.
  if (code == BuiltinCode("%SIZE")) return ReturnInteger(c, v.data ? v.matrix->ElementCount() : 0);
  MATRIX* out = Result(c, storagemode::kVector, 2, 1, typeid_::kInteger);
  auto* x = static_cast<std::int32_t*>(out->Data());
  x[0] = v.rows;
  x[1] = v.cols;
  ReturnMatrix(c, out);
}

// Row, column and position within SYMMETRIC storage (1-based).
void SymmetricIndex(MatrixCall& c, int code) {
  const std::int32_t k = c.a[0].value.integer;
  // Positions count from 1; below that the square roots are not numbers.
  if (k < 1 || (code == BuiltinCode("%SYMMPOS") && c.a[1].value.integer < 1)) RaiseError(608, BuiltinName(code));
  if (code == BuiltinCode("%SYMMROW")) {
    // Finds the smallest row i with i(i + 1) / 2 >= k. For k = 3 the root is 5, the bracket is
    // -1.9999999999, the cast truncates it to -1, and the row is 2. Without the tiny excess over
    // 0.5 it would be -2, and the last element of a row would land in the next.
    return ReturnInteger(c, 1 - static_cast<std::int32_t>(0.5000000001 - 0.5 * std::sqrt(8.0 * k + 1.0)));
  }
  if (code == BuiltinCode("%SYMMCOL")) {
    // m is the number of full rows before k. For k = 3, m is 1 and the column is 3 - 1 = 2. The
    // 64-bit type matters because m * (m + 1) can pass the 32-bit limit before it is halved.
    const auto m = static_cast<std::int64_t>(0.5 * std::sqrt(8.0 * k + 1.0) - 0.5000000001);
    return ReturnInteger(c, static_cast<std::int32_t>(k - m * (m + 1) / 2));
  }
  const std::int32_t i = c.a[0].value.integer, j = c.a[1].value.integer;
  // At full width: the position of a row beyond 65536 does not fit.
  const std::int64_t m = std::max(i, j);
  // Taking the larger index as the row makes (i, j) and (j, i) agree: (2, 3) and (3, 2) both give
  // 3 + 2 = 5.
  const std::int64_t position = m * (m - 1) / 2 + std::min(i, j);
  if (position > INT32_MAX) RaiseError(608, BuiltinName(code));
  ReturnInteger(c, static_cast<std::int32_t>(position));
}

// The number of leading elements not above x.
void Bin(MatrixCall& c) {
  const double x = c.a[0].value.real;
  const OperandView v = MakeOperandView(static_cast<MATRIX*>(c.a[1].value.object));
  // Stops at the first element above x, so v must be ascending for the count to name a bin. For 1,
  // 2, 2, 5 and x = 2 the result is 3. It is 0 for a missing x or one below the first element.
  std::int32_t k = 0;
  if (!IsNA(x))
    while (k < Length(v) && !(VectorAt(v, k) > x)) ++k;
  ReturnInteger(c, k);
}

void Integral(MatrixCall& c, bool simpson) {
  const OperandView x = ArgView(c, 0), f = ArgView(c, 1);
  const char* name = simpson ? "%ISIMPSON" : "%ITRAPEZOID";
  CheckConformable(x, f, conform::kSameShapeOrVectors, name);
  const std::int32_t n = Length(x);
  double sum = 0.0;
  if (simpson) {
    // The step comes from the first two points alone, so the grid must be evenly spaced.
    const double h = n > 1 ? VectorAt(x, 1) - VectorAt(x, 0) : 0.0;
    for (std::int32_t k = 0; k < n; ++k) {
      // Five points get the weights 1, 4, 2, 4, 1; the pattern needs an odd number of points. For
      // f = 0, 1, 4 at x = 0, 1, 2 the sum is 8 and the integral 8 / 3.
      const double weight = k == 0 || k == n - 1 ? 1.0 : k % 2 == 1 ? 4.0 : 2.0;
      sum += weight * VectorAt(f, k);
    }
    return ReturnReal(c, h / 3.0 * sum);
  }
  // Each interval uses its own width, so the grid may be uneven: x = 0, 1, 3 with f = 0, 2, 4
  // gives 1 + 6 = 7. A single point gives 0.
  for (std::int32_t k = 1; k < n; ++k)
    sum += (VectorAt(f, k) + VectorAt(f, k - 1)) / 2.0 * (VectorAt(x, k) - VectorAt(x, k - 1));
  ReturnReal(c, sum);
}

}  // namespace

// Returns false without touching the call for a code outside this group.
bool CallMatrixElementwise(int code, MatrixCall& c) {
  switch (code) {
    case BuiltinCode("SIN"): case BuiltinCode("COS"): case BuiltinCode("TAN"): case BuiltinCode("%PLUS"): case BuiltinCode("%MINUS"): case BuiltinCode("%LOG"): case BuiltinCode("%EXP"): case BuiltinCode("%ABS"): case BuiltinCode("%SQRT"):
      Elementwise(c, code);
      return true;
    case BuiltinCode("%PATCHMAT"): Patch(c, true); return true;
    case BuiltinCode("%PATCHZERO"): Patch(c, false); return true;
    case BuiltinCode("%DMULT"): DiagonalScale(c, false); return true;
    case BuiltinCode("%DDIVIDE"): DiagonalScale(c, true); return true;
    case BuiltinCode("%NORMSQR"): case BuiltinCode("%SUM"): case BuiltinCode("%AVG"): case BuiltinCode("%MAXVALUE"): case BuiltinCode("%MAXINDEX"): case BuiltinCode("%MINVALUE"): case BuiltinCode("%MININDEX"): Summary(c, code); return true;
    case BuiltinCode("%SCALAR"): Scalar(c); return true;
    case BuiltinCode("%VALID"): Valid(c); return true;
    case BuiltinCode("%SUMC"): LineSums(c, true); return true;
    case BuiltinCode("%SUMR"): LineSums(c, false); return true;
    case BuiltinCode("%DOT"): Dot(c); return true;
    case BuiltinCode("%TESTDIFF"): TestDiff(c); return true;
    case BuiltinCode("%ROWS"): case BuiltinCode("%COLS"): case BuiltinCode("%SIZE"): case BuiltinCode("%DIMS"): Shape(c, code); return true;
    case BuiltinCode("%SYMMROW"): case BuiltinCode("%SYMMCOL"): case BuiltinCode("%SYMMPOS"): SymmetricIndex(c, code); return true;
    case BuiltinCode("%BIN"): Bin(c); return true;
    case BuiltinCode("%ITRAPEZOID"): Integral(c, false); return true;
    case BuiltinCode("%ISIMPSON"): Integral(c, true); return true;
    default: return false;
  }
}
