#include "estimation/dsge/dsge_solve.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "numerics/linalg/svd.h"
#include "numerics/matrix/lu_decomposition.h"
#include "numerics/matrix/qz_work.h"

namespace {

constexpr double kCutSlack = 1e-7;
constexpr double kExistenceTolerance = 1e-12;
constexpr double kRankTolerance = 1e-10;

using Index = std::ptrdiff_t;
using Vec = std::vector<double>;

Vec Zeros(Index rows, Index cols) { return Vec(static_cast<std::size_t>(std::max<Index>(rows * cols, 1)), 0.0); }

// C (m x n) = alpha op(A) op(B) + beta C, by columns with the given leading
// dimensions; empty products leave C scaled by beta.
void Gemm(bool ta, bool tb, Index m, Index n, Index k, double alpha, const double* A, Index lda, const double* B,
          Index ldb, double beta, double* C, Index ldc) {
  if (m <= 0 || n <= 0) return;
  if (k <= 0) {
    for (Index j = 0; j < n; ++j)
      for (Index i = 0; i < m; ++i) C[j * ldc + i] *= beta;
    return;
  }
  cblas_dgemm(CblasColMajor, ta ? CblasTrans : CblasNoTrans, tb ? CblasTrans : CblasNoTrans, static_cast<int>(m),
              static_cast<int>(n), static_cast<int>(k), alpha, A, static_cast<int>(std::max<Index>(lda, 1)), B,
              static_cast<int>(std::max<Index>(ldb, 1)), beta, C, static_cast<int>(std::max<Index>(ldc, 1)));
}

// X := U^-1 X for an upper triangular U (d x d), X with `cols` columns.
void BackSolve(const double* U, Index d, double* X, Index cols) {
  for (Index c = 0; c < cols; ++c) {
    double* x = X + c * d;
    for (Index i = d - 1; i >= 0; --i) {
      double sum = x[i];
      for (Index j = i + 1; j < d; ++j) sum -= U[j * d + i] * x[j];
      x[i] = sum / U[i * d + i];
    }
  }
}

// X := M^-1 X for a general square M (k x k, copied), X with `cols` columns.
void GeneralSolve(const double* M, Index k, double* X, Index cols) {
  if (k <= 0) return;
  Vec lu(M, M + k * k);
  std::vector<std::int32_t> perm(static_cast<std::size_t>(k));
  Vec scratch(static_cast<std::size_t>(k));
  std::int32_t sign = 0;
  LUDecompose(lu.data(), static_cast<std::int32_t>(k), perm.data(), scratch.data(), &sign);
  for (Index c = 0; c < cols; ++c)
    LUSolve(lu.data(), X + c * k, static_cast<std::int32_t>(k), perm.data(), scratch.data(), 0);
}

// The block of rows r0.. (count rows) and columns c0.. (count cols) of a
// matrix with `ld` rows.
Vec Block(const double* M, Index ld, Index r0, Index rows, Index c0, Index cols) {
  Vec out = Zeros(rows, cols);
  for (Index j = 0; j < cols; ++j)
    for (Index i = 0; i < rows; ++i) out[static_cast<std::size_t>(j * rows + i)] = M[(c0 + j) * ld + r0 + i];
  return out;
}

// The expectational errors that cancel the shocks in the unstable block:
// Phi (stable x unstable) with Q1'Pi = Phi Q2'Pi in the least-squares
// sense. Error 1317 unless every column of Q2'Psi lies in the span of
// Q2'Pi (the largest residual of that projection below 1e-12).
Vec ExistenceTest(const Vec& QtPi, const Vec& QtPsi, Index d, Index stable, Index errors, Index shocks) {
  const Index unstable = d - stable;
  Vec U = Block(QtPi.data(), d, stable, unstable, 0, errors);
  Vec w(static_cast<std::size_t>(std::max<Index>(errors, 1)), 0.0), V = Zeros(errors, errors),
      scratch(static_cast<std::size_t>(std::max<Index>(errors, 1)));
  Index rank = 0;
  if (errors > 0) {
    SVDDecompose(U.data(), static_cast<std::int32_t>(unstable), static_cast<std::int32_t>(errors), w.data(), V.data(),
                 scratch.data());
    const double largest = w[0];
    for (Index k = 0; k < std::min(errors, unstable); ++k)
      if (w[static_cast<std::size_t>(k)] > kRankTolerance * std::max(1.0, largest)) ++rank;
  }
  // Residual of the projection of Q2'Psi on the leading left vectors.
  Vec C = Block(QtPsi.data(), d, stable, unstable, 0, shocks);
  double scale = 1.0;
  for (double c : C) scale = std::max(scale, std::fabs(c));
  Vec coef = Zeros(rank, shocks);
  Gemm(true, false, rank, shocks, unstable, 1.0, U.data(), unstable, C.data(), unstable, 0.0, coef.data(), rank);
  Gemm(false, false, unstable, shocks, rank, -1.0, U.data(), unstable, coef.data(), rank, 1.0, C.data(), unstable);
  for (Index k = 0; k < unstable * shocks; ++k)
    if (!(std::fabs(C[static_cast<std::size_t>(k)]) < kExistenceTolerance * scale)) RaiseError(1317);
  // Phi = Q1'Pi V_r diag(1/w_r) U_r'.
  Vec P1 = Block(QtPi.data(), d, 0, stable, 0, errors);
  Vec VW = Zeros(errors, rank);
  for (Index k = 0; k < rank; ++k)
    for (Index i = 0; i < errors; ++i)
      VW[static_cast<std::size_t>(k * errors + i)] = V[static_cast<std::size_t>(k * errors + i)] / w[static_cast<std::size_t>(k)];
  Vec P1VW = Zeros(stable, rank);
  Gemm(false, false, stable, rank, errors, 1.0, P1.data(), stable, VW.data(), errors, 0.0, P1VW.data(), stable);
  Vec phi = Zeros(stable, unstable);
  Gemm(false, true, stable, unstable, rank, 1.0, P1VW.data(), stable, U.data(), unstable, 0.0, phi.data(), stable);
  return phi;
}

}  // namespace

