// Ergodic variance and mean through the real Schur form: worked cases, the
// unit-root thresholds, the stable subspace, and random stable VAR(2)
// systems against scipy's discrete Lyapunov solver.
#include "numerics/matrix/ergodic_variance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "numerics/matrix/orthogonalisation.h"
#include "numerics/matrix/qz_work.h"
#include "tests/numerics/matrix_fixtures.h"
#include "tests/support/oracle.h"

namespace {

using matrixtest::Matrix;
using matrixtest::Multiply;
using matrixtest::RelativeError;
using matrixtest::Transpose;

struct Result {
  std::int32_t unitRoots;
  Matrix sx, sd, mu;
};

Result Solve(const Matrix& a, const Matrix& sw, const Matrix* b, const Matrix* z, int n, int m) {
  Result r;
  r.sx.assign(n * (n + 1) / 2, -9.0);
  r.sd.assign(n * (n + 1) / 2, -9.0);
  r.mu.assign(n, -9.0);
  QZWork qz;
  AllocQZWork(n, m, &qz);
  r.unitRoots = SolveErgodicVariance(a.data(), sw.data(), b ? b->data() : nullptr, z ? z->data() : nullptr, n, m,
                                     r.sx.data(), r.sd.data(), r.mu.data(), &qz);
  return r;
}

// A = R diag(values) R' with R a fixed rotation, so the roots are known
// while A is full.
Matrix RotatedDiagonal(double first, double second) {
  const double c = std::cos(0.7), s = std::sin(0.7);
  const Matrix r = {c, s, -s, c};
  const Matrix d = {first, 0, 0, second};
  return Multiply(r, Multiply(d, Transpose(r, 2, 2), 2, 2, 2), 2, 2, 2);
}

TEST(ErgodicVariance, ScalarCases) {
  struct Case {
    double a;
    std::int32_t unitRoots;
    double sx, sd;
  };
  const std::vector<Case> cases = {
      {0.5, 0, 4.0 / 3.0, 0.0},
      {-0.5, 0, 4.0 / 3.0, 0.0},
      {0.0, 0, 1.0, 0.0},
      {1.0, 1, 0.0, 1.0},
      {-1.0, 1, 0.0, 1.0},
      {0.99999995, 1, 0.0, 1.0},  // a unit root at seven nines
      {0.9999995, 0, 1.0 / (1.0 - 0.9999995 * 0.9999995), 0.0},
  };
  for (const Case& c : cases) {
    const Matrix a = {c.a}, sw = {1.0}, z = {1.0};
    const Result r = Solve(a, sw, nullptr, &z, 1, 1);
    EXPECT_EQ(r.unitRoots, c.unitRoots) << c.a;
    EXPECT_NEAR(r.sx[0], c.sx, 1e-14 * c.sx) << c.a;
    EXPECT_EQ(r.sd[0], c.sd) << c.a;
    EXPECT_NEAR(r.mu[0], c.unitRoots ? 0.0 : 1.0 / (1.0 - c.a), 1e-14 / (1.0 - c.a)) << c.a;
  }
  Matrix sx(1);
  const Matrix a = {0.5}, sw = {1.0};
  EXPECT_EQ(ErgodicVariance(a.data(), sw.data(), sx.data(), 1), 1);
  EXPECT_EQ(sx[0], 4.0 / 3.0);
}

TEST(ErgodicVariance, MissingInputGivesMissingResults) {
  const Matrix a = {0.5, std::nan(""), 0.1, 0.2}, sw = {1, 0, 1}, z = {1, 1};
  const Result r = Solve(a, sw, nullptr, &z, 2, 2);
  for (double v : r.sx) EXPECT_TRUE(std::isnan(v));
}

TEST(ErgodicVariance, UnitRootAndStationaryDirectionsSeparate) {
  // Roots 1 and 0.5 along the rotated axes; Sw = I is the same in every
  // orthonormal basis, so SX = R diag(0, 4/3) R' and SD = R diag(1, 0) R'.
  const Matrix a = RotatedDiagonal(1.0, 0.5), sw = {1, 0, 1};
  const Result r = Solve(a, sw, nullptr, nullptr, 2, 2);
  EXPECT_EQ(r.unitRoots, 1);
  const Matrix sx = matrixtest::Pack(RotatedDiagonal(0.0, 4.0 / 3.0), 2);
  const Matrix sd = matrixtest::Pack(RotatedDiagonal(1.0, 0.0), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r.sx[i], sx[i], 1e-13) << i;
    EXPECT_NEAR(r.sd[i], sd[i], 1e-13) << i;
  }
  EXPECT_EQ(r.mu, Matrix(2, 0.0)) << "no intercept: the mean is cleared";
}

