// Dense products, LU with its pivot rules, Gauss-Jordan inversion,
// elimination without pivoting, Gram-Schmidt, thin QR and the long-run
// restriction factor: worked cases, and random matrices against numpy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/memory/ememory.h"
#include "numerics/matrix/blanchard_quah.h"
#include "numerics/matrix/dense_products.h"
#include "numerics/matrix/gauss_jordan.h"
#include "numerics/matrix/lu_decomposition.h"
#include "numerics/matrix/orthogonalisation.h"
#include "numerics/matrix/qz_work.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "tests/numerics/matrix_fixtures.h"
#include "tests/support/oracle.h"

namespace {

using matrixtest::Matrix;
using matrixtest::Multiply;
using matrixtest::RelativeError;
using matrixtest::Transpose;

// Runs MeasureRelativePrecision before every test body, so no test depends on another having run
// first.
class DenseAlgebraTest : public testing::Test {
 protected:
  void SetUp() override { MeasureRelativePrecision(); }
};

TEST_F(DenseAlgebraTest, ProductsAgreeWithNaiveSums) {
  // The three sizes differ on purpose: a routine that mixes up two dimensions then reads or writes
  // the wrong elements instead of passing by luck.
  const int m = 3, k = 4, n = 5;
  const Matrix A = matrixtest::RandomMatrix(m, k, 1), B = matrixtest::RandomMatrix(k, n, 2);
  const Matrix C = matrixtest::RandomMatrix(k, m, 3), D = matrixtest::RandomMatrix(n, k, 4);
  const Matrix x = matrixtest::RandomMatrix(k, 1, 5), z = matrixtest::RandomMatrix(m, 1, 6);
  Matrix out(m * n), y(m), yt(k);
  MatrixMultiply(A.data(), B.data(), out.data(), m, k, n);
  EXPECT_LT(RelativeError(out, Multiply(A, B, m, k, n)), 1e-15);
  // The first two sizes describe C as stored, k x m, not its transpose. In the BT call below, the
  // sizes are those of the product's factors, so D is stored n x k.
  MatrixMultiplyAT(C.data(), B.data(), out.data(), k, m, n);
  EXPECT_LT(RelativeError(out, Multiply(Transpose(C, k, m), B, m, k, n)), 1e-15);
  MatrixMultiplyBT(A.data(), D.data(), out.data(), m, k, n);
  EXPECT_LT(RelativeError(out, Multiply(A, Transpose(D, n, k), m, k, n)), 1e-15);
  MatrixVectorProduct(A.data(), x.data(), y.data(), m, k);
  EXPECT_LT(RelativeError(y, Multiply(A, x, m, k, 1)), 1e-15);
  MatrixTransposeVectorProduct(A.data(), z.data(), yt.data(), m, k);
  EXPECT_LT(RelativeError(yt, Multiply(Transpose(A, m, k), z, k, m, 1)), 1e-15);

  // A'A is symmetric and its diagonal holds the column sums of squares.
  Matrix ata(k * k);
  MatrixMultiplyAT(A.data(), A.data(), ata.data(), m, k, k);
  for (int i = 0; i < k; ++i) {
    double ss = 0;
    for (int r = 0; r < m; ++r) ss += A[i * m + r] * A[i * m + r];
    EXPECT_NEAR(ata[i * k + i], ss, 1e-15);
    // Mirrored entries must be identical to the last bit, not merely close.
    for (int j = 0; j < k; ++j) EXPECT_EQ(ata[j * k + i], ata[i * k + j]);
  }

  const Matrix M = matrixtest::RandomMatrix(k, k, 7);
  EXPECT_NEAR(QuadFormDense(M.data(), x.data(), k), Multiply(Transpose(x, k, 1), Multiply(M, x, k, k, 1), 1, k, 1)[0],
              1e-15);
  const Matrix Xsq = matrixtest::RandomMatrix(k, k, 9);
  Matrix sqForms(k);
  // Entry i is x_i' M x_i for column i of Xsq, that is the diagonal of X'MX without the rest of
  // that product.
  QuadFormsDense(M.data(), Xsq.data(), sqForms.data(), k, k);
  const Matrix full = Multiply(Transpose(Xsq, k, k), Multiply(M, Xsq, k, k, k), k, k, k);
  for (int i = 0; i < k; ++i) EXPECT_NEAR(sqForms[i], full[i * k + i], 1e-14) << i;

  // Rectangular: x_i of length w weighted by the h entries of P' x_i that
  // exist in it (all h when h <= w, the first w when h > w).
  struct Shape {
    int w, h;
  };
  for (const Shape& shape : {Shape{4, 2}, Shape{2, 3}}) {
    const Matrix p = matrixtest::RandomMatrix(shape.w, shape.h, 15), xs = matrixtest::RandomMatrix(shape.w, shape.h, 16);
    // The filler 9.0 would show up in the result if the routine added to the output instead of
    // setting it.
    Matrix got(shape.h, 9.0);
    QuadFormsDense(p.data(), xs.data(), got.data(), shape.w, shape.h);
    const Matrix ptx = Multiply(Transpose(p, shape.w, shape.h), xs, shape.h, shape.w, shape.h);
    for (int i = 0; i < shape.h; ++i) {
      double expected = 0.0;
      // With w = 4 and h = 2, P'x_i has two entries, so only the first two of x_i count. With w =
      // 2 and h = 3 it has three, and the third is dropped because x_i ends at two.
      for (int r = 0; r < std::min(shape.w, shape.h); ++r) expected += xs[i * shape.w + r] * ptx[i * shape.h + r];
      EXPECT_NEAR(got[i], expected, 1e-15) << shape.w << "x" << shape.h << " column " << i;
    }
  }

  const Matrix P = matrixtest::RandomMatrix(k, k, 10), Q = matrixtest::RandomMatrix(k, n, 11);
  Matrix sandwich(n * n, 9.0);
  DenseSandwich(P.data(), Q.data(), sandwich.data(), k, n);
  EXPECT_LT(RelativeError(sandwich, Multiply(Transpose(Q, k, n), Multiply(P, Q, k, k, n), n, k, n)), 1e-14);

  Matrix outer = matrixtest::RandomMatrix(m, n, 12);
  Matrix expected = outer;
  const Matrix q = matrixtest::RandomMatrix(m, 1, 13), r = matrixtest::RandomMatrix(n, 1, 14);
  // Unlike the products above, this one accumulates: q r' is added to what outer already holds, so
  // the expected value starts from a copy of it.
  AddOuterRows(outer.data(), q.data(), r.data(), m, n);
  const Matrix qr = Multiply(q, r, m, 1, n);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] += qr[i];
  EXPECT_LT(RelativeError(outer, expected), 1e-15);
}

