#include "numerics/linalg/blocked_solvers.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

#include "core/precision/relative_precision.h"
#include "numerics/matrix/gauss_jordan.h"
#include "numerics/matrix/lu_decomposition.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

using Index = std::ptrdiff_t;

// Pivots within this factor of a limit leave the decision to the
// hand-written routine: its rounding differs from the blocked one.
constexpr double kMargin = 1e3;

std::size_t Cells(std::int32_t n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n); }

// An n x n work block. Up to kKeptCells it is one block kept between
// calls (large blocks fresh from the system cost page faults and clearing
// on every call); a larger one is the call's own.
class WorkBlock {
 public:
  explicit WorkBlock(std::int32_t n) {
    static thread_local std::vector<double> kept;
    std::vector<double>& block = Cells(n) <= kKeptCells ? kept : own_;
    if (block.size() < Cells(n)) {
      block.clear();
      block.shrink_to_fit();
      block.resize(Cells(n));
    }
    data_ = block.data();
  }
  double* data() const { return data_; }

 private:
  static constexpr std::size_t kKeptCells = std::size_t{2048} * 2048;
  std::vector<double> own_;
  double* data_ = nullptr;
};

// to = from' for n x n blocks, in tiles that stay in cache.
void TransposeInto(const double* from, double* to, std::int32_t n) {
  constexpr Index kTile = 64;
  for (Index jb = 0; jb < n; jb += kTile)
    for (Index ib = 0; ib < n; ib += kTile)
      for (Index j = jb; j < std::min<Index>(jb + kTile, n); ++j)
        for (Index i = ib; i < std::min<Index>(ib + kTile, n); ++i) to[i * n + j] = from[j * n + i];
}

// LU with partial pivoting of A' (in t): its pivot in column j is the
// largest element of row j of what Gauss-Jordan leaves of A, the first on
// ties. False when a pivot comes near the Gauss-Jordan limit; *sign is the
// parity of the interchanges.
bool FactorTranspose(double* t, std::int32_t n, std::vector<lapack_int>& pivots, int* sign) {
  pivots.assign(static_cast<std::size_t>(n), 0);
  const lapack_int info = LAPACKE_dgetrf_work(LAPACK_COL_MAJOR, n, n, t, n, pivots.data());
  if (info != 0) return false;
  *sign = 1;
  for (Index j = 0; j < n; ++j) {
    if (!(std::fabs(t[j * n + j]) >= kMargin * kGaussJordanPivotLimit)) return false;
    if (pivots[static_cast<std::size_t>(j)] != j + 1) *sign = -*sign;
  }
  return true;
}

double Determinant(const double* lu, std::int32_t n, int sign) {
  double det = sign;
  for (Index j = 0; j < n; ++j) det *= lu[j * n + j];
  return det;
}

// Gauss-Jordan on a copy of A (into copy): the failing step, 0 for none.
int GaussJordanOnCopy(const double* A, std::int32_t n, std::vector<double>& copy, double* det) {
  copy.assign(A, A + Cells(n));
  std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
  std::vector<double> work(2 * static_cast<std::size_t>(n));
  return InvertGaussJordan(copy.data(), n, perm.data(), work.data(), det);
}

// inverse receives A^-1 only when Gauss-Jordan succeeds.
int InvertGaussJordanOn(const double* A, double* inverse, std::int32_t n, double* det) {
  std::vector<double> copy;
  const int failed = GaussJordanOnCopy(A, n, copy, det);
  if (failed == 0) std::copy(copy.begin(), copy.end(), inverse);
  return failed;
}

}  // namespace

int InvertRowPivoted(const double* A, double* inverse, std::int32_t n, double* det) {
  if (n <= 0) return InvertGaussJordanOn(A, inverse, n, det);
  const WorkBlock block(n);
  double* t = block.data();
  TransposeInto(A, t, n);
  std::vector<lapack_int> pivots;
  int sign = 1;
  if (!FactorTranspose(t, n, pivots, &sign)) return InvertGaussJordanOn(A, inverse, n, det);
  if (det != nullptr) *det = Determinant(t, n, sign);
  LAPACKE_dgetri(LAPACK_COL_MAJOR, n, t, n, pivots.data());
  // (A')^-1 is the transpose of A^-1.
  TransposeInto(t, inverse, n);
  return 0;
}

double DeterminantRowPivoted(const double* A, std::int32_t n) {
  const WorkBlock block(n);
  double* t = block.data();
  TransposeInto(A, t, n);
  std::vector<lapack_int> pivots;
  int sign = 1;
  if (n > 0 && FactorTranspose(t, n, pivots, &sign)) return Determinant(t, n, sign);
  std::vector<double> copy;
  double det = 1.0;
  GaussJordanOnCopy(A, n, copy, &det);
  return det;
}

