// Determinants, Choleski factors and their relatives, and linear systems.
#include <cmath>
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
#include "numerics/linalg/blocked_solvers.h"
#include "numerics/matrix/blanchard_quah.h"
#include "numerics/matrix/orthogonalisation.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

using namespace builtin;

// Inverts and factors matrices, takes determinants and solves linear systems.
// CallMatrixFactorFunction picks one handler per code. Symmetric and triangular work runs on a
// packed lower triangle, general work on full blocks by columns. Most handlers compute in local
// vectors and hand over a dense block at the end, while the inverse can also be written directly
// into the result matrix. Rank deficiency is answered per function: a warning with a result, an
// error, a zero or a missing value.
constexpr int kMatrixFactorRect = storagemode::kRectangular, kSym = typekind::kSymmetric;

// SYMMETRIC: the Choleski inverse, generalised (with warning 614) when the
// matrix is deficient. Other kinds: the row-pivoted inverse of a full copy,
// error 614 on a pivot below its limit; the result takes the argument's
// kind.
void MatrixFactorInverse(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  if (v.rows != v.cols) RaiseError(603, v.rows, v.cols, "INV", "NxN");
  const std::int32_t n = v.rows;
  if (v.kind == kSym) {
    MATRIX* out = Result(c, kSym, n, n);
    auto* x = static_cast<double*>(out->Data());
    // The triangle, 6 elements for n = 3, is copied into the result and inverted there. Result
    // never returns an argument, so the two blocks do not overlap.
    if (n > 0) std::memcpy(x, v.data, static_cast<std::size_t>(PackedSize(n)) * sizeof(double));
    // The routine returns the rank. Below n the generalised inverse is still returned, with the
    // warning.
    if (n > 0 && SymPackedInverseBlocked(x, n) < n) ReportWarning(614);
    return ReturnMatrix(c, out);
  }
  // A variable assigned at once is written only when the inverse exists:
  // straight into its storage when it keeps its shape, else from a copy.
  const bool keepsShape = !c.target || (c.target->Rows() == n && c.target->Cols() == n);
  if (v.kind != kMatrixFactorRect || !keepsShape) {
    std::vector<double> x = Dense(v);
    // Inverts the copy in place. The error is raised before ReturnDense, so the target keeps its
    // old shape and contents when there is no inverse.
    if (n > 0 && InvertRowPivoted(x.data(), x.data(), n, nullptr) != 0) RaiseError(614);
    return ReturnDense(c, v.kind, n, n, x.data());
  }
  // Declared outside the branch because a may point into it until the inversion is done.
  std::vector<double> copy;
  const double* a = static_cast<const double*>(v.data);
  if (v.transposed) {
    copy = Dense(v);
    a = copy.data();
  }
  MATRIX* out = Result(c, kMatrixFactorRect, n, n);
  if (n > 0 && InvertRowPivoted(a, static_cast<double*>(out->Data()), n, nullptr) != 0) RaiseError(614);
  ReturnMatrix(c, out);
}

// The Choleski factor L of S (S = L L'), or L^-1 when the INV that follows
// was taken, as a lower-triangular RECTANGULAR.
void Decomp(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  RequireSymmetric(v, "%DECOMP");
  std::vector<double> s = Packed(v);
  // Works in place on the packed copy; the mode alone decides whether s ends up holding L or its
  // inverse.
  SymPackedFactor(s.data(), v.rows, c.takesInverse ? kPackedFactorInvert : kPackedFactor, nullptr, nullptr);
  ReturnDense(c, kMatrixFactorRect, v.rows, v.rows, DenseOfPacked(s.data(), v.rows, false).data());
}

void Det(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  RequireSquare(v, "%DET");
  // Tested first, so a missing element gives a missing determinant and never enters a
  // factorisation.
  if (AnyMissing(v)) return ReturnReal(c, NAValue);
  if (v.kind == kSym) {
    std::vector<double> s = Packed(v);
    double logdet = 0.0;
    const std::int32_t rank = SymPackedFactor(s.data(), v.rows, kPackedFactor, &logdet, nullptr);
    // The factorisation delivers the logarithm, so a full-rank matrix with logdet = log 6 returns
    // 6 up to rounding. Below full rank logdet is not used.
    return ReturnReal(c, rank == v.rows ? std::exp(logdet) : 0.0);
  }
  // The routine gets a dense copy of its own, which lasts until the call returns.
  ReturnReal(c, DeterminantRowPivoted(Dense(v).data(), v.rows));
}

void LogDet(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  // An empty matrix counts as missing here, before any factorisation.
  if (AnyMissing(v) || v.rows == 0) return ReturnReal(c, NAValue);
  std::vector<double> s = Packed(v);
  double logdet = 0.0;
  const std::int32_t rank = SymPackedFactor(s.data(), v.rows, kPackedFactor, &logdet, nullptr);
  // Below full rank the result is missing, where %DET returns 0 for a SYMMETRIC argument.
  ReturnReal(c, rank == v.rows ? logdet : NAValue);
}

void LowerOuter(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::vector<double> l = Packed(v);
  std::vector<double> out(l.size());
  LowerPackedTimesTranspose(l.data(), out.data(), v.rows);
  // ReturnDense expects a full block even for a SYMMETRIC result, so the packed product is
  // mirrored first.
  ReturnDense(c, kSym, v.rows, v.rows, DenseOfPacked(out.data(), v.rows, true).data());
}