// result is 1 for a regular matrix and 0 for a singular one. perm {1, 0} means that row 1 became
// the first pivot row, and sign turns to -1 with an exchange. Both are checked for singular
// matrices too.
struct LUCase {
  const char* name;
  Matrix a;  // by columns
  int result;
  std::vector<std::int32_t> perm;
  std::int32_t sign;
};

// Pivot candidates are compared relative to the largest entry of their row. In the singular case,
// rows (1, 2) and (2, 4) give 1/2 and 2/4, a tie, so the later row moves up. The multiplier is
// then 0.5 and the second pivot 2 - 0.5 * 4 = 0, hence result 0 with sign -1.
TEST_F(DenseAlgebraTest, LUPivotRules) {
  const std::vector<LUCase> cases = {
      {"swap", {0, 1, 1, 0}, 1, {1, 0}, -1},
      {"singular second pivot", {1, 2, 2, 4}, 0, {1, 0}, -1},
      // Rows (1, 2) and (1, -2) scale to equal candidates: the later one wins.
      {"tie goes to the later row", {1, 1, 2, -2}, 1, {1, 0}, -1},
      {"zero row", {1, 0, 2, 0}, 0, {0, 1}, 1},
      {"identity", {1, 0, 0, 1}, 1, {0, 1}, 1},
  };
  for (const auto& c : cases) {
    Matrix a = c.a;
    std::int32_t perm[2], sign = 0;
    double scale[2];
    EXPECT_EQ(LUDecompose(a.data(), 2, perm, scale, &sign), c.result) << c.name;
    EXPECT_EQ(perm[0], c.perm[0]) << c.name;
    EXPECT_EQ(perm[1], c.perm[1]) << c.name;
    EXPECT_EQ(sign, c.sign) << c.name;
    if (std::string(c.name) == "zero row") {
      // A row of zeros has no largest entry to divide by; its scale is expected to be plain 0, not
      // infinity.
      EXPECT_EQ(scale[1], 0.0);
    }
  }
}

