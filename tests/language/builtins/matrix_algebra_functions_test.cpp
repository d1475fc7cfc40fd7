// Inverses, determinants, factors, decompositions, Kronecker products,
// sweeps, fractiles, ranks and complex decompositions against numpy and
// scipy on fixed-seed matrices; rank decisions at the pivot limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/matrix_call.h"
#include "language/expressions/operand_view.h"
#include "language/values/type_table.h"
#include "numerics/complex/complex.h"
#include "tests/language/values/container_fixture.h"
#include "tests/support/oracle.h"

namespace {

// Feeds fixed matrices to the builtin calls by number and holds the answers against reference
// values or algebraic identities. The fixture draws the matrices, Array loads them into typed
// MATRIX objects, Call runs one builtin on a small cell stack, and Full or Part turns the result
// back into plain column-major numbers. In the numpy and scipy tests the same inputs go as text to
// a Python script, whose flat list of answers is then cut up by offset, so the order of the
// inputs, of the script's outputs and of the offsets must change together. The last two tests need
// no Python: they check errors, warnings and what happens to a target variable.
constexpr int kInv = 184, kPsdInit = 194, kCvToCorr = 202, kKronMult = 207, kMqForm = 208, kInnerXX = 210,
              kIdentity = 190, kDecomp = 191, kQr = 197, kEig = 198, kSvd = 199, kSolve = 200, kKron = 205,
              kSweep = 214, kNullSpace = 222, kGinv = 224, kFractiles = 285, kRanks = 288, kDet = 279,
              kSimpson = 414, kCxInv = 301, kCxEig = 303, kCxSvd = 305;
// Type numbers that tell Array how to dimension and fill the matrix; the result of a call may have
// another type.
constexpr int kVectorReal = 14, kRectangularReal = 15, kSymmetricReal = 16;
constexpr int kN = 6;

using Numbers = std::vector<double>;

// Column-major n x n with entries in (-1, 1), fixed seed.
Numbers RandomSquare(std::mt19937& g, int rows, int cols) {
  // The sequence of values depends on the standard library's distribution as well as on the seed,
  // which is why the references are computed at run time from the drawn numbers and not stored as
  // constants.
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Numbers x(static_cast<std::size_t>(rows) * cols);
  for (double& e : x) e = u(g);
  return x;
}

// Seventeen significant digits let a double survive the trip through text unchanged, so Python
// works on the same inputs. The blank after the last number lets several results be joined with +
// without two numbers running together.
std::string Text(const Numbers& x) {
  std::ostringstream s;
  s.precision(17);
  for (double e : x) s << e << ' ';
  return s.str();
}

class MatrixAlgebraTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    // One generator serves a_, B, rhs_, w_ and tall_ in turn. A new draw in between, or a changed
    // size, shifts the values of whatever is drawn after it.
    std::mt19937 g(19);
    a_ = RandomSquare(g, kN, kN);
    // Column-major position of the diagonal: k = 2 gives 2 * 6 + 2 = 14. The shift moves diagonal
    // entries from (-1, 1) to (2, 4).
    for (int k = 0; k < kN; ++k) a_[k * kN + k] += 3.0;  // well conditioned
    const Numbers b = RandomSquare(g, kN, kN);
    s_.assign(kN * kN, 0.0);  // B B' + I
    for (int i = 0; i < kN; ++i)
      for (int j = 0; j < kN; ++j) {
        for (int k = 0; k < kN; ++k) s_[j * kN + i] += b[k * kN + i] * b[k * kN + j];
        if (i == j) s_[j * kN + i] += 1.0;
      }
    rhs_ = RandomSquare(g, kN, 1);
    // 5 x 3 of rank 2: a zero last column keeps the rank exact.
    w_ = RandomSquare(g, 5, 2);
    // The two drawn columns take the first 10 places; the 5 zeros appended after them form column
    // three in column-major order.
    w_.resize(15, 0.0);
    tall_ = RandomSquare(g, kN, 4);
  }

  // Builds an argument cell around a fixture temporary, reading x by columns. ElementAddress
  // counts from 1, hence the i + 1 and j + 1. A vector gets one column whatever cols says, but the
  // loop still runs over cols, so callers pass 1 for it.
  ValueCell Array(int typeId, int rows, int cols, const Numbers& x) {
    MATRIX* m = Temp(typeId);
    m->Dimension(rows, typeId == kVectorReal ? 1 : cols);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) {
        // For a symmetric matrix just the lower triangle is written, from an x that is still laid
        // out as a full square. For 2 x 2 input {1, 1, 1, c}, the entry at index 2, row 1 of
        // column 2, is passed over.
        if (typeId == kSymmetricReal && j > i) continue;
        *static_cast<double*>(m->ElementAddress(i + 1, j + 1)) = x[static_cast<std::size_t>(j) * rows + i];
      }
    ValueCell c{};
    c.typeId = typeId;
    c.value.object = m;
    return c;
  }
  // Integer arguments travel in the cell itself, not through an object pointer.
  static ValueCell Int(std::int32_t v) {
    ValueCell c{};
    c.typeId = 1;
    c.value.integer = v;
    return c;
  }
  // Runs the body with the code words that follow the call.
  static ValueCell Call(int code, const std::vector<ValueCell>& args, std::vector<std::int32_t> after = {0}) {
    // The arguments start at cells[1] and the result is read from the same place, so the stack
    // needs one cell more than there are arguments.
    std::vector<ValueCell> cells(args.size() + 1);
    std::copy(args.begin(), args.end(), cells.begin() + 1);
    // The call may move pc past code words it takes over, as in INV(%DECOMP(S)). That movement is
    // dropped here; a test that has to see it calls CallBuiltin itself.
    const std::int32_t* pc = after.data();
    EXPECT_EQ(CallBuiltin(code, cells.data(), static_cast<int>(args.size()), pc), 1) << code;
    return cells[1];
  }
  static MATRIX* M(const ValueCell& c) { return static_cast<MATRIX*>(c.value.object); }
  // Gives the elements by columns as a full rows x cols list, also for symmetric storage, so
  // results of different types can be compared with the same reference layout.
  static Numbers Full(MATRIX* m) { return builtin::Dense(MakeOperandView(m)); }
  static Numbers Full(const ValueCell& c) { return Full(M(c)); }
  // For calls that return a vector of matrices. k counts from 0 while VectorElement counts from 1.
  static MATRIX* Part(const ValueCell& c, int k) { return builtin::ElementMatrix(M(c)->VectorElement(k + 1)); }
  // The size check comes first so that the loop can't read past the end of got. A failed ASSERT
  // leaves just this helper; the calling test carries on.
  static void ExpectNear(const Numbers& got, const Numbers& want, double tol, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " element " << k;
  }
  // out (m x n) = x (m x k) y (k x n), by columns.
  static Numbers Product(const Numbers& x, const Numbers& y, int m, int k, int n) {
    // Entries are summed in place, so the result must start at zero. The sizes aren't checked: x
    // needs m * k numbers and y needs k * n.
    Numbers out(static_cast<std::size_t>(m) * n, 0.0);
    for (int j = 0; j < n; ++j)
      for (int l = 0; l < k; ++l)
        for (int i = 0; i < m; ++i) out[j * m + i] += x[l * m + i] * y[j * k + l];
    return out;
  }
  // rows and cols describe the input. In a 2 x 3 matrix the element in row 1, column 0 (from 0)
  // moves from index 1 to index 1 * 3 + 0 = 3.
  static Numbers Transpose(const Numbers& x, int rows, int cols) {
    Numbers t(x.size());
    for (int j = 0; j < cols; ++j)
      for (int i = 0; i < rows; ++i) t[i * cols + j] = x[j * rows + i];
    return t;
  }

  Numbers a_, s_, rhs_, w_, tall_;
};

