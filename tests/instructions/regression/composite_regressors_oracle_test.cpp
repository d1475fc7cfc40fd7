// UNRAVEL of LINREG, AR1 and RESTRICT(CREATE) run as programs on regressors
// that ENCODE made from other series and lags: the restated coefficients
// and covariance against numpy's least squares on the underlying series
// (where the restatement is one to one), against A b and A V A' of numpy's
// own fit (a distributed lag, where it is not), against a Prais-Winsten fit
// done by hand, and against the restricted fit done by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 60 entries; sp = x + z and sm = x - z, pdl = x + 0.5 x{1} + 0.25 x{2};
// ya has AR(1) errors with rho 0.6.
const char kCompositeData[] =
    "rs = np.random.RandomState(5150)\n"
    "n = 60\n"
    "x = rs.normal(0.0, 1.0, n); z = rs.uniform(-1.0, 2.0, n)\n"
    "def lag(v, k): return np.concatenate([np.full(k, np.nan), v[:n - k]])\n"
    "pdl = x + 0.5 * lag(x, 1) + 0.25 * lag(x, 2)\n"
    "y = 1.0 + 0.7 * np.nan_to_num(pdl) + 0.4 * z + rs.normal(0.0, 0.5, n)\n"
    "u = np.zeros(n); e = rs.normal(0.0, 0.5, n)\n"
    "for t in range(1, n): u[t] = 0.6 * u[t - 1] + e[t]\n"
    "ya = 2.0 + 0.9 * np.nan_to_num(pdl) - 0.3 * z + u\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x,z,y,ya\\n')\n"
    "    for r in zip(x, z, y, ya): f.write(','.join(map(repr, r)) + '\\n')\n"
    "def ols(X, v):\n"
    "    V = np.linalg.inv(X.T @ X); b = V @ X.T @ v; r = v - X @ b\n"
    "    return b, V, r @ r\n"
    "def out(*v):\n"
    "    for a in v: print(*map(repr, np.ravel(a)))\n";

const char kCompositeLoad[] =
    "ALLOCATE 60\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 60 X Z Y YA\n"
    "DECLARE RECTANGULAR w(1,3) s(2,2)\n"
    "COMPUTE w = ||1.0,0.5,0.25||\n"
    "COMPUTE s = ||1.0,1.0|1.0,-1.0||\n"
    "ENCODE w / pdl\n"
    "# X X{1} X{2}\n"
    "ENCODE(NOCLEAR) s / sp sm\n"
    "# X Z\n";

// Prints the coefficients, the whole covariance (unscaled as stored) and
// the fit's counts of the last estimate with k coefficient rows in all.
std::string ShowEstimate(int k) {
  const std::string n = std::to_string(k);
  return "DISPLAY \"beta\" *.################ %BETASYS\n"
         "DO i=1," + n + "\n"
         "DO j=1," + n + "\n"
         "DISPLAY \"xx\" *.################ %XXSYS(i,j)\n"
         "END DO\n"
         "END DO\n"
         "DISPLAY \"fit\" *.################ %SEESQ %NDF %NREG %NOBS\n";
}

