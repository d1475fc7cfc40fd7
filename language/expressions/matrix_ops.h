#pragma once
// Matrix results and the arithmetic of REAL matrices: sums, differences,
// products, element-wise products and quotients, scaling. Results go
// straight into the assignment target when it can take them, else into a
// temporary operand that may be overwritten, else into a new temporary.
#include <cstdint>

#include "language/expressions/operand_view.h"

struct ResultRequest {
  int kind = 0;  // storage kind wanted; 0 for none
  int elementType = 2;  // REAL
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  bool transposed = false;
};

// The matrix a result of the requested shape is written to. storeTarget is
// the variable the result will be assigned to (null when none follows);
// it is used, dimensioned, when it is none of the operands, shares no data
// with them and its kind fits; *stored then tells that the assignment is
// done. With inPlace set a temporary operand of this level with the right
// shape may be overwritten.
MATRIX* AcquireResult(const ResultRequest& request, MATRIX* storeTarget, const OperandView* operands, int count,
                      bool inPlace, bool* stored);

// Products of at least this many multiply-adds go to the BLAS dgemm; below
// it (5 x 5 times 5 x 5, measured by the matrix product benchmark) the
// call costs more than a plain loop.
inline constexpr std::int64_t kDgemmThreshold = 5 * 5 * 5;

// The plain loop for small products: out (m x n) = a (m x k) * b (k x n),
// all column-major with leading dimensions m, k and m.
void MultiplyPlain(const double* a, const double* b, double* out, int m, int k, int n);
// out (a.rows x b.cols, column-major, leading dimension a.rows) = a * b.
void MultiplyViews(const OperandView& a, const OperandView& b, double* out);

namespace matop {
inline constexpr int kAdd = 0, kSubtract = 1, kElementProduct = 2, kElementQuotient = 3;
}
// a op b element by element for shapes that conform (a row and a column
// vector of one length also do); the result has a's shape. asVector: the
// compiler types the result VECTOR (a conversion to VECTOR follows), and
// of two vectors it is made one at once.
MATRIX* CombineMatrices(MATRIX* a, MATRIX* b, int operation, MATRIX* storeTarget, bool* stored,
                        bool asVector = false);
// a * b; error 602 unless a's columns equal b's rows.
MATRIX* MultiplyMatrices(MATRIX* a, MATRIX* b, MATRIX* storeTarget, bool* stored);
namespace scalarop {
inline constexpr int kAdd = 0, kSubtract = 1, kMultiply = 2, kPower = 3;
}
// Every element of a with the scalar x: a + x, a - x, a * x, a .^ x, or,
// with scalarFirst, x + a, x - a, x * a (a / x is a times 1 / x). The
// result has a's shape; REAL missing-value rules apply to each element.
// asVector as for CombineMatrices.
MATRIX* ApplyScalar(MATRIX* a, double x, int operation, bool scalarFirst, MATRIX* storeTarget, bool* stored,
                    bool asVector = false);
// a ^ n: the n-th matrix power of a square a in a's kind (n = 0 the
// identity; a negative n powers the inverse); error 603 for a matrix that
// is not square, 614 for a singular one that is not SYMMETRIC.
MATRIX* PowerMatrix(MATRIX* a, std::int32_t n, MATRIX* storeTarget, bool* stored);

namespace joinop {
inline constexpr int kAcross = 0, kDown = 1, kDiagonal = 2;
}
// a ~ b (rows must agree), a ~~ b (columns must agree), a ~\ b (block
// diagonal, zeros elsewhere); error 602 when the shapes do not fit.
MATRIX* JoinMatrices(MATRIX* a, MATRIX* b, int join, MATRIX* storeTarget, bool* stored);