TEST_F(MatrixAlgebraTest, InversesFactorsAndSystemsAgreeWithNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  // The input is one flat list cut at 36, 72, 78 and 93. order='F' and ravel('F') keep Python on
  // the column-major layout used here; without them the matrices would arrive transposed.
  const std::string script =
      "import sys, numpy as np\n"
      "v = [float(x) for x in sys.stdin.read().split()]\n"
      "n = 6\n"
      "a = np.array(v[:36]).reshape(n, n, order='F'); s = np.array(v[36:72]).reshape(n, n, order='F')\n"
      "b = np.array(v[72:78]); w = np.array(v[78:93]).reshape(5, 3, order='F')\n"
      "l = np.linalg.cholesky(s)\n"
      "out = [np.linalg.inv(a).ravel('F'), [np.linalg.det(a), np.linalg.det(s)], np.linalg.solve(a, b),\n"
      "       np.linalg.solve(a.T, b), l.ravel('F'), np.linalg.inv(l).ravel('F'), np.linalg.inv(s).ravel('F'),\n"
      "       np.linalg.pinv(w).ravel('F')]\n"
      "print(' '.join(repr(float(x)) for part in out for x in part))\n";
  const Numbers want = testsupport::ParseNumbers(testsupport::RunPython(script, Text(a_) + Text(s_) + Text(rhs_) + Text(w_)));
  // 173 numbers in the order of the script's out list. Stopping here on a short reply keeps the
  // slices below inside the vector.
  ASSERT_EQ(want.size(), 36u + 2 + 6 + 6 + 36 + 36 + 36 + 15);
  // Takes n reference numbers from a start that is the sum of the parts before it: the solution of
  // the plain system starts at 36 + 2 = 38, that of the transposed one at 38 + 6 = 44.
  auto slice = [&](std::size_t from, std::size_t n) { return Numbers(want.begin() + from, want.begin() + from + n); };
  const ValueCell a = Array(kRectangularReal, kN, kN, a_), s = Array(kSymmetricReal, kN, kN, s_);
  ExpectNear(Full(Call(kInv, {a})), slice(0, 36), 1e-12, "INV");
  // Determinants come back in the cell as a plain real. The tolerance is scaled by the reference
  // value, since a determinant's size grows with the entries.
  EXPECT_NEAR(Call(kDet, {a}).value.real, want[36], 1e-12 * std::fabs(want[36]));
  EXPECT_NEAR(Call(kDet, {s}).value.real, want[37], 1e-12 * std::fabs(want[37]));
  ExpectNear(Full(Call(kSolve, {a, Array(kVectorReal, kN, 1, rhs_)})), slice(38, 6), 1e-12, "%SOLVE");
  // A transposed A solves the transposed system.
  MATRIX* t = Temp(kRectangularReal);
  // The flag is set on a copy, so a keeps its plain orientation. The elements of the copy stay
  // where they are, and %SOLVE has to honour the flag to match numpy's a.T.
  M(a)->CopyTo(t);
  t->SetTransposed(true);
  ValueCell tc = a;
  tc.value.object = t;
  ExpectNear(Full(Call(kSolve, {tc, Array(kVectorReal, kN, 1, rhs_)})), slice(44, 6), 1e-12, "%SOLVE of A'");
  // The reference is numpy's lower factor as a full square, so the zeros above the diagonal are
  // compared too.
  ExpectNear(Full(Call(kDecomp, {s})), slice(50, 36), 1e-12, "%DECOMP");
  // INV(%DECOMP(S)): the INV that follows is taken over.
  ExpectNear(Full(Call(kDecomp, {s}, {kInv, 0})), slice(86, 36), 1e-12, "INV(%DECOMP)");
  ExpectNear(Full(Call(kInv, {s})), slice(122, 36), 1e-12, "SYMMETRIC INV");
  // The inverse of the 5 x 3 matrix is 3 x 5, again 15 numbers. With rank 2 there is no plain
  // inverse of W'W to fall back on.
  ExpectNear(Full(Call(kGinv, {Array(kRectangularReal, 5, 3, w_)})), slice(158, 15), 1e-12, "%GINV");
}