TEST(ErgodicVariance, ComplexRootsCountByTheirModulus) {
  struct Case {
    double modulus;
    std::int32_t unitRoots;
  };
  for (const Case& c : {Case{0.9, 0}, Case{1.0, 2}}) {
    const double t = 0.4;
    const Matrix a = {c.modulus * std::cos(t), c.modulus * std::sin(t), -c.modulus * std::sin(t),
                      c.modulus * std::cos(t)};
    const Matrix sw = {1, 0, 1};
    const Result r = Solve(a, sw, nullptr, nullptr, 2, 2);
    EXPECT_EQ(r.unitRoots, c.unitRoots) << c.modulus;
    if (c.unitRoots == 0) {
      // A rotation keeps I: X = rho^2 X + I gives X = I / (1 - rho^2).
      const double v = 1.0 / (1.0 - c.modulus * c.modulus);
      EXPECT_NEAR(r.sx[0], v, 1e-13 * v);
      EXPECT_NEAR(r.sx[1], 0.0, 1e-13 * v);
      EXPECT_NEAR(r.sx[2], v, 1e-13 * v);
    } else {
      EXPECT_EQ(r.sx, Matrix(3, 0.0));
      EXPECT_NEAR(r.sd[0], 1.0, 1e-14);
      EXPECT_NEAR(r.sd[1], 0.0, 1e-14);
      EXPECT_NEAR(r.sd[2], 1.0, 1e-14);
    }
  }
}

TEST(ErgodicVariance, UnitRootsMovedAheadOfComplexAndRealStableRoots) {
  // D = diag(rotation of modulus 1, rotation of modulus 0.8, 0.6), seen in a
  // random orthonormal basis U: A = U D U'. Sw = I is the same in every
  // orthonormal basis, so SX = U diag(0, 0, I/(1-0.64), 1/(1-0.36)) U' and
  // SD = U diag(1, 1, 0, 0, 0) U'.
  const int n = 5;
  Matrix u = matrixtest::RandomMatrix(n, n, 31);
  Matrix work(n);
  GramSchmidt(u.data(), n, n, work.data());
  Matrix d(n * n, 0.0);
  const double t1 = 0.9, t2 = 2.1, r2 = 0.8;
  d[0] = std::cos(t1), d[1] = std::sin(t1), d[n] = -std::sin(t1), d[n + 1] = std::cos(t1);
  d[2 * n + 2] = r2 * std::cos(t2), d[2 * n + 3] = r2 * std::sin(t2);
  d[3 * n + 2] = -r2 * std::sin(t2), d[3 * n + 3] = r2 * std::cos(t2);
  d[4 * n + 4] = 0.6;
  const Matrix a = Multiply(u, Multiply(d, Transpose(u, n, n), n, n, n), n, n, n);
  Matrix identity(n * (n + 1) / 2, 0.0);
  for (int i = 0; i < n; ++i) identity[i * (i + 1) / 2 + i] = 1.0;
  const Result r = Solve(a, identity, nullptr, nullptr, n, n);
  EXPECT_EQ(r.unitRoots, 2);
  Matrix xd(n * n, 0.0), dd(n * n, 0.0);
  xd[2 * n + 2] = xd[3 * n + 3] = 1.0 / (1.0 - r2 * r2);
  xd[4 * n + 4] = 1.0 / (1.0 - 0.36);
  dd[0] = dd[n + 1] = 1.0;
  const Matrix sx = Multiply(u, Multiply(xd, Transpose(u, n, n), n, n, n), n, n, n);
  const Matrix sd = Multiply(u, Multiply(dd, Transpose(u, n, n), n, n, n), n, n, n);
  EXPECT_LT(RelativeError(matrixtest::Unpack(r.sx, n), sx), 1e-12);
  EXPECT_LT(RelativeError(matrixtest::Unpack(r.sd, n), sd), 1e-12);
}

