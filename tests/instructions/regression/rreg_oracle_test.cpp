// RREG run as programs on data that numpy writes: least absolute
// deviations and quantile coefficients against the sample median and
// scipy's linprog (HiGHS) on the linear-programming form, and the
// covariance tau (1 - tau) / f^2 (X'X)^-1 recomputed by the test's script.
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

// 51 entries: two regressors, heavy-tailed noise, a spread series v.
const char kRregData[] =
    "rs = np.random.RandomState(4512)\n"
    "n = 51\n"
    "x1 = rs.normal(0.0, 2.0, n)\n"
    "x2 = rs.uniform(-1.0, 3.0, n)\n"
    "v = rs.uniform(0.5, 2.0, n)\n"
    "y = 1.0 + 2.0 * x1 - x2 + rs.standard_t(3, n)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x1,x2,v,y\\n')\n"
    "    for r in zip(x1, x2, v, y): f.write(','.join(map(repr, r)) + '\\n')\n"
    "X = np.column_stack([np.ones(n), x1, x2])\n"
    "def lp(X, y, tau):\n"
    "    from scipy.optimize import linprog\n"
    "    m, k = X.shape\n"
    "    c = np.concatenate([np.zeros(k), tau * np.ones(m), (1 - tau) * np.ones(m)])\n"
    "    A = np.hstack([X, np.eye(m), -np.eye(m)])\n"
    "    bounds = [(None, None)] * k + [(0, None)] * (2 * m)\n"
    "    r = linprog(c, A_eq=A, b_eq=y, bounds=bounds, method='highs')\n"
    "    return r.x[:k], r.fun\n"
    // The quantile the system interpolates: a = (n-1)p + 1e-10.
    "def q(s, p):\n"
    "    a = (len(s) - 1) * p + 1e-10\n"
    "    i = int(np.floor(a)); r = a - i - 1e-10\n"
    "    return (1 - r) * s[i] + r * s[i + 1] if r > 1e-11 and i < len(s) - 1 else s[i]\n"
    "def scale(e, tau):\n"
    "    s = np.sort(e); m = len(s)\n"
    "    h = m ** (-1.0 / 3.0) * 0.5 * (q(s, 0.75) - q(s, 0.25))\n"
    "    med = q(s, tau)\n"
    "    f = np.exp(-0.5 * ((e - med) / h) ** 2).sum() / (np.sqrt(2 * np.pi) * m * h)\n"
    "    return tau * (1 - tau) / f ** 2, h\n";

// The file has 51 rows, the n of kRregData. V is loaded for the spread test, and the regressions
// of the other tests leave it out.
const char kRregLoad[] =
    "ALLOCATE 51\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 51 X1 X2 V Y\n";

// Holds the folder through which script and program share d.csv. The tests differ only in the
// instruction they run and in the formula they print.
class RregOracleTest : public testing::Test {
 protected:
  // scipy is required as well because lp solves its problem with linprog. The check covers the
  // whole fixture, including the median test, which needs numpy alone.
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
  }
  // The added script finds X, y, v, lp, q and scale already defined. Since the generator is seeded
  // anew in each process, these are the data in d.csv.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() +
                                                            "')\n" + kRregData + script));
  }
  ProgramResult Run(const std::string& body) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kRregLoad) + body);
    // The check does not stop the test, so after a failed program the comparisons that follow may
    // fail too. The first message carries the cause.
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  ProgramFolder folder_;
};

TEST_F(RregOracleTest, LadOnTheConstantIsTheSampleMedianAndQuantileHalfHalvesTheValue) {
  // An odd number of entries makes the minimum unique: it is the 26th of the 51 sorted values. At
  // quantile 0.5 positive and negative residuals both cost half their size, so the coefficient
  // stays and the function value is half the sum of absolute deviations.
  const ProgramResult r = Run(
      "RREG(NOPRINT) y\n"
      "# CONSTANT\n"
      "DISPLAY \"lad\" *.################ %BETA(1) %FUNCVAL\n"
      "RREG(NOPRINT,METHOD=QUANTILE,QUANTILE=0.5) y\n"
      "# CONSTANT\n"
      "DISPLAY \"half\" *.################ %BETA(1) %FUNCVAL\n");
  const std::vector<double> want = Python("m = np.median(y)\nprint(m, np.abs(y - m).sum(), m, 0.5 * np.abs(y - m).sum())");
  std::vector<double> got = TaggedNumbers(r.output, "lad");
  const std::vector<double> half = TaggedNumbers(r.output, "half");
  // The script prints the LAD pair first and the quantile pair second, so the second tag is
  // appended to match.
  got.insert(got.end(), half.begin(), half.end());
  ExpectAllNear(got, want, 1e-12, 1e-12, r.output);
}