TEST_F(MatrixAlgebraTest, DecompositionsRebuildTheirMatrixAndAgreeWithNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  // Only quantities without a free sign are taken from numpy: singular values, eigenvalues, the
  // rank and the absolute diagonal of R. eigvalsh returns increasing values, so [::-1] turns them
  // round to the decreasing order expected of the call.
  const std::string script =
      "import sys, numpy as np\n"
      "v = [float(x) for x in sys.stdin.read().split()]\n"
      "a = np.array(v[:36]).reshape(6, 6, order='F'); s = np.array(v[36:72]).reshape(6, 6, order='F')\n"
      "t = np.array(v[72:96]).reshape(6, 4, order='F'); w = np.array(v[96:111]).reshape(5, 3, order='F')\n"
      "out = [np.linalg.svd(a, compute_uv=False), np.linalg.eigvalsh(s)[::-1],\n"
      "       np.abs(np.diag(np.linalg.qr(t)[1])), [np.linalg.matrix_rank(w)], np.linalg.svd(w.T, compute_uv=False)]\n"
      "print(' '.join(repr(float(x)) for part in out for x in part))\n";
  const Numbers want =
      testsupport::ParseNumbers(testsupport::RunPython(script, Text(a_) + Text(s_) + Text(tall_) + Text(w_)));
  ASSERT_EQ(want.size(), 6u + 6 + 4 + 1 + 3);

  // Part 0 is U, part 1 the singular values, part 2 V. Columns of U and V may change sign in
  // pairs, so they are tested by rebuilding A rather than by comparison with numpy.
  const ValueCell svd = Call(kSvd, {Array(kRectangularReal, kN, kN, a_)});
  const Numbers u = Full(Part(svd, 0)), w = Full(Part(svd, 1)), v = Full(Part(svd, 2));
  ExpectNear(w, Numbers(want.begin(), want.begin() + 6), 1e-12, "singular values");
  Numbers uw = u;
  // Scales column j of U by the j-th singular value, which forms U diag(W) without building the
  // diagonal matrix.
  for (int j = 0; j < kN; ++j)
    for (int i = 0; i < kN; ++i) uw[j * kN + i] *= w[j];
  ExpectNear(Product(uw, Transpose(v, kN, kN), kN, kN, kN), a_, 1e-12, "U diag(W) V'");
  // A wide matrix goes through its transpose: U is 3 x 3, V 5 x 3.
  const ValueCell wide = Call(kSvd, {Array(kRectangularReal, 3, 5, Transpose(w_, 5, 3))});
  EXPECT_EQ(Part(wide, 0)->Rows(), 3);
  EXPECT_EQ(Part(wide, 2)->Rows(), 5);
  // The wide matrix's values start at 6 + 6 + 4 + 1 = 17. As the rank is 2, the third of them is
  // zero up to rounding.
  ExpectNear(Full(Part(wide, 1)), Numbers(want.begin() + 17, want.end()), 1e-12, "wide singular values");

  const ValueCell eig = Call(kEig, {Array(kSymmetricReal, kN, kN, s_)});
  const Numbers values = Full(Part(eig, 0)), vectors = Full(Part(eig, 1));
  ExpectNear(values, Numbers(want.begin() + 6, want.begin() + 12), 1e-12, "eigenvalues, decreasing");
  Numbers vd = vectors;
  // Scales eigenvector j by eigenvalue j. Comparing S V with this product ties the vectors to the
  // order of the values and holds for either sign of a vector.
  for (int j = 0; j < kN; ++j)
    for (int i = 0; i < kN; ++i) vd[j * kN + i] *= values[j];
  ExpectNear(Product(s_, vectors, kN, kN, kN), vd, 1e-12, "S V = V diag");

  const ValueCell qr = Call(kQr, {Array(kRectangularReal, kN, 4, tall_)});
  const Numbers q = Full(Part(qr, 0)), r = Full(Part(qr, 1));
  // Q is the full 6 x 6 factor and R is 6 x 4, where numpy's default gives a 4 x 4 R. The diagonal
  // is the same up to sign, so its absolute values can still be compared.
  ASSERT_EQ(q.size(), 36u);
  ASSERT_EQ(r.size(), 24u);
  ExpectNear(Product(q, r, kN, kN, 4), tall_, 1e-12, "Q R = A");
  ExpectNear(Product(Transpose(q, kN, kN), q, kN, kN, kN), Full(Call(kIdentity, {Int(kN)})), 1e-12, "Q'Q = I");
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::fabs(r[k * kN + k]), want[12 + k], 1e-12) << "|diag R| " << k;
  // Below the diagonal R must hold exact zeros, not small rounding remainders.
  for (int j = 0; j < 4; ++j)
    for (int i = j + 1; i < kN; ++i) EXPECT_EQ(r[j * kN + i], 0.0);

  // Rank 2 in 5 dimensions: 5 - 2 orthonormal columns complete the space
  // of the rows of the 3 x 5 matrix, and of the columns of its transpose.
  const auto rank = static_cast<int>(want[16]);
  const Numbers wide3x5 = Transpose(w_, 5, 3);
  const ValueCell null = Call(kNullSpace, {Array(kRectangularReal, 3, 5, wide3x5)});
  ASSERT_EQ(M(null)->Rows(), 5);
  ASSERT_EQ(M(null)->Cols(), 5 - rank);
  const Numbers n = Full(null);
  ExpectNear(Product(wide3x5, n, 3, 5, 5 - rank), Numbers(static_cast<std::size_t>(3 * (5 - rank)), 0.0), 1e-12,
             "A N = 0");
  ExpectNear(Product(Transpose(n, 5, 5 - rank), n, 5 - rank, 5, 5 - rank), Full(Call(kIdentity, {Int(5 - rank)})), 1e-12,
             "N'N = I");
  // For 5 x 3 input the result completes the column space: 5 - 2 = 3 columns. The ordinary null
  // space of W would have had 3 - 2 = 1.
  const ValueCell perp = Call(kNullSpace, {Array(kRectangularReal, 5, 3, w_)});
  EXPECT_EQ(M(perp)->Cols(), 5 - rank);
}