void SolveDsgeQZ(std::int32_t dim, std::int32_t errorCount, std::int32_t shockCount, const double* gamma0,
                 const double* gamma1, const double* pi, const double* psi, const double* kappa, double cut, bool trace,
                 DsgeSolution& out) {
  const Index d = dim, errors = errorCount, shocks = shockCount;
  out.states = dim;
  out.shocks = shockCount;
  out.forward = false;
  QZWork qz;
  AllocQZWork(dim, 0, &qz);
  if (QZSchurOfPencil(gamma1, gamma0, dim, &qz) != 0) RaiseError(1317);
  out.roots.assign(static_cast<std::size_t>(d), 0.0);
  Index stable = 0;
  for (Index i = 0; i < d; ++i) {
    const double modulus = std::hypot(qz.alphaRe[i], qz.alphaIm[i]);
    out.roots[static_cast<std::size_t>(i)] = qz.beta[i] == 0.0 ? NAValue : modulus / qz.beta[i];
    qz.select[i] = modulus < (cut + kCutSlack) * qz.beta[i] ? 1 : 0;
    stable += qz.select[i];
    if (trace) PrintOutput("Root %ld %lg %lg\n", static_cast<long>(i + 1), modulus, qz.beta[i]);
  }
  if (stable > 0 && stable < d) {
    std::int32_t selected = 0;
    if (QZMoveSelectedFirst(dim, &qz, &selected) != 0) RaiseError(1317);
    stable = selected;
  }
  const Index unstable = d - stable;
  out.unstable = static_cast<std::int32_t>(unstable);
  const double* S = qz.H;  // from Gamma1
  const double* T = qz.T;  // from Gamma0, upper triangular
  Vec QtPsi = Zeros(d, shocks), QtPi = Zeros(d, errors), Qtk = Zeros(d, 1);
  Gemm(true, false, d, shocks, d, 1.0, qz.Q, d, psi, d, 0.0, QtPsi.data(), d);
  Gemm(true, false, d, errors, d, 1.0, qz.Q, d, pi, d, 0.0, QtPi.data(), d);
  Gemm(true, false, d, 1, d, 1.0, qz.Q, d, kappa, d, 0.0, Qtk.data(), d);

  // H w(t) = R w(t-1) + P z(t) + c in the Schur coordinates w = Z'y.
  Vec H(T, T + d * d), X = Zeros(d, d + shocks + 1);
  double* R = X.data();
  double* P = R + d * d;
  double* c = P + d * shocks;
  std::copy(S, S + d * d, R);
  std::copy(QtPsi.begin(), QtPsi.begin() + d * shocks, P);
  std::copy(Qtk.begin(), Qtk.begin() + d, c);
  if (unstable > 0) {
    const Vec phi = ExistenceTest(QtPi, QtPsi, d, stable, errors, shocks);
    // Stable rows less Phi times the unstable rows: no expectational error
    // is left in them.
    auto eliminate = [&](double* M, Index cols, Index ld) {
      Vec lower = Block(M, ld, stable, unstable, 0, cols);
      Gemm(false, false, stable, cols, unstable, -1.0, phi.data(), stable, lower.data(), unstable, 1.0, M, ld);
    };
    eliminate(H.data(), d, d);
    eliminate(R, d, d);
    eliminate(P, shocks, d);
    eliminate(c, 1, d);
    // The unstable block at its expected value: the constant solution.
    Vec TS = Zeros(unstable, unstable);
    for (Index j = 0; j < unstable; ++j)
      for (Index i = 0; i < unstable; ++i)
        TS[static_cast<std::size_t>(j * unstable + i)] = T[(stable + j) * d + stable + i] - S[(stable + j) * d + stable + i];
    Vec c2 = Block(Qtk.data(), d, stable, unstable, 0, 1);
    GeneralSolve(TS.data(), unstable, c2.data(), 1);
    for (Index i = stable; i < d; ++i) {
      for (Index j = 0; j < d; ++j) {
        H[j * d + i] = i == j ? 1.0 : 0.0;
        R[j * d + i] = 0.0;
      }
      for (Index j = 0; j < shocks; ++j) P[j * d + i] = 0.0;
      c[i] = c2[static_cast<std::size_t>(i - stable)];
    }
  }
  BackSolve(H.data(), d, X.data(), d + shocks + 1);

  // Back to the states: y = Z w.
  out.A.assign(static_cast<std::size_t>(d * d), 0.0);
  out.F.assign(static_cast<std::size_t>(std::max<Index>(d * shocks, 0)), 0.0);
  out.Z.assign(static_cast<std::size_t>(d), 0.0);
  Vec ZR = Zeros(d, d);
  Gemm(false, false, d, d, d, 1.0, qz.Z, d, R, d, 0.0, ZR.data(), d);
  Gemm(false, true, d, d, d, 1.0, ZR.data(), d, qz.Z, d, 0.0, out.A.data(), d);
  Gemm(false, false, d, shocks, d, 1.0, qz.Z, d, P, d, 0.0, out.F.data(), d);
  Gemm(false, false, d, 1, d, 1.0, qz.Z, d, c, d, 0.0, out.Z.data(), d);

  // The forward-looking part when the unstable roots match the errors.
  if (unstable > 0 && unstable == errors) {
    Vec S22 = Block(S, d, stable, unstable, stable, unstable);
    Vec fmat = Block(T, d, stable, unstable, stable, unstable);
    Vec fwt = Block(QtPsi.data(), d, stable, unstable, 0, shocks);
    GeneralSolve(S22.data(), unstable, fmat.data(), unstable);
    GeneralSolve(S22.data(), unstable, fwt.data(), shocks);
    Vec E = Zeros(d, unstable);
    for (Index j = 0; j < unstable; ++j) E[static_cast<std::size_t>(j * d + stable + j)] = 1.0;
    BackSolve(H.data(), d, E.data(), unstable);
    Vec loadings = Zeros(d, unstable);
    Gemm(false, false, d, unstable, d, -1.0, qz.Z, d, E.data(), d, 0.0, loadings.data(), d);
    out.loadings.assign(loadings.begin(), loadings.begin() + d * unstable);
    out.transition.assign(fmat.begin(), fmat.begin() + unstable * unstable);
    out.shockLoadings.assign(fwt.begin(), fwt.begin() + unstable * shocks);
    out.forward = true;
  }
}
