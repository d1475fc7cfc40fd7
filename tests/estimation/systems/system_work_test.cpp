// The systems engine against numpy on a fixed-seed fixture of two
// equations: Kronecker products, the GLS normal equations of stacked
// equations with a shared coefficient, the moment middle matrices with a
// pattern and in the lag-product form, the one-equation sandwich against
// the single-equation engine, and the log likelihood.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/systems/cross_moments.h"
#include "estimation/systems/system_work.h"
#include "numerics/matrix/sym_packed.h"
#include "tests/support/oracle.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::PythonHas;
using testsupport::RunPython;

// Entries count from 1, so columns have one slot more than this and slot 0 stays unused.
constexpr std::int32_t kSystemRows = 40;

// Columns by entry 1..kSystemRows: x1, x2 (regressors), z1, z2 (instruments),
// u1, u2 (residuals), y1, y2.
struct SystemFixture {
  std::vector<std::vector<double>> c = std::vector<std::vector<double>>(8, std::vector<double>(kSystemRows + 1, 0.0));
  EntryRange range{};
  SystemFixture() {
    // The generator is written out here instead of using a standard distribution, so the fixture
    // does not depend on the library. Unsigned overflow wraps modulo 2^64 by definition. The top
    // 53 bits fit a double exactly; divided by 2^53 and shifted they lie in [-0.5, 0.5), and the
    // later doubling gives [-1, 1).
    std::uint64_t state = 3333;
    auto next = [&]() {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
    };
    for (std::int32_t t = 1; t <= kSystemRows; ++t)
      for (auto& col : c) col[static_cast<std::size_t>(t)] = next() * 2.0;
    range.Init();
    range.first = 1;
    range.last = kSystemRows;
  }
  std::string Text() const {
    std::ostringstream out;
    // Seventeen significant digits bring a double back unchanged, so numpy works on the same
    // values. Slot 0 is not written: row 0 in a script is entry 1, and columns 0 to 7 follow the
    // order of c.
    out.precision(17);
    for (std::int32_t t = 1; t <= kSystemRows; ++t) {
      for (const auto& col : c) out << col[static_cast<std::size_t>(t)] << ' ';
      out << '\n';
    }
    return out.str();
  }
};

// The length comes from want, so got must hold at least that many elements and any further ones go
// unchecked.
void ExpectSystemClose(const double* got, const std::vector<double>& want, double tolerance) {
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tolerance * (1.0 + std::fabs(want[i]))) << "element " << i;
}

class SystemWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so this also skips the tests of this
    // fixture that never call Python.
    if (!PythonHas({"numpy"})) GTEST_SKIP() << "numpy is not installed";
  }
  SystemFixture f;
};

TEST_F(SystemWorkTest, PackedKroneckerProductMatchesNumpy) {
  // Symmetric matrices are stored as the lower triangle row by row: 2, 0.5, 3 stands for rows (2)
  // and (0.5, 3). In the product, row 3 belongs to row 1 of A and row 0 of B, so its first
  // element, at packed position 6, is 0.5 x 1 = 0.5.
  const std::vector<double> A = {2.0, 0.5, 3.0};                 // 2 x 2
  const std::vector<double> B = {1.0, -1.0, 4.0, 0.25, 2.0, 5.0};  // 3 x 3
  std::vector<double> out(PackedSize(6));
  PackedKroneckerProduct(out.data(), A.data(), B.data(), 2, 3);
  const auto want = ParseNumbers(RunPython(R"(
import numpy as np
A = np.array([[2, .5], [.5, 3]])
B = np.array([[1, -1, .25], [-1, 4, 2], [.25, 2, 5]])
K = np.kron(A, B)
print(' '.join(repr(K[i, j]) for i in range(6) for j in range(i + 1)))
)"));
  ASSERT_EQ(want.size(), out.size());
  ExpectSystemClose(out.data(), want, 1e-15);
}

TEST_F(SystemWorkTest, NormalEquationsOfStackedEquationsWithASharedCoefficient) {
  // Terms: 0 constant, 1 x1, 2 x2, 3 y1, 4 y2. Equation 1: constant, x1
  // on y1; equation 2: constant (shared, position 0), x2 on y2.
  std::vector<const double*> data = {nullptr, f.c[0].data(), f.c[1].data(), f.c[6].data(), f.c[7].data()};
  // Term cross products from the data (constant as 1).
  std::vector<double> M(PackedSize(5), 0.0);
  for (std::int32_t t = 1; t <= kSystemRows; ++t)
    for (std::int32_t i = 0; i < 5; ++i)
      for (std::int32_t j = 0; j <= i; ++j) {
        // A null data pointer stands for the constant term, so it must be tested before indexing.
        const double a = data[i] ? data[i][t] : 1.0, b = data[j] ? data[j][t] : 1.0;
        M[PackedRow(i) + j] += a * b;
      }
  SystemEquationRecord eq[2];
  eq[0].termCount = 2;
  eq[0].dependentTerm = 3;
  eq[1].termCount = 2;
  eq[1].dependentTerm = 4;
  // Both arrays list equation 1's two terms, then equation 2's. termIndex says which data term is
  // meant, position which coefficient it belongs to. Since both constants have position 0, they
  // share one coefficient and K is 3, not 4.
  const std::int32_t termIndex[] = {0, 1, 0, 2};
  const std::int32_t position[] = {0, 1, 0, 2};
  const std::vector<double> sigmaInverse = {2.0, -0.5, 1.5};
  SystemRecord system;
  system.q = 2;
  system.equations = eq;
  system.termCount = 5;
  system.termCrossProducts = M.data();
  system.termData = data.data();
  system.termIndex = termIndex;
  system.position = position;
  system.K = 3;
  system.sigmaInverse = sigmaInverse.data();
  std::vector<double> A(PackedSize(3)), c(3);
  // The first element can be worked by hand: the shared constant column is 1 in both equations, so
  // A[0] is the row count times the sum of all four elements of the inverse, 40 x (2 - 0.5 - 0.5 +
  // 1.5) = 100.
  BuildSystemCrossProducts(system, A.data(), c.data());
  const auto want = ParseNumbers(RunPython(R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
n = len(d)
one, zero = np.ones(n), np.zeros(n)
X = np.vstack([np.column_stack([one, d[:, 0], zero]), np.column_stack([one, zero, d[:, 1]])])
y = np.concatenate([d[:, 6], d[:, 7]])
Si = np.array([[2, -.5], [-.5, 1.5]])
Om = np.kron(Si, np.eye(n))
A = X.T @ Om @ X
c = X.T @ Om @ y
print(' '.join(repr(v) for v in [A[i, j] for i in range(3) for j in range(i + 1)] + list(c)))
)",
                                           f.Text()));
  ASSERT_EQ(want.size(), 9u);
  ExpectSystemClose(A.data(), {want.begin(), want.begin() + 6}, 1e-12);
  ExpectSystemClose(c.data(), {want.begin() + 6, want.end()}, 1e-12);
}