TEST_F(MatrixAlgebraTest, KroneckerSweepFractilesRanksAndSimpsonAgreeWithNumpyAndScipy) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "numpy or scipy missing";
  // The repeats are there for the ranks: the two 2.25s share places 4 and 5 and get 4.5, the three
  // 3.5s share places 6 to 8 and get 7.
  const Numbers x = {3.5, -1.0, 2.25, 3.5, 0.0, 7.0, 2.25, 3.5, 1.0};
  // Covers both ends and points between observations. With nine values, 0.1 falls at position 0.8
  // from 0, between -1 and 0, which gives -0.2; 0.5 falls on position 4, the value 2.25.
  const Numbers p = {0.0, 0.1, 0.25, 0.5, 0.9, 1.0};
  // Seven points make six intervals, an even number as the plain Simpson rule needs. With step 0.5
  // the weighted sum 1 + 2 + 4 + 6 + 6 + 1 + 1 = 21 gives 21 * 0.5 / 3 = 3.5.
  const Numbers f = {1.0, 0.5, 2.0, 1.5, 3.0, 0.25, 1.0};
  // The sweep is written out on the third row and column. The outer product has to come first, for
  // the whole matrix; the pivot column, pivot row and pivot cell are then overwritten in that
  // order, with the pivot cell last because both earlier steps touch it.
  const std::string script =
      "import sys, numpy as np\n"
      "from scipy.stats import rankdata\n"
      "from scipy.integrate import simpson\n"
      "v = [float(t) for t in sys.stdin.read().split()]\n"
      "a = np.array(v[:36]).reshape(6, 6, order='F'); x = np.array(v[36:45]); p = np.array(v[45:51])\n"
      "f = np.array(v[51:58])\n"
      "k = np.kron(a[:2, :3], a[2:5, 3:5])\n"
      "d = a[2, 2]; s = a - np.outer(a[:, 2], a[2, :]) / d\n"
      "s[:, 2] = -a[:, 2] / d; s[2, :] = a[2, :] / d; s[2, 2] = 1 / d\n"
      "grid = np.linspace(0.5, 3.5, 7)\n"
      "out = [k.ravel('F'), s.ravel('F'), np.quantile(x, p), rankdata(x), [simpson(f, x=grid)]]\n"
      "print(' '.join(repr(float(t)) for part in out for t in part))\n";
  const Numbers want = testsupport::ParseNumbers(testsupport::RunPython(script, Text(a_) + Text(x) + Text(p) + Text(f)));
  ASSERT_EQ(want.size(), 36u + 36 + 6 + 9 + 1);
  // left and right repeat the script's slices a[:2, :3] and a[2:5, 3:5] by columns. The first
  // entry of right is row 2, column 3 from 0, at index 3 * 6 + 2 = 20.
  Numbers left(6), right(6);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 2; ++i) left[j * 2 + i] = a_[j * kN + i];
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) right[j * 3 + i] = a_[(3 + j) * kN + 2 + i];
  ExpectNear(Full(Call(kKron, {Array(kRectangularReal, 2, 3, left), Array(kRectangularReal, 3, 2, right)})),
             Numbers(want.begin(), want.begin() + 36), 1e-14, "%KRONEKER");
  // The call counts the pivot from 1, so 3 here is index 2 in the script.
  ExpectNear(Full(Call(kSweep, {Array(kRectangularReal, kN, kN, a_), Int(3)})), Numbers(want.begin() + 36, want.begin() + 72),
             1e-12, "%SWEEP");
  ExpectNear(Full(Call(kFractiles, {Array(kVectorReal, 9, 1, x), Array(kVectorReal, 6, 1, p)})),
             Numbers(want.begin() + 72, want.begin() + 78), 1e-12, "%FRACTILES");
  // The nine elements are ranked together, not column by column. Ranks are whole or half numbers,
  // which doubles hold exactly, so the tolerance is zero.
  ExpectNear(Full(Call(kRanks, {Array(kRectangularReal, 3, 3, x)})), Numbers(want.begin() + 78, want.begin() + 87), 0.0,
             "%RANKS");
  Numbers grid(7);
  for (int k = 0; k < 7; ++k) grid[k] = 0.5 + 0.5 * k;
  EXPECT_NEAR(Call(kSimpson, {Array(kVectorReal, 7, 1, grid), Array(kVectorReal, 7, 1, f)}).value.real, want[87], 1e-12);
}

