// Sweeps, cross products and quadratic forms, Kronecker products,
// structure matrices, covariance conversions and the state-space
// initialisations.
#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/matrix_call.h"
#include "language/builtins/matrix_functions.h"
#include "language/values/matrix_kernels.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "numerics/matrix/ergodic_variance.h"
#include "numerics/matrix/qz_work.h"
#include "numerics/matrix/structure_matrices.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

using namespace builtin;

constexpr int kRect = storagemode::kRectangular, kSym = typekind::kSymmetric, kVec = storagemode::kVector;

std::size_t Cells(std::int32_t r, std::int32_t c) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(c); }

// out (m x n) = op(a) op(b), all by columns.
void Gemm(bool ta, bool tb, std::int32_t m, std::int32_t n, std::int32_t k, const double* a, std::int32_t lda,
          const double* b, std::int32_t ldb, double* out) {
  if (m == 0 || n == 0) return;
  if (k == 0) {
    std::fill_n(out, Cells(m, n), 0.0);
    return;
  }
  cblas_dgemm(CblasColMajor, ta ? CblasTrans : CblasNoTrans, tb ? CblasTrans : CblasNoTrans, m, n, k, 1.0, a,
              std::max(lda, 1), b, std::max(ldb, 1), 0.0, out, std::max(m, 1));
}

// Sweeps of a square RECTANGULAR on listed 1-based pivots.
void Sweep(MatrixCall& c, const std::vector<std::int32_t>& pivots) {
  const OperandView v = ArgView(c, 0);
  if (v.kind != kRect) RaiseError(607, "%SWEEP", "RECTANGULAR");
  if (v.rows != v.cols) RaiseError(603, v.rows, v.cols, "%SWEEP", "NxN");
  for (const std::int32_t k : pivots)
    if (k < 1 || k > v.rows) RaiseError(1501, "pivot", k, 1, v.rows);
  std::vector<double> x = Dense(v);
  for (const std::int32_t k : pivots) SweepPivot(x.data(), v.rows, k - 1);
  ReturnDense(c, kRect, v.rows, v.cols, x.data());
}

// A'A or AA' as SYMMETRIC; a SYMMETRIC A gives the RECTANGULAR A A. The
// symmetric rank-k product does half the multiply-adds of a general one,
// and the two triangles of its result agree exactly.
void CrossProduct(MatrixCall& c, bool inner) {
  const OperandView v = ArgView(c, 0);
  const std::int32_t n = inner ? v.cols : v.rows, k = inner ? v.rows : v.cols;
  // A result too large is refused with its size before anything is made.
  const std::size_t cells = ResultCells(n, n);
  std::vector<double> copy;
  const double* x = static_cast<const double*>(v.data);
  if (v.elementType != typeid_::kReal || v.transposed || (v.kind != kVec && v.kind != kRect)) {
    copy = Dense(v);
    x = copy.data();
  }
  // A RECTANGULAR variable assigned the result takes it straight away.
  MATRIX* out = Result(c, v.kind == kSym ? kRect : TargetKind(c, kSym), n, n);
  const bool packed = out->StorageMode() != kRect && out->StorageMode() != kVec;
  // The upper triangle by columns: straight into a RECTANGULAR result.
  std::vector<double> work(packed ? cells : 0);
  double* upper = packed ? work.data() : static_cast<double*>(out->Data());
  if (n > 0 && k == 0) std::fill_n(upper, cells, 0.0);
  if (n > 0 && k > 0)
    cblas_dsyrk(CblasColMajor, CblasUpper, inner ? CblasTrans : CblasNoTrans, n, k, 1.0, x, std::max(v.rows, 1), 0.0,
                upper, n);
  if (packed) {
    // Row i of the lower triangle is the top of column i of the upper one.
    auto* y = static_cast<double*>(out->Data());
    for (std::int32_t i = 0; i < n; ++i)
      std::copy_n(upper + Cells(i, n), i + 1, y + PackedIndex(i, 0));
  } else {
    // The lower triangle mirrored by tiles, which stay in the cache while
    // their columns are read across.
    constexpr std::int32_t kTile = 64;
    for (std::int32_t jt = 0; jt < n; jt += kTile)
      for (std::int32_t it = jt; it < n; it += kTile)
        for (std::int32_t j = jt; j < std::min(jt + kTile, n); ++j)
          for (std::int32_t i = std::max(it, j + 1); i < std::min(it + kTile, n); ++i)
            upper[Cells(j, n) + i] = upper[Cells(i, n) + j];
  }
  ReturnMatrix(c, out);
}

