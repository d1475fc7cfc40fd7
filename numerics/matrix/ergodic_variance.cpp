#include "numerics/matrix/ergodic_variance.h"

#include <cmath>
#include <cstddef>

#include "numerics/kernels/vec_kernels.h"
#include "numerics/matrix/dense_products.h"
#include "numerics/matrix/lu_decomposition.h"
#include "numerics/matrix/schur_blocks.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

using Index = std::ptrdiff_t;

// A root is a unit root when its modulus exceeds this.
constexpr double kUnitRootModulus = 0.9999999;

// Solves M x = rhs for a small dense system (order up to 4) in place of rhs.
void SolveSmall(double* M, double* rhs, std::int32_t order) {
  std::int32_t perm[4];
  double scale[4];
  double work[4];
  std::int32_t sign = 1;
  LUDecompose(M, order, perm, scale, &sign);
  LUSolve(M, rhs, order, perm, work, 0);
}

// Solves X - Sj X Sk' = R for the block X (shapes of R), with Sj and Sk the
// diagonal blocks of the row and column; diagonal says j = k.
SchurBlock SolveBlockEquation(const SchurBlock& R, const SchurBlock& Sj, const SchurBlock& Sk, bool diagonal) {
  SchurBlock X = R;
  if (R.rows == 1 && R.cols == 1) {
    X.v[0] = R.v[0] / (1.0 - Sj.v[0] * Sk.v[0]);
  } else if (R.rows == 1) {
    // X (I - s Sk') = R, i.e. (I - s Sk) X' = R'.
    const double s = Sj.v[0];
    double M[4] = {1.0 - s * Sk.At(0, 0), -s * Sk.At(1, 0), -s * Sk.At(0, 1), 1.0 - s * Sk.At(1, 1)};
    SolveSmall(M, X.v, 2);
  } else if (R.cols == 1) {
    // (I - s Sj) X = R.
    const double s = Sk.v[0];
    double M[4] = {1.0 - s * Sj.At(0, 0), -s * Sj.At(1, 0), -s * Sj.At(0, 1), 1.0 - s * Sj.At(1, 1)};
    SolveSmall(M, X.v, 2);
  } else if (diagonal) {
    // The three distinct elements x11, x21, x22 of a symmetric block.
    const double a = Sj.At(0, 0), b = Sj.At(0, 1), c = Sj.At(1, 0), d = Sj.At(1, 1);
    double M[9] = {1.0 - a * a, -a * c,           -c * c,  // column 0
                   -2.0 * a * b, 1.0 - b * c - a * d, -2.0 * c * d,
                   -b * b,       -b * d,           1.0 - d * d};
    double rhs[3] = {R.At(0, 0), R.At(1, 0), R.At(1, 1)};
    SolveSmall(M, rhs, 3);
    X.At(0, 0) = rhs[0];
    X.At(1, 0) = rhs[1];
    X.At(0, 1) = rhs[1];
    X.At(1, 1) = rhs[2];
  } else {
    // (I - Sk kron Sj) vec X = vec R.
    double M[16];
    for (int c = 0; c < 2; ++c) {
      for (int r = 0; r < 2; ++r) {
        for (int c2 = 0; c2 < 2; ++c2) {
          for (int r2 = 0; r2 < 2; ++r2) {
            const int row = c * 2 + r;
            const int col = c2 * 2 + r2;
            M[col * 4 + row] = (row == col ? 1.0 : 0.0) - Sk.At(c, c2) * Sj.At(r, r2);
          }
        }
      }
    }
    SolveSmall(M, X.v, 4);
  }
  return X;
}

void StorePackedBlock(const SchurBlock& X, std::int32_t r0, std::int32_t c0, double* packed) {
  for (std::int32_t c = 0; c < X.cols; ++c) {
    for (std::int32_t r = 0; r < X.rows; ++r) {
      if (r0 + r >= c0 + c) packed[PackedIndex(r0 + r, c0 + c)] = X.At(r, c);
    }
  }
}