TEST_F(MatrixAlgebraTest, ProductsConversionsAndStationaryVarianceAgreeWithNumpyAndScipy) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "numpy or scipy missing";
  // The Lyapunov part solves X = A X A' + S for A = a / 8, the variance of a stationary
  // first-order process. The division appears in the script and again in eighth below, and the two
  // must agree.
  const std::string script =
      "import sys, numpy as np\n"
      "from scipy.linalg import solve_discrete_lyapunov\n"
      "v = [float(t) for t in sys.stdin.read().split()]\n"
      "a = np.array(v[:36]).reshape(6, 6, order='F'); s = np.array(v[36:72]).reshape(6, 6, order='F')\n"
      "t = np.array(v[72:96]).reshape(6, 4, order='F')\n"
      "d = np.sqrt(np.diag(s))\n"
      "out = [(t.T @ t).ravel('F'), (t.T @ s @ t).ravel('F'), (s / np.outer(d, d)).ravel('F'),\n"
      "       solve_discrete_lyapunov(a / 8, s).ravel('F'),\n"
      "       (np.kron(a[:2, :2], a[2:5, 2:5]) @ t).ravel('F')]\n"
      "print(' '.join(repr(float(x)) for part in out for x in part))\n";
  const Numbers want = testsupport::ParseNumbers(testsupport::RunPython(script, Text(a_) + Text(s_) + Text(tall_)));
  ASSERT_EQ(want.size(), 16u + 16 + 36 + 36 + 24);
  auto slice = [&](std::size_t from, std::size_t n) { return Numbers(want.begin() + from, want.begin() + from + n); };
  const ValueCell t = Array(kRectangularReal, kN, 4, tall_), s = Array(kSymmetricReal, kN, kN, s_);
  ExpectNear(Full(Call(kInnerXX, {t})), slice(0, 16), 1e-12, "%INNERXX");
  ExpectNear(Full(Call(kMqForm, {s, t})), slice(16, 16), 1e-11, "%MQFORM");
  // Divides entry (i, j) by the square roots of diagonal entries i and j, which leaves 1 on the
  // diagonal.
  ExpectNear(Full(Call(kCvToCorr, {s})), slice(32, 36), 1e-14, "%CVTOCORR");
  Numbers eighth = a_;
  for (double& x : eighth) x /= 8.0;  // stable: spectral radius below 1
  ExpectNear(Full(Call(kPsdInit, {Array(kRectangularReal, kN, kN, eighth), s})), slice(68, 36), 1e-11, "%PSDINIT");
  // The same blocks as in the script, a[:2, :2] and a[2:5, 2:5]; right starts at index 2 * 6 + 2 =
  // 14. Their product is 6 x 6 and so fits the six rows of t.
  Numbers left(4), right(9);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) left[j * 2 + i] = a_[j * kN + i];
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) right[j * 3 + i] = a_[(2 + j) * kN + 2 + i];
  ExpectNear(Full(Call(kKronMult, {Array(kRectangularReal, 2, 2, left), Array(kRectangularReal, 3, 3, right), t})),
             slice(104, 24), 1e-12, "%KRONMULT");
}

