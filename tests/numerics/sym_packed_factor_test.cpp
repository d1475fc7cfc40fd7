// The packed Choleski routine: its pivot and deficiency rules on worked
// cases, and factors, inverses and log determinants of random matrices
// against numpy.
#include "numerics/matrix/sym_packed_factor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/text/na_value.h"
#include "tests/numerics/matrix_fixtures.h"
#include "tests/support/oracle.h"

namespace {

using matrixtest::Matrix;

class SymPackedFactorTest : public testing::Test {
 protected:
  // Runs before each test, so a test that reads RelativePrecision does not depend on another
  // having measured it.
  void SetUp() override { MeasureRelativePrecision(); }
};

TEST_F(SymPackedFactorTest, RelativePrecisionIsTheMachineEpsilon) {
  EXPECT_EQ(RelativePrecision, DBL_EPSILON);
  EXPECT_EQ(RelativePrecision, std::ldexp(1.0, -52));
  struct Case {
    double x, reference;
    int negligible;
  };
  // Magnitudes are compared, so signs do not matter: 2e-16 is below epsilon (about 2.2e-16) times
  // 1, while 1e-15 is above it. Against a reference of 0 only an exact 0 is negligible, however
  // small x is.
  for (const Case& c : {Case{1e-17, 1.0, 1}, Case{1e-15, 1.0, 0}, Case{-2e-16, -1.0, 1}, Case{0.0, 0.0, 1},
                        Case{1e-300, 0.0, 0}}) {
    EXPECT_EQ(IsNegligible(c.x, c.reference), c.negligible) << c.x << " " << c.reference;
  }
}

// One call of SymPackedFactor and what it must leave behind. Modes 0 and 5 give the factor, 1 the
// inverted factor and 2 the inverse; 3 and 6 take a matrix that is already a lower factor and give
// its inverse or L'L. firstDeficient counts from 1, with 0 for no deficient pivot.
struct FactorCase {
  const char* name;
  Matrix packed;
  std::int32_t mode;
  Matrix reference;  // empty: none
  Matrix result;
  std::int32_t rank;
  std::int32_t firstDeficient;
  double logdet;
};

TEST_F(SymPackedFactorTest, WorkedCases) {
  const double kLog4 = std::log(4.0);
  // For [[4,2],[2,5]] the factor is 2, then 2/2 = 1, then sqrt(5 - 1) = 2, so the determinant is
  // (2 * 2)^2 = 16. Its inverted factor has 1/2 on the diagonal and -1/(2 * 2) = -0.25 below. A
  // deficient row comes out as zeros on and below its pivot, and its pivot adds nothing to the log
  // determinant.
  const std::vector<FactorCase> cases = {
      {"[4] factor", {4}, 0, {}, {2}, 1, 0, kLog4},
      {"[4] inverse", {4}, 2, {}, {0.25}, 1, 0, kLog4},
      {"[0] factor", {0}, 0, {}, {0}, 0, 1, 0.0},
      {"[-1] factor", {-1}, 0, {}, {0}, 0, 1, 0.0},
      {"[-1] inverse", {-1}, 2, {}, {0}, 0, 1, 0.0},
      {"ones factor", {1, 1, 1}, 0, {}, {1, 1, 0}, 1, 2, 0.0},
      {"ones inverse", {1, 1, 1}, 2, {}, {1, 0, 0}, 1, 2, 0.0},
      {"ones strict factor", {1, 1, 1}, 5, {}, {1, 1, 0}, 1, 2, 0.0},
      {"tiny row 0 against reference 1", {1e-20}, 0, {1}, {0}, 0, 1, 0.0},
      {"tiny row 0 against reference 1e-30", {1e-20}, 0, {1e-30}, {1e-10}, 1, 0, std::log(1e-20)},
      {"[[4,2],[2,5]] factor", {4, 2, 5}, 0, {}, {2, 1, 2}, 2, 0, std::log(16.0)},
      {"[[4,2],[2,5]] invert factor", {4, 2, 5}, 1, {}, {0.5, -0.25, 0.5}, 2, 0, std::log(16.0)},
      {"[[4,2],[2,5]] inverse", {4, 2, 5}, 2, {}, {5.0 / 16, -2.0 / 16, 4.0 / 16}, 2, 0, std::log(16.0)},
      {"lower [[2,0],[1,2]] inverted", {2, 1, 2}, 3, {}, {0.5, -0.25, 0.5}, 2, 0, 0.0},
      {"lower [[2,0],[1,2]] L'L", {2, 1, 2}, 6, {}, {5, 2, 4}, 2, 0, 0.0},
  };
  for (const auto& c : cases) {
    Matrix s = c.packed;
    double logdet = -99.0;
    // No case expects 77, so a call that fails to set the pivot is caught instead of passing on a
    // value left by the case before.
    FirstDeficientPivot = 77;
    // Solves n(n + 1)/2 = size for n: a size of 3 gives (sqrt(25) - 1)/2 = 2. Rounding guards
    // against a square root that falls just short.
    const std::int32_t n = static_cast<std::int32_t>(std::lround((std::sqrt(8.0 * s.size() + 1) - 1) / 2));
    const std::int32_t rank =
        SymPackedFactor(s.data(), n, c.mode, &logdet, c.reference.empty() ? nullptr : c.reference.data());
    EXPECT_EQ(rank, c.rank) << c.name;
    EXPECT_EQ(GetFirstDeficientPivot(), c.firstDeficient) << c.name;
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_DOUBLE_EQ(s[i], c.result[i]) << c.name << " element " << i;
    if (c.mode != 3 && c.mode != 6) {
      // The tolerance is relative, so where the expected value is 0 it becomes 0 and the result
      // must be exact.
      EXPECT_NEAR(logdet, c.logdet, 1e-15 * std::fabs(c.logdet)) << c.name;
    } else {
      EXPECT_EQ(logdet, -99.0) << c.name << ": modes 3 and 6 leave logdet alone";
    }
  }
}

TEST_F(SymPackedFactorTest, EmptyMatrixGivesZeroAndMissingLogdet) {
  double logdet = 0.0;
  FirstDeficientPivot = 5;
  // With n = 0 a null matrix pointer is accepted, and logdet is still written.
  EXPECT_EQ(SymPackedFactor(nullptr, 0, 0, &logdet, nullptr), 0);
  EXPECT_TRUE(IsNA(logdet));
  // The bits are compared because a NaN is unequal even to itself under ==.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(logdet), 0xFFF8000000000000u);
  EXPECT_EQ(GetFirstDeficientPivot(), 5) << "n = 0 keeps the previous pivot";
}

TEST_F(SymPackedFactorTest, SmallPivotAcceptedOnlyByTheOrdinaryTest) {
  // Row 1 leaves d = 1e-10 (relative to b about 1): above 100 eps, below 1e8 eps.
  const Matrix packed = {1, 1, 1 + 1e-10};
  struct ModeCase {
    std::int32_t mode;
    std::int32_t rank;
  };
  // Modes 0 to 2 take the pivot of 1e-10 and reach full rank. Modes 4 and 5 apply the stricter
  // limit, reject row 1 and report it as pivot 2.
  for (const ModeCase& c : {ModeCase{0, 2}, ModeCase{1, 2}, ModeCase{2, 2}, ModeCase{4, 1}, ModeCase{5, 1}}) {
    Matrix s = packed;
    EXPECT_EQ(SymPackedFactor(s.data(), 2, c.mode, nullptr, nullptr), c.rank) << "mode " << c.mode;
    EXPECT_EQ(GetFirstDeficientPivot(), c.rank == 2 ? 0 : 2) << "mode " << c.mode;
  }
}

TEST_F(SymPackedFactorTest, MissingDiagonalStopsWithRowsBeforeItFactored) {
  // [[4,2,0],[2,5,0],[0,0,NA]]: rows 0 and 1 factor to [[2],[1,2]].
  Matrix s = {4, 2, 5, 0, 0, NAValue};
  double logdet = 0.0;
  // The return value is 0 even though two rows were accepted, so a caller cannot read it as their
  // count. Mode 2 asks for the inverse, but the routine stops before inverting: the leading
  // elements still hold the factor, and logdet covers just those two rows.
  EXPECT_EQ(SymPackedFactor(s.data(), 3, 2, &logdet, nullptr), 0);
  EXPECT_EQ(s[0], 2.0);
  EXPECT_EQ(s[1], 1.0);
  EXPECT_EQ(s[2], 2.0);
  EXPECT_NEAR(logdet, std::log(16.0), 1e-15);
  EXPECT_TRUE(IsNA(s[5]));
}

TEST_F(SymPackedFactorTest, GeneralisedInverseOfACollinearMatrix) {
  // Column 2 = column 0 + column 1 of the Gram matrix: pivot 3 is deficient,
  // and the inverse is that of the leading 2 x 2 block with zeros around.
  const Matrix g = {4, 2, 5, 6, 7, 13};
  // Row 2 of the factor is 6/2 = 3, then (7 - 3 * 1)/2 = 2, which leaves a pivot of 13 - 9 - 4 =
  // 0.
  Matrix s = g;
  double logdet = 0.0;
  EXPECT_EQ(SymPackedFactor(s.data(), 3, 2, &logdet, nullptr), 2);
  EXPECT_EQ(GetFirstDeficientPivot(), 3);
  const Matrix expected = {5.0 / 16, -2.0 / 16, 4.0 / 16, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(s[i], expected[i], 1e-15) << i;
  EXPECT_NEAR(logdet, std::log(16.0), 1e-14);
}

TEST_F(SymPackedFactorTest, LowerTransposeProductOfTheInvertedFactorIsTheInverse) {
  for (int n : {1, 3, 7}) {
    Matrix viaFactor = matrixtest::RandomSpdPacked(n, 40 + n);
    Matrix direct = viaFactor;
    // Mode 1 leaves inv(L) in place and mode 6 multiplies its transpose by it, giving inv(L)'
    // inv(L) = inv(S), which mode 2 must match in one call. The order matters, since mode 6 reads
    // its input as a lower factor.
    SymPackedFactor(viaFactor.data(), n, 1, nullptr, nullptr);
    SymPackedFactor(viaFactor.data(), n, 6, nullptr, nullptr);
    SymPackedFactor(direct.data(), n, 2, nullptr, nullptr);
    EXPECT_LT(matrixtest::RelativeError(viaFactor, direct), 1e-15) << n;
  }
}

TEST_F(SymPackedFactorTest, RandomMatricesAgainstNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  const std::vector<int> sizes = {1, 2, 5, 12, 30};
  std::string input;
  std::vector<Matrix> packed;
  for (int n : sizes) {
    packed.push_back(matrixtest::RandomSpdPacked(n, 100 + n));
    // The script takes one matrix per line: the order, then all n * n elements by columns.
    input += std::to_string(n) + " " + matrixtest::Text(matrixtest::Unpack(packed.back(), n));
  }
  // Each output line holds the lower factor and the inverse, both dense by columns, then the log
  // of the absolute determinant. That makes 2 * n * n + 1 numbers, or 51 for n = 5.
  const std::string script = R"(
import sys, numpy as np
for line in sys.stdin:
    v = [float(x) for x in line.split()]
    n = int(v[0]); a = np.array(v[1:]).reshape((n, n), order='F')
    out = np.concatenate([np.linalg.cholesky(a).flatten(order='F'),
                          np.linalg.inv(a).flatten(order='F'), [np.linalg.slogdet(a)[1]]])
    print(' '.join(repr(float(x)) for x in out))
)";
  const auto rows = matrixtest::OracleRows(script, input);
  ASSERT_EQ(rows.size(), sizes.size());
  for (std::size_t c = 0; c < sizes.size(); ++c) {
    const int n = sizes[c];
    const std::vector<double>& oracle = rows[c];
    ASSERT_EQ(oracle.size(), static_cast<std::size_t>(2 * n * n + 1));
    const Matrix choleski(oracle.begin(), oracle.begin() + n * n);
    const Matrix inverse(oracle.begin() + n * n, oracle.begin() + 2 * n * n);

    Matrix factor = packed[c];
    double logdet = 0.0;
    EXPECT_EQ(SymPackedFactor(factor.data(), n, 0, &logdet, nullptr), n);
    EXPECT_LT(matrixtest::RelativeError(matrixtest::UnpackLower(factor, n), choleski), 1e-13) << n;
    // The absolute term keeps the check usable when the log determinant is close to 0 and a
    // relative tolerance would shrink away.
    EXPECT_NEAR(logdet, oracle.back(), 1e-13 * std::fabs(oracle.back()) + 1e-14) << n;

    for (std::int32_t mode : {2, 4}) {
      Matrix inv = packed[c];
      // The reference is the untouched original, held apart from inv, which the call overwrites.
      EXPECT_EQ(SymPackedFactor(inv.data(), n, mode, nullptr, packed[c].data()), n);
      EXPECT_LT(matrixtest::RelativeError(matrixtest::Unpack(inv, n), inverse), 1e-12) << n << " mode " << mode;
    }

    // x' S^-1 x with x = 1..n.
    Matrix x(n);
    for (int i = 0; i < n; ++i) x[i] = i + 1;
    double expected = 0.0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) expected += x[i] * inverse[j * n + i] * x[j];
    }
    Matrix s = packed[c];
    std::int32_t rank = 0;
    // The form is positive for a positive definite S, so expected can scale the tolerance without
    // fabs.
    EXPECT_NEAR(SymPackedInvQuadForm(s.data(), x.data(), n, &rank), expected, 1e-12 * expected) << n;
    EXPECT_EQ(rank, n);
  }
}

