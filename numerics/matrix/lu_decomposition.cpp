/*
 * Solves dense linear systems, mainly by way of a reusable factorisation. LUDecompose overwrites
 * the matrix with both triangles and records the row order in perm; LUSolve needs that pair
 * unchanged and can then serve several right-hand sides, for the matrix or its transpose.
 * LUSolveSystem chains the two on one scratch record, while SolveLinearNoPivot eliminates directly
 * and keeps no factor.
 */
#include "numerics/matrix/lu_decomposition.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "numerics/matrix/qz_work.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {
using Index = std::ptrdiff_t;
}

int LUDecompose(double* A, std::int32_t n, std::int32_t* perm, double* scale, std::int32_t* sign) {
  auto a = [A, n](Index i, Index j) -> double& { return A[j * n + i]; };
  *sign = 1;
  int result = 1;
  // Largest row norm of the input, the reference size for judging pivots below.
  double big = -1.0;
  for (Index i = 0; i < n; ++i) {
    double sum = 0.0;
    for (Index j = 0; j < n; ++j) sum += a(i, j) * a(i, j);
    const double norm = std::sqrt(sum);
    if (norm == 0.0) {
      scale[i] = 0.0;
      result = 0;
    } else {
      scale[i] = 1.0 / norm;
    }
    perm[i] = static_cast<std::int32_t>(i);
    if (norm > big) big = norm;
  }
  for (Index j = 0; j < n; ++j) {
    for (Index i = 0; i < j; ++i) {
      double sum = a(i, j);
      for (Index k = 0; k < i; ++k) sum -= a(i, k) * a(k, j);
      a(i, j) = sum;
    }
    Index pivot = j;
    double largest = -1.0;
    for (Index i = j; i < n; ++i) {
      double sum = a(i, j);
      for (Index k = 0; k < j; ++k) sum -= a(i, k) * a(k, j);
      a(i, j) = sum;
      // Candidates are weighed against the norm of their original row: for rows (10, 1000) and (1,
      // 1) they are about 0.01 and 0.71, so the second row becomes the pivot although its element
      // is smaller.
      const double candidate = std::fabs(sum) * scale[i];
      if (candidate >= largest) {  // the last row wins a tie
        largest = candidate;
        pivot = i;
      }
    }
    if (IsNegligible(a(pivot, j), big) != 0) {
      result = 0;
    } else if (pivot != j) {
      // Whole rows move, including the multipliers already stored left of column j, and the scale
      // must follow its row for later pivot choices.
      for (Index k = 0; k < n; ++k) std::swap(a(pivot, k), a(j, k));
      std::swap(perm[pivot], perm[j]);
      std::swap(scale[pivot], scale[j]);
      *sign = -*sign;
    }
    if (j < n - 1) {
      // Dividing by the pivot waits until after the exchange. A zero pivot gives factor 0, which
      // clears the multipliers instead of dividing by zero.
      const double factor = a(j, j) == 0.0 ? 0.0 : 1.0 / a(j, j);
      for (Index i = j + 1; i < n; ++i) a(i, j) *= factor;
    }
  }
  return result;
}

void LUSolve(const double* LU, double* b, std::int32_t n, const std::int32_t* perm, double* work,
             int transposed) {
  auto a = [LU, n](Index i, Index j) { return LU[j * n + i]; };
  double* y = work;
  if (transposed == 0) {
    for (Index k = 0; k < n; ++k) y[k] = b[perm[k]];
    Index firstNonZero = -1;  // sums start at the first non-zero element
    for (Index i = 0; i < n; ++i) {
      double sum = y[i];
      if (firstNonZero >= 0) {
        // Leading zeros of the permuted right-hand side stay zero in y, so their terms are
        // skipped: for (0, 0, 5, 1) the sums start at k = 2.
        for (Index k = firstNonZero; k < i; ++k) sum -= a(i, k) * y[k];
      } else if (sum != 0.0) {
        firstNonZero = i;
      }
      y[i] = sum;
    }
    for (Index i = n - 1; i >= 0; --i) {
      double sum = y[i];
      for (Index k = i + 1; k < n; ++k) sum -= a(i, k) * y[k];
      y[i] = a(i, i) == 0.0 ? 0.0 : sum / a(i, i);
    }
    for (Index k = 0; k < n; ++k) b[k] = y[k];
    return;
  }
  // A' = U' L' P: forward with U', back with the unit L', then undo P.
  Index firstNonZero = -1;
  for (Index i = 0; i < n; ++i) {
    double sum = b[i];
    if (firstNonZero >= 0) {
      for (Index k = firstNonZero; k < i; ++k) sum -= a(k, i) * y[k];
    } else if (sum != 0.0) {
      firstNonZero = i;
    }
    y[i] = a(i, i) == 0.0 ? 0.0 : sum / a(i, i);
  }
  for (Index i = n - 1; i >= 0; --i) {
    double sum = y[i];
    for (Index k = i + 1; k < n; ++k) sum -= a(k, i) * y[k];
    y[i] = sum;
  }
  // Row k of the factor is row perm[k] of A, so y[k] is the solution's component perm[k].
  for (Index i = 0; i < n; ++i) b[perm[i]] = y[i];
}

int LUSolveSystem(double* A, double* b, std::int32_t n, QZWork* qzwork) {
  std::int32_t sign = 1;
  const int result = LUDecompose(A, n, qzwork->ints, qzwork->small, &sign);
  LUSolve(A, b, n, qzwork->ints, qzwork->work, 0);
  return result;
}

void SolveLinearNoPivot(double* A, double* b, double* x, std::int32_t n) {
  auto a = [A, n](Index i, Index j) -> double& { return A[j * n + i]; };
  for (Index i = 0; i + 1 < n; ++i) {
    for (Index k = i + 1; k < n; ++k) {
      // m must be formed before the row update, which starts at column i and overwrites a(k, i).
      const double m = a(k, i) / a(i, i);
      b[k] -= m * b[i];
      for (Index c = i; c < n; ++c) a(k, c) -= m * a(i, c);
    }
  }
  for (Index j = n - 1; j >= 0; --j) {
    double sum = b[j];
    for (Index h = j + 1; h < n; ++h) sum -= a(j, h) * x[h];
    x[j] = sum / a(j, j);
  }
}