TEST_F(RregOracleTest, QuantileCoefficientsEqualHighsAndTheCovarianceFollowsTheDensityFormula) {
  const ProgramResult r = Run(
      "RREG(NOPRINT,METHOD=QUANTILE,QUANTILE=0.9) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"beta\" *.################ %BETA(1) %BETA(2) %BETA(3) %FUNCVAL\n"
      "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3) %EBW\n");
  // The scale is 0.9 * 0.1 = 0.09 over the squared density, which is estimated with a Gaussian
  // kernel at the 0.9 quantile of the residuals. Its bandwidth h uses the quartiles as q
  // interpolates them: for 0.75 the position is 50 * 0.75 = 37.5, halfway between s[37] and s[38].
  // The same h is compared with %EBW.
  const std::vector<double> want = Python(
      "b, fun = lp(X, y, 0.9)\n"
      "e = y - X @ b\n"
      "s, h = scale(e, 0.9)\n"
      "se = np.sqrt(s * np.diag(np.linalg.inv(X.T @ X)))\n"
      "print(*b, fun)\n"
      "print(*se, h)");
  std::vector<double> got = TaggedNumbers(r.output, "beta");
  const std::vector<double> se = TaggedNumbers(r.output, "se");
  got.insert(got.end(), se.begin(), se.end());
  // The script's coefficients come from another solver, and its standard errors depend on them
  // through the residuals.
  ExpectAllNear(got, want, 1e-8, 1e-12, r.output);
}

TEST_F(RregOracleTest, XXScaleOneGivesTheRootsOfTheInverseCrossProducts) {
  // A given scale of 1 takes the place of tau (1 - tau) / f^2, so the standard errors no longer
  // depend on the residuals and the script needs no density.
  const ProgramResult r = Run(
      "RREG(NOPRINT,XXSCALE=1.0) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
      "DISPLAY \"lad\" *.################ %BETA(1) %BETA(2) %BETA(3) %FUNCVAL\n");
  // lp at 0.5 charges half of each absolute residual, while the program reports the full sum,
  // hence 2 * fun.
  const std::vector<double> want = Python(
      "b, fun = lp(X, y, 0.5)\n"
      "print(*np.sqrt(np.diag(np.linalg.inv(X.T @ X))))\n"
      "print(*b, 2 * fun)");
  std::vector<double> got = TaggedNumbers(r.output, "se");
  const std::vector<double> lad = TaggedNumbers(r.output, "lad");
  got.insert(got.end(), lad.begin(), lad.end());
  ExpectAllNear(got, want, 1e-8, 1e-12, r.output);
}

TEST_F(RregOracleTest, ASpreadSeriesChangesTheStandardErrorsNotTheCoefficients) {
  // The spread is one of the data columns, drawn between 0.5 and 2, so dividing by its root is
  // defined at every entry.
  const ProgramResult r = Run(
      "RREG(NOPRINT,METHOD=QUANTILE,QUANTILE=0.25,SPREAD=v) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"beta\" *.################ %BETA(1) %BETA(2) %BETA(3)\n"
      "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3)\n");
  // The coefficients come from lp on the plain X and y, and the residual scale from the unweighted
  // residuals. The spread enters only through Xv, whose rows are divided by the root of v, so the
  // cross products are sums of x x' / v.
  const std::vector<double> want = Python(
      "b, fun = lp(X, y, 0.25)\n"
      "s, h = scale(y - X @ b, 0.25)\n"
      "Xv = X / np.sqrt(v)[:, None]\n"
      "print(*b)\n"
      "print(*np.sqrt(s * np.diag(np.linalg.inv(Xv.T @ Xv))))");
  std::vector<double> got = TaggedNumbers(r.output, "beta");
  const std::vector<double> se = TaggedNumbers(r.output, "se");
  got.insert(got.end(), se.begin(), se.end());
  // Agreement on the first three numbers shows that the spread left the coefficients alone, and
  // agreement on the last three that it reached the covariance.
  ExpectAllNear(got, want, 1e-8, 1e-12, r.output);
}

}  // namespace
