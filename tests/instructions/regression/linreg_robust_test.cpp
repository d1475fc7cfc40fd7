// LINREG's robust, HAC and clustered covariances, instrumental variables
// and linear GMM, run as programs on data numpy writes; the standard
// errors, J statistics and coefficients are checked against numpy's own
// sandwiches, two-stage least squares and two-step GMM.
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

// 100 entries: regressors with errors whose variance grows with x1 and
// follow an AR(1); instruments z1..z3 and an endogenous xe; a cluster
// number g (10 groups).
const char kRobustData[] =
    "rs = np.random.RandomState(33)\n"
    "n = 100\n"
    "x1 = rs.normal(0.0, 1.5, n)\n"
    "x2 = rs.uniform(-1.0, 2.0, n)\n"
    "e = rs.normal(0.0, 1.0, n)\n"
    "for i in range(1, n): e[i] += 0.5 * e[i - 1]\n"
    "u0 = e * (0.5 + np.abs(x1))\n"
    "y = 1.0 + 0.8 * x1 - 0.3 * x2 + u0\n"
    "z = rs.normal(0.0, 1.0, (n, 3))\n"
    "v = rs.normal(0.0, 1.0, n)\n"
    "xe = z @ np.array([1.0, 0.6, -0.4]) + v\n"
    "ye = 0.5 + 1.5 * xe + (0.8 * v + rs.normal(0.0, 1.0, n)) * (1 + 0.5 * np.abs(z[:, 0]))\n"
    "g = np.arange(n) % 10\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x1,x2,y,z1,z2,z3,xe,ye,g\\n')\n"
    "    for r in zip(x1, x2, y, z[:, 0], z[:, 1], z[:, 2], xe, ye, g): f.write(','.join(map(repr, r)) + '\\n')\n"
    "X = np.column_stack([np.ones(n), x1, x2])\n"
    "Z = np.column_stack([np.ones(n), z])\n"
    "XE = np.column_stack([np.ones(n), xe])\n"
    "b = np.linalg.lstsq(X, y, rcond=None)[0]\n"
    "u = y - X @ b\n"
    "sc = X * u[:, None]\n"
    "B = np.linalg.inv(X.T @ X)\n"
    // The middle matrix for weights w[0..L] on the scores.
    "def middle(w):\n"
    "    S = w[0] * sc.T @ sc\n"
    "    for k in range(1, len(w)):\n"
    "        G = sc[k:].T @ sc[:-k]\n"
    "        S += w[k] * (G + G.T)\n"
    "    return S\n"
    "def se(S): return np.sqrt(np.diag(B @ S @ B))\n"
    "def out(*v): print(*map(repr, np.concatenate([np.atleast_1d(x) for x in v])))\n";

// The count of 100 has to equal n in kRobustData. The names are the header's nine columns in its
// order, written here in upper case and used in lower case by the LINREG cards.
const char kRobustLoad[] =
    "ALLOCATE 100\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 100 X1 X2 Y Z1 Z2 Z3 XE YE G\n";

// Each test gets its own fixture object and so its own folder_. Python() and Run() share that
// folder: the script writes d.csv there and the program opens it by its bare name.
class LinregRobustTest : public testing::Test {
 protected:
  // A skip raised in SetUp also keeps the test body from running, so a machine without numpy
  // reports a skip, not a failure.
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  // Every call runs kRobustData before the script. The fixed seed 33 makes each call draw the same
  // numbers and write the same d.csv, so a script can use X, Z, XE, b, u, sc, B, se() and out()
  // and still describe the data that the program read. The chdir must come first, because the data
  // part opens d.csv by a relative name.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() +
                                                            "')\n" + kRobustData + script));
  }
  // Runs kRobustLoad and then the body, so every program starts with the nine series in memory. A
  // bad exit status is a non-fatal failure, since gtest's fatal assertions cannot be used in a
  // function that returns a value; the caller's checks still run on the output.
  ProgramResult Run(const std::string& body) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kRobustLoad) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  // A plain substring search: expected texts must match the report's spacing exactly, such as the
  // four blanks in "Bandwidth    4.000", while a shortened text matches all its longer forms.
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