TEST_F(MatrixAlgebraTest, ComplexInverseSingularValuesAndEigenvaluesAgreeWithNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  // A separate generator keeps this matrix independent of the draws in SetUp.
  std::mt19937 g(23);
  const Numbers re = RandomSquare(g, 4, 4), im = RandomSquare(g, 4, 4);
  const int complexRect = CurrentTypeTable().FindOrAdd(2, 3);
  MATRIX* m = Temp(complexRect);
  auto* z = static_cast<Complex*>(m->Dimension(4, 4));
  // In a 4 x 4 matrix stored by columns, k = 0, 5, 10 and 15 are the diagonal. Adding 2 to their
  // real parts strengthens the diagonal.
  for (int k = 0; k < 16; ++k) z[k] = {re[k] + (k % 5 == 0 ? 2.0 : 0.0), im[k]};
  ValueCell c{};
  c.typeId = complexRect;
  c.value.object = m;
  std::ostringstream in;
  in.precision(17);
  // Real and imaginary parts alternate, which the script undoes with v[0::2] and v[1::2].
  for (int k = 0; k < 16; ++k) in << z[k].re << ' ' << z[k].im << ' ';
  // numpy gives eigenvalues in no fixed order, so they are sorted by decreasing modulus to line up
  // with the call. The reply is 4 singular values, then 4 pairs of real and imaginary part.
  const std::string script =
      "import sys, numpy as np\n"
      "v = [float(t) for t in sys.stdin.read().split()]\n"
      "a = (np.array(v[0::2]) + 1j * np.array(v[1::2])).reshape(4, 4, order='F')\n"
      "e = np.linalg.eigvals(a); e = e[np.argsort(-np.abs(e), kind='stable')]\n"
      "out = list(np.linalg.svd(a, compute_uv=False)) + [t for x in e for t in (x.real, x.imag)]\n"
      "print(' '.join(repr(float(t)) for t in out))\n";
  const Numbers want = testsupport::ParseNumbers(testsupport::RunPython(script, in.str()));
  ASSERT_EQ(want.size(), 12u);

  const ValueCell inv = Call(kCxInv, {c});
  const auto* y = static_cast<const Complex*>(M(inv)->Data());
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Row i of the inverse times column j of the original must give the identity. z is the
      // argument's own storage, read after the call, so this also fails if the call replaces its
      // argument with the inverse.
      Complex sum{0.0, 0.0};
      for (int k = 0; k < 4; ++k) sum = ComplexAdd(sum, ComplexMul(y[k * 4 + i], z[j * 4 + k]));
      EXPECT_NEAR(sum.re, i == j ? 1.0 : 0.0, 1e-12);
      EXPECT_NEAR(sum.im, 0.0, 1e-12);
    }
  const ValueCell svd = Call(kCxSvd, {c});
  // The singular values come back in complex elements, with an imaginary part of exactly zero.
  const auto* w = static_cast<const Complex*>(Part(svd, 1)->Data());
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(w[k].re, want[k], 1e-12);
    EXPECT_EQ(w[k].im, 0.0);
  }
  // The eigen decomposition reads its argument in full form.
  const ValueCell eig = Call(kCxEig, {c});
  const auto* e = static_cast<const Complex*>(Part(eig, 0)->Data());
  for (int k = 0; k < 4; ++k) {
    // The pairs begin after the 4 singular values: eigenvalue k = 1 has its parts at want[6] and
    // want[7].
    EXPECT_NEAR(e[k].re, want[4 + 2 * k], 1e-12);
    EXPECT_NEAR(e[k].im, want[5 + 2 * k], 1e-12);
  }
}