// Solves X = S X S' + W in place of the packed W, from the last block to the
// first, column block by column block. Y (n x 2, in yFirst and ySecond) holds
// the rows of X S' for the current column block.
void SolveSchurLyapunov(const double* S, std::int32_t n, const std::int32_t* blocks, std::int32_t count,
                        const std::int32_t* unit, double* X, double* yFirst, double* ySecond) {
  double* y[2] = {yFirst, ySecond};
  for (std::int32_t k = count - 1; k >= 0; --k) {
    SchurBlock Skk;
    DenseSchurBlock(k, k, blocks, S, n, &Skk);
    for (std::int32_t j = count - 1; j >= k; --j) {
      SchurBlock Z;  // sum over q > k of X_jq S_kq'
      Z.rows = BlockSize(blocks[j]);
      Z.cols = BlockSize(blocks[k]);
      SchurBlock left, right;
      for (std::int32_t q = k + 1; q < count; ++q) {
        PackedSchurBlock(j, q, blocks, X, &left);
        DenseSchurBlock(k, q, blocks, S, n, &right);
        SchurBlockMultiplyAdd(&Z, left, right, true);
      }
      SchurBlock R;
      PackedSchurBlock(j, k, blocks, X, &R);  // still W
      for (std::int32_t p = j + 1; p < count; ++p) {
        DenseSchurBlock(j, p, blocks, S, n, &left);
        right.rows = BlockSize(blocks[p]);
        right.cols = Z.cols;
        for (std::int32_t c = 0; c < right.cols; ++c) {
          for (std::int32_t r = 0; r < right.rows; ++r) right.At(r, c) = y[c][BlockStart(blocks[p]) + r];
        }
        SchurBlockMultiplyAdd(&R, left, right, false);
      }
      SchurBlock Sjj;
      DenseSchurBlock(j, j, blocks, S, n, &Sjj);
      SchurBlockMultiplyAdd(&R, Sjj, Z, false);
      SchurBlock Xjk = R;
      if (unit[j] != 0 || unit[k] != 0) {
        for (double& v : Xjk.v) v = 0.0;
      } else {
        Xjk = SolveBlockEquation(R, Sjj, Skk, j == k);
      }
      StorePackedBlock(Xjk, BlockStart(blocks[j]), BlockStart(blocks[k]), X);
      SchurBlockMultiplyAdd(&Z, Xjk, Skk, true);  // Z becomes (X S')_jk
      for (std::int32_t c = 0; c < Z.cols; ++c) {
        for (std::int32_t r = 0; r < Z.rows; ++r) y[c][BlockStart(blocks[j]) + r] = Z.At(r, c);
      }
    }
  }
}

// Solves (I - S) mu = z in place of z, from the last block; unit-root blocks
// give 0.
void SolveSchurMean(const double* S, std::int32_t n, const std::int32_t* blocks, std::int32_t count,
                    const std::int32_t* unit, double* mu) {
  auto s = [S, n](Index i, Index j) { return S[DenseIndex(i, j, n)]; };
  for (std::int32_t b = count - 1; b >= 0; --b) {
    const Index i = BlockStart(blocks[b]);
    if (unit[b] != 0) {
      mu[i] = 0.0;
      if (BlockSize(blocks[b]) == 2) mu[i + 1] = 0.0;
      continue;
    }
    if (BlockSize(blocks[b]) == 1) {
      mu[i] = mu[i] / (1.0 - s(i, i));
      for (Index u = 0; u < i; ++u) mu[u] += s(u, i) * mu[i];
    } else {
      const double a = s(i, i), bb = s(i, i + 1), c = s(i + 1, i), d = s(i + 1, i + 1);
      const double det = (1.0 - a) * (1.0 - d) - bb * c;
      const double z1 = mu[i], z2 = mu[i + 1];
      mu[i] = ((1.0 - d) * z1 + bb * z2) / det;
      mu[i + 1] = ((1.0 - a) * z2 + c * z1) / det;
      for (Index u = 0; u < i; ++u) mu[u] += s(u, i) * mu[i] + s(u, i + 1) * mu[i + 1];
    }
  }
}

}  // namespace