TEST_F(DenseAlgebraTest, LUSolveGivesZeroForAZeroPivot) {
  // [[1,2],[2,4]]: pivot row 1 (2, 4), then U = [[2,4],[0,0]].
  Matrix a = {1, 2, 2, 4};
  std::int32_t perm[2], sign = 0;
  double scale[2], work[2];
  ASSERT_EQ(LUDecompose(a.data(), 2, perm, scale, &sign), 0);
  double b[2] = {3, 6};
  // The exchange turns b into (6, 3), and forward elimination leaves 3 - 0.5 * 6 = 0. Dividing
  // that by the zero pivot would give NaN; the unknown is set to 0 instead, and back substitution
  // yields 6 / 2 = 3.
  LUSolve(a.data(), b, 2, perm, work, 0);
  EXPECT_EQ(b[1], 0.0);
  EXPECT_DOUBLE_EQ(b[0], 3.0);
}

TEST_F(DenseAlgebraTest, GaussJordanWorkedCases) {
  struct Case {
    const char* name;
    Matrix a;
    int result;
    double det;
    Matrix inverse;  // empty when the inversion fails
  };
  // Success is 0 here, the reverse of LUDecompose, and a positive result is the one-based step
  // whose pivot was too small. In the first case step 2 fails, yet the determinant still includes
  // the refused pivot: 2 * 1e-12 = 2e-12. The anti-diagonal matrix is [[0, 2], [3, 0]] by rows,
  // with determinant -6, so the sign of the row or column exchange matters.
  const std::vector<Case> cases = {
      {"diag(2, 1e-12)", {2, 0, 0, 1e-12}, 2, 2e-12, {}},
      {"anti-diagonal", {0, 3, 2, 0}, 0, -6, {0, 0.5, 1.0 / 3, 0}},
      {"3-cycle", {0, 1, 0, 0, 0, 1, 2, 0, 0}, 0, 2, {0, 0, 0.5, 1, 0, 0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    Matrix a = c.a;
    const int n = c.a.size() == 4 ? 2 : 3;
    std::int32_t perm[3];
    double work[6], det = 0.0;
    EXPECT_EQ(InvertGaussJordan(a.data(), n, perm, work, &det), c.result) << c.name;
    EXPECT_NEAR(det, c.det, 1e-15 * std::fabs(c.det)) << c.name;
    if (!c.inverse.empty()) {
      EXPECT_LT(RelativeError(a, c.inverse), 1e-16) << c.name;
    }
  }
}

TEST_F(DenseAlgebraTest, GaussJordanThresholdIsAbsolute) {
  // A perfectly conditioned matrix scaled below the absolute pivot limit is
  // refused at the first step; just above the limit it inverts exactly.
  struct Case {
    double scale;
    int result;
  };
  // The limit lies between 1e-12, which is refused, and 1e-11, which is accepted. It applies to
  // single pivots and not to the determinant, since the accepted matrix has determinant 1e-33. The
  // null pointer shows that the determinant output is optional.
  for (const Case& c : {Case{1e-12, 1}, Case{1e-11, 0}, Case{1e6, 0}}) {
    Matrix a = {c.scale, 0, 0, 0, c.scale, 0, 0, 0, c.scale};
    std::int32_t perm[3];
    double work[6];
    EXPECT_EQ(InvertGaussJordan(a.data(), 3, perm, work, nullptr), c.result) << c.scale;
    if (c.result == 0) {
      EXPECT_DOUBLE_EQ(a[0], 1.0 / c.scale);
    }
  }
}

TEST_F(DenseAlgebraTest, SolvesAndInversesAgainstNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  const std::vector<int> sizes = {1, 3, 6, 20};
  std::string input;
  std::vector<Matrix> matrices, rhs;
  // Each size adds two lines, the order with the matrix and then the right-hand side, and the
  // script steps through its input in pairs. Changing one side requires changing the other.
  for (int n : sizes) {
    matrices.push_back(matrixtest::WellConditioned(n, 200 + n));
    rhs.push_back(matrixtest::RandomMatrix(n, 1, 300 + n));
    input += std::to_string(n) + " " + matrixtest::Text(matrices.back());
    input += matrixtest::Text(rhs.back());
  }
  const std::string script = R"(
import sys, numpy as np
lines = sys.stdin.read().splitlines()
for i in range(0, len(lines), 2):
    v = [float(x) for x in lines[i].split()]
    n = int(v[0]); a = np.array(v[1:]).reshape((n, n), order='F')
    b = np.array([float(x) for x in lines[i + 1].split()])
    out = np.concatenate([np.linalg.solve(a, b), np.linalg.solve(a.T, b),
                          np.linalg.inv(a).flatten(order='F'), [np.linalg.det(a)]])
    print(' '.join(repr(float(x)) for x in out))
)";
  const auto rows = matrixtest::OracleRows(script, input);
  ASSERT_EQ(rows.size(), sizes.size());
  for (std::size_t c = 0; c < sizes.size(); ++c) {
    const int n = sizes[c];
    const std::vector<double>& oracle = rows[c];
    // One row holds the solution, the solution with the transposed matrix, the inverse by columns
    // and last the determinant: n + n + n * n + 1 numbers.
    ASSERT_EQ(oracle.size(), static_cast<std::size_t>(n * n + 2 * n + 1));
    const Matrix solution(oracle.begin(), oracle.begin() + n);
    const Matrix transposedSolution(oracle.begin() + n, oracle.begin() + 2 * n);
    const Matrix inverse(oracle.begin() + 2 * n, oracle.end() - 1);
    const double det = oracle.back();

    Matrix lu = matrices[c];
    std::vector<std::int32_t> perm(n);
    Matrix scale(n), work(2 * n);
    std::int32_t sign = 0;
    ASSERT_EQ(LUDecompose(lu.data(), n, perm.data(), scale.data(), &sign), 1) << n;
    // The determinant is the product of U's diagonal, corrected by the sign of the row exchanges.
    double luDet = sign;
    for (int i = 0; i < n; ++i) luDet *= lu[i * n + i];
    EXPECT_NEAR(luDet, det, 1e-12 * std::fabs(det)) << n;
    // One factorisation serves both A x = b and A'x = b. Each solve overwrites b, hence the fresh
    // copy per pass.
    for (int transposed : {0, 1}) {
      Matrix b = rhs[c];
      LUSolve(lu.data(), b.data(), n, perm.data(), work.data(), transposed);
      EXPECT_LT(RelativeError(b, transposed ? transposedSolution : solution), 1e-12) << n << " " << transposed;
    }

    // The solver gets fresh copies because lu already holds factors and b is replaced by the
    // solution. It is given an allocated QZWork instead of separate permutation, scale and work
    // arrays.
    Matrix system = matrices[c], b = rhs[c];
    QZWork qz;
    AllocQZWork(n, n, &qz);
    EXPECT_EQ(LUSolveSystem(system.data(), b.data(), n, &qz), 1);
    EXPECT_LT(RelativeError(b, solution), 1e-12) << n;

    // Without row exchanges a zero in the leading position cannot be moved away, as in [[0, 2],
    // [3, 0]], so this solver is tried on the WellConditioned matrices only.
    Matrix noPivot = matrices[c], x(n);
    b = rhs[c];
    SolveLinearNoPivot(noPivot.data(), b.data(), x.data(), n);
    EXPECT_LT(RelativeError(x, solution), 1e-12) << n;

    Matrix inv = matrices[c];
    double gjDet = 0.0;
    // This call reuses perm and work, which destroys the permutation belonging to lu, so it has to
    // stay after the LUSolve calls.
    EXPECT_EQ(InvertGaussJordan(inv.data(), n, perm.data(), work.data(), &gjDet), 0) << n;
    EXPECT_LT(RelativeError(inv, inverse), 1e-12) << n;
    EXPECT_NEAR(gjDet, det, 1e-12 * std::fabs(det)) << n;
  }
}

TEST_F(DenseAlgebraTest, GramSchmidtWorkedCases) {
  Matrix x = {3, 4, 1, 0};
  double work[2];
  // Column (3, 4) has length 5 and becomes (0.6, 0.8). Column (1, 0) has the component 0.6 along
  // it, leaving (0.64, -0.48) of length 0.8, which scales to (0.8, -0.6).
  GramSchmidt(x.data(), 2, 2, work);
  const Matrix expected = {0.6, 0.8, 0.8, -0.6};
  EXPECT_LT(RelativeError(x, expected), 1e-15);

  // A multiple of an earlier column reduces to (numerically) zero; an exact
  // zero column stays zero.
  Matrix dependent = {1, 2, 2, 2, 4, 4, 0, 0, 0};
  double work3[3];
  GramSchmidt(dependent.data(), 3, 3, work3);
  EXPECT_NEAR(dependent[0], 1.0 / 3, 1e-16);
  // Dividing a zero column by its zero length would produce NaN, so exact zeros show that this
  // division is avoided. Column 1 is not asserted, since rounding decides what remains of it.
  for (int i = 6; i < 9; ++i) EXPECT_EQ(dependent[i], 0.0);
}

TEST_F(DenseAlgebraTest, GramSchmidtGivesOrthonormalColumnsSpanningTheInput) {
  const int n = 7, k = 4;
  const Matrix original = matrixtest::RandomMatrix(n, k, 21);
  Matrix q = original;
  Matrix work(n);
  GramSchmidt(q.data(), n, k, work.data());
  const Matrix qtq = Multiply(Transpose(q, n, k), q, k, n, k);
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) EXPECT_NEAR(qtq[j * k + i], i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
  }
  // Projection onto the basis reproduces every input column.
  const Matrix projection = Multiply(q, Multiply(Transpose(q, n, k), original, k, n, k), n, k, k);
  // Orthonormal columns alone could span some other space. Q Q'X = X holds only if every input
  // column lies in the span of Q.
  EXPECT_LT(RelativeError(projection, original), 1e-12);
}