TEST_F(SymPackedFactorTest, FactorPSDOrdersAcceptedRowsFirst) {
  Matrix s = {1, 1, 1, 0, 0, 1};
  Matrix out(9, -1.0);
  std::int32_t flags[3] = {-1, -1, -1};
  // Row 1 repeats row 0, so it is the one flagged 0 and the rank is 2. Its output row [-1,1,0]
  // comes last and is a null vector: multiplied by S it gives zeros.
  EXPECT_EQ(FactorPSD(s.data(), 3, out.data(), nullptr, flags), 2);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 1);
  // Rows [1,0,0], [0,0,1], [-1,1,0], held by columns.
  const Matrix expected = {1, 0, -1, 0, 0, 1, 0, 1, 0};
  EXPECT_EQ(out, expected);
}

TEST_F(SymPackedFactorTest, CholeskyPermutedFactorsInTheGivenOrder) {
  const int k = 4;
  const Matrix s = matrixtest::RandomSpdPacked(k, 7);
  const Matrix dense = matrixtest::Unpack(s, k);
  // The list counts from 1: row 3 of S is factored first, then rows 1, 4 and 2.
  const std::int32_t index[k] = {3, 1, 4, 2};
  Matrix out(k * k, -1.0);
  ASSERT_EQ(CholeskyPermuted(s.data(), k, out.data(), index), 1);
  // Positions index[i]-1 hold a lower factor of S taken in index order:
  // rebuild S from it.
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) {
      double sum = 0.0;
      for (int l = 0; l <= std::min(i, j); ++l) {
        // Step l of the factorisation lies in column index[l] - 1 and the row taken at step i in
        // row index[i] - 1. The factor is lower triangular in step order, so terms beyond min(i,
        // j) are zero. For i = 1, j = 0 the single product out[8] * out[10] must give dense[8].
        sum += out[(index[l] - 1) * k + index[i] - 1] * out[(index[l] - 1) * k + index[j] - 1];
      }
      EXPECT_NEAR(sum, dense[(index[j] - 1) * k + index[i] - 1], 1e-14 * k) << i << "," << j;
      if (j > i) {
        // out started at -1, so these zeros must have been written by the routine.
        EXPECT_EQ(out[(index[j] - 1) * k + index[i] - 1], 0.0);
      }
    }
  }
}

TEST_F(SymPackedFactorTest, CholeskyPermutedRefusesIndexListsThatAreNotPermutations) {
  const Matrix s = {4, 2, 5, 0, 0, 1};
  // In turn: a repeated index, one below the range, one above the order of 3, and a negative one.
  const std::vector<std::vector<std::int32_t>> lists = {{1, 1, 2}, {0, 1, 2}, {1, 2, 4}, {3, 2, -1}};
  for (const auto& index : lists) {
    Matrix out(9, -1.0);
    EXPECT_EQ(CholeskyPermuted(s.data(), 3, out.data(), index.data()), 0);
    // The list has to be checked in full before the first write to out, even where the bad entry
    // comes last.
    EXPECT_EQ(out, Matrix(9, -1.0)) << "out untouched";
  }
}

}  // namespace