// Each option changes only the middle matrix S of B S B, with B the inverse of X'X. se() applies
// no degrees-of-freedom factor, so the standard errors must come out without one too.
TEST_F(LinregRobustTest, EveryWindowGivesNumpysSandwich) {
  struct Case {
    const char* options;
    const char* heading;
    const char* numpyMiddle;  // python expression for S
  };
  // NEWEYWEST weights are 1 - k/4 for 3 lags. PARZEN with 4 lags uses x = k/5: k = 1 gives 1 -
  // 6(0.04)(0.8) = 0.808 by the first branch and k = 3 gives 2(0.4)^3 = 0.128 by the second.
  // QUADRATIC does not cut off at its bandwidth, so all 99 possible lags enter. CLUSTER=g adds the
  // scores within each of the 10 groups before the outer product; CLUSTER=t expects the ROBUST
  // matrix, which is what one entry per cluster gives.
  const Case cases[] = {
      {"ROBUST", "With Heteroscedasticity-Consistent (Eicker-White) Standard Errors", "middle([1])"},
      {"LAGS=3,LWINDOW=NEWEYWEST", "HAC Standard Errors with Newey-West/Bartlett Window and 3 Lags",
       "middle([1, .75, .5, .25])"},
      {"LAGS=3", "HAC Standard Errors with Flat Window and 3 Lags", "middle([1, 1, 1, 1])"},
      {"LAGS=4,LWINDOW=PARZEN", "HAC Standard Errors with Parzen Window and 4 Lags",
       "middle([1 - 6 * x * x * (1 - x) if k <= 2 else 2 * (1 - x) ** 3 for k in range(5) for x in [k / 5]])"},
      {"LAGS=4,LWINDOW=QUADRATIC", "With Quadratic Spectral Standard Errors, Bandwidth    4.000",
       "middle([1] + [25 / (12 * np.pi ** 2 * x * x) * (np.sin(6 * np.pi * x / 5) / (6 * np.pi * x / 5) - "
       "np.cos(6 * np.pi * x / 5)) for k in range(1, 100) for x in [k / 5]])"},
      {"ROBUST,LWFORM=lw", "HAC Standard Errors with User Input Window and 1 Lags", "middle([1, 0.5])"},
      {"CLUSTER=g", "With Clustered Standard Error Calculations",
       "sum(np.outer(s, s) for s in (sc[g == c].sum(axis=0) for c in range(10)))"},
      {"CLUSTER=t", "With Clustered Standard Error Calculations", "middle([1])"},
  };
  for (const Case& c : cases) {
    // lw is set in every program, though only the LWFORM case uses it. Its three weights are
    // symmetric around the centre, which stands for lag 0, so numpy's one-sided list for the same
    // window is 1, 0.5.
    const ProgramResult r = Run(
        "DECLARE VECTOR lw(3)\nCOMPUTE lw = ||0.5,1.0,0.5||\n"
        "LINREG(" + std::string(c.options) + ") y\n# CONSTANT x1 x2\n"
        "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3) %BETA(2)\n");
    // b[1] counts from 0 and %BETA(2) from 1; both are the coefficient of x1, which has to stay
    // the least squares value whatever the covariance.
    const std::vector<double> want = Python(std::string("out(se(") + c.numpyMiddle + "), b[1])\n");
    ExpectAllNear(TaggedNumbers(r.output, "se"), want, 1e-9, 1e-13, std::string(c.options) + "\n" + r.output);
    EXPECT_TRUE(Has(r, c.heading)) << c.options << "\n" << r.output;
    // The report must leave out the regression F under each of these covariances, so a heading
    // alone is not enough to pass.
    EXPECT_FALSE(Has(r, "Regression F")) << c.options << "\n" << r.output;
  }
}

