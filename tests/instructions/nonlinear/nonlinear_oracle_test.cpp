// NLLS, MAXIMIZE and FIND run as programs in batch mode, their estimates
// checked against LINREG's closed form, scipy's least squares and known
// optima.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// A missing line is recorded as a non-fatal failure and comes back as an empty vector, so the test
// runs on and its other checks still report. Indexing the result therefore needs a size check
// first. The program's whole output goes into the message because it shows where the run stopped.
std::vector<double> Tagged(const ProgramResult& r, const std::string& tag) {
  std::vector<double> v = TaggedNumbers(r.output, tag);
  EXPECT_FALSE(v.empty()) << "no line " << tag << "\n" << r.output;
  return v;
}

// The tolerance is relative for reference values above 1 in size and absolute below that. With
// tolerance 1e-5, a reference of 240 allows 2.4e-3, but a reference of 0.05 still allows 1e-5,
// which is 0.02 percent of it. Very small quantities need a purely relative check instead.
void ExpectRelative(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                    const std::string& what) {
  // Different lengths would make the loop read past the end of want. ASSERT_EQ returns from this
  // helper only, so the calling test carries on after such a failure.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tolerance * std::max(1.0, std::fabs(want[i]))) << what << " " << i;
}

// 200 entries of y = 1 + 2 x1 - 0.5 x2 + noise drawn with a fixed seed.
const char* kLinearData =
    "ALLOCATE 200\n"
    "SEED 17\n"
    "SET x1 = %RAN(1.0)\n"
    "SET x2 = %RAN(1.0) + 0.3*x1\n"
    "SET y = 1.0 + 2.0*x1 - 0.5*x2 + %RAN(0.7)\n";

// The sum of squares of a linear formula is quadratic in its coefficients, so Gauss-Newton from
// zeros must land on the closed-form solution. LINREG's results are displayed before NLLS runs
// because both instructions report through the same %STDERRS and %RSS.
TEST(NllsOracle, LinearFormulaFromZeroEqualsLinreg) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(std::string(kLinearData) +
                                     "LINREG(NOPRINT) y\n# CONSTANT x1 x2\n"
                                     "DISPLAY \"ols\" *.############ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3) %RSS\n"
                                     "NONLIN b0 b1 b2\n"
                                     "COMPUTE b0 = 0.0, b1 = 0.0, b2 = 0.0\n"
                                     "FRML f y = b0 + b1*x1 + b2*x2\n"
                                     "NLLS(FRML=f) y\n"
                                     "DISPLAY \"nlls\" *.############ b0 b1 b2 %STDERRS(1) %STDERRS(2) %STDERRS(3) %FUNCVAL %RSS\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Nonlinear Least Squares - Estimation by Gauss-Newton"), std::string::npos) << r.output;
  const std::vector<double> ols = Tagged(r, "ols"), nl = Tagged(r, "nlls");
  // Seven numbers are three coefficients, three standard errors and the RSS. The NLLS line has an
  // eighth because it shows both %FUNCVAL and %RSS.
  ASSERT_EQ(ols.size(), 7u);
  ASSERT_EQ(nl.size(), 8u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(nl[i], ols[i], 1e-6) << i;
  for (int i = 3; i < 6; ++i) EXPECT_NEAR(nl[i], ols[i], 1e-5) << i;
  // The RSS is flat at its minimum: a coefficient error of 1e-6 changes it only by the order of
  // 1e-12 times the regressors' cross products. That is why it can be held to a relative 1e-9
  // while the coefficients themselves get 1e-6.
  EXPECT_NEAR(nl[6], ols[6], 1e-9 * ols[6]);
  // Without weights the function being minimised is the RSS itself, so the two printed values may
  // differ by rounding only.
  EXPECT_DOUBLE_EQ(nl[6], nl[7]);
}