// A SystemWork over the fixture's residuals u1, u2 and instruments z1, z2.
struct MomentSetup {
  SystemWork s;
  CovWork w;
  LagWindowSpec spec;
  MomentSetup(SystemFixture& f, const double* pattern, std::int16_t method, double lag) {
    s.q = 2;
    s.m = 2;
    // q and m must be set first, because the allocation gets its sizes from s alone. The data
    // pointers are filled in after it.
    AllocSystemWork(s);
    s.residualData[0] = f.c[4].data();
    s.residualData[1] = f.c[5].data();
    s.momentData[0] = f.c[2].data();
    s.momentData[1] = f.c[3].data();
    SystemInstallRowSource(s, &f.range);
    SetupLagWindowSpec(spec, &lag, lagwindow::kNeweyWest, nullptr, nullptr, nullptr, f.range);
    // Set after SetupLagWindowSpec, so that the method chosen by the test is the one in force.
    spec.methodFlags = method;
    w.spec = &spec;
    AllocSystemCovWork(s, w, 1, pattern);
  }
};

TEST_F(SystemWorkTest, MomentMiddleMatricesWithAPatternAndUnderIndependence) {
  // Pattern (m x q by columns): equation 2 uses only instrument 1.
  const std::vector<double> pattern = {1, 1, 1, 0};
  MomentSetup scores(f, pattern.data(), covmethod::kScores, 0.0);
  // Three of the four products are kept, in the order u1 z1, u1 z2, u2 z1; the script stacks its
  // columns the same way.
  ASSERT_EQ(scores.w.n, 3);
  SystemCovBuildMiddle(scores.w, 0, f.range);
  SystemAccumulateScores(scores.s, scores.w, f.range);
  EXPECT_EQ(scores.s.rows, kSystemRows);
  // Without a pattern all four moments are used. With lag 1 the Newey-West weight is 1 - 1/2 =
  // 0.5, the factor in the script. The lag-1 products are not symmetric, so their transpose is
  // added.
  MomentSetup lags(f, nullptr, covmethod::kLagProducts, 1.0);
  SystemCovBuildMiddle(lags.w, 0, f.range);
  const auto want = ParseNumbers(RunPython(R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
z, u = d[:, 2:4], d[:, 4:6]
m = np.column_stack([u[:, 0] * z[:, 0], u[:, 0] * z[:, 1], u[:, 1] * z[:, 0]])
S = m.T @ m
g = m.sum(axis=0)
Gu0, Gz0 = u.T @ u, z.T @ z
Gu1, Gz1 = u[1:].T @ u[:-1], z[1:].T @ z[:-1]
L = np.kron(Gu0, Gz0) + 0.5 * (np.kron(Gu1, Gz1) + np.kron(Gu1, Gz1).T)
L /= len(d)
out = [S[i, j] for i in range(3) for j in range(i + 1)] + list(g) + [L[i, j] for i in range(4) for j in range(i + 1)]
print(' '.join(repr(v) for v in out))
)",
                                           f.Text()));
  ASSERT_EQ(want.size(), 19u);
  // The expected vector holds 6 packed elements, 3 sums and 10 packed elements. The score matrix
  // is a plain sum over the rows, whereas the lag-product matrix is divided by the row count.
  ExpectSystemClose(scores.w.S, {want.begin(), want.begin() + 6}, 1e-12);
  ExpectSystemClose(scores.w.g, {want.begin() + 6, want.begin() + 9}, 1e-12);
  ExpectSystemClose(lags.w.S, {want.begin() + 9, want.end()}, 1e-12);

  // The plain form: A (x) B over the selected moments.
  const std::vector<double> B = {2.0, 0.5, 1.0};
  scores.w.instrumentMatrix = B.data();
  // The matrix A is 3, -1, 4 in packed form. Only rows and columns of selected moments are kept:
  // element (2, 0) pairs u2 z1 with u1 z1 and is -1 x 2 = -2, and the last is 4 x 2 = 8.
  scores.s.second[0] = 3.0;
  scores.s.second[1] = -1.0;
  scores.s.second[2] = 4.0;
  std::vector<double> plain(PackedSize(3));
  SystemCovPlainMiddle(scores.w, scores.s, plain.data());
  ExpectSystemClose(plain.data(), {6.0, 1.5, 3.0, -2.0, -0.5, 8.0}, 1e-15);
}