void QuadraticForm(MatrixCall& c) {
  const OperandView a = ArgView(c, 0), x = ArgView(c, 1);
  RequireVector(x, "%QFORM");
  RequireSquare(a, "%QFORM");
  if (a.cols != Length(x)) RaiseError(602, a.rows, a.cols, Length(x), 1, "%QFORM");
  double sum = 0.0;
  for (std::int32_t j = 0; j < a.cols; ++j)
    for (std::int32_t i = 0; i < a.rows; ++i) sum += VectorAt(x, i) * ViewReal(a, i, j) * VectorAt(x, j);
  ReturnReal(c, sum);
}

// x'S^-1 x; %NDFTEST receives the rank of S.
void InverseQuadraticForm(MatrixCall& c) {
  const OperandView s = ArgView(c, 0), x = ArgView(c, 1);
  RequireVector(x, "%QFORMINV");
  RequireSquare(s, "%QFORMINV");
  if (s.cols != Length(x)) RaiseError(602, s.rows, s.cols, Length(x), 1, "%QFORMINV");
  std::vector<double> packed = Packed(s), y(static_cast<std::size_t>(s.rows));
  for (std::int32_t k = 0; k < s.rows; ++k) y[k] = VectorAt(x, k);
  std::int32_t rank = 0;
  const double q = SymPackedInvQuadForm(packed.data(), y.data(), s.rows, &rank);
  SetReservedScalar("%NDFTEST", &rank);
  ReturnReal(c, q);
}

void DiagonalQuadraticForm(MatrixCall& c) {
  const OperandView d = ArgView(c, 0), x = ArgView(c, 1);
  CheckConformable(d, x, conform::kSameShapeOrVectors, "%QFORMD");
  double sum = 0.0;
  for (std::int32_t k = 0; k < Length(d); ++k) {
    const double a = VectorAt(d, k), b = VectorAt(x, k);
    if (!IsNA(a) && !IsNA(b)) sum += a * b * b;
  }
  ReturnReal(c, sum);
}

// B'AB, or its diagonal.
void MatrixQuadraticForm(MatrixCall& c, bool diagonalOnly) {
  const OperandView a = ArgView(c, 0), b = ArgView(c, 1);
  const char* name = diagonalOnly ? "%MQFORMDIAG" : "%MQFORM";
  RequireSquare(a, name);
  if (a.cols != b.rows) RaiseError(602, a.rows, a.cols, b.rows, b.cols, name);
  const std::vector<double> ax = Dense(a), bx = Dense(b);
  const std::int32_t n = a.rows, k = b.cols;
  std::vector<double> ab(Cells(n, k)), out(Cells(k, k));
  Gemm(false, false, n, k, n, ax.data(), n, bx.data(), n, ab.data());
  if (diagonalOnly) {
    std::vector<double> d(static_cast<std::size_t>(k), 0.0);
    for (std::int32_t j = 0; j < k; ++j)
      for (std::int32_t i = 0; i < n; ++i) d[j] += bx[Cells(j, n) + i] * ab[Cells(j, n) + i];
    return ReturnDense(c, kVec, k, 1, d.data());
  }
  Gemm(true, false, k, k, n, bx.data(), n, ab.data(), n, out.data());
  ReturnDense(c, a.kind == kSym ? kSym : kRect, k, k, out.data());
}

void Trace(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  RequireSquare(v, "%TRACE");
  double sum = 0.0;
  for (std::int32_t k = 0; k < v.rows; ++k) sum += ViewReal(v, k, k);
  ReturnReal(c, sum);
}

void Kronecker(MatrixCall& c) {
  const OperandView a = ArgView(c, 0), b = ArgView(c, 1);
  // Counted at full width: the product of two sizes may not fit.
  std::vector<double> out(ResultCells(std::int64_t{a.rows} * b.rows, std::int64_t{a.cols} * b.cols));
  const std::int32_t rows = a.rows * b.rows, cols = a.cols * b.cols;
  for (std::int32_t j = 0; j < a.cols; ++j)
    for (std::int32_t i = 0; i < a.rows; ++i) {
      const double x = ViewReal(a, i, j);
      for (std::int32_t l = 0; l < b.cols; ++l)
        for (std::int32_t k = 0; k < b.rows; ++k)
          out[Cells(j * b.cols + l, rows) + i * b.rows + k] = x * ViewReal(b, k, l);
    }
  ReturnDense(c, kRect, rows, cols, out.data());
}