std::int32_t SymPackedInverseBlocked(double* S, std::int32_t n) {
  if (n <= 0) return SymPackedFactor(S, n, kPackedInverse, nullptr, nullptr);
  const WorkBlock block(n);
  double* full = block.data();
  for (Index i = 0; i < n; ++i)
    for (Index j = 0; j <= i; ++j) full[j * n + i] = S[PackedIndex(i, j)];
  bool accepted = LAPACKE_dpotrf_work(LAPACK_COL_MAJOR, 'L', n, full, n) == 0;
  // The Choleski routine's deficiency test on each squared pivot, with the
  // margin.
  for (Index i = 0; accepted && i < n; ++i) {
    const double l = full[i * n + i];
    const double b = S[PackedIndex(i, i)];
    accepted = l * l > kMargin * RelativePrecision * std::fabs(100.0 * b);
  }
  if (!accepted) return SymPackedFactor(S, n, kPackedInverse, nullptr, nullptr);
  FirstDeficientPivot = 0;
  LAPACKE_dpotri_work(LAPACK_COL_MAJOR, 'L', n, full, n);
  for (Index i = 0; i < n; ++i)
    for (Index j = 0; j <= i; ++j) S[PackedIndex(i, j)] = full[j * n + i];
  return n;
}

int SolveScaledPivot(const double* A, double* b, std::int32_t n, bool transposed) {
  if (n <= 0) return 1;
  // Implicit scaling by the row norms is partial pivoting of the scaled
  // rows: D A = P L U with D the reciprocal norms.
  std::vector<double> scale(static_cast<std::size_t>(n));
  const WorkBlock block(n);
  double* da = block.data();
  double big = -1.0;
  bool usable = true;
  for (Index i = 0; i < n; ++i) {
    double sum = 0.0;
    for (Index j = 0; j < n; ++j) sum += A[j * n + i] * A[j * n + i];
    const double norm = std::sqrt(sum);
    big = std::max(big, norm);
    usable = usable && norm > 0.0;
    scale[static_cast<std::size_t>(i)] = norm > 0.0 ? 1.0 / norm : 0.0;
  }
  std::vector<lapack_int> pivots(static_cast<std::size_t>(n));
  if (usable) {
    for (Index j = 0; j < n; ++j)
      for (Index i = 0; i < n; ++i) da[j * n + i] = A[j * n + i] * scale[static_cast<std::size_t>(i)];
    usable = LAPACKE_dgetrf_work(LAPACK_COL_MAJOR, n, n, da, n, pivots.data()) == 0;
  }
  // Each pivot unscaled (row `order[j]` of A) against the negligible test
  // of the hand-written factorisation.
  std::vector<Index> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), Index{0});
  for (Index j = 0; usable && j < n; ++j) {
    std::swap(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(pivots[static_cast<std::size_t>(j)] - 1)]);
    const double pivot = da[j * n + j] / scale[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])];
    usable = std::fabs(pivot) > kMargin * big * RelativePrecision;
  }
  if (!usable) {
    std::vector<double> lu(A, A + Cells(n)), work(static_cast<std::size_t>(n)), s(static_cast<std::size_t>(n));
    std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
    std::int32_t sign = 1;
    const int result = LUDecompose(lu.data(), n, perm.data(), s.data(), &sign);
    LUSolve(lu.data(), b, n, perm.data(), work.data(), transposed ? 1 : 0);
    return result;
  }
  if (!transposed) {
    for (Index i = 0; i < n; ++i) b[i] *= scale[static_cast<std::size_t>(i)];
    LAPACKE_dgetrs_work(LAPACK_COL_MAJOR, 'N', n, 1, da, n, pivots.data(), b, n);
    return 1;
  }
  // A' x = b: (D A)' y = b, then x = D y.
  LAPACKE_dgetrs_work(LAPACK_COL_MAJOR, 'T', n, 1, da, n, pivots.data(), b, n);
  for (Index i = 0; i < n; ++i) b[i] *= scale[static_cast<std::size_t>(i)];
  return 1;
}

std::int32_t SymEigenDecreasing(const double* S, std::int32_t n, double* values, double* vectors) {
  if (n <= 0) return 0;
  const WorkBlock block(n);
  double* z = block.data();
  std::vector<double> w(static_cast<std::size_t>(n));
  for (Index i = 0; i < n; ++i)
    for (Index j = 0; j <= i; ++j) z[j * n + i] = S[PackedIndex(i, j)];
  const lapack_int info = LAPACKE_dsyevd(LAPACK_COL_MAJOR, 'V', 'L', n, z, n, w.data());
  if (info != 0) return info;
  // LAPACK orders them increasing.
  for (Index k = 0; k < n; ++k) {
    const Index from = n - 1 - k;
    values[k] = w[static_cast<std::size_t>(from)];
    std::copy_n(z + from * n, n, vectors + k * n);
  }
  return 0;
}