TEST_F(DenseAlgebraTest, QRAgainstNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  struct Shape {
    int m, n;
  };
  const std::vector<Shape> shapes = {{3, 2}, {6, 4}, {5, 5}, {30, 7}};
  std::string input;
  std::vector<Matrix> matrices;
  for (const Shape& s : shapes) {
    matrices.push_back(matrixtest::RandomMatrix(s.m, s.n, 400 + s.m));
    input += std::to_string(s.m) + " " + std::to_string(s.n) + " " + matrixtest::Text(matrices.back());
  }
  const std::string script = R"(
import sys, numpy as np
for line in sys.stdin:
    v = [float(x) for x in line.split()]
    m, n = int(v[0]), int(v[1]); a = np.array(v[2:]).reshape((m, n), order='F')
    q, r = np.linalg.qr(a)
    print(' '.join(repr(float(x)) for x in np.concatenate([q.flatten(order='F'), r.flatten(order='F')])))
)";
  const auto rows = matrixtest::OracleRows(script, input);
  ASSERT_EQ(rows.size(), shapes.size());
  for (std::size_t c = 0; c < shapes.size(); ++c) {
    const int m = shapes[c].m, n = shapes[c].n;
    const std::vector<double>& oracle = rows[c];
    ASSERT_EQ(oracle.size(), static_cast<std::size_t>(m * n + n * n));
    const Matrix qOracle(oracle.begin(), oracle.begin() + m * n);
    // r has m rows, whereas numpy's thin factor has n, so the two are indexed with different
    // strides below. The filler 9.0 makes sure that the zeros under the diagonal are really
    // written.
    Matrix q(m * n), r(m * n, 9.0), tau(n), work(n);
    const Matrix a = matrices[c];
    QRDecompose(a.data(), m, n, q.data(), r.data(), tau.data(), work.data());
    EXPECT_EQ(a, matrices[c]) << "A unchanged";
    // A thin QR is unique only up to the sign of each column of Q, so this elementwise comparison
    // also requires the same sign convention as numpy.
    EXPECT_LT(RelativeError(q, qOracle), 1e-12) << m << "x" << n;
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < m; ++i) {
        // The oracle has no rows from n on. The guard keeps the index inside it; those rows lie
        // below the diagonal and must be exact zeros.
        const double expected = i < n ? oracle[m * n + j * n + i] : 0.0;
        if (i > j) {
          EXPECT_EQ(r[j * m + i], 0.0) << i << "," << j;
        } else {
          EXPECT_NEAR(r[j * m + i], expected, 1e-12 * std::fabs(expected) + 1e-15) << i << "," << j;
        }
      }
    }
  }
}