std::string Exact(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

class CompositeRegressorsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(
        testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() + "')\n" + kCompositeData + script));
  }
  ProgramResult Run(const std::string& body, int status = 0) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kCompositeLoad) + body);
    EXPECT_EQ(r.status, status) << r.errors << r.output;
    return r;
  }
  static std::vector<double> Estimate(const ProgramResult& r) {
    return TaggedNumbers(r.output, {"beta", "xx", "fit"});
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

TEST_F(CompositeRegressorsTest, OneToOneEncodingGivesTheRegressionOnTheUnderlyingSeries) {
  const ProgramResult r = Run(
      "LINREG(UNRAVEL) y\n"
      "# CONSTANT sp sm\n" +
      ShowEstimate(3));
  const std::vector<double> want = Python(
      "X = np.column_stack([np.ones(n), x, z])\n"
      "b, V, rss = ols(X, y)\n"
      "out(b, V, [rss / 57, 57, 3, 60])\n");
  ExpectAllNear(Estimate(r), want, 1e-10, 1e-13, "LINREG(UNRAVEL) on x+z and x-z");
  for (const char* row : {"1.  Constant", "2.  X ", "3.  Z "}) EXPECT_TRUE(Has(r, row)) << row << "\n" << r.output;
}

TEST_F(CompositeRegressorsTest, DistributedLagIsRestatedInItsLagsAndSharedTermsMerge) {
  // pdl{1} is x{1} + 0.5 x{2} + 0.25 x{3}; the plain X{1} is the same term
  // as its first component, so the restated terms are Constant, X{1..3}, Z.
  const ProgramResult r = Run(
      "LINREG(UNRAVEL) y\n"
      "# CONSTANT pdl{1} X{1} Z\n" +
      ShowEstimate(5));
  const std::vector<double> want = Python(
      "t = slice(3, n)\n"
      "X = np.column_stack([np.ones(n), lag(pdl, 1), lag(x, 1), z])[t]\n"
      "b, V, rss = ols(X, y[t])\n"
      "s2 = rss / (57 - 4)\n"
      "A = np.array([[1, 0, 0, 0], [0, 1, 1, 0], [0, 0.5, 0, 0], [0, 0.25, 0, 0], [0, 0, 0, 1]])\n"
      "out(A @ b, A @ V @ A.T, [s2, 53, 5, 57])\n");
  ExpectAllNear(Estimate(r), want, 1e-9, 1e-12, "LINREG(UNRAVEL) on a distributed lag");
  for (const char* row : {"2.  X{1}", "3.  X{2}", "4.  X{3}", "5.  Z "})
    EXPECT_TRUE(Has(r, row)) << row << "\n" << r.output;
}

TEST_F(CompositeRegressorsTest, AR1RestatesTheRegressorsAndCarriesRhoAlong) {
  const ProgramResult r = Run(
      "AR1(UNRAVEL,METHOD=PW) ya\n"
      "# CONSTANT pdl Z\n"
      "DISPLAY \"rho\" *.################ %RHO %NFREE\n" +
      ShowEstimate(6));
  const std::vector<double> rho = TaggedNumbers(r.output, "rho");
  ASSERT_EQ(rho.size(), 2u) << r.output;
  EXPECT_EQ(rho[1], 5.0);  // three coefficients, rho and the variance
  // Prais-Winsten at that rho: the first entry weighted by sqrt(1 - rho^2),
  // the others quasi-differenced; rho's row from the regression augmented
  // by the lagged structural residual.
  const std::vector<double> want = Python(
      "p = " + Exact(rho[0]) + "\n"
      "X = np.column_stack([np.ones(n), pdl, z])[2:]; v = ya[2:]; N = len(v); s = np.sqrt(1 - p * p)\n"
      "Xs = np.vstack([s * X[:1], X[1:] - p * X[:-1]]); vs = np.concatenate([[s * v[0]], v[1:] - p * v[:-1]])\n"
      "b, V, rss = ols(Xs, vs)\n"
      "us = v - X @ b\n"
      "aug = np.concatenate([[p / s * us[0]], us[:-1]])\n"
      "Va = np.linalg.inv(np.column_stack([Xs, aug]).T @ np.column_stack([Xs, aug]))\n"
      "Va[:3, :3] = V\n"
      "A = np.zeros((6, 4)); A[0, 0] = 1; A[1:4, 1] = [1, 0.5, 0.25]; A[4, 2] = 1; A[5, 3] = 1\n"
      "out(A @ np.append(b, p), A @ Va @ A.T, [rss / (N - 4), N - 4, 5, N])\n");
  ExpectAllNear(Estimate(r), want, 1e-7, 1e-10, "AR1(UNRAVEL) by Prais-Winsten");
  for (const char* row : {"4.  X{2}", "5.  Z ", "6.  RHO"}) EXPECT_TRUE(Has(r, row)) << row << "\n" << r.output;
}

TEST_F(CompositeRegressorsTest, RestrictedRegressionIsRestatedAndKeepsItsRestriction) {
  // b(sp) + b(sm) = 1 is x's coefficient fixed at 1: the fit of y - x on
  // (1, z), one degree of freedom more than the unrestricted one.
  const ProgramResult r = Run(
      "LINREG(NOPRINT) y\n"
      "# CONSTANT sp sm\n"
      "DECLARE VECTOR rc\n"
      "RESTRICT(CREATE,UNRAVEL,COEFFS=rc) 1\n"
      "# 2 3\n"
      "# 1 1 1\n" +
      ShowEstimate(3) + "DISPLAY \"rc\" %ROWS(rc)\n");
  const std::vector<double> want = Python(
      "Q = np.column_stack([np.ones(n), z])\n"
      "c, W, rss = ols(Q, y - x)\n"
      "V = np.zeros((3, 3)); V[np.ix_([0, 2], [0, 2])] = W\n"
      "out([c[0], 1.0, c[1]], V, [rss / 58, 58, 3, 60])\n");
  ExpectAllNear(Estimate(r), want, 1e-9, 1e-12, "RESTRICT(CREATE,UNRAVEL)");
  EXPECT_TRUE(Has(r, "2.  X ")) << r.output;
  // The coefficient target is counted by the fitted regressors: untouched.
  EXPECT_EQ(TaggedNumbers(r.output, "rc"), std::vector<double>{0.0}) << r.output;
}

TEST_F(CompositeRegressorsTest, RestatedRestrictedFitSkipsEntriesWhereAComponentLostItsData) {
  const ProgramResult r = Run(
      "LINREG(NOPRINT) y\n"
      "# CONSTANT sp sm\n"
      "SET X 1 10 = %NA\n"
      "RESTRICT(CREATE,UNRAVEL,NOPRINT) 1\n"
      "# 2 3\n"
      "# 1 1 1\n"
      "DISPLAY \"counts\" %NOBS %NDF %NMISS\n");
  EXPECT_EQ(TaggedNumbers(r.output, "counts"), (std::vector<double>{50.0, 48.0, 10.0})) << r.output;
}

TEST_F(CompositeRegressorsTest, WithoutEncodedRegressorsUnravelChangesNothing) {
  const std::string fit = "# CONSTANT X Z\n" + ShowEstimate(3);
  const ProgramResult plain = Run("LINREG y\n" + fit + "AR1 ya\n" + fit);
  ProgramResult unravel = Run("LINREG(UNRAVEL) y\n" + fit + "AR1(UNRAVEL) ya\n" + fit);
  // The program's own lines are echoed; they alone may differ.
  for (const char* option : {"LINREG(UNRAVEL)", "AR1(UNRAVEL)"}) {
    const std::size_t at = unravel.output.find(option);
    ASSERT_NE(at, std::string::npos) << unravel.output;
    unravel.output.erase(at + std::string(option).find('('), 9);
  }
  EXPECT_EQ(plain.output, unravel.output);
}

}  // namespace