TEST_F(LinregRobustTest, TwoStageLeastSquaresAndItsJStatistic) {
  // The weight matrix is square in the four instruments (the constant and z1 to z3), and four
  // instruments less two coefficients leave 2 degrees of freedom for J.
  const ProgramResult r = Run(
      "INSTRUMENTS CONSTANT z1 z2 z3\n"
      "LINREG(INST) ye\n# CONSTANT xe\n"
      "DISPLAY \"iv\" *.################ %BETA(1) %BETA(2) %STDERRS(1) %STDERRS(2) %JSTAT %UZWZU %SEESQ\n"
      "DISPLAY \"dims\" %ROWS(%WMATRIX) %NDFJ\n");
  // W is the inverse of Z'Z, which makes this GMM formula two-stage least squares. The variance is
  // s2 A, with s2 divided by n - 2, and J is the criterion %UZWZU over the same s2, so one wrong
  // divisor shows in the standard errors, J and %SEESQ together.
  const std::vector<double> want = Python(
      "W = np.linalg.inv(Z.T @ Z)\n"
      "G = Z.T @ XE\n"
      "A = np.linalg.inv(G.T @ W @ G)\n"
      "bi = A @ G.T @ W @ Z.T @ ye\n"
      "ui = ye - XE @ bi\n"
      "s2 = ui @ ui / (n - 2)\n"
      "crit = (Z.T @ ui) @ W @ (Z.T @ ui)\n"
      "out(bi, np.sqrt(np.diag(A) * s2), crit / s2, crit, s2)\n");
  ExpectAllNear(TaggedNumbers(r.output, "iv"), want, 1e-9, 1e-13, r.output);
  EXPECT_EQ(TaggedNumbers(r.output, "dims"), (std::vector<double>{4, 2})) << r.output;
  EXPECT_TRUE(Has(r, "Linear Regression - Estimation by Instrumental Variables")) << r.output;
  EXPECT_TRUE(Has(r, "J-Specification(2)")) << r.output;
}

// The robust J statistic: g' V^- g with V = P S P' the variance of the
// moments at the estimates (P = G H - I, H = (G'WG)^-1 G'W); numpy's
// pseudo-inverse gives the same value as any generalised inverse, since g
// lies in the range of V.
TEST_F(LinregRobustTest, RobustJStatisticUsesTheVarianceOfTheMoments) {
  // NOPRINT suppresses the report, so only the DISPLAY line is compared. ROBUST and JROBUST leave
  // the coefficients and %UZWZU at their two-stage least squares values; J alone changes its form.
  const ProgramResult r = Run(
      "INSTRUMENTS CONSTANT z1 z2 z3\n"
      "LINREG(INST,ROBUST,JROBUST=STATISTIC,NOPRINT) ye\n# CONSTANT xe\n"
      "DISPLAY \"robustj\" *.################ %BETA(1) %BETA(2) %JSTAT %UZWZU\n");
  // G H is a projection of rank 2, so P has rank 4 - 2 = 2 and the 4 by 4 matrix P S P' is
  // singular. An ordinary inverse would not do here. S is a sum over entries, not a mean, which
  // matches g as a sum.
  const std::vector<double> want = Python(
      "W = np.linalg.inv(Z.T @ Z)\n"
      "G = Z.T @ XE\n"
      "bi = np.linalg.solve(G.T @ W @ G, G.T @ W @ Z.T @ ye)\n"
      "ui = ye - XE @ bi\n"
      "g = Z.T @ ui\n"
      "S = (Z * ui[:, None]).T @ (Z * ui[:, None])\n"
      "H = np.linalg.solve(G.T @ W @ G, G.T @ W)\n"
      "P = G @ H - np.eye(4)\n"
      "out(bi, g @ np.linalg.pinv(P @ S @ P.T) @ g, g @ W @ g)\n");
  ExpectAllNear(TaggedNumbers(r.output, "robustj"), want, 1e-8, 1e-13, r.output);
}