TEST(QZPrepare, ThresholdAndStableSubspace) {
  struct Case {
    double root;
    std::int32_t stable;
  };
  for (const Case& c : {Case{0.99999995, 0}, Case{0.9999995, 0}, Case{0.999995, 1}}) {
    QZWork qz;
    AllocQZWork(1, 1, &qz);
    const Matrix a = {c.root};
    EXPECT_EQ(QZPrepare(a.data(), 1, &qz), c.stable) << c.root;
    EXPECT_EQ(qz.stableCount, c.stable);
  }

  // No stable root: nothing written.
  QZWork qz;
  AllocQZWork(2, 2, &qz);
  const Matrix unitRoots = RotatedDiagonal(1.0, 1.5);
  Matrix out(4, -9.0);
  ASSERT_EQ(QZPrepare(unitRoots.data(), 2, &qz), 0);
  EXPECT_EQ(QZReorderStable(out.data(), 2, &qz), 0);
  EXPECT_EQ(out, Matrix(4, -9.0));

  // All stable: the identity.
  const Matrix stable = RotatedDiagonal(0.3, -0.6);
  ASSERT_EQ(QZPrepare(stable.data(), 2, &qz), 2);
  QZReorderStable(out.data(), 2, &qz);
  EXPECT_EQ(out, (Matrix{1, 0, 0, 1}));

  // Mixed: the one row spans the eigenvector of the stable root 0.5, which
  // is the second rotated axis (-sin, cos) up to sign.
  const Matrix mixed = RotatedDiagonal(0.5, 2.0);
  ASSERT_EQ(QZPrepare(mixed.data(), 2, &qz), 1);
  Matrix row(2);
  EXPECT_EQ(QZReorderStable(row.data(), 2, &qz), 1);
  const double c = std::cos(0.7), s = std::sin(0.7);
  EXPECT_NEAR(std::fabs(row[0] * c + row[1] * s), 1.0, 1e-14);
}

// Companion form of a VAR(2) in k variables: n = 2k states, loading [I; 0].
struct VarSystem {
  int k, n;
  Matrix a, b, sw, z;
};

VarSystem RandomStableVar2(int k, unsigned seed) {
  VarSystem v{k, 2 * k, {}, {}, {}, {}};
  // Draw coefficient blocks and shrink until every root is inside 0.95.
  Matrix a1 = matrixtest::RandomMatrix(k, k, seed, -0.5, 0.5), a2 = matrixtest::RandomMatrix(k, k, seed + 1, -0.3, 0.3);
  const int n = v.n;
  v.a.assign(n * n, 0.0);
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) {
      v.a[j * n + i] = a1[j * k + i] / k;
      v.a[(j + k) * n + i] = a2[j * k + i] / k;
    }
    v.a[i * n + (i + k)] = 1.0;
  }
  v.b.assign(n * k, 0.0);
  for (int i = 0; i < k; ++i) v.b[i * n + i] = 1.0;
  v.sw = matrixtest::RandomSpdPacked(k, seed + 2);
  v.z = matrixtest::RandomMatrix(n, 1, seed + 3);
  return v;
}

TEST(ErgodicVariance, RandomStableVar2AgainstScipy) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "scipy missing";
  std::vector<VarSystem> systems;
  std::string input;
  for (int k = 2; k <= 6; ++k) {
    systems.push_back(RandomStableVar2(k, 700 + 10 * k));
    const VarSystem& v = systems.back();
    input += std::to_string(v.n) + " " + std::to_string(k) + " " + matrixtest::Text(v.a);
    input += matrixtest::Text(matrixtest::Unpack(v.sw, k));
    input += matrixtest::Text(v.z);
  }
  const std::string script = R"(
