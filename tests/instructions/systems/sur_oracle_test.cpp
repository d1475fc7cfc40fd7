// SUR on two firms of the Grunfeld investment data (data/grunfeld2.csv:
// firms 1 and 2 of gretl's grunfeld.gdt, invest, value and kstock for
// 1935-1954), checked against feasible GLS, iterated GLS, GLS with a given
// Sigma, shared coefficients and three-stage least squares that numpy
// computes from the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// Each line starting with # is a supplementary card listing the terms of the equation above it.
// Card order fixes the coefficient positions: with e1 before e2, 1 to 3 are the constant, value1
// and kstock1, and 4 to 6 the same terms of e2. The columns of X in kSurNumpy follow the same
// order, and its N is the 20 allocated here, so these must change together.
const char kSurLoad[] =
    "ALLOCATE 20\n"
    "OPEN DATA grunfeld2.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 20 YEAR INVEST1 VALUE1 KSTOCK1 INVEST2 VALUE2 KSTOCK2\n"
    "EQUATION e1 invest1\n# CONSTANT value1 kstock1\n"
    "EQUATION e2 invest2\n# CONSTANT value2 kstock2\n";

// Loads the file and builds the stacked system; gls(S, X) gives the GLS
// coefficients and covariance with the residual covariance S.
const char kSurNumpy[] =
    "import numpy as np\n"
    "d = np.genfromtxt('grunfeld2.csv', delimiter=',', names=True)\n"
    "N, q = 20, 2\n"
    "one = np.ones(N)\n"
    "X1 = np.column_stack([one, d['value1'], d['kstock1']])\n"
    "X2 = np.column_stack([one, d['value2'], d['kstock2']])\n"
    "y = np.concatenate([d['invest1'], d['invest2']])\n"
    "def block(A, B):\n"
    "    Z = np.zeros((A.shape[0] + B.shape[0], A.shape[1] + B.shape[1]))\n"
    "    Z[:A.shape[0], :A.shape[1]] = A\n"
    "    Z[A.shape[0]:, A.shape[1]:] = B\n"
    "    return Z\n"
    "X = block(X1, X2)\n"
    "def gls(S, X):\n"
    "    W = np.kron(np.linalg.inv(S), np.eye(N))\n"
    "    V = np.linalg.inv(X.T @ W @ X)\n"
    "    return V @ X.T @ W @ y, V\n"
    "def sigma(b, X):\n"
    "    E = (y - X @ b).reshape(q, N).T\n"
    "    return E.T @ E / N\n"
    "def out(*v): print(*map(repr, np.concatenate([np.atleast_1d(np.asarray(x, float)).ravel() for x in v])))\n";