// (A kron B) M without the Kronecker product: for each column m of M,
// read as the cB x cA matrix X, the result column is vec(B X A').
void KroneckerMultiply(MatrixCall& c) {
  const OperandView a = ArgView(c, 0), b = ArgView(c, 1), m = ArgView(c, 2);
  if (a.cols * b.cols != m.rows) RaiseError(602, a.rows * b.rows, a.cols * b.cols, m.rows, m.cols, "%KRONMULT");
  const std::vector<double> ax = Dense(a), bx = Dense(b), mx = Dense(m);
  const std::int32_t rows = a.rows * b.rows;
  std::vector<double> out(Cells(rows, m.cols)), bm(Cells(b.rows, a.cols));
  for (std::int32_t col = 0; col < m.cols; ++col) {
    Gemm(false, false, b.rows, a.cols, b.cols, bx.data(), b.rows, mx.data() + Cells(col, m.rows), b.cols, bm.data());
    Gemm(false, true, b.rows, a.rows, a.cols, bm.data(), b.rows, ax.data(), a.rows, out.data() + Cells(col, rows));
  }
  ReturnDense(c, kRect, rows, m.cols, out.data());
}

// (A kron I) B, I of order rows(B) / n: block row i of the result is the
// sum over j of A(i, j) times block row j of B.
void KroneckerIdentity(MatrixCall& c) {
  const OperandView a = ArgView(c, 0), b = ArgView(c, 1);
  RequireSquare(a, "%KRONID");
  const std::int32_t n = a.rows;
  if (n == 0 || b.rows % n != 0) RaiseError(602, a.rows, a.cols, b.rows, b.cols, "%KRONID");
  const std::int32_t m = b.rows / n;
  const std::vector<double> bx = Dense(b);
  std::vector<double> out(Cells(b.rows, b.cols), 0.0);
  for (std::int32_t col = 0; col < b.cols; ++col)
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j < n; ++j) {
        const double x = ViewReal(a, i, j);
        for (std::int32_t k = 0; k < m; ++k) out[Cells(col, b.rows) + i * m + k] += x * bx[Cells(col, b.rows) + j * m + k];
      }
  ReturnDense(c, kRect, b.rows, b.cols, out.data());
}

void Structure(MatrixCall& c, int code) {
  static const char* const kNames[] = {"%DNN", "%DNNINV", "%LNN", "%LNNX", "%KNN", "%SKEWNN"};
  const std::int32_t n = c.a[0].value.integer;
  if (n < 1) RaiseError(608, kNames[code - BuiltinCode("%DNN")]);
  // Counted at full width: n^2 wraps for n above 46340, and the product
  // of the two sizes is checked before anything is made.
  const std::int64_t wide = n;
  const std::int64_t sq = wide * wide, half = wide * (wide + 1) / 2, strict = wide * (wide - 1) / 2;
  std::int64_t rows = sq, cols = half;
  void (*make)(double*, std::int32_t) = DuplicationMatrix;
  switch (code) {
    case BuiltinCode("%DNNINV"): rows = half, cols = sq, make = DuplicationPseudoInverse; break;
    case BuiltinCode("%LNN"): rows = half, cols = sq, make = EliminationMatrix; break;
    case BuiltinCode("%LNNX"): rows = strict, cols = sq, make = StrictEliminationMatrix; break;
    case BuiltinCode("%KNN"): rows = sq, cols = sq, make = CommutationMatrix; break;
    case BuiltinCode("%SKEWNN"): rows = sq, cols = strict, make = SkewDuplicationMatrix; break;
    default: break;
  }
  std::vector<double> out(ResultCells(rows, cols), 0.0);
  make(out.data(), n);
  ReturnDense(c, kRect, static_cast<std::int32_t>(rows), static_cast<std::int32_t>(cols), out.data());
}