TEST_F(LinregRobustTest, OptimalWeightsGiveTwoStepGmmAndIteratedGmm) {
  // OPTIMAL reweights once after two-stage least squares, while UPDATE=CONTINUOUS with ITERS=3
  // reweights three times. One numpy loop can therefore check both fits.
  const ProgramResult r = Run(
      "INSTRUMENTS CONSTANT z1 z2 z3\n"
      "LINREG(INST,OPTIMAL) ye\n# CONSTANT xe\n"
      "DISPLAY \"gmm\" *.################ %BETA(1) %BETA(2) %STDERRS(1) %STDERRS(2) %JSTAT %JSIGNIF\n"
      "LINREG(INST,UPDATE=CONTINUOUS,ITERS=3,TRACE,NOPRINT) ye\n# CONSTANT xe\n"
      "DISPLAY \"iterated\" *.################ %BETA(1) %BETA(2)\n");
  // Each pass builds W from the residuals of the pass before and solves again, so after i = 0 the
  // loop holds the two-step fit, stored in two before it is overwritten. Its J uses the W that
  // gave the coefficients, not one from the new residuals. The significance is exp(-j/2) because
  // that is the upper tail of a chi-squared with 2 degrees of freedom.
  const std::vector<double> want = Python(
      "from math import exp\n"
      "def step(W):\n"
      "    G = Z.T @ XE\n"
      "    A = np.linalg.inv(G.T @ W @ G)\n"
      "    bb = A @ G.T @ W @ Z.T @ ye\n"
      "    return bb, A, ye - XE @ bb\n"
      "bb, A, uu = step(np.linalg.inv(Z.T @ Z))\n"
      "for i in range(3):\n"
      "    h = Z * uu[:, None]\n"
      "    W = np.linalg.inv(h.T @ h)\n"
      "    bb, A, uu = step(W)\n"
      "    if i == 0:\n"
      "        gz = Z.T @ uu\n"
      "        j = gz @ W @ gz\n"
      "        two = list(bb) + list(np.sqrt(np.diag(A))) + [j, exp(-j / 2)]\n"
      "out(two, bb)\n");
  std::vector<double> got = TaggedNumbers(r.output, "gmm");
  const std::vector<double> iterated = TaggedNumbers(r.output, "iterated");
  // The order must follow out(two, bb): six numbers of the two-step fit, then the two iterated
  // coefficients.
  got.insert(got.end(), iterated.begin(), iterated.end());
  ExpectAllNear(got, want, 1e-9, 1e-13, r.output);
  EXPECT_TRUE(Has(r, "Linear Regression - Estimation by GMM")) << r.output;
  // Iteration 0 is the fit before any reweighting, so three iterations end at number 3 and a line
  // for number 4 would mean one reweighting too many.
  for (const char* line : {"Linear GMM Estimation, Iteration 0", "Linear GMM Estimation, Iteration 3"})
    EXPECT_TRUE(Has(r, line)) << line << "\n" << r.output;
  EXPECT_FALSE(Has(r, "Linear GMM Estimation, Iteration 4")) << r.output;
}