TEST_F(SystemWorkTest, OneEquationSandwichIsTheSingleEquationEngine) {
  // y1 on (constant, x1) with residuals u1 and Sigma^-1 = 1.
  std::vector<const double*> data = {nullptr, f.c[0].data()};
  std::vector<double> resid(f.c[4]);
  SystemEquationRecord eq;
  eq.termCount = 2;
  eq.residuals = resid.data();
  const std::int32_t termIndex[] = {0, 1}, position[] = {0, 1};
  // With an inverse of 1 the weighted residual equals the residual, which is what makes the two
  // engines comparable.
  const std::vector<double> sigmaInverse = {1.0};
  SystemRecord system;
  system.q = 1;
  system.equations = &eq;
  system.termCount = 2;
  system.termData = data.data();
  system.termIndex = termIndex;
  system.position = position;
  system.K = 2;
  system.sigmaInverse = sigmaInverse.data();
  // These are chosen numbers in packed form, not an inverse formed from the data. The comparison
  // still holds because both engines get the same bread, residuals, range and lag window.
  const std::vector<double> bread = {0.5, 0.1, 0.25};
  LagWindowSpec spec;
  const double lag = 2.0;
  SetupLagWindowSpec(spec, &lag, lagwindow::kNeweyWest, nullptr, nullptr, nullptr, f.range);
  std::vector<double> systemCov(3), singleCov(3);
  SystemCovAccumulate(system, &spec, f.range, bread.data(), systemCov.data());
  CovWork w;
  AllocCovWork(w, 2, 2);
  // The null column is the constant again, matching the first entry of data above.
  w.columnData[0] = nullptr;
  w.columnData[1] = f.c[0].data();
  w.spec = &spec;
  w.bread = bread.data();
  CovRobustSandwich(f.range, w, singleCov.data(), resid.data());
  ExpectSystemClose(systemCov.data(), singleCov, 1e-13);
}

TEST_F(SystemWorkTest, LogLikelihoodAndASingularSigma) {
  SystemWork s;
  s.q = 2;
  s.m = 0;
  AllocSystemWork(s);
  // No data pass runs here, so the row count and the residual covariance are written by hand after
  // the allocation.
  s.rows = 50;
  s.sigma[0] = 2.0;
  s.sigma[1] = 0.6;
  s.sigma[2] = 1.5;
  const double logdet = std::log(2.0 * 1.5 - 0.36);
  // The constant is half the log of 2 pi, taken once per equation and row. When Sigma is the
  // residual covariance itself, the trace term is just the number of equations, 2; the determinant
  // is 3 - 0.36 = 2.64.
  EXPECT_NEAR(SystemLogLikelihood(s), -0.9189385332046728 * 2 * 50 - 25 * (2 + logdet), 1e-10);
  const std::vector<double> given = {1.0, 0.0, 2.0};
  s.givenSigma = given.data();
  // With a given Sigma of diag(1, 2) the trace no longer reduces to 2: it is 2 / 1 + 1.5 / 2 =
  // 2.75, and the log determinant is log 2.
  EXPECT_NEAR(SystemLogLikelihood(s), -0.9189385332046728 * 2 * 50 - 25 * (2.0 + 1.5 / 2.0 + std::log(2.0)), 1e-10);
  // Clearing the pointer makes the function use s.sigma again; otherwise the singular matrix set
  // next would not be the one tested.
  s.givenSigma = nullptr;
  s.sigma[2] = 0.18;  // 2 x 0.18 = 0.6^2: singular
  EXPECT_TRUE(IsNA(SystemLogLikelihood(s)));
}

}  // namespace
