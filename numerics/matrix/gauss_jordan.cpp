/*
 * Inverts a matrix within its own storage. Step j takes the largest element of row j among the
 * columns not yet used, exchanges that column into place and sweeps the whole matrix with it. perm
 * records the exchanges, and the closing loop undoes them on the rows of the result.
 */
#include "numerics/matrix/gauss_jordan.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace {
using Index = std::ptrdiff_t;
}

int InvertGaussJordan(double* A, std::int32_t n, std::int32_t* perm, double* work, double* det) {
  auto a = [A, n](Index i, Index j) -> double& { return A[j * n + i]; };
  double determinant = 1.0;
  for (Index i = 0; i < n; ++i) perm[i] = static_cast<std::int32_t>(i);
  double* pivotRow = work;          // row j before the sweep
  double* pivotColumn = work + n;   // column j before the sweep
  for (Index j = 0; j < n; ++j) {
    Index p = j;
    for (Index c = j + 1; c < n; ++c) {
      if (std::fabs(a(j, c)) > std::fabs(a(j, p))) p = c;  // the first column wins a tie
    }
    const double pivot = a(j, p);
    determinant *= pivot;
    if (std::fabs(pivot) < kGaussJordanPivotLimit) {
      if (det != nullptr) *det = determinant;
      return static_cast<int>(j + 1);
    }
    if (p != j) {
      for (Index r = 0; r < n; ++r) std::swap(a(r, j), a(r, p));
      std::swap(perm[j], perm[p]);
    }
    // The sweep overwrites row j and column j while other elements still need their old values, so
    // both are copied first.
    for (Index c = 0; c < n; ++c) pivotRow[c] = a(j, c);
    for (Index r = 0; r < n; ++r) pivotColumn[r] = a(r, j);
    for (Index c = 0; c < n; ++c) {
      if (c == j) continue;
      const double f = pivotRow[c] / pivot;
      double* column = A + c * n;
      for (Index r = 0; r < n; ++r) {
        if (r != j) column[r] -= pivotColumn[r] * f;
      }
      column[j] = -f;
    }
    for (Index r = 0; r < n; ++r) {
      if (r != j) a(r, j) = pivotColumn[r] / pivot;
    }
    a(j, j) = 1.0 / pivot;
  }
  // Column interchanges of A are row interchanges of its inverse.
  for (Index j = 0; j < n; ++j) {
    // Each exchange puts one row in its final place. For rows (0, 2) and (4, 0) the sweeps leave
    // diag(0.5, 0.25) and determinant 8; one exchange gives rows (0, 0.25) and (0.5, 0) and
    // determinant -8.
    while (perm[j] != j) {
      const Index k = perm[j];
      for (Index c = 0; c < n; ++c) std::swap(a(j, c), a(k, c));
      std::swap(perm[j], perm[k]);
      determinant = -determinant;
    }
  }
  if (det != nullptr) *det = determinant;
  return 0;
}