void CovarianceToCorrelation(MatrixCall& c) {
  const OperandView s = ArgView(c, 0);
  RequireSquare(s, "%CVTOCORR");
  std::vector<double> x = Dense(s);
  const std::int32_t n = s.rows;
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i)
      x[Cells(j, n) + i] = i == j ? 1.0 : ViewReal(s, i, j) / (std::sqrt(ViewReal(s, i, i)) * std::sqrt(ViewReal(s, j, j)));
  ReturnDense(c, s.kind == kSym ? kSym : kRect, n, n, x.data());
}

// R(i, j) sqrt(v[i] v[j]) over the lower triangle; with one more variance
// than R's order, R's stored elements are the off-diagonal correlations of
// a matrix with a unit diagonal.
void CorrelationToCovariance(MatrixCall& c) {
  const OperandView r = ArgView(c, 0), v = ArgView(c, 1);
  const std::int32_t len = Length(v);
  const bool bordered = r.rows == r.cols && len == r.rows + 1;
  if (!bordered && r.cols != len) RaiseError(602, r.rows, r.cols, v.rows, v.cols, "%CORRTOCV");
  const std::int32_t n = bordered ? len : r.rows;
  const std::vector<double> stored = Packed(r);
  std::vector<double> out(static_cast<std::size_t>(PackedSize(n)));
  std::size_t next = 0;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      double factor = 0.0;
      if (bordered) {
        factor = i == j ? 1.0 : stored[next++];
      } else {
        factor = ViewReal(r, i, j);
      }
      out[PackedIndex(i, j)] = factor * std::sqrt(VectorAt(v, i) * VectorAt(v, j));
    }
  ReturnDense(c, kSym, n, n, DenseOfPacked(out.data(), n, true).data());
}

void Stereo(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::int32_t n = Length(v);
  double vv = 0.0;
  for (std::int32_t k = 0; k < n; ++k) vv += VectorAt(v, k) * VectorAt(v, k);
  std::vector<double> out(static_cast<std::size_t>(n) + 1);
  for (std::int32_t k = 0; k < n; ++k) out[k] = 2.0 * VectorAt(v, k) / (1.0 + vv);
  out[n] = (vv - 1.0) / (vv + 1.0);
  ReturnDense(c, kVec, n + 1, 1, out.data());
}

// The finite stationary variance X = A X A' + Q.
void StationaryVariance(MatrixCall& c) {
  const OperandView a = ArgView(c, 0), q = ArgView(c, 1);
  RequireSquare(a, "%PSDINIT");
  if (q.rows != a.rows || q.cols != a.cols) RaiseError(602, a.rows, a.cols, q.rows, q.cols, "%PSDINIT");
  const std::int32_t n = a.rows;
  std::vector<double> sx(static_cast<std::size_t>(PackedSize(n)));
  QZWork qz;
  AllocQZWork(n, n, &qz);
  SolveErgodicVariance(Dense(a).data(), Packed(q).data(), nullptr, nullptr, n, n, sx.data(), nullptr, nullptr, &qz);
  ReturnDense(c, kSym, n, n, DenseOfPacked(sx.data(), n, true).data());
}

// Finite variance, mean and diffuse variance for the transition A, the
// state shocks F SW F' (SW alone without F) and the constant Z.
void StateSpaceInit(MatrixCall& c) {
  const OperandView a = ArgView(c, 0), sw = ArgView(c, 1), f = ArgView(c, 2), z = ArgView(c, 3);
  RequireSquare(a, "%DLMINIT");
  const std::int32_t n = a.rows;
  const bool withF = f.rows * f.cols > 0;
  if (withF && (f.cols != sw.cols || f.rows != n)) RaiseError(602, f.rows, f.cols, sw.rows, sw.cols, "%DLMINIT");
  if (!withF && (sw.rows != n || sw.cols != n)) RaiseError(602, a.rows, a.cols, sw.rows, sw.cols, "%DLMINIT");
  const bool withZ = z.rows * z.cols > 0;
  if (withZ && Length(z) != n) RaiseError(602, a.rows, a.cols, z.rows, z.cols, "%DLMINIT");
  const std::int32_t m = withF ? f.cols : n;
  std::vector<double> zx(static_cast<std::size_t>(n), 0.0);
  for (std::int32_t k = 0; withZ && k < n; ++k) zx[k] = VectorAt(z, k);
  std::vector<double> sx(static_cast<std::size_t>(PackedSize(n))), sd(sx.size()), mu(static_cast<std::size_t>(n));
  const std::vector<double> fx = withF ? Dense(f) : std::vector<double>();
  QZWork qz;
  AllocQZWork(n, m, &qz);
  SolveErgodicVariance(Dense(a).data(), Packed(sw).data(), withF ? fx.data() : nullptr, withZ ? zx.data() : nullptr,
                       n, m, sx.data(), sd.data(), mu.data(), &qz);
  const std::vector<double> finite = DenseOfPacked(sx.data(), n, true), diffuse = DenseOfPacked(sd.data(), n, true);
  const std::vector<MATRIX*> out = ReturnMatrices(c, 3);
  const std::vector<double>* parts[3] = {&finite, &mu, &diffuse};
  for (int k = 0; k < 3; ++k) {
    auto* x = static_cast<double*>(out[k]->Dimension(n, k == 1 ? 1 : n));
    std::copy(parts[k]->begin(), parts[k]->end(), x);
  }
}