// Each test runs one program text and one numpy script in the same folder and compares the numbers
// both print. GoogleTest builds a new fixture for every test, so no test sees another's files.
class SurOracleTest : public testing::Test {
 protected:
  // A skip raised here also keeps the test body from running, so a machine without numpy reports
  // these tests as skipped rather than failed.
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
    // The copy lets the program and the numpy script both open the file by its bare name, and so
    // work from the same data.
    folder_.Write("grunfeld2.csv",
                  testsupport::ReadFile(testsupport::SourceDir() + "/tests/instructions/systems/data/grunfeld2.csv"));
  }
  // The change of directory has to come before kSurNumpy, whose second line already opens
  // grunfeld2.csv by a relative name. The script goes last because it uses the names that
  // kSurNumpy defines.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(
        testsupport::RunPython("import os\nos.chdir('" + folder_.path() + "')\n" + kSurNumpy + script));
  }
  // The status is checked with EXPECT because the fatal ASSERT macros need a function returning
  // void. After a failure the result is still returned and the test goes on to its own
  // comparisons.
  ProgramResult Run(const std::string& body) {
    ProgramResult r = folder_.Run(std::string(kSurLoad) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

// The quoted word at the start of each line is the tag by which TaggedNumbers finds its values.
// The sixteen decimals leave room for tolerances near 1e-9. The order within a line is part of the
// contract: the third must match the log determinant, log likelihood, S11, S21, S22 that the numpy
// script writes.
const char kSurShow[] =
    "DISPLAY \"b\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %BETA(5) %BETA(6)\n"
    "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4) %STDERRS(5) %STDERRS(6)\n"
    "DISPLAY \"ll\" *.################ %LOGDET %LOGL %SIGMA(1,1) %SIGMA(2,1) %SIGMA(2,2)\n"
    "DISPLAY \"n\" %NOBS %NFREE %NVAR %NREGSYSTEM\n";

TEST_F(SurOracleTest, DefaultIsOneFeasibleGlsStepFromLeastSquares) {
  const ProgramResult r = Run("SUR 2\n# e1\n# e2\n" + std::string(kSurShow));
  // Two residual covariances are involved. The one from the least-squares residuals weights the
  // GLS step and so determines V and the standard errors; the one recomputed from the GLS
  // residuals is what %SIGMA, %LOGDET and %LOGL must show. The constant 0.9189385332046728 is half
  // the log of 2 pi, so with q = 2 and N = 20 the log likelihood is -0.9189... * 40 - 10 * (2 +
  // ld).
  const std::vector<double> want = Python(
      "b0 = np.linalg.lstsq(X, y, rcond=None)[0]\n"
      "b, V = gls(sigma(b0, X), X)\n"
      "S = sigma(b, X)\n"
      "ld = np.linalg.slogdet(S)[1]\n"
      "out(b, np.sqrt(np.diag(V)), ld, -0.9189385332046728 * q * N - N / 2 * (q + ld), S[0, 0], S[1, 0], S[1, 1])\n");
  // The three tagged lines are joined in the order of the script's out call: six coefficients, six
  // standard errors, then five statistics, 17 numbers in all.
  std::vector<double> got = TaggedNumbers(r.output, "b");
  for (double v : TaggedNumbers(r.output, "se")) got.push_back(v);
  for (double v : TaggedNumbers(r.output, "ll")) got.push_back(v);
  ExpectAllNear(got, want, 1e-9, 1e-12, r.output);
  // The 9 free parameters are the 6 coefficients plus the 3 distinct elements of the 2 by 2
  // symmetric Sigma.
  EXPECT_EQ(TaggedNumbers(r.output, "n"), (std::vector<double>{20, 9, 2, 6})) << r.output;
  EXPECT_TRUE(Has(r, "Linear Systems - Estimation by Seemingly Unrelated Regressions")) << r.output;
  EXPECT_TRUE(Has(r, "Dependent Variable INVEST2")) << r.output;
  EXPECT_FALSE(Has(r, "Iterations Taken")) << r.output;
}

TEST_F(SurOracleTest, IterationsStopAtTheFirstSmallRelativeChange) {
  const ProgramResult r = Run("SUR(ITERATIONS=50,NOPRINT) 2\n# e1\n# e2\nDISPLAY \"it\" %BETA(2)\n" + std::string(kSurShow));
  // The change is tested from the second pass on, so at least two GLS steps are taken. It is
  // relative where the previous coefficient is at least 1 in size and absolute below that: a move
  // of 0.0005 from 100 counts as 5e-6 and passes the 1e-5 limit, while the same move from 0.1
  // counts as 5e-4 and does not. The inner where replaces a zero divisor by 1, since numpy
  // evaluates both branches. The pass number goes out last.
  const std::vector<double> want = Python(
      "b = np.linalg.lstsq(X, y, rcond=None)[0]\n"
      "prev = b\n"
      "for i in range(1, 51):\n"
      "    b, V = gls(sigma(b, X), X)\n"
      "    if i >= 2:\n"
      "        d = b - prev\n"
      "        c = np.max(np.where(np.abs(prev) >= 1, np.abs(d / np.where(prev == 0, 1, prev)), np.abs(d)))\n"
      "        if c < 1e-5: break\n"
      "    prev = b\n"
      "out(b, np.sqrt(np.diag(V)), i)\n");
  std::vector<double> got = TaggedNumbers(r.output, "b");
  for (double v : TaggedNumbers(r.output, "se")) got.push_back(v);
  // Calling back() on an empty vector is undefined, so a script that printed nothing has to end
  // the test here.
  ASSERT_FALSE(want.empty());
  const double iterations = want.back();
  ExpectAllNear(got, std::vector<double>(want.begin(), want.end() - 1), 1e-8, 1e-12, r.output);
  // The first run used NOPRINT, so the estimation is repeated with its report to read the
  // iteration count.
  const ProgramResult shown = Run("SUR(ITERATIONS=50) 2\n# e1\n# e2\n");
  EXPECT_TRUE(Has(shown, "Iterations Taken")) << shown.output;
  const std::string row = shown.output.substr(shown.output.find("Iterations Taken"));
  // "Iterations Taken" is 16 characters long, so the number is read from there to the end of the
  // line; stoi skips the blanks in front of it.
  EXPECT_EQ(std::stoi(row.substr(16, row.find('\n') - 16)), static_cast<int>(iterations)) << shown.output;
}

TEST_F(SurOracleTest, GivenSigmaIsOneGlsPassAndNotAFreeParameter) {
  // Setting s(2,1) is enough for a symmetric array, while the numpy matrix spells out both
  // off-diagonal elements. The values give a positive determinant, 8000 * 700 - 500 * 500 =
  // 5350000, so the matrix can be inverted.
  const ProgramResult r =
      Run("DECLARE SYMMETRIC s(2,2)\nCOMPUTE s(1,1) = 8000.0, s(2,1) = -500.0, s(2,2) = 700.0\n"
          "SUR(CV=s,NOPRINT) 2\n# e1\n# e2\n" + std::string(kSurShow));
  const std::vector<double> want = Python(
      "b, V = gls(np.array([[8000.0, -500.0], [-500.0, 700.0]]), X)\n"
      "out(b, np.sqrt(np.diag(V)))\n");
  std::vector<double> got = TaggedNumbers(r.output, "b");
  for (double v : TaggedNumbers(r.output, "se")) got.push_back(v);
  ExpectAllNear(got, want, 1e-9, 1e-12, r.output);
  // With Sigma given, its 3 elements are not estimated and %NFREE falls from 9 to the 6
  // coefficients.
  EXPECT_EQ(TaggedNumbers(r.output, "n"), (std::vector<double>{20, 6, 2, 6})) << r.output;
}

TEST_F(SurOracleTest, SharedPositionHasOneCoefficient) {
  // Sharing one coefficient leaves 5 of the 6, so kSurShow, which reads %BETA(6), cannot be used
  // and the test has its own DISPLAY lines.
  const ProgramResult r = Run(
      "SUR(NOPRINT) 2 * * 1 2\n# e1\n# e2\n"
      "DISPLAY \"b\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %BETA(5)\n"
      "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4) %STDERRS(5)\n"
      "DISPLAY \"n\" %NREGSYSTEM %ROWS(%BETA)\n");
  // The shared value coefficient first, then each equation's own terms.
  const std::vector<double> want = Python(
      "Xs = np.zeros((2 * N, 5))\n"
      "Xs[:, 0] = np.concatenate([d['value1'], d['value2']])\n"
      "Xs[:N, 1] = 1; Xs[:N, 2] = d['kstock1']; Xs[N:, 3] = 1; Xs[N:, 4] = d['kstock2']\n"
      "b0 = np.linalg.lstsq(Xs, y, rcond=None)[0]\n"
      "b, V = gls(sigma(b0, Xs), Xs)\n"
      "out(b, np.sqrt(np.diag(V)))\n");
  std::vector<double> got = TaggedNumbers(r.output, "b");
  for (double v : TaggedNumbers(r.output, "se")) got.push_back(v);
  ExpectAllNear(got, want, 1e-9, 1e-12, r.output);
  EXPECT_EQ(TaggedNumbers(r.output, "n"), (std::vector<double>{5, 5})) << r.output;
}

TEST_F(SurOracleTest, InstrumentsGiveThreeStageLeastSquares) {
  // The second equation has the first firm's investment on its right side,
  // instrumented by every exogenous series.
  const ProgramResult r = Run(
      "EQUATION e3 invest2\n# CONSTANT value2 invest1\n"
      "INSTRUMENTS CONSTANT value1 kstock1 value2 kstock2\n"
      "SUR(INSTRUMENTS) 2\n# e1\n# e3\n" + std::string(kSurShow));
  // With the identity as S, the weight treats the equations separately and gmm gives two-stage
  // least squares. Its residuals supply the Sigma for the second call, which is the three-stage
  // step. They are taken with the actual regressors in X3, invest1 included, not with values
  // projected on the instruments.
  const std::vector<double> want = Python(
      "X3 = block(X1, np.column_stack([one, d['value2'], d['invest1']]))\n"
      "Z = np.column_stack([one, d['value1'], d['kstock1'], d['value2'], d['kstock2']])\n"
      "ZZi = np.linalg.inv(Z.T @ Z)\n"
      "IZ = np.kron(np.eye(q), Z)\n"
      "def gmm(S):\n"
      "    W = np.kron(np.linalg.inv(S), ZZi)\n"
      "    G = IZ.T @ X3\n"
      "    V = np.linalg.inv(G.T @ W @ G)\n"
      "    return V @ G.T @ W @ IZ.T @ y, V\n"
      "b0, _ = gmm(np.eye(q))\n"
      "b, V = gmm(sigma(b0, X3))\n"
      "out(b, np.sqrt(np.diag(V)))\n");
  std::vector<double> got = TaggedNumbers(r.output, "b");
  for (double v : TaggedNumbers(r.output, "se")) got.push_back(v);
  ExpectAllNear(got, want, 1e-9, 1e-12, r.output);
  EXPECT_TRUE(Has(r, "Linear Systems - Estimation by GMM-Factored Weight Matrix (3SLS)")) << r.output;
}

TEST_F(SurOracleTest, RobustCovarianceIsTheGlsSandwich) {
  // ROBUST is expected to change the covariance and not the coefficients, so b is still the
  // one-step GLS estimate.
  const ProgramResult r = Run("SUR(ROBUST,NOPRINT) 2\n# e1\n# e2\n" + std::string(kSurShow));
  // Scores X_t' Sigma0^-1 u_t with the final residuals, in the middle of
  // the inverse GLS matrix.
  const std::vector<double> want = Python(
      "b0 = np.linalg.lstsq(X, y, rcond=None)[0]\n"
      "S0 = sigma(b0, X)\n"
      "b, V = gls(S0, X)\n"
      "U = (y - X @ b).reshape(q, N).T\n"
      "Si = np.linalg.inv(S0)\n"
      "sc = np.array([np.concatenate([X1[t] * (Si @ U[t])[0], X2[t] * (Si @ U[t])[1]]) for t in range(N)])\n"
      "out(b, np.sqrt(np.diag(V @ sc.T @ sc @ V)))\n");
  std::vector<double> got = TaggedNumbers(r.output, "b");
  for (double v : TaggedNumbers(r.output, "se")) got.push_back(v);
  ExpectAllNear(got, want, 1e-9, 1e-12, r.output);
}

TEST_F(SurOracleTest, CreateTakesTheLastSystemAndSetOnlySetsItUp) {
  // The first SUR takes 3 passes, so its result differs from the one-step default. If CREATE
  // estimated again instead of taking over the last regression, the differences would not be zero.
  // The copies b and v are made first because the later SUR sets %BETA and %XX itself.
  const ProgramResult r = Run(
      "SUR(ITERATIONS=3,NOPRINT) 2\n# e1\n# e2\n"
      "COMPUTE b = %BETA, v = %XX\n"
      "SUR(CREATE,NOPRINT) 2\n# e1\n# e2\n"
      "DISPLAY \"d\" *.################ %BETA(1)-b(1) %BETA(6)-b(6) %XX(1,1)-v(1,1) %XX(6,5)-v(6,5)\n"
      "SUR(SETUP) 2\n# e1\n# e2\n"
      "DISPLAY \"n\" %NREG %ROWS(%BETA)\n");
  // The comparison is exact, with no tolerance, because values taken over unchanged must agree to
  // the last bit.
  EXPECT_EQ(TaggedNumbers(r.output, "d"), (std::vector<double>{0, 0, 0, 0})) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "n"), (std::vector<double>{6, 6})) << r.output;
}

