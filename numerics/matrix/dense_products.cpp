/*
 * Forms dense products from two access patterns. Where a result column is a combination of the
 * columns of A, CombineColumns accumulates it; where an element is an inner product with stored
 * columns, VecDot gives it directly. Both run down columns, which are contiguous. Most results are
 * cleared or assigned outright, while AddOuterRows adds to what P already holds.
 */
#include "numerics/matrix/dense_products.h"

#include <algorithm>
#include <cstddef>

#include "numerics/kernels/vec_kernels.h"

namespace {

using Index = std::ptrdiff_t;

// column = sum over l < k of coefficients[l * stride] times column l of the
// m-row A.
void CombineColumns(const double* A, std::int32_t m, std::int32_t k, const double* coefficients, Index stride,
                    double* column) {
  VecZero(column, m);
  for (Index l = 0; l < k; ++l) VecAddScaled(column, A + l * m, coefficients[l * stride], m);
}

}  // namespace

void MatrixMultiply(const double* A, const double* B, double* out, std::int32_t m, std::int32_t k,
                    std::int32_t n) {
  for (Index j = 0; j < n; ++j) CombineColumns(A, m, k, B + j * k, 1, out + j * m);
}

void MatrixMultiplyAT(const double* A, const double* B, double* out, std::int32_t k, std::int32_t m,
                      std::int32_t n) {
  for (Index j = 0; j < n; ++j) {
    for (Index i = 0; i < m; ++i) out[j * m + i] = VecDot(A + i * k, B + j * k, k);
  }
}

void MatrixMultiplyBT(const double* A, const double* B, double* out, std::int32_t m, std::int32_t k,
                      std::int32_t n) {
  // Column j of B' is row j of B, so its coefficients start at B + j and lie n apart: with n = 3
  // and j = 1 they are elements 1, 4 and 7.
  for (Index j = 0; j < n; ++j) CombineColumns(A, m, k, B + j, n, out + j * m);
}

void MatrixVectorProduct(const double* A, const double* x, double* y, std::int32_t m, std::int32_t n) {
  CombineColumns(A, m, n, x, 1, y);
}

void MatrixTransposeVectorProduct(const double* A, const double* x, double* y, std::int32_t m, std::int32_t n) {
  for (Index j = 0; j < n; ++j) y[j] = VecDot(A + j * m, x, m);
}

double QuadFormDense(const double* M, const double* x, std::int32_t n) {
  double s = 0.0;
  // Column j of M dotted with x is (M' x)_j; x' M' x equals x' M x, so M need not be symmetric.
  for (Index j = 0; j < n; ++j) s += x[j] * VecDot(M + j * n, x, n);
  return s;
}

void QuadFormsDense(const double* P, const double* X, double* out, std::int32_t w, std::int32_t h) {
  // Only the first min(w, h) entries of a column exist to weight with.
  const Index terms = std::min(w, h);
  for (Index i = 0; i < h; ++i) {
    const double* x = X + i * w;
    double s = 0.0;
    // With w = 3 and h = 2 only columns 0 and 1 of P exist, so x[2] enters through the inner
    // products but never as a weight.
    for (Index r = 0; r < terms; ++r) s += x[r] * VecDot(P + r * w, x, w);
    out[i] = s;
  }
}

void DenseSandwich(const double* P, const double* Q, double* out, std::int32_t k, std::int32_t n) {
  VecZero(out, n * n);
  for (Index i = 0; i < n; ++i) {
    for (Index l = 0; l < k; ++l) {
      const double t = VecDot(Q + i * k, P + l * k, k);  // (Q' P)(i, l)
      // t belongs to one pair (i, l) and is spread along row i of out, so Q' P is never stored.
      for (Index j = 0; j < n; ++j) out[j * n + i] += t * Q[j * k + l];
    }
  }
}

void AddOuterRows(double* P, const double* q, const double* r, std::int32_t w, std::int32_t h) {
  for (Index j = 0; j < h; ++j) VecAddScaled(P + j * w, q, r[j], w);
}