// A line names the step whose residuals gave the GMM weights and the
// steps whose S the standard errors and J use: without ROBUSTERRORS the
// weights' own S, (G'WG)^-1; with it the sandwich on S of the final
// residuals. numpy computes each form.
TEST_F(LinregRobustTest, GmmReportNamesTheStepOfEachS) {
  struct Case {
    const char* options;
    const char* line;  // null: no line
    const char* numpyErrors;
  };
  // Python indices run one behind the step numbers: u[0] belongs to step 1, and W[1] is the
  // inverse of S(u[0]), so A[1] is the variance with S of step 1. ROBUST puts S(u[1]), from step
  // 2, inside the sandwich. ITERS=3 makes four steps, and A[3] rests on u[2], the residuals of
  // step 3. JROBUST moves only J, so its errors equal those of plain OPTIMAL.
  const Case cases[] = {
      {"INST", nullptr, "np.sqrt(np.diag(A0) * (u0 @ u0) / (n - 2))"},
      {"INST,OPTIMAL", "GMM weights from the residuals of step 1 of 2; standard errors use S of step 1, J of step 1",
       "np.sqrt(np.diag(A[1]))"},
      {"INST,OPTIMAL,ROBUST",
       "GMM weights from the residuals of step 1 of 2; standard errors use S of step 2, J of step 2",
       "np.sqrt(np.diag(A[1] @ G.T @ W[1] @ S(u[1]) @ W[1] @ G @ A[1]))"},
      {"INST,OPTIMAL,JROBUST=STATISTIC",
       "GMM weights from the residuals of step 1 of 2; standard errors use S of step 1, J of step 2",
       "np.sqrt(np.diag(A[1]))"},
      {"INST,UPDATE=CONTINUOUS,ITERS=3",
       "GMM weights from the residuals of step 3 of 4; standard errors use S of step 3, J of step 3",
       "np.sqrt(np.diag(A[3]))"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Run("INSTRUMENTS CONSTANT z1 z2 z3\nLINREG(" + std::string(c.options) +
                                ") ye\n# CONSTANT xe\nDISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2)\n");
    // For plain INST the shorter text is searched, so that a weights line with any step numbers
    // fails the test.
    if (c.line) EXPECT_TRUE(Has(r, c.line)) << c.options << "\n" << r.output;
    else EXPECT_FALSE(Has(r, "GMM weights")) << c.options << "\n" << r.output;
    // W starts with one entry and gains W[i + 1] from u[i] in each pass, so W[i] exists whenever
    // A[i] needs it. All four steps are computed for every case and the case's expression picks
    // the ones it needs.
    const std::vector<double> want = Python(
        "G = Z.T @ XE\n"
        "def S(uu): return (Z * uu[:, None]).T @ (Z * uu[:, None])\n"
        "W = [np.linalg.inv(Z.T @ Z)]; A = []; u = []\n"
        "for i in range(4):\n"
        "    A.append(np.linalg.inv(G.T @ W[i] @ G))\n"
        "    u.append(ye - XE @ (A[i] @ G.T @ W[i] @ Z.T @ ye))\n"
        "    W.append(np.linalg.inv(S(u[i])))\n"
        "A0, u0 = A[0], u[0]\n"
        "out(" + std::string(c.numpyErrors) + ")\n");
    ExpectAllNear(TaggedNumbers(r.output, "se"), want, 1e-9, 0, c.options);
  }
}

// The covariance choice changes the standard errors only: the Gaussian
// log likelihood stays -n/2 (1 + log 2 pi + log(RSS/n)) of the fit.
TEST_F(LinregRobustTest, TheLogLikelihoodDoesNotDependOnTheCovariance) {
  // The empty string is the plain fit, so the usual covariance is held to the same value as the
  // others.
  const char* options[] = {"", "ROBUST", "LAGS=3,LWINDOW=NEWEYWEST", "LAGS=2", "CLUSTER=g"};
  // The residual variance here is RSS/n, not RSS/(n - k). One value serves all the options and is
  // computed once.
  const std::vector<double> want = Python("out(-n / 2 * (1 + np.log(2 * np.pi) + np.log(u @ u / n)))\n");
  for (const char* o : options) {
    // NOPRINT stands first, so the comma is added only when an option follows; the empty case
    // becomes LINREG(NOPRINT).
    const ProgramResult r =
        Run("LINREG(NOPRINT" + std::string(*o ? "," : "") + o + ") y\n# CONSTANT x1 x2\nDISPLAY \"logl\" *.################ %LOGL\n");
    ExpectAllNear(TaggedNumbers(r.output, "logl"), want, 1e-12, 0.0, std::string(o) + "\n" + r.output);
  }
}

// Instrumental variables and GMM are not least squares: no R-squared
// rows, no regression F and no Gaussian likelihood of the IV residuals.
TEST_F(LinregRobustTest, InstrumentalFitsShowNoLeastSquaresStatistics) {
  for (const char* o : {"INST", "INST,OPTIMAL", "INST,ROBUST"}) {
    const ProgramResult r = Run("INSTRUMENTS CONSTANT z1 z2 z3\nLINREG(" + std::string(o) +
                                ") ye\n# CONSTANT xe\n");
    for (const char* row : {"Centered R^2", "R-Bar^2", "Uncentered R^2", "Regression F", "Log Likelihood"})
      EXPECT_FALSE(Has(r, row)) << o << ": " << row << "\n" << r.output;
    // These rows must still appear. Without this loop a run that printed no report at all would
    // pass the checks above.
    for (const char* row : {"Standard Error of Estimate", "J-Specification", "Durbin-Watson Statistic"})
      EXPECT_TRUE(Has(r, row)) << o << ": " << row << "\n" << r.output;
  }
}

}  // namespace