TEST(NllsOracle, WeightsAsLinregWeightsThem) {
  ProgramFolder folder;
  // The weight series is 0.5 + ABS(x1), at least 0.5 in every entry, so no entry drops out and
  // both instructions work on the same 200. No starting values are set for b0, b1 and b2, since
  // the minimum of a linear formula does not depend on them.
  const ProgramResult r = folder.Run(std::string(kLinearData) +
                                     "SET w = 0.5 + ABS(x1)\n"
                                     "LINREG(NOPRINT,WEIGHT=w) y\n# CONSTANT x1 x2\n"
                                     "DISPLAY \"ols\" *.############ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
                                     "NONLIN b0 b1 b2\n"
                                     "FRML f y = b0 + b1*x1 + b2*x2\n"
                                     "NLLS(FRML=f,WEIGHT=w,NOPRINT) y\n"
                                     "DISPLAY \"nlls\" *.############ b0 b1 b2 %STDERRS(1) %STDERRS(2) %STDERRS(3)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> ols = Tagged(r, "ols"), nl = Tagged(r, "nlls");
  ExpectRelative(nl, ols, 1e-5, "weighted");
}

// The sandwich of a linear formula is LINREG's robust covariance: White's
// and a Newey-West window of two lags.
TEST(NllsOracle, RobustCovarianceEqualsLinregs) {
  ProgramFolder folder;
  // The two estimators alternate, and each DISPLAY follows its own estimation because %STDERRS
  // holds the results of the latest one. The lag and window options are spelled the same for
  // LINREG and NLLS, so a difference between the lines can only come from the estimators.
  const ProgramResult r = folder.Run(std::string(kLinearData) +
                                     "NONLIN b0 b1 b2\n"
                                     "FRML f y = b0 + b1*x1 + b2*x2\n"
                                     "LINREG(NOPRINT,ROBUST) y\n# CONSTANT x1 x2\n"
                                     "DISPLAY \"olsw\" *.############ %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
                                     "NLLS(FRML=f,ROBUST) y\n"
                                     "DISPLAY \"nlsw\" *.############ %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
                                     "LINREG(NOPRINT,ROBUST,LAGS=2,LWINDOW=NEWEYWEST) y\n# CONSTANT x1 x2\n"
                                     "DISPLAY \"olsh\" *.############ %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
                                     "NLLS(FRML=f,NOPRINT,ROBUST,LAGS=2,LWINDOW=NEWEYWEST) y\n"
                                     "DISPLAY \"nlsh\" *.############ %STDERRS(1) %STDERRS(2) %STDERRS(3)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // Of the four estimations only the NLLS with plain ROBUST runs without NOPRINT, so this heading
  // has to come from its report.
  EXPECT_NE(r.output.find("With Heteroscedasticity-Consistent (Eicker-White) Standard Errors"), std::string::npos)
      << r.output;
  ExpectRelative(Tagged(r, "nlsw"), Tagged(r, "olsw"), 1e-5, "white");
  ExpectRelative(Tagged(r, "nlsh"), Tagged(r, "olsh"), 1e-5, "newey-west");
}

// CLUSTER alone gives the clustered sandwich (J'J)^-1 (sum over clusters of
// s_c s_c') (J'J)^-1, s_c the sum of J_t u_t over the cluster's entries,
// as ROBUST with CLUSTER does: against numpy's closed form with the exact
// derivatives of y = a exp(b x) at scipy's least-squares estimates, on
// errors whose spread grows with x, in clusters of eight entries.
TEST(NllsOracle, ClusterAloneGivesClusteredSandwich) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  // Python runs first because it writes n.csv, which the program then reads. The cluster number is
  // floor(i / 8): entries 0 to 7 form cluster 0 and entries 192 to 199 cluster 24, giving 25
  // clusters. The sandwich is left without a small-sample factor, so the comparison also fixes
  // that convention for NLLS.
  const std::vector<double> want = ParseNumbers(testsupport::RunPython(
      "import os, numpy as np\n"
      "from scipy.optimize import least_squares\n"
      "os.chdir('" + folder.path() + "')\n"
      "rs = np.random.RandomState(3)\n"
      "x = rs.uniform(0.0, 2.0, 200); y = 2.0 * np.exp(0.6 * x) + rs.normal(size=200) * (0.2 + 0.5 * x)\n"
      "g = np.floor(np.arange(200) / 8.0)\n"
      "np.savetxt('n.csv', np.column_stack([x, y, g]), delimiter=',', header='x,y,g', comments='')\n"
      "a, b = least_squares(lambda p: y - p[0] * np.exp(p[1] * x), [1.0, 0.1], xtol=1e-15, ftol=1e-15, gtol=1e-15).x\n"
      "J = np.column_stack([np.exp(b * x), a * x * np.exp(b * x)]); u = y - a * np.exp(b * x)\n"
      "B = np.linalg.inv(J.T @ J); S = J * u[:, None]\n"
      "G = np.array([S[g == c].sum(0) for c in np.unique(g)])\n"
      "V = B @ G.T @ G @ B\n"
      "print(a, b, np.sqrt(V[0, 0]), np.sqrt(V[1, 1]))\n"));
  ASSERT_EQ(want.size(), 4u);
  // The parameters go back to scipy's starting point before each later NLLS, which would otherwise
  // begin at the optimum found by the run before. The tight CVCRIT keeps the distance left to the
  // minimum from adding to the error of the differenced derivatives.
  const ProgramResult r = folder.Run(
      "ALLOCATE 200\n"
      "OPEN DATA n.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 200 x y g\n"
      "NONLIN a b\n"
      "FRML f y = a*EXP(b*x)\n"
      "COMPUTE a = 1.0, b = 0.1\n"
      "NLLS(FRML=f,CVCRIT=1e-12,CLUSTER=g) y\n"
      "DISPLAY \"clu\" *.############## a b %STDERRS(1) %STDERRS(2)\n"
      "COMPUTE a = 1.0, b = 0.1\n"
      "NLLS(FRML=f,CVCRIT=1e-12,NOPRINT,ROBUST,CLUSTER=g) y\n"
      "DISPLAY \"both\" *.############## %STDERRS(1) %STDERRS(2)\n"
      "COMPUTE a = 1.0, b = 0.1\n"
      "NLLS(FRML=f,CVCRIT=1e-12,NOPRINT) y\n"
      "DISPLAY \"plain\" *.############## %STDERRS(1) %STDERRS(2)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("With Clustered Standard Error Calculations"), std::string::npos) << r.output;
  const std::vector<double> clustered = Tagged(r, "clu");
  // Forward-difference derivatives (step 1e-6) bound the agreement.
  testsupport::ExpectAllNear(clustered, want, 1e-5, 0.0, "clustered");
  // This line displays standard errors only, so it is compared with the last two of the four
  // reference numbers, after the estimates of a and b.
  testsupport::ExpectAllNear(Tagged(r, "both"), {want.begin() + 2, want.end()}, 1e-5, 0.0, "with ROBUST");
  const std::vector<double> plain = Tagged(r, "plain");
  ASSERT_EQ(plain.size(), 2u);
  // Both values are the standard error of b: second on the plain line, fourth on the clustered
  // one, where the estimates come first. They must differ by more than 5 percent, so a CLUSTER
  // option that was accepted but ignored would fail here even if the clustering made little
  // difference to a.
  EXPECT_GT(std::fabs(plain[1] / clustered[3] - 1.0), 0.05) << "CLUSTER left the classic errors";
}

// With METHOD=BHHH the curvature is the outer product of the scores, so
// ROBUST takes the Hessian of the log likelihood (from differences) for
// the sandwich's outer factors: a regression's normal log likelihood with
// errors spreading with x, against numpy's closed-form scores and Hessian
// at the program's estimates; CLUSTER alone likewise, in clusters of six.
TEST(MaximizeOracle, BhhhRobustAndClusteredTakeTheHessian) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  ProgramFolder folder;
  // This script only writes the data. The reference values come from a second script after the
  // program has run, because the closed form is evaluated at the program's own estimates.
  testsupport::RunPython(
      "import os, numpy as np\n"
      "os.chdir('" + folder.path() + "')\n"
      "rs = np.random.RandomState(31)\n"
      "x = rs.normal(size=300); y = 1.0 + 0.5 * x + rs.normal(size=300) * np.exp(0.6 * x)\n"
      "np.savetxt('m.csv', np.column_stack([x, y, np.floor(np.arange(300) / 6.0)]), delimiter=',',\n"
      "           header='x,y,g', comments='')\n");
  // The lower triangle is listed row by row, the order in which np.tril_indices(3) walks it, so
  // the displayed cells and the Python output can be compared position by position.
  const std::string cells = " %XX(1,1) %XX(2,1) %XX(2,2) %XX(3,1) %XX(3,2) %XX(3,3)";
  // The formula leaves out the constant -0.5 log(2 pi), which affects neither scores nor Hessian.
  // The parameters are not reset between runs: the later searches start at the optimum already
  // found. The reference for the clustered run uses the estimates displayed after the ROBUST run,
  // so the last search has to stay at that point.
  const ProgramResult r = folder.Run(
      "ALLOCATE 300\n"
      "OPEN DATA m.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 300 x y g\n"
      "NONLIN b0 b1 s\n"
      "FRML logl = -LOG(s) - 0.5*((y - b0 - b1*x)/s)**2\n"
      "COMPUTE b0 = 0.0, b1 = 0.0, s = 1.0\n"
      "MAXIMIZE(METHOD=BHHH,CVCRIT=1e-12,NOPRINT) logl\n"
      "DISPLAY \"plain\" *.############## %XX(1,1) %XX(2,2) %XX(3,3)\n"
      "MAXIMIZE(METHOD=BHHH,CVCRIT=1e-12,ROBUST) logl\n"
      "DISPLAY \"est\" *.############## b0 b1 s\n"
      "DISPLAY \"rob\" *.##############" + cells + "\n"
      "MAXIMIZE(METHOD=BHHH,CVCRIT=1e-12,CLUSTER=g) logl\n"
      "DISPLAY \"clu\" *.##############" + cells + "\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("With Heteroscedasticity/Misspecification Adjusted Standard Errors"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("With Clustered Standard Error Calculations"), std::string::npos) << r.output;
  const std::vector<double> estimates = Tagged(r, "est");
  ASSERT_EQ(estimates.size(), 3u);
  // Seventeen significant digits carry a double through text unchanged, so Python evaluates its
  // formulas at exactly the values that were parsed.
  std::ostringstream input;
  input.precision(17);
  for (double v : estimates) input << v << ' ';
  // S holds one row of scores per entry and A is minus the Hessian; its last cell, for example,
  // sums 3u^2/s^4 - 1/s^2, the negated second derivative in s. The first six numbers printed are
  // the robust triangle, the next six the one with scores summed within 50 clusters of six.
  const std::vector<double> want = ParseNumbers(testsupport::RunPython(
      "import os, sys, numpy as np\n"
      "os.chdir('" + folder.path() + "')\n"
      "x, y, g = np.loadtxt('m.csv', delimiter=',', skiprows=1).T\n"
      "b0, b1, s = np.array(sys.stdin.read().split(), dtype=float)\n"
      "X = np.column_stack([np.ones_like(x), x]); u = y - b0 - b1 * x\n"
      "S = np.column_stack([(u / s ** 2)[:, None] * X, -1.0 / s + u ** 2 / s ** 3])\n"
      "A = np.zeros((3, 3)); A[:2, :2] = X.T @ X / s ** 2; A[:2, 2] = A[2, :2] = 2.0 * (u / s ** 3) @ X\n"
      "A[2, 2] = np.sum(3.0 * u ** 2 / s ** 4 - 1.0 / s ** 2); Ai = np.linalg.inv(A)\n"
      "G = np.array([S[g == c].sum(0) for c in np.unique(g)])\n"
      "i = np.tril_indices(3)\n"
      "print(*(Ai @ S.T @ S @ Ai)[i], *(Ai @ G.T @ G @ Ai)[i])\n",
      input.str()));
  ASSERT_EQ(want.size(), 12u);
  // The scores are differences of the formula, which bound the agreement.
  const std::vector<double> robust = Tagged(r, "rob");
  // The absolute allowance of 1e-10 is for covariance cells close to zero, where a relative
  // tolerance alone would demand more digits than differenced scores have.
  testsupport::ExpectAllNear(robust, {want.begin(), want.begin() + 6}, 1e-5, 1e-10, "robust");
  testsupport::ExpectAllNear(Tagged(r, "clu"), {want.begin() + 6, want.end()}, 1e-5, 1e-10, "clustered");
  const std::vector<double> plain = Tagged(r, "plain");
  ASSERT_EQ(plain.size(), 3u);
  // Both values are the variance of b1: cell (2,2) is third in the triangle but second among the
  // three diagonal cells of the plain line.
  EXPECT_GT(std::fabs(robust[2] / plain[1] - 1.0), 0.1) << "the sandwich collapsed to the outer product";
}

// LIK and parameter 4 hold the per-entry values at the estimates, DER
// the derivatives of the residuals (minus the regressors for a line).
TEST(NonlinearOracle, PerEntrySeries) {
  ProgramFolder folder;
  // The residual is y - f, so its derivative in b1 is -x1 and d(2) + x1 should vanish; the maximum
  // of its absolute value is the worst entry. The sum s1 is saved before the second STATISTICS,
  // which replaces %MEAN and %NOBS.
  const ProgramResult r = folder.Run(std::string(kLinearData) +
                                     "NONLIN b0 b1 b2\n"
                                     "FRML f y = b0 + b1*x1 + b2*x2\n"
                                     "DECLARE VECTOR[SERIES] d\n"
                                     "NLLS(FRML=f,NOPRINT,DERIVES=d) y\n"
                                     "SET gap = ABS(d(2) + x1)\n"
                                     "EXTREMUM(NOPRINT) gap\n"
                                     "DISPLAY \"der\" %MAXIMUM %NOBS\n"
                                     "NONLIN a0 a1 s2\n"
                                     "COMPUTE a0 = 0.0, a1 = 0.0, s2 = 1.0\n"
                                     "FRML logl = -0.5*LOG(2*%PI*s2) - 0.5*(y - a0 - a1*x1)^2/s2\n"
                                     "MAXIMIZE(NOPRINT,LIKELIHOOD=lik) logl 1 200 per\n"
                                     "STATISTICS(NOPRINT) lik\n"
                                     "COMPUTE s1 = %MEAN*%NOBS\n"
                                     "STATISTICS(NOPRINT) per\n"
                                     "DISPLAY \"lik\" *.######## s1 %MEAN*%NOBS %LOGL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> der = Tagged(r, "der");
  ASSERT_EQ(der.size(), 2u);
  EXPECT_LT(der[0], 1e-6);
  // A count of 200 shows that the derivative series is defined over the whole sample, so the
  // maximum above has not passed over missing entries.
  EXPECT_EQ(der[1], 200.0);
  const std::vector<double> lik = Tagged(r, "lik");
  ASSERT_EQ(lik.size(), 3u);
  // Mean times count gives the sum over entries, which must equal the total log likelihood. The
  // tolerance takes the absolute value because a log likelihood can be negative.
  EXPECT_NEAR(lik[0], lik[2], 1e-6 * std::fabs(lik[2]));
  EXPECT_NEAR(lik[1], lik[2], 1e-6 * std::fabs(lik[2]));
}

// Instrumental variables: an endogenous regressor and three instruments.
const char* kInstrumentData =
    "ALLOCATE 300\n"
    "SEED 41\n"
    "SET z1 = %RAN(1.0)\n"
    "SET z2 = %RAN(1.0)\n"
    "SET z3 = %RAN(1.0)\n"
    "SET v = %RAN(1.0)\n"
    "SET xe = z1 + 0.5*z2 - 0.3*z3 + v\n"
    "SET ye = 1.0 + 2.0*xe + v + %RAN(1.0)*(1.0 + ABS(z1))\n"
    "INSTRUMENTS CONSTANT z1 z2 z3\n"
    "NONLIN c0 c1\n"
    "FRML f ye = c0 + c1*xe\n";

// With the input weight matrix (Z'Z)^-1, a linear formula is two-stage
// least squares; with ROBUST its sandwich is LINREG's; alone, the weight
// matrix is updated to the optimal one at every iteration, so the
// estimates are those of linear GMM with the final weight matrix.
TEST(NllsOracle, InstrumentalVariablesAndGmm) {
  ProgramFolder folder;
  // Each nonlinear run is paired with the LINREG that should reproduce it. The continuously
  // updated run gets 200 iterations and a tight criterion because the fixed-point check holds only
  // once coefficients and weight matrix have both settled; its matrix is kept in wcu and handed to
  // LINREG. The last NLLS has a single instrument for two coefficients and comes at the end, after
  // every DISPLAY, because it is meant to stop the program.
  const ProgramResult r = folder.Run(
      std::string(kInstrumentData) +
      "LINREG(INST,NOPRINT) ye\n# CONSTANT xe\n"
      "DISPLAY \"2sls\" *.############ %BETA(1) %BETA(2) %STDERRS(1) %STDERRS(2) %UZWZU\n"
      "NLLS(FRML=f,INST,UPDATE=NONE,NOPRINT) ye\n"
      "DISPLAY \"nl2sls\" *.############ c0 c1 %STDERRS(1) %STDERRS(2) %UZWZU\n"
      "LINREG(INST,ROBUST,NOPRINT) ye\n# CONSTANT xe\n"
      "DISPLAY \"rob\" *.############ %BETA(1) %BETA(2) %STDERRS(1) %STDERRS(2)\n"
      "NLLS(FRML=f,INST,ROBUST) ye\n"
      "DISPLAY \"nlrob\" *.############ c0 c1 %STDERRS(1) %STDERRS(2)\n"
      "COMPUTE c0 = 0.0, c1 = 0.0\n"
      "NLLS(FRML=f,INST,ITERS=200,CVCRIT=1.0e-10) ye\n"
      "DISPLAY \"cu\" *.############ c0 c1 %UZWZU %FUNCVAL\n"
      "COMPUTE wcu = %WMATRIX\n"
      "LINREG(INST,WMATRIX=wcu,NOPRINT) ye\n# CONSTANT xe\n"
      "DISPLAY \"fixed\" *.############ %BETA(1) %BETA(2)\n"
      "SET zd = z1 - z2\n"
      "INSTRUMENTS zd\n"
      "NLLS(FRML=f,INST) ye\n");
  // Status 1 is the expected outcome here, caused by the closing NLLS; the message number checked
  // below ties the failure to it.
  EXPECT_EQ(r.status, 1) << r.output;
  ExpectRelative(Tagged(r, "nl2sls"), Tagged(r, "2sls"), 1e-5, "2sls");
  ExpectRelative(Tagged(r, "nlrob"), Tagged(r, "rob"), 1e-5, "robust");
  EXPECT_NE(r.output.find("GMM-Input Weight Matrix - Estimation by Gauss-Newton"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("GMM-Continuously Updated Weight Matrix - Estimation by Gauss-Newton"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("## 1409"), std::string::npos) << r.output;
  const std::vector<double> cu = Tagged(r, "cu");
  ASSERT_EQ(cu.size(), 4u);
  EXPECT_DOUBLE_EQ(cu[2], cu[3]);
  ExpectRelative({cu[0], cu[1]}, Tagged(r, "fixed"), 1e-6, "fixed point");
}

// Misra1a's model and x values with y drawn around b1 = 240, b2 = 5.5e-4,
// from NIST's first start; scipy's least squares is the reference.
TEST(NllsOracle, Misra1aAgainstScipy) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  // The start puts the parameters at 500 and 1e-4, more than six orders of magnitude apart, so
  // x_scale brings them to a common size for scipy. The covariance is the Gauss-Newton one, with
  // the residual variance taken over 14 - 2 = 12 degrees of freedom.
  const std::string script =
      "import os, numpy as np\n"
      "from scipy.optimize import least_squares\n"
      "os.chdir('" + folder.path() + "')\n"
      "x = np.array([77.6,114.9,141.1,190.8,239.9,289.0,332.8,378.4,434.8,477.3,536.8,593.1,689.1,760.0])\n"
      "rng = np.random.default_rng(23)\n"
      "y = 240.0*(1.0 - np.exp(-5.5e-4*x)) + rng.normal(0.0, 0.1, x.size)\n"
      "open('misra.csv','w').write('x,y\\n' + '\\n'.join('%r,%r' % (a, b) for a, b in zip(x, y)) + '\\n')\n"
      "f = lambda b: y - b[0]*(1.0 - np.exp(-b[1]*x))\n"
      "r = least_squares(f, [500.0, 1e-4], method='lm', xtol=1e-15, ftol=1e-15, gtol=1e-15, x_scale=[100.0, 1e-4])\n"
      "b = r.x; e = f(b); rss = e @ e\n"
      "J = np.column_stack([1.0 - np.exp(-b[1]*x), b[0]*x*np.exp(-b[1]*x)])\n"
      "cov = np.linalg.inv(J.T @ J) * rss / (x.size - 2)\n"
      "print(b[0], b[1], rss, np.sqrt(cov[0,0]), np.sqrt(cov[1,1]))\n";
  const std::vector<double> want = ParseNumbers(testsupport::RunPython(script));
  ASSERT_EQ(want.size(), 5u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 14\n"
      "OPEN DATA misra.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 14 x y\n"
      "NONLIN b1 b2\n"
      "COMPUTE b1 = 500.0, b2 = 1.0e-4\n"
      "FRML misra y = b1*(1.0 - EXP(-b2*x))\n"
      "NLLS(FRML=misra,NOPRINT) y\n"
      "DISPLAY \"fit\" *.############## b1 b2 %RSS %STDERRS(1) %STDERRS(2) %CONVERGED\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> got = Tagged(r, "fit");
  ASSERT_EQ(got.size(), 6u);
  // These tolerances are purely relative, unlike ExpectRelative's. With b2 near 5.5e-4, that
  // helper would allow an error of 1e-5, almost 2 percent of the value, where this check allows
  // about 5.5e-9.
  EXPECT_NEAR(got[0], want[0], 1e-5 * want[0]);
  EXPECT_NEAR(got[1], want[1], 1e-5 * want[1]);
  EXPECT_NEAR(got[2], want[2], 1e-7 * want[2]);
  EXPECT_NEAR(got[3], want[3], 0.01 * want[3]);
  EXPECT_NEAR(got[4], want[4], 0.01 * want[4]);
  EXPECT_EQ(got[5], 1.0);
}

// The constant term is kept so that the sum over entries is the full normal log likelihood and can
// be compared with LINREG's %LOGL. The parameter s2 is the variance, not the standard deviation.
const char* kLogLikelihood =
    "NONLIN a0 a1 s2\n"
    "FRML logl = -0.5*LOG(2*%PI*s2) - 0.5*(y - a0 - a1*x1)^2/s2\n";

// The normal log likelihood of a regression is maximised at the least
// squares coefficients with s2 = RSS/n.
TEST(MaximizeOracle, NormalLikelihoodByBfgsBhhhAndFourPointDerivatives) {
  ProgramFolder folder;
  const std::string start = "COMPUTE a0 = 0.0, a1 = 0.0, s2 = 1.0\n";
  // The OLS results are stored in l0, l1 and ls before any MAXIMIZE runs, as the evaluation at the
  // end needs them. Each search restarts from the same poor values, so none profits from the one
  // before, and NLPAR returns to first differences after the four-point run.
  const ProgramResult r = folder.Run(
      std::string(kLinearData) + "LINREG(NOPRINT) y\n# CONSTANT x1\n"
      "DISPLAY \"ols\" *.############ %BETA(1) %BETA(2) %RSS/%NOBS %LOGL\n"
      "COMPUTE l0 = %BETA(1), l1 = %BETA(2), ls = %RSS/%NOBS, ll = %LOGL\n" +
      kLogLikelihood + start +
      "MAXIMIZE(METHOD=BFGS,CVCRIT=1.0e-9,NOPRINT) logl\n"
      "DISPLAY \"bfgs\" *.############ a0 a1 s2 %LOGL %FUNCVAL\n" + start +
      "MAXIMIZE(METHOD=BHHH,CVCRIT=1.0e-9,NOPRINT) logl\n"
      "DISPLAY \"bhhh\" *.############ a0 a1 s2 %LOGL %FUNCVAL\n"
      "NLPAR(DERIVES=FOURTH)\n" + start +
      "MAXIMIZE(METHOD=BFGS,CVCRIT=1.0e-9,NOPRINT) logl\n"
      "DISPLAY \"fourth\" *.############ a0 a1 s2 %LOGL %FUNCVAL\n"
      "NLPAR(DERIVES=FIRST)\n"
      "COMPUTE a0 = l0, a1 = l1, s2 = ls\n"
      "MAXIMIZE(METHOD=EVAL) logl\n"
      "DISPLAY \"eval\" *.############ %LOGL %ITERS %CONVERGED\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> ols = Tagged(r, "ols");
  ASSERT_EQ(ols.size(), 4u);
  // The log likelihood appears twice because %LOGL and %FUNCVAL must both equal it at the maximum.
  // The third value is RSS/n, without a degrees-of-freedom correction, since that is what maximum
  // likelihood gives for s2.
  const std::vector<double> want = {ols[0], ols[1], ols[2], ols[3], ols[3]};
  ExpectRelative(Tagged(r, "bfgs"), want, 1e-6, "bfgs");
  ExpectRelative(Tagged(r, "bhhh"), want, 1e-6, "bhhh");
  ExpectRelative(Tagged(r, "fourth"), want, 1e-6, "fourth");
  const std::vector<double> eval = Tagged(r, "eval");
  ASSERT_EQ(eval.size(), 3u);
  // No search error enters here, as the formula is evaluated at LINREG's own estimates, so the
  // tolerance can be far tighter than for the searches. Zero iterations and a zero %CONVERGED
  // confirm that nothing was searched.
  EXPECT_NEAR(eval[0], ols[3], 1e-9 * std::fabs(ols[3]));
  EXPECT_EQ(eval[1], 0.0);
  EXPECT_EQ(eval[2], 0.0);
  // Evaluation only prints no report.
  EXPECT_EQ(r.output.find("MAXIMIZE - Estimation by Evaluate"), std::string::npos) << r.output;
}

TEST(FindOracle, RosenbrockRootsAndConstrainedOptimum) {
  ProgramFolder folder;
  // Rosenbrock's function starts at 4.84 + 19.36 = 24.2 and falls to 0 at (1, 1). In the last
  // problem the free maximum (2, 2) violates x + y <= 2; the nearest permitted point is (1, 1),
  // where the function is -1 - 1 = -2.
  const ProgramResult r = folder.Run(
      "NONLIN x y\n"
      "COMPUTE x = -1.2, y = 1.0\n"
      "FIND(METHOD=BFGS,ITERS=500,NOPRINT) MIN (1-x)^2 + 100*(y - x^2)^2\n"
      "END FIND\n"
      "DISPLAY \"rosenbrock\" *.######## x y\n"
      "NONLIN z\n"
      "COMPUTE z = 1.0\n"
      "FIND(METHOD=BFGS,NOPRINT) ROOT z^2 - 2\n"
      "END\n"
      "DISPLAY \"root\" *.########## z %FUNCVAL\n"
      "NONLIN x y x+y<=2.0\n"
      "COMPUTE x = 0.0, y = 0.0\n"
      "FIND(METHOD=BFGS,ITERS=200) MAX -(x-2)^2 - (y-2)^2\n"
      "END\n"
      "DISPLAY \"constrained\" *.######## x y %FUNCVAL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The curved valley is very flat: at x = 0.999, y = x^2 the function is only 1e-6, so the
  // position is held to 1e-3 and no closer.
  ExpectRelative(Tagged(r, "rosenbrock"), {1.0, 1.0}, 1e-3, "rosenbrock");
  const std::vector<double> root = Tagged(r, "root");
  ASSERT_EQ(root.size(), 2u);
  EXPECT_NEAR(root[0], std::sqrt(2.0), 1e-5);
  EXPECT_LE(root[1], 0.001);
  // Only the constrained FIND runs without NOPRINT, so the heading shows that the inequality in
  // NONLIN chose the method.
  EXPECT_NE(r.output.find("BFGS with inequalities"), std::string::npos) << r.output;
  ExpectRelative(Tagged(r, "constrained"), {1.0, 1.0, -2.0}, 1e-4, "constrained");
}

}  // namespace