// CMOMENT takes the term cross products CMOM saved in place of the data:
// the same estimate when they cover the same entries, error 1405 naming a
// term they lack.
TEST_F(SurOracleTest, CrossMomentsFromCmomEqualThoseOfTheData) {
  // The CMOM card lists the dependent variables along with the regressors, since the residual
  // covariance needs their cross products too.
  const ProgramResult r = Run(
      "SUR(ITERATIONS=3,NOPRINT) 2\n# e1\n# e2\n"
      "COMPUTE b = %BETA, se = %STDERRS, ll = %LOGL\n"
      "CMOM\n# CONSTANT value1 kstock1 value2 kstock2 invest1 invest2\n"
      "SUR(CMOMENT,ITERATIONS=3,NOPRINT) 2\n# e1\n# e2\n"
      "DISPLAY \"d\" *.################ %MAXVALUE(%ABS(%BETA-b)) %MAXVALUE(%ABS(%STDERRS-se)) %LOGL-ll\n");
  const std::vector<double> d = TaggedNumbers(r.output, "d");
  testsupport::ExpectAllNear(d, {0, 0, 0}, 0, 1e-9, r.output);
  // The program is run through folder_ directly because the fixture's Run expects status 0. Its
  // CMOM card leaves out value2, a term of e2, so that is the name the message must contain.
  const ProgramResult missing = folder_.Run(std::string(kSurLoad) +
                                            "CMOM\n# CONSTANT value1 kstock1 invest1 invest2 kstock2\n"
                                            "SUR(CMOMENT) 2\n# e1\n# e2\n");
  EXPECT_EQ(missing.status, 1) << missing.output;
  EXPECT_NE(missing.output.find("## 1405"), std::string::npos) << missing.output;
  EXPECT_NE(missing.output.find("VALUE2"), std::string::npos) << missing.output;
}

}  // namespace