TEST_F(MatrixAlgebraTest, RankDecisionsFollowTheDesignedPivotTests) {
  struct Case {
    const char* what;
    int type;
    double corner;
    int error;    // raised number, 0 for none
    int warning;  // last message after the call
  };
  // [[1,1],[1,1+d]]: the Choleski test drops the second pivot up to
  // d = 100 eps; Gauss-Jordan's absolute limit is 1e-11.
  const Case cases[] = {
      {"symmetric singular", kSymmetricReal, 1.0, 0, 614},
      {"symmetric relative test", kSymmetricReal, 1.0 + 1e-14, 0, 614},
      {"symmetric full rank", kSymmetricReal, 1.0 + 1e-6, 0, 0},
      {"rectangular below the limit", kRectangularReal, 1.0 + 1e-13, 614, 0},
      {"rectangular above the limit", kRectangularReal, 1.0 + 1e-9, 0, 0},
  };
  // A message of our own marks the start of each case: it stays the last
  // one unless the call gives another.
  constexpr int kMark = 616;
  for (const Case& c : cases) {
    // Without a fresh mark, a 614 left by an earlier case could pass for a warning of this one.
    ReportWarning(kMark, 0);
    const ValueCell m = Array(c.type, 2, 2, {1.0, 1.0, 1.0, c.corner});
    ValueCell r{};
    EXPECT_EQ(RaisedNumber([&] { r = Call(kInv, {m}); }), c.error) << c.what;
    // After an error r was never assigned and holds no matrix to look at.
    if (c.error != 0) continue;
    EXPECT_EQ(LastMessageNumber(), c.warning != 0 ? c.warning : kMark) << c.what;
    const Numbers x = Full(r);
    if (c.warning != 0) {
      ExpectNear(x, {1.0, 0.0, 0.0, 0.0}, 1e-15, c.what);  // the generalised inverse
    } else {
      // The determinant is d, so the inverse is [[1+d, -1], [-1, 1]] / d. d is taken back from the
      // stored corner because 1 + 1e-9 is rounded when stored. The entries grow like 1 / d and the
      // tolerance with them: for d near 1e-9 they are about 1e9, allowed to differ by 1e3.
      const double d = c.corner - 1.0;
      ExpectNear(x, {c.corner / d, -1.0 / d, -1.0 / d, 1.0 / d}, 1e-6 / d, c.what);
    }
  }
  // A singular system warns and keeps the designed answer.
  ReportWarning(kMark, 0);
  // The determinant is 1 * 4 - 2 * 2 = 0. Unlike INV of a RECTANGULAR, %SOLVE must return here, as
  // the call isn't wrapped to catch an error.
  Call(kSolve, {Array(kRectangularReal, 2, 2, {1.0, 2.0, 2.0, 4.0}), Array(kVectorReal, 2, 1, {1.0, 1.0})});
  EXPECT_EQ(LastMessageNumber(), 614);
}