void LowerInverse(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  std::vector<double> l = Packed(v);
  // Inverts in place on the lower triangle alone; what the argument holds above its diagonal has
  // no influence.
  SymPackedFactor(l.data(), v.rows, kPackedInvertLower, nullptr, nullptr);
  ReturnDense(c, kMatrixFactorRect, v.rows, v.rows, DenseOfPacked(l.data(), v.rows, false).data());
}

void PsdFactor(MatrixCall& c) {
  const OperandView s = ArgView(c, 0), order = ArgView(c, 1);
  RequireSymmetric(s, "%PSDFACTOR");
  const std::int32_t n = s.rows;
  // The ordering needs one entry per row of S, as a row or a column, because IntegerVector reads
  // it as a single line.
  if (Length(order) != n || !VectorShaped(order)) RaiseError(602, n, n, order.rows, order.cols, "%PSDFACTOR");
  const std::vector<std::int32_t> index = IntegerVector(order);
  std::vector<double> out(static_cast<std::size_t>(n) * n, 0.0);
  CholeskyPermuted(Packed(s).data(), n, out.data(), index.data());
  ReturnDense(c, kMatrixFactorRect, n, n, out.data());
}

void PsdDiag(MatrixCall& c) {
  const OperandView s = ArgView(c, 0), reference = ArgView(c, 1);
  RequireSymmetric(s, "%PSDDIAG");
  const std::int32_t n = s.rows;
  std::vector<double> work = Packed(s), out(static_cast<std::size_t>(n) * n);
  std::vector<std::int32_t> flags(static_cast<std::size_t>(n));
  std::vector<double> ref;
  // The reference counts just when it is n x n. With another shape ref stays empty and the routine
  // gets a null pointer in its place.
  if (reference.rows == n && reference.cols == n) ref = Packed(reference);
  FactorPSD(work.data(), n, out.data(), ref.empty() ? nullptr : ref.data(), flags.data());
  ReturnDense(c, kMatrixFactorRect, n, n, out.data());
}

void GsOrtho(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  std::vector<double> x = Dense(v), work(static_cast<std::size_t>(v.rows));
  // Orthogonalises the dense copy in place, so the result has the argument's shape; work holds one
  // column.
  GramSchmidt(x.data(), v.rows, v.cols, work.data());
  ReturnDense(c, kMatrixFactorRect, v.rows, v.cols, x.data());
}

void BqFactor(MatrixCall& c) {
  const OperandView s = ArgView(c, 0), ls = ArgView(c, 1);
  RequireSquare(ls, "%BQFACTOR");
  // ls is known to be square by now, so equal shapes also prove s square before Packed reads its
  // triangle.
  if (s.rows != ls.rows || s.cols != ls.cols) RaiseError(602, s.rows, s.cols, ls.rows, ls.cols, "%BQFACTOR");
  std::vector<double> f(static_cast<std::size_t>(ls.rows) * ls.rows);
  BlanchardQuahFactor(Packed(s).data(), Dense(ls).data(), f.data(), ls.rows);
  ReturnDense(c, kMatrixFactorRect, ls.rows, ls.rows, f.data());
}

// A x = b by LU with the scaled pivot; a transposed A solves its own
// transposed system from its stored block. A singular A is reported by
// warning 614; the result stands.
void Solve(MatrixCall& c) {
  const OperandView a = ArgView(c, 0), b = ArgView(c, 1);
  RequireSquare(a, "%SOLVE");
  const std::int32_t n = a.rows;
  if (Length(b) != n || !VectorShaped(b)) RaiseError(602, a.rows, a.cols, b.rows, b.cols, "%SOLVE");
  // Other kinds go through Dense below, which already yields the elements as the view shows them,
  // so the flag applies to RECTANGULAR storage alone.
  const bool transposed = a.transposed && a.kind == kMatrixFactorRect;
  std::vector<double> x(static_cast<std::size_t>(n));
  // x starts as the right-hand side and is overwritten with the solution, so b itself is not
  // changed.
  for (std::int32_t k = 0; k < n; ++k) x[k] = VectorAt(b, k);
  // A RECTANGULAR is read in place, transposed or not.
  std::vector<double> copy;
  const double* stored = static_cast<const double*>(a.data);
  if (a.kind != kMatrixFactorRect) {
    copy = Dense(a);
    stored = copy.data();
  }
  if (SolveScaledPivot(stored, x.data(), n, transposed) == 0) ReportWarning(614);
  // The solution is a column VECTOR even when b was a row.
  ReturnDense(c, storagemode::kVector, n, 1, x.data());
}

}  // namespace

// Returns false for a code outside this group; otherwise the handler has run and its result is in
// the call.
bool CallMatrixFactorFunction(int code, MatrixCall& c) {
  switch (code) {
    case BuiltinCode("INV"): MatrixFactorInverse(c); return true;
    case BuiltinCode("%DECOMP"): Decomp(c); return true;
    case BuiltinCode("%PSDFACTOR"): PsdFactor(c); return true;
    case BuiltinCode("%PSDDIAG"): PsdDiag(c); return true;
    case BuiltinCode("%BQFACTOR"): BqFactor(c); return true;
    case BuiltinCode("%SOLVE"): Solve(c); return true;
    case BuiltinCode("%GSORTHO"): GsOrtho(c); return true;
    case BuiltinCode("%LTOUTERXX"): LowerOuter(c); return true;
    case BuiltinCode("%LTINV"): LowerInverse(c); return true;
    case BuiltinCode("%DET"): Det(c); return true;
    case BuiltinCode("%LOGDETXX"): LogDet(c); return true;
    default: return false;
  }
}