// The leading block of the reordered real Schur form for the roots of A on
// the unit circle.
void UnitRootBlock(MatrixCall& c) {
  const OperandView a = ArgView(c, 0);
  RequireSquare(a, "%DLMGFROMA");
  const std::int32_t n = a.rows;
  QZWork qz;
  AllocQZWork(n, n, &qz);
  QZPrepare(Dense(a).data(), n, &qz);
  std::vector<double> out(Cells(n, n), 0.0);
  const std::int32_t stable = QZReorderStable(out.data(), n, &qz);
  ReturnDense(c, kRect, stable, n, out.data());
}

}  // namespace

bool CallMatrixProductFunction(int code, MatrixCall& c) {
  switch (code) {
    case BuiltinCode("%SWEEP"): Sweep(c, {c.a[1].value.integer}); return true;
    case BuiltinCode("%SWEEPTOP"): {
      std::vector<std::int32_t> pivots;
      const std::int32_t k = c.a[1].value.integer;
      // Checked before the list is made: k may be two billion.
      const std::int32_t rows = ArgView(c, 0).rows;
      if (k < 1 || k > rows) RaiseError(1501, "pivot", k, 1, rows);
      for (std::int32_t p = 1; p <= k; ++p) pivots.push_back(p);
      Sweep(c, pivots);
      return true;
    }
    case BuiltinCode("%SWEEPLIST"): Sweep(c, IntegerVector(ArgView(c, 1))); return true;
    case BuiltinCode("%INNERXX"): CrossProduct(c, true); return true;
    case BuiltinCode("%OUTERXX"): CrossProduct(c, false); return true;
    case BuiltinCode("%QFORM"): QuadraticForm(c); return true;
    case BuiltinCode("%QFORMD"): DiagonalQuadraticForm(c); return true;
    case BuiltinCode("%QFORMINV"): InverseQuadraticForm(c); return true;
    case BuiltinCode("%MQFORM"): MatrixQuadraticForm(c, false); return true;
    case BuiltinCode("%MQFORMDIAG"): MatrixQuadraticForm(c, true); return true;
    case BuiltinCode("%TRACE"): Trace(c); return true;
    case BuiltinCode("%KRONEKER"): Kronecker(c); return true;
    case BuiltinCode("%KRONID"): KroneckerIdentity(c); return true;
    case BuiltinCode("%KRONMULT"): KroneckerMultiply(c); return true;
    case BuiltinCode("%DNN"): case BuiltinCode("%DNNINV"): case BuiltinCode("%LNN"): case BuiltinCode("%LNNX"): case BuiltinCode("%KNN"): case BuiltinCode("%SKEWNN"): Structure(c, code); return true;
    case BuiltinCode("%CVTOCORR"): CovarianceToCorrelation(c); return true;
    case BuiltinCode("%CORRTOCV"): CorrelationToCovariance(c); return true;
    case BuiltinCode("%STEREO"): Stereo(c); return true;
    case BuiltinCode("%PSDINIT"): StationaryVariance(c); return true;
    case BuiltinCode("%DLMINIT"): StateSpaceInit(c); return true;
    case BuiltinCode("%DLMGFROMA"): UnitRootBlock(c); return true;
    default: return false;
  }
}