TEST_F(MatrixAlgebraTest, AnInverseWritesItsVariableOnlyWhenItExists) {
  // B = INV(A) with the assignment following: the call writes B itself
  // and takes the assignment's place.
  MATRIX* b = Perm(kRectangularReal);
  auto* x = static_cast<double*>(b->Dimension(2, 2));
  // The nines mark the old contents, so a partly written result would show.
  std::fill_n(x, 4, 9.0);
  // cells[1] holds the target B and cells[2] the matrix to invert, hence the argument count of 2
  // below.
  std::vector<ValueCell> cells(3);
  cells[1].typeId = kRectangularReal;
  cells[1].value.object = b;
  const std::vector<std::int32_t> store = {508, 0};
  struct Case {
    Numbers a;
    int error;
    Numbers want;
  };
  // The singular case has to come first, while B still holds its nines. The second is [[4, 7], [2,
  // 6]] by columns, with determinant 10, so its inverse by columns is 0.6, -0.2, -0.7, 0.4.
  const Case cases[] = {
      {{1.0, 2.0, 2.0, 4.0}, 614, {9.0, 9.0, 9.0, 9.0}},  // singular: B keeps its values
      {{4.0, 2.0, 7.0, 6.0}, 0, {0.6, -0.2, -0.7, 0.4}},
  };
  for (const Case& c : cases) {
    cells[2] = Array(kRectangularReal, 2, 2, c.a);
    // The call advances pc when it takes over the assignment, so it is set back to the start of
    // store for the next case.
    const std::int32_t* pc = store.data();
    int top = 0;
    EXPECT_EQ(RaisedNumber([&] { top = CallBuiltin(kInv, cells.data(), 2, pc); }), c.error);
    ExpectNear(Full(b), c.want, 1e-15, "B");
    if (c.error != 0) continue;
    EXPECT_EQ(top, 1);
    EXPECT_EQ(pc, store.data() + 1);  // the assignment is done
  }
  delete b;
}

}  // namespace