std::int32_t SolveErgodicVariance(const double* A, const double* Sw, const double* B, const double* z,
                                  std::int32_t n, std::int32_t m, double* SX, double* SD, double* MU,
                                  QZWork* qzwork) {
  if (n <= 0) return 0;
  QZWork* qz = qzwork;
  const auto packedSize = static_cast<std::int32_t>(PackedSize(n));
  VecZero(SX, packedSize);
  if (SD != nullptr) VecZero(SD, packedSize);
  QZSchurAndClassify(A, n, kUnitRootModulus, qz);
  QZMoveUnitRootsFirst(n, qz);

  // With I as second matrix T = Q'Z is diagonal with entries +-1; folding its
  // signs into S gives A = Q S Q'.
  double* S = qz->H;
  for (Index i = 0; i < n; ++i) {
    if (qz->T[i * n + i] < 0.0) VecScale(S + i * n, n, -1.0);
  }

  // Shock covariance in Schur coordinates, W = (B'Q)' Sw (B'Q); Q is used in
  // both paths so that W matches S.
  double* X = qz->work;
  if (B != nullptr) {
    MatrixMultiplyAT(B, qz->Q, qz->loading, n, m, n);
    SymPackedCrossProducts(Sw, qz->loading, X, qz->shockWork, m, n);
  } else {
    SymPackedCrossProducts(Sw, qz->Q, X, qz->shockWork, n, n);
  }

  std::int32_t* blocks = qz->select;
  std::int32_t* unit = qz->ints;
  const std::int32_t count = BuildSchurBlockTable(S, n, blocks);
  std::int32_t unitCount = 0;
  for (std::int32_t b = 0; b < count; ++b) {
    const Index i = BlockStart(blocks[b]);
    const double modulus = BlockSize(blocks[b]) == 1
                               ? std::fabs(S[i * n + i])
                               : std::fabs(S[i * n + i] * S[(i + 1) * n + i + 1] - S[i * n + i + 1] * S[(i + 1) * n + i]);
    unit[b] = modulus > kUnitRootModulus ? 1 : 0;
    if (unit[b] != 0) unitCount += BlockSize(blocks[b]);
  }

  SolveSchurLyapunov(S, n, blocks, count, unit, X, qz->alphaRe, qz->alphaIm);
  if (unitCount < n) SymPackedCongruence(X, qz->Q, SX, qz->small, n, n);
  if (unitCount >= 1 && SD != nullptr) {
    VecZero(X, packedSize);
    for (std::int32_t b = 0; b < count; ++b) {
      if (unit[b] == 0) continue;
      for (Index i = BlockStart(blocks[b]); i < BlockStart(blocks[b]) + BlockSize(blocks[b]); ++i) {
        X[PackedRow(i) + i] = 1.0;
      }
    }
    SymPackedCongruence(X, qz->Q, SD, qz->small, n, n);
  }

  if (MU != nullptr) {
    VecZero(MU, n);
    if (z != nullptr && unitCount < n) {
      double* mu = qz->small;
      MatrixTransposeVectorProduct(qz->Q, z, mu, n, n);
      SolveSchurMean(S, n, blocks, count, unit, mu);
      MatrixVectorProduct(qz->Q, mu, MU, n, n);
    }
  }
  return unitCount;
}

int ErgodicVariance(const double* A, const double* Sw, double* SX, std::int32_t n) {
  QZWork work;
  AllocQZWork(n, n, &work);
  SolveErgodicVariance(A, Sw, nullptr, nullptr, n, n, SX, nullptr, nullptr, &work);
  return 1;
}