import sys, numpy as np, scipy.linalg as sl
lines = sys.stdin.read().splitlines()
for i in range(0, len(lines), 3):
    v = [float(x) for x in lines[i].split()]
    n, k = int(v[0]), int(v[1]); a = np.array(v[2:]).reshape((n, n), order='F')
    sw = np.array([float(x) for x in lines[i + 1].split()]).reshape((k, k), order='F')
    z = np.array([float(x) for x in lines[i + 2].split()])
    b = np.zeros((n, k)); b[:k, :k] = np.eye(k)
    x = sl.solve_discrete_lyapunov(a, b @ sw @ b.T)
    full = np.zeros((n, n)); full[:k, :k] = sw
    xfull = sl.solve_discrete_lyapunov(a, full)
    mu = np.linalg.solve(np.eye(n) - a, z)
    print(max(abs(np.linalg.eigvals(a))), ' '.join(repr(float(t)) for t in np.concatenate(
        [x.flatten(order='F'), xfull.flatten(order='F'), mu])))
)";
  const auto rows = matrixtest::OracleRows(script, input);
  ASSERT_EQ(rows.size(), systems.size());
  for (std::size_t c = 0; c < systems.size(); ++c) {
    const VarSystem& v = systems[c];
    const int n = v.n;
    const std::vector<double>& oracle = rows[c];
    ASSERT_EQ(oracle.size(), static_cast<std::size_t>(1 + 2 * n * n + n));
    ASSERT_LT(oracle[0], 0.999) << "the fixture must be stationary";
    const Matrix x(oracle.begin() + 1, oracle.begin() + 1 + n * n);
    const Matrix xFull(oracle.begin() + 1 + n * n, oracle.begin() + 1 + 2 * n * n);
    const Matrix mu(oracle.end() - n, oracle.end());

    // With the loading B = [I; 0] and Sw of order k.
    const Result loaded = Solve(v.a, v.sw, &v.b, &v.z, n, v.k);
    EXPECT_EQ(loaded.unitRoots, 0);
    EXPECT_LT(RelativeError(matrixtest::Unpack(loaded.sx, n), x), 1e-10) << "k = " << v.k;
    EXPECT_LT(RelativeError(loaded.mu, mu), 1e-10) << "k = " << v.k;
    EXPECT_EQ(loaded.sd, Matrix(n * (n + 1) / 2, 0.0));

    // Without a loading: the same shocks as a full n x n covariance.
    Matrix full(n * n, 0.0);
    const Matrix swDense = matrixtest::Unpack(v.sw, v.k);
    for (int i = 0; i < v.k; ++i) {
      for (int j = 0; j < v.k; ++j) full[j * n + i] = swDense[j * v.k + i];
    }
    const Result plain = Solve(v.a, matrixtest::Pack(full, n), nullptr, nullptr, n, n);
    EXPECT_LT(RelativeError(matrixtest::Unpack(plain.sx, n), xFull), 1e-10) << "k = " << v.k;
  }
}

TEST(ErgodicVariance, MixedRootsAgainstTheStableComplement) {
  // With unit (here explosive) roots present, the covariance lives on the
  // orthogonal complement P of their invariant subspace: SX = P X P' with
  // X = (P'AP) X (P'AP)' + P' Sw P. scipy builds P from the eigenvectors.
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "scipy missing";
  std::vector<Matrix> systems, shocks;
  std::string input;
  for (int n = 3; n <= 8; ++n) {
    systems.push_back(matrixtest::RandomMatrix(n, n, 900 + n, -1.0, 1.0));
    shocks.push_back(matrixtest::RandomSpdPacked(n, 950 + n));
    input += std::to_string(n) + " " + matrixtest::Text(systems.back());
    input += matrixtest::Text(matrixtest::Unpack(shocks.back(), n));
  }
  const std::string script = R"(
import sys, numpy as np, scipy.linalg as sl
lines = sys.stdin.read().splitlines()
for i in range(0, len(lines), 2):
    v = [float(x) for x in lines[i].split()]
    n = int(v[0]); a = np.array(v[1:]).reshape((n, n), order='F')
    sw = np.array([float(x) for x in lines[i + 1].split()]).reshape((n, n), order='F')
    w, vec = np.linalg.eig(a)
    unit = abs(w) > 0.9999999
    margin = min(abs(abs(w) - 1.0))
    basis = np.hstack([vec[:, unit].real, vec[:, unit].imag])
    p = sl.null_space(basis.T) if unit.any() else np.eye(n)
    s22 = p.T @ a @ p
    x = p @ sl.solve_discrete_lyapunov(s22, p.T @ sw @ p) @ p.T
    print(int(unit.sum()), margin, ' '.join(repr(float(t)) for t in x.flatten(order='F')))
)";
  const auto rows = matrixtest::OracleRows(script, input);
  ASSERT_EQ(rows.size(), systems.size());
  int mixed = 0;
  for (std::size_t c = 0; c < systems.size(); ++c) {
    const int n = static_cast<int>(std::lround(std::sqrt(systems[c].size())));
    const std::vector<double>& oracle = rows[c];
    ASSERT_EQ(oracle.size(), static_cast<std::size_t>(2 + n * n));
    ASSERT_GT(oracle[1], 1e-3) << "fixture roots too close to the unit circle";
    const Result r = Solve(systems[c], shocks[c], nullptr, nullptr, n, n);
    EXPECT_EQ(r.unitRoots, static_cast<std::int32_t>(oracle[0])) << n;
    if (oracle[0] > 0 && oracle[0] < n) ++mixed;
    EXPECT_LT(RelativeError(matrixtest::Unpack(r.sx, n), Matrix(oracle.begin() + 2, oracle.end())), 1e-10) << n;
  }
  EXPECT_GE(mixed, 3) << "the fixtures must mix unit and stable roots";
}

}  // namespace