// With fewer rows than columns the routine must return without writing or printing anything. The
// -9.0 fillers and the two captures, which end when their text is fetched, prove both.
TEST_F(DenseAlgebraTest, QRLeavesAWideMatrixAlone) {
  const Matrix a = matrixtest::RandomMatrix(2, 3, 41);
  Matrix q(6, -9.0), r(6, -9.0), tau(3), work(3);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  QRDecompose(a.data(), 2, 3, q.data(), r.data(), tau.data(), work.data());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(q, Matrix(6, -9.0));
  EXPECT_EQ(r, Matrix(6, -9.0));
}

TEST_F(DenseAlgebraTest, BlanchardQuahFactorReproducesTheCovariance) {
  // F F' = S alone leaves F free up to a rotation. Requiring LS^-1 F to be lower triangular as
  // well fixes it up to the signs of its columns, which are not tested. For n = 1 there is nothing
  // above the diagonal, so only the first condition applies.
  for (int n : {1, 2, 4}) {
    const Matrix s = matrixtest::RandomSpdPacked(n, 500 + n);
    const Matrix ls = matrixtest::WellConditioned(n, 600 + n);
    Matrix f(n * n);
    // The level is compared before and after the call, so temporary memory taken inside the factor
    // routine has to be released before it returns.
    const int level = MemCurrentTempLevel();
    BlanchardQuahFactor(s.data(), ls.data(), f.data(), n);
    EXPECT_EQ(MemCurrentTempLevel(), level);
    // F F' = S.
    EXPECT_LT(RelativeError(Multiply(f, Transpose(f, n, n), n, n, n), matrixtest::Unpack(s, n)), 1e-13) << n;
    // LS^-1 F is lower triangular: solve LS y = column j of F for each j.
    for (int j = 0; j < n; ++j) {
      // LUDecompose and LUSolve overwrite their arguments, so each column starts again from copies
      // of LS and of its part of F.
      Matrix lu = ls, col(f.begin() + j * n, f.begin() + (j + 1) * n), scale(n), work(n);
      std::vector<std::int32_t> perm(n);
      std::int32_t sign;
      LUDecompose(lu.data(), n, perm.data(), scale.data(), &sign);
      LUSolve(lu.data(), col.data(), n, perm.data(), work.data(), 0);
      // Only rows above the diagonal, i < j, must vanish; the others hold the triangular factor
      // itself.
      for (int i = 0; i < j; ++i) EXPECT_NEAR(col[i], 0.0, 1e-13) << n << ": " << i << "," << j;
    }
  }
}

}  // namespace
