// Singular value, QR and symmetric eigen decompositions, null spaces and
// the generalised inverse.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "core/precision/relative_precision.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/matrix_call.h"
#include "language/builtins/matrix_functions.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "numerics/linalg/blocked_solvers.h"
#include "numerics/linalg/svd.h"
#include "numerics/matrix/orthogonalisation.h"

namespace {

using namespace builtin;

// Splits a matrix into factors: singular values, QR, symmetric eigenvectors, a null-space basis,
// and an inverse assembled from singular vectors. CallMatrixDecomposition maps a function code to
// a handler, which copies its argument out of the call, runs a numerical routine on the copy and
// makes the result afterwards. Functions with several factors return a VECTOR of matrices, whose
// elements are dimensioned one by one and then filled. The null space and the inverse share
// RankOf, so both draw the line between zero and non-zero singular values at the same place.
constexpr int kMatrixDecompositionRect = storagemode::kRectangular;

// Element (i, j) moves from j * rows + i to i * cols + j. In a 2 x 3 block, element (0, 2) goes
// from index 4 to index 2.
std::vector<double> Transpose(const std::vector<double>& x, std::int32_t rows, std::int32_t cols) {
  std::vector<double> t(x.size());
  for (std::int32_t j = 0; j < cols; ++j)
    for (std::int32_t i = 0; i < rows; ++i) t[static_cast<std::size_t>(i) * cols + j] = x[static_cast<std::size_t>(j) * rows + i];
  return t;
}

// A = U diag(w) V', U rows x m, V cols x m, m = min(rows, cols), w
// decreasing. The routine wants at least as many rows as columns, so a
// wide A is decomposed through its transpose.
struct Svd {
  std::int32_t m = 0;
  std::vector<double> u, w, v;
};
Svd Decompose(const OperandView& a) {
  Svd s;
  const bool wide = a.cols > a.rows;
  const std::int32_t r = wide ? a.cols : a.rows, c = wide ? a.rows : a.cols;
  std::vector<double> x = Dense(a);
  // From here x is r x c with r >= c: a 2 x 5 argument is now 5 x 2.
  if (wide) x = Transpose(x, a.rows, a.cols);
  s.m = c;
  s.w.resize(static_cast<std::size_t>(c));
  std::vector<double> v(static_cast<std::size_t>(c) * c), work(static_cast<std::size_t>(c));
  // The left factor overwrites x, which is why x is moved into the result below. x is a copy, so
  // the argument keeps its elements.
  SVDDecompose(x.data(), r, c, s.w.data(), v.data(), work.data());
  if (wide) {
    // If A' = P diag(w) Q', then A = Q diag(w) P', so the two factors trade places. A 2 x 5
    // argument gets a 2 x 2 u and a 5 x 2 v.
    s.u = std::move(v);
    s.v = std::move(x);
  } else {
    s.u = std::move(x);
    s.v = std::move(v);
  }
  return s;
}

void MatrixDecompositionSingularValues(MatrixCall& c) {
  const OperandView a = ArgView(c, 0);
  const Svd s = Decompose(a);
  // The factors already sit in their own vectors, so filling the target cannot disturb the input
  // of the decomposition.
  const std::vector<MATRIX*> out = ReturnMatrices(c, 3);
  const std::int32_t rows[3] = {a.rows, s.m, a.cols}, cols[3] = {s.m, 1, s.m};
  const std::vector<double>* parts[3] = {&s.u, &s.w, &s.v};
  for (int k = 0; k < 3; ++k) {
    auto* x = static_cast<double*>(out[k]->Dimension(rows[k], cols[k]));
    if (!parts[k]->empty()) std::memcpy(x, parts[k]->data(), parts[k]->size() * sizeof(double));
  }
}

void Qr(MatrixCall& c) {
  const OperandView a = ArgView(c, 0);
  const std::int32_t m = a.rows, n = a.cols;
  // A wide matrix has more than m * m elements and would overrun the work copy below.
  if (m < n) RaiseError(603, m, n, "%QRDECOMP", "MxN, M>=N");
  // An m x m work copy whose first columns are A gives a square Q.
  std::vector<double> work(static_cast<std::size_t>(m) * m, 0.0);
  const std::vector<double> x = Dense(a);
  // Both blocks run by columns, so A fills the first n columns and the rest stay zero: for 3 x 2,
  // 6 of the 9 entries.
  std::copy(x.begin(), x.end(), work.begin());
  std::vector<double> q(work.size()), r(work.size()), tau(static_cast<std::size_t>(m)), scratch(static_cast<std::size_t>(m));
  QRDecompose(work.data(), m, m, q.data(), r.data(), tau.data(), scratch.data());
  const std::vector<MATRIX*> out = ReturnMatrices(c, 2);
  auto* qx = static_cast<double*>(out[0]->Dimension(m, m));
  if (!q.empty()) std::memcpy(qx, q.data(), q.size() * sizeof(double));
  auto* rx = static_cast<double*>(out[1]->Dimension(m, n));
  // The first n columns of r belong to A; those that come from the zero padding are dropped.
  if (m > 0 && n > 0) std::memcpy(rx, r.data(), static_cast<std::size_t>(m) * n * sizeof(double));
}

// Eigenvalues decreasing with their vectors; an iteration that does not
// converge stops with error 1509.
void MatrixDecompositionEigen(MatrixCall& c) {
  const OperandView s = ArgView(c, 0);
  RequireSquare(s, "%EIGDECOMP");
  const std::int32_t n = s.rows;
  std::vector<double> values(static_cast<std::size_t>(n)), vectors(static_cast<std::size_t>(n) * n);
  // Just the lower triangle enters, so a square RECTANGULAR is accepted and its elements above the
  // diagonal have no effect.
  const std::int32_t failed = SymEigenDecreasing(Packed(s).data(), n, values.data(), vectors.data());
  // This test comes before ReturnMatrices, so a failed iteration leaves the target as it was.
  if (failed != 0) RaiseError(1509, "%EIGDECOMP", failed);
  const std::vector<MATRIX*> out = ReturnMatrices(c, 2);
  auto* vx = static_cast<double*>(out[0]->Dimension(n, 1));
  if (n > 0) std::memcpy(vx, values.data(), values.size() * sizeof(double));
  auto* ex = static_cast<double*>(out[1]->Dimension(n, n));
  if (n > 0) std::memcpy(ex, vectors.data(), vectors.size() * sizeof(double));
}

// Singular values at or below |w1| times the relative precision count as 0.
std::int32_t RankOf(const std::vector<double>& w) {
  if (w.empty()) return 0;
  // w is decreasing, so w[0] sets the scale and the values counted are the leading ones, as the
  // callers assume. An all-zero matrix has limit 0, and the strict comparison gives it rank 0.
  const double limit = std::fabs(w[0]) * RelativePrecision;
  return static_cast<std::int32_t>(std::count_if(w.begin(), w.end(), [limit](double x) { return x > limit; }));
}

// The orthonormal complement of the longer dimension's space: the last
// c - rank right singular vectors of the wide form of A (c its columns).
void NullSpace(MatrixCall& c) {
  const OperandView a = ArgView(c, 0);
  std::vector<double> x = Dense(a);
  std::int32_t rows = a.rows, cols = a.cols;
  if (cols < rows) {
    x = Transpose(x, rows, cols);
    std::swap(rows, cols);
  }
  std::vector<double> w(static_cast<std::size_t>(cols)), v(static_cast<std::size_t>(cols) * cols),
      work(static_cast<std::size_t>(cols));
  // Called directly because Decompose keeps min(rows, cols) right vectors, while the complement
  // needs the full cols x cols v.
  SVDDecompose(x.data(), rows, cols, w.data(), v.data(), work.data());
  const std::int32_t rank = RankOf(w);
  // Skips the first rank columns of v. A 2 x 5 matrix of rank 2 starts at offset 10 and returns 5
  // x 3; a square one of full rank returns no columns.
  ReturnDense(c, kMatrixDecompositionRect, cols, cols - rank, v.data() + static_cast<std::size_t>(rank) * cols);
}

// Adds up v_k u_k' / w_k over the singular values that count, which gives a cols x rows result.
void GeneralisedInverse(MatrixCall& c) {
  const OperandView a = ArgView(c, 0);
  const Svd s = Decompose(a);
  const std::int32_t rank = RankOf(s.w);
  std::vector<double> g(static_cast<std::size_t>(a.cols) * a.rows, 0.0);
  for (std::int32_t k = 0; k < rank; ++k) {
    // k stays below the rank, so w[k] is above a limit that is at least 0 and the division is
    // defined.
    const double f = 1.0 / s.w[k];
    for (std::int32_t j = 0; j < a.rows; ++j) {
      const double ujk = s.u[static_cast<std::size_t>(k) * a.rows + j] * f;
      if (ujk == 0.0) continue;
      for (std::int32_t i = 0; i < a.cols; ++i)
        g[static_cast<std::size_t>(j) * a.cols + i] += s.v[static_cast<std::size_t>(k) * a.cols + i] * ujk;
    }
  }
  // A result that is not square cannot be SYMMETRIC, so the target's kind matters just for a
  // square A.
  ReturnDense(c, a.rows == a.cols ? TargetKind(c, kMatrixDecompositionRect) : kMatrixDecompositionRect, a.cols, a.rows, g.data());
}

}  // namespace

// Returns false with the call untouched when the code belongs to another group.
bool CallMatrixDecomposition(int code, MatrixCall& c) {
  switch (code) {
    case BuiltinCode("%QRDECOMP"): Qr(c); return true;
    case BuiltinCode("%EIGDECOMP"): MatrixDecompositionEigen(c); return true;
    case BuiltinCode("%SVDECOMP"): MatrixDecompositionSingularValues(c); return true;
    case BuiltinCode("%NULLSPACE"): case BuiltinCode("%PERP"): NullSpace(c); return true;
    case BuiltinCode("%GINV"): GeneralisedInverse(c); return true;
    default: return false;
  }
}
