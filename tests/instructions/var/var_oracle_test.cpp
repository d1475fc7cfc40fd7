// SYSTEM, ESTIMATE and KALMAN run as programs in batch mode, their numbers
// checked against least squares, Theil mixed estimation, error-correction
// regressions and Kalman steps computed by numpy in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::PythonInFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// A stationary VAR(2) of two series over 200 entries from a fixed seed.
const char* kVarData =
    "rng = np.random.default_rng(11)\n"
    "A1 = np.array([[0.5, 0.1], [0.2, 0.3]]); A2 = np.array([[0.1, -0.05], [0.0, 0.2]])\n"
    "y = np.zeros((200, 2)); y[0] = [1, 2]; y[1] = [1.5, 1.0]\n"
    "for t in range(2, 200): y[t] = [0.3, -0.2] + A1 @ y[t-1] + A2 @ y[t-2] + rng.normal(0, 1, 2)\n"
    "np.savetxt('var.csv', y, header='y1,y2', comments='', delimiter=',', fmt='%.17g')\n";

// The regressors of equations over entries first..last (1-based):
// y1{1} y1{2} y2{1} y2{2} constant.
const char* kVarDesign =
    "y = np.loadtxt('var.csv', skiprows=1, delimiter=',')\n"
    "def design(first, last):\n"
    "    rows = range(first - 1, last)\n"
    "    X = np.array([[y[t-1,0], y[t-2,0], y[t-1,1], y[t-2,1], 1.0] for t in rows])\n"
    "    return X, y[first-1:last]\n";

// Source lines put in front of a test's own statements, so each program that uses them starts with
// the same data and system. With two lags over entries 1 to 200, estimation can start at entry 3.
// The regressors come out as y1{1} y1{2} y2{1} y2{2} constant, the column order kVarDesign builds,
// so coefficients can be compared position by position.
const char* kVarLoad =
    "ALLOCATE 220\n"
    "OPEN DATA var.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 200 y1 y2\n"
    "SYSTEM\n"
    "VARIABLES y1 y2\n"
    "LAGS 1 2\n"
    "DET CONSTANT\n"
    "END(SYSTEM)\n";

// Numpy fits both equations in one lstsq call and prints one flat list. The program prints its own
// results on tagged lines, and each tag is compared with its slice of that list: 0-9 coefficients,
// 10-14 covariance and likelihood, 15-18 lag sums, 19 the F statistic.
TEST(VarOracle, LeastSquaresVarMatchesLstsq) {
  ProgramFolder folder;
  // This must run first: it leaves var.csv in the folder, and both the later Python code and the
  // program read it. The 17 significant digits in the file give both sides the same doubles.
  PythonInFolder(folder, kVarData);
  // Two divisors are in play. S divides by the 198 observations, while s2, used in the F
  // statistic, divides by 198 - 5 = 193 degrees of freedom. LS is the identity less the sum of the
  // lag matrices, with equations in rows. Its row-by-row flattening gives (1,1) (1,2) (2,1) (2,2),
  // the order in which the program displays %VARLAGSUMS.
  const std::vector<double> want = PythonInFolder(folder, std::string(kVarDesign) +
      "X, Y = design(3, 200)\n"
      "B = np.linalg.lstsq(X, Y, rcond=None)[0]\n"
      "U = Y - X @ B\n"
      "S = U.T @ U / 198\n"
      "ld = np.linalg.slogdet(S)[1]\n"
      "logl = -198*2*0.9189385332046728 - (2 + ld)*99\n"
      "LS = np.eye(2) - np.array([[B[0,i] + B[1,i], B[2,i] + B[3,i]] for i in range(2)])\n"
      "V = np.linalg.inv(X.T @ X)\n"
      "s2 = U[:,0] @ U[:,0] / (198 - 5)\n"
      "b = B[2:4,0]\n"
      "F = b @ np.linalg.inv(V[2:4,2:4]) @ b / (2*s2)\n"
      "out = list(B[:,0]) + list(B[:,1]) + [S[0,0], S[1,0], S[1,1], ld, logl] + list(LS.flatten()) + [F]\n"
      "print(' '.join(repr(v) for v in out))\n");
  // 5 + 5 coefficients, 5 covariance and likelihood figures, 4 lag sums and 1 F statistic. The
  // slices below index into this list without further checks, so a short one has to stop the test
  // here.
  ASSERT_EQ(want.size(), 20u);
  // The inner loop over i runs down a column of coe, and each column is one equation. The "coe"
  // lines therefore come out in the same order as %BETASYS(1) to %BETASYS(10), and one expected
  // list serves both.
  const ProgramResult r = folder.Run(std::string(kVarLoad) +
      "DECLARE RECTANGULAR coe\n"
      "ESTIMATE(COEFFS=coe)\n"
      "DISPLAY \"range\" %REGSTART() %REGEND() %NOBS %NREGSYSTEM %NVAR\n"
      "DO i = 1,10\n"
      "  DISPLAY \"beta\" *.################ %BETASYS(i)\n"
      "END DO\n"
      "DO j = 1,2\n"
      "  DO i = 1,5\n"
      "    DISPLAY \"coe\" *.################ coe(i,j)\n"
      "  END DO\n"
      "END DO\n"
      "DISPLAY \"sigma\" *.################ %SIGMA(1,1) %SIGMA(2,1) %SIGMA(2,2) %LOGDET %LOGL\n"
      "DISPLAY \"lagsums\" *.################ %VARLAGSUMS(1,1) %VARLAGSUMS(1,2) %VARLAGSUMS(2,1) %VARLAGSUMS(2,2)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Two lags cost two entries, so the range is 3 to 200 with 200 - 3 + 1 = 198 observations. Two
  // equations of five regressors make 10 coefficients. These are whole numbers, so they are
  // compared exactly.
  EXPECT_EQ(TaggedNumbers(r.output, "range"), (std::vector<double>{3, 200, 198, 10, 2})) << r.output;
  const std::vector<double> beta(want.begin(), want.begin() + 10);
  ExpectAllNear(TaggedNumbers(r.output, "beta"), beta, 1e-8, 1e-8, "%BETASYS");
  ExpectAllNear(TaggedNumbers(r.output, "coe"), beta, 1e-8, 1e-8, "COEFFS");
  ExpectAllNear(TaggedNumbers(r.output, "sigma"), std::vector<double>(want.begin() + 10, want.begin() + 15), 1e-8, 1e-8, "%SIGMA, %LOGDET, %LOGL");
  ExpectAllNear(TaggedNumbers(r.output, "lagsums"), std::vector<double>(want.begin() + 15, want.begin() + 19), 1e-8, 1e-8, "%VARLAGSUMS");
  // The report is there to search because this ESTIMATE has no NOPRINT.
  EXPECT_NE(r.output.find("VAR/System - Estimation by Least Squares"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("F-Tests, Dependent Variable Y1"), std::string::npos) << r.output;
  // The block F of y2 in the y1 equation, as printed with "%12.4lg".
  char printed[32];
  // The padding to 12 characters is part of the string searched for, so the match covers the field
  // width as well as the four digits. A value of 0.51234 would be looked for as six spaces and
  // 0.5123.
  std::snprintf(printed, sizeof printed, "%12.4g", want[19]);
  EXPECT_NE(r.output.find(printed), std::string::npos) << printed << "\n" << r.output;
}

// Repeats the coefficient check against a library's own VAR estimator instead of a hand-built
// design matrix, so a mistake in kVarDesign could not hide behind agreement with itself.
TEST(VarOracle, StatsmodelsAgreesWithEstimate) {
  // GTEST_SKIP returns from the test, so nothing below runs on a machine without the package and
  // the test counts as skipped, not failed.
  if (!testsupport::PythonHas({"statsmodels"})) GTEST_SKIP() << "statsmodels is not installed";
  ProgramFolder folder;
  PythonInFolder(folder, kVarData);
  // The params table has regressors in rows and equations in columns. Taking rows 1, 3, 2, 4, 0
  // for each equation turns its lag-by-lag order into variable by variable with the constant last,
  // which is the order of %BETASYS.
  const std::vector<double> want = PythonInFolder(folder,
      "from statsmodels.tsa.api import VAR\n"
      "y = np.loadtxt('var.csv', skiprows=1, delimiter=',')\n"
      "p = VAR(y).fit(2, trend='c').params\n"
      // statsmodels orders: const, y1{1}, y2{1}, y1{2}, y2{2}.
      "out = [p[r, i] for i in range(2) for r in (1, 3, 2, 4, 0)]\n"
      "print(' '.join(repr(v) for v in out))\n");
  const ProgramResult r = folder.Run(std::string(kVarLoad) +
      "ESTIMATE(NOPRINT)\n"
      "DO i = 1,10\n"
      "  DISPLAY \"beta\" *.################ %BETASYS(i)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "beta"), want, 1e-8, 1e-8, "statsmodels");
}

// Denmark's money demand VAR(2) with a constant (tests/instructions/var/
// data/denmark.csv, from gretl's denmark.gdt): the levels are near unit
// roots and strongly collinear, which cost the cross-product solution
// about half its digits. Each equation is solved as accurately as LINREG
// solves it, and the impulse responses built on the estimates keep the
// digits.
TEST(VarOracle, DenmarkVarAndImpulsesAgreeWithStatsmodelsToTenDigits) {
  if (!testsupport::PythonHas({"statsmodels"})) GTEST_SKIP() << "statsmodels is not installed";
  ProgramFolder folder;
  // The comment lines have to go because loadtxt skips exactly one row, which must be the header.
  folder.Write("denmark.csv", testsupport::FixtureWithoutComments("tests/instructions/var/data/denmark.csv"));
  // The index formula maps the program's order r = 0..8 to rows of params: r = 8 is the constant
  // in row 0, r = 0 gives row 1 (first variable, lag 1), r = 1 gives row 5 (the same variable, lag
  // 2) and r = 7 gives row 8. Responses are listed by shock j, then variable i, then step s, and
  // ma_rep(5) supplies the six steps 0 to 5.
  const std::vector<double> want = PythonInFolder(folder,
      "from statsmodels.tsa.api import VAR\n"
      "y = np.loadtxt('denmark.csv', skiprows=1, delimiter=',')\n"
      "res = VAR(y).fit(2, trend='c')\n"
      "p = res.params\n"
      // statsmodels orders const, the four variables at lag 1, then at lag 2.
      "out = [p[0 if r == 8 else 1 + (r % 2) * 4 + r // 2, i] for i in range(4) for r in range(9)]\n"
      "P = np.linalg.cholesky(res.sigma_u_mle)\n"
      "psi = res.ma_rep(5)\n"
      "out += [(psi[s] @ P)[i, j] for j in range(4) for i in range(4) for s in range(6)]\n"
      "print(' '.join(repr(v) for v in out))\n");
  // 4 equations of 9 coefficients, then 4 shocks by 4 variables by 6 steps.
  ASSERT_EQ(want.size(), 36u + 96u);
  // Each row of resp is one shock and variable pair with the shock changing slowest: row 6 is
  // shock 2, variable 2. Column s holds step s - 1 of the numpy list. %SIGMA divides by the number
  // of observations, which is why the Python side factors sigma_u_mle and not the covariance
  // corrected for degrees of freedom.
  const ProgramResult r = folder.Run(
      "ALLOCATE 55\n"
      "OPEN DATA denmark.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 55 lrm lry ibo ide\n"
      "SYSTEM\n"
      "VARIABLES lrm lry ibo ide\n"
      "LAGS 1 2\n"
      "DET CONSTANT\n"
      "END(SYSTEM)\n"
      "ESTIMATE(NOPRINT)\n"
      "DO i = 1,36\n"
      "  DISPLAY \"beta\" *.################## %BETASYS(i)\n"
      "END DO\n"
      "DECLARE RECTANGULAR resp\n"
      "IMPULSE(STEPS=6,FLATTEN=resp,CV=%SIGMA,NOPRINT) 4\n"
      "# 1\n# 2\n# 3\n# 4\n"
      "DO row = 1,16\n"
      "  DO s = 1,6\n"
      "    DISPLAY \"resp\" *.################## resp(row,s)\n"
      "  END DO\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // These tolerances are far tighter than the 1e-8 used for the simulated data. Loosening them
  // would let a less accurate solution method pass unnoticed.
  ExpectAllNear(TaggedNumbers(r.output, "beta"), std::vector<double>(want.begin(), want.begin() + 36), 1e-10, 1e-13,
                "coefficients");
  ExpectAllNear(TaggedNumbers(r.output, "resp"), std::vector<double>(want.begin() + 36, want.end()), 1e-10, 1e-13,
                "impulse responses");
}

// Theil mixed estimation with the prior of SPECIFY(TIGHT=0.1,DECAY=1.0)
// 0.5: dummy observations P(r,i) b_r = P(r,i) mean_r added to each
// equation, sigma_j from each variable's own-lag regression.
TEST(VarOracle, MixedEstimationMatchesTheil) {
  // The reference adds the prior straight to the normal equations, solving (X'X + D^2) b = X'y +
  // D^2 m for each equation, where D is the diagonal of dummy weights and m is the prior mean.
  ProgramFolder folder;
  PythonInFolder(folder, kVarData);
  // The weight of lag q of variable j is sig[j] / (0.1 * f / lag). For y2 at lag 2 in the y1
  // equation f is 0.5, so the prior deviation is 0.1 * 0.5 / 2 = 0.025 and the weight is 40 *
  // sig[1]. The mean is 1 on the equation's own first lag and 0 elsewhere. The constant keeps
  // weight 0 and so has no prior. Each sig divides by 198 observations.
  const std::vector<double> want = PythonInFolder(folder, std::string(kVarDesign) +
      "X, Y = design(3, 200)\n"
      "n, nobs = 2, 198\n"
      "sig = []\n"
      "for j in range(2):\n"
      "    Z = X[:, [2*j, 2*j+1, 4]]\n"
      "    e = Y[:, j] - Z @ np.linalg.lstsq(Z, Y[:, j], rcond=None)[0]\n"
      "    sig.append(np.sqrt(e @ e / nobs))\n"
      "out = []\n"
      "for i in range(2):\n"
      "    d = np.zeros(5)\n"
      "    for j in range(2):\n"
      "        for q, lag in enumerate((1, 2)):\n"
      "            f = 1.0 if i == j else 0.5\n"
      "            d[2*j+q] = sig[j] / (0.1 * f / lag)\n"
      "    mean = np.zeros(5); mean[2*i] = 1.0\n"
      "    A = X.T @ X + np.diag(d**2)\n"
      "    b = np.linalg.solve(A, X.T @ Y[:, i] + d**2 * mean)\n"
      "    out += list(b)\n"
      "out += [sig[0]/(0.1*1.0/1), sig[0]/(0.1*1.0/2), 0.0]\n"
      // SEESQ of the first equation over nobs - 1: only the constant has no prior.
      "e = Y[:,0] - X @ np.array(out[0:5])\n"
      "out.append(e @ e / 197)\n"
      "print(' '.join(repr(v) for v in out))\n");
  // 10 mixed estimates, 3 dummy weights from the first equation and 1 residual variance.
  ASSERT_EQ(want.size(), 14u);
  // The system is written out here because SPECIFY has to stand before END(SYSTEM), which kVarLoad
  // already contains. The ESTIMATE(OLS) comes last since it replaces %BETASYS, and the mixed
  // estimates must be displayed before that.
  const ProgramResult r = folder.Run(std::string(
      "ALLOCATE 220\n"
      "OPEN DATA var.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 200 y1 y2\n"
      "SYSTEM\n"
      "VARIABLES y1 y2\n"
      "LAGS 1 2\n"
      "DET CONSTANT\n"
      "SPECIFY(TIGHT=0.1,DECAY=1.0) 0.5\n"
      "END(SYSTEM)\n"
      "DECLARE RECTANGULAR p\n"
      "ESTIMATE(DUMMY=p)\n"
      "DO i = 1,10\n"
      "  DISPLAY \"beta\" *.################ %BETASYS(i)\n"
      "END DO\n"
      "DISPLAY \"dummy\" *.################ p(1,1) p(2,1) p(5,1)\n"
      "DISPLAY \"prior\" %PRIOR(1,1) %PRIOR(2,1) %PRIOR(3,1)\n"
      "DISPLAY \"seesq\" *.################ %EQNVARIANCE(1)\n"
      "ESTIMATE(OLS,NOPRINT)\n"
      "DISPLAY \"ols\" *.################ %BETASYS(1)\n"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "beta"), std::vector<double>(want.begin(), want.begin() + 10), 1e-8, 1e-8, "mixed estimates");
  // p(1,1) and p(2,1) are the weights on the two own lags, the second twice the first because of
  // the decay. p(5,1) belongs to the constant and must be zero.
  ExpectAllNear(TaggedNumbers(r.output, "dummy"), std::vector<double>(want.begin() + 10, want.begin() + 13), 1e-8, 1e-8, "DUMMY");
  // Only the constant uses up a degree of freedom.
  ExpectAllNear(TaggedNumbers(r.output, "seesq"), {want[13]}, 1e-8, 1e-8, "SEESQ");
  // The first two values agree with the weights f of the Python code, 1 for a variable in its own
  // equation and 0.5 for the other one. Each of the three values has an exact binary form, so no
  // tolerance is needed.
  EXPECT_EQ(TaggedNumbers(r.output, "prior"), (std::vector<double>{1, 0.5, 1})) << r.output;
  EXPECT_NE(r.output.find("Summary of the Prior"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("VAR/System - Estimation by Mixed Estimation"), std::string::npos) << r.output;
  // With the OLS switch the prior in the system must have no effect, so the first coefficient is
  // compared with a plain regression on the same design.
  const std::vector<double> ols = PythonInFolder(folder, std::string(kVarDesign) +
      "X, Y = design(3, 200)\n"
      "print(repr(np.linalg.lstsq(X, Y[:,0], rcond=None)[0][0]))\n");
  ExpectAllNear(TaggedNumbers(r.output, "ols"), ols, 1e-8, 1e-8, "OLS switch");
}

// A cointegrated pair: y2 a random walk, y1 = 2 y2 + stationary noise.
const char* kVecmData =
    "rng = np.random.default_rng(5)\n"
    "y2 = np.cumsum(rng.normal(0, 1, 150)) + 10\n"
    "u = np.zeros(150)\n"
    "for t in range(1, 150): u[t] = 0.5*u[t-1] + rng.normal(0, 0.5)\n"
    "y1 = 1.0 + 2.0*y2 + u\n"
    "np.savetxt('vecm.csv', np.column_stack([y1, y2]), header='y1,y2', comments='', delimiter=',', fmt='%.17g')\n";

// The expected numbers come from two steps: a levels regression of y1 on y2 gives the
// cointegrating equation, then both differences are regressed on the lagged differences, a
// constant and the lagged error-correction term. The levels matrices are derived from that fit.
TEST(VarOracle, ErrorCorrectionMatchesDifferenceRegressions) {
  ProgramFolder folder;
  PythonInFolder(folder, kVecmData);
  // dy[t-1] is the change into row t, and dy[t-2] the change before it. Writing y(t) - y(t-1) = G
  // (y(t-1) - y(t-2)) + Pi y(t-1) and collecting lags gives A1 = I + G + Pi and A2 = -G. B has
  // regressors in rows, hence the transpose that turns it into G.
  const std::vector<double> want = PythonInFolder(folder,
      "y = np.loadtxt('vecm.csv', skiprows=1, delimiter=',')\n"
      "T = len(y)\n"
      "X = np.column_stack([np.ones(T), y[:,1]])\n"
      "c = np.linalg.lstsq(X, y[:,0], rcond=None)[0]\n"
      // Entries 3..150 (1-based): D_y{1}, constant, EC{1} = c0 + c1 y2{1} - y1{1}
      // (the cointegrating equation with its dependent moved to the right).
      "rows = range(2, T)\n"
      "dy = np.diff(y, axis=0)\n"
      "R = np.array([[dy[t-2,0], dy[t-2,1], 1.0, c[0] + c[1]*y[t-1,1] - y[t-1,0]] for t in rows])\n"
      "DY = np.array([dy[t-1] for t in rows])\n"
      "B = np.linalg.lstsq(R, DY, rcond=None)[0]\n"
      "alpha = B[3]\n"
      "beta = np.array([-1.0, c[1]])\n"
      "Pi = np.outer(alpha, beta)\n"
      "G = B[0:2].T\n"
      "A1 = np.eye(2) + G + Pi\n"
      "A2 = -G\n"
      "out = list(alpha) + list(Pi.flatten()) + list(A1.flatten()) + list(A2.flatten()) + list(B[:,0])\n"
      "print(' '.join(repr(v) for v in out))\n");
  // 2 loadings, 4 entries each for Pi, A1 and A2, then the 4 coefficients of the first equation.
  ASSERT_EQ(want.size(), 18u);
  // The model vecm is defined twice. The second definition, with LAGS 2 4 and no constant,
  // replaces the first, so the estimates and the levels model derived from it are displayed before
  // that point.
  const ProgramResult r = folder.Run(
      "ALLOCATE 150\n"
      "OPEN DATA vecm.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 150 y1 y2\n"
      "LINREG(DEFINE=coint,NOPRINT) y1\n"
      "# CONSTANT y2\n"
      "DECLARE MODEL vecm\n"
      "SYSTEM(MODEL=vecm)\n"
      "VARIABLES y1 y2\n"
      "LAGS 1 2\n"
      "DET CONSTANT\n"
      "ECT coint\n"
      "END(SYSTEM)\n"
      "ESTIMATE\n"
      "DISPLAY \"range\" %REGSTART() %REGEND()\n"
      "DISPLAY \"alpha\" *.################ %VECMALPHA(1,1) %VECMALPHA(2,1)\n"
      "DISPLAY \"pi\" *.################ %VECMPI(1,1) %VECMPI(1,2) %VECMPI(2,1) %VECMPI(2,2)\n"
      "DECLARE MODEL levels\n"
      "COMPUTE levels = %MODELSUBSTECT(vecm)\n"
      "COMPUTE a1 = %MODELLAGMATRIX(levels,1)\n"
      "COMPUTE a2 = %MODELLAGMATRIX(levels,2)\n"
      "DISPLAY \"a1\" *.################ a1(1,1) a1(1,2) a1(2,1) a1(2,2)\n"
      "DISPLAY \"a2\" *.################ a2(1,1) a2(1,2) a2(2,1) a2(2,2)\n"
      "DISPLAY \"beta\" *.################ %BETASYS(1) %BETASYS(2) %BETASYS(3) %BETASYS(4)\n"
      "SYSTEM(MODEL=vecm)\n"
      "VARIABLES y1 y2\n"
      "LAGS 2 4\n"
      "ECT coint\n"
      "END(SYSTEM)\n"
      "DISPLAY \"lags\" %EQNSIZE(%MODELEQN(vecm,1))\n"
      "DISPLAY %EQNREGLABELS(%MODELEQN(vecm,1))\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(TaggedNumbers(r.output, "range"), (std::vector<double>{3, 150})) << r.output;
  ExpectAllNear(TaggedNumbers(r.output, "alpha"), std::vector<double>(want.begin(), want.begin() + 2), 1e-8, 1e-8, "%VECMALPHA");
  ExpectAllNear(TaggedNumbers(r.output, "pi"), std::vector<double>(want.begin() + 2, want.begin() + 6), 1e-8, 1e-8, "%VECMPI");
  ExpectAllNear(TaggedNumbers(r.output, "a1"), std::vector<double>(want.begin() + 6, want.begin() + 10), 1e-8, 1e-8, "levels A1");
  ExpectAllNear(TaggedNumbers(r.output, "a2"), std::vector<double>(want.begin() + 10, want.begin() + 14), 1e-8, 1e-8, "levels A2");
  // The four values follow the report's order for the first equation: D_Y1{1}, D_Y2{1}, Constant,
  // EC1{1}.
  ExpectAllNear(TaggedNumbers(r.output, "beta"), std::vector<double>(want.begin() + 14, want.end()), 1e-8, 1e-8, "%BETASYS");
  for (const char* label : {"D_Y1{1}", "D_Y2{1}", "Constant", "EC1{1}", "Cointegrated Least Squares"})
    EXPECT_NE(r.output.find(label), std::string::npos) << label << "\n" << r.output;
  // LAGS 2 4 with an error-correction term must give each variable lags 1 to 4 without gaps, so
  // the equation has 2 * 4 = 8 regressors. The label check below shows that they are held in
  // levels, not differences.
  EXPECT_EQ(TaggedNumbers(r.output, "lags"), (std::vector<double>{8})) << r.output;
  EXPECT_NE(r.output.find("Y1{1} Y1{2} Y1{3} Y1{4} Y2{1} Y2{2} Y2{3} Y2{4}"), std::string::npos) << r.output;
}

// The Danish money data with statsmodels' Johansen cointegrating vector
// (unrestricted constant, one lagged difference). ESTIMATE's report says
// what its error-correction term is; that line, run as a SET, gives a
// term whose LINREG coefficient is the loading %VECMALPHA, with its
// standard error. The term is the cointegrating equation's terms less its
// dependent, minus statsmodels' beta'y: the loadings carry the opposite
// sign, Pi = alpha beta' is the same, and the standard errors divide by
// T - k (as gretl's vecm does) where statsmodels divides by T.
TEST(VarOracle, ErrorCorrectionTermIsStatedWithTheOppositeSignToBetaY) {
  if (!testsupport::PythonHas({"statsmodels"})) GTEST_SKIP() << "statsmodels is not installed";
  ProgramFolder folder;
  folder.Write("denmark.csv", testsupport::FixtureWithoutComments("tests/instructions/var/data/denmark.csv"));
  // Dividing beta by its first element and multiplying alpha by it leaves Pi unchanged while
  // giving lrm a coefficient of 1. The signs of b[1:] and a are then flipped to suit an equation
  // solved for lrm. The standard errors are rescaled with T = 55 - 2 = 53 and k = 6 (four lagged
  // differences, the constant and the error-correction term), a factor of sqrt(53 / 47).
  const std::vector<double> want = PythonInFolder(folder,
      "from statsmodels.tsa.vector_ar.vecm import VECM\n"
      "y = np.loadtxt('denmark.csv', skiprows=1, delimiter=',')\n"
      "r = VECM(y, k_ar_diff=1, coint_rank=1, deterministic='co').fit()\n"
      "b = r.beta[:, 0] / r.beta[0, 0]\n"
      "a = r.alpha[:, 0] * r.beta[0, 0]\n"
      "T, k = y.shape[0] - 2, 6\n"
      "se = r.stderr_alpha[:, 0] * abs(r.beta[0, 0]) * np.sqrt(T / (T - k))\n"
      "Pi = np.outer(a, b)\n"
      "print(' '.join(repr(v) for v in list(-b[1:]) + list(-a) + list(se) + list(Pi.flatten())))\n");
  ASSERT_EQ(want.size(), 3u + 4u + 4u + 16u);
  // Room enough: a double printed with %.17g takes at most 24 characters, so three of them with
  // two commas and the terminator need 75. Seventeen digits also let the program read back the
  // same doubles.
  char coefficients[128];
  std::snprintf(coefficients, sizeof coefficients, "%.17g,%.17g,%.17g", want[0], want[1], want[2]);
  const std::string load =
      "ALLOCATE 55\n"
      "OPEN DATA denmark.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 55 lrm lry ibo ide\n";
  // The cointegrating equation is given its coefficients instead of being estimated, so both sides
  // use the same vector. It has no constant, since the constant enters each equation through DET.
  const ProgramResult r = folder.Run(load + "EQUATION(COEFFS=||" + coefficients + "||) coint lrm\n" +
      "# lry ibo ide\n"
      "DECLARE MODEL vecm\n"
      "SYSTEM(MODEL=vecm)\n"
      "VARIABLES lrm lry ibo ide\n"
      "LAGS 1 2\n"
      "DET CONSTANT\n"
      "ECT coint\n"
      "END(SYSTEM)\n"
      "ESTIMATE(NOFTESTS)\n"
      "DO i = 1,4\n"
      "  DISPLAY \"alpha\" *.################ %VECMALPHA(i,1)\n"
      "END DO\n"
      "DO i = 1,4\n"
      "  DO j = 1,4\n"
      "    DISPLAY \"pi\" *.################ %VECMPI(i,j)\n"
      "  END DO\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> alpha = TaggedNumbers(r.output, "alpha");
  ExpectAllNear(alpha, std::vector<double>(want.begin() + 3, want.begin() + 7), 1e-7, 1e-9, "%VECMALPHA");
  ExpectAllNear(TaggedNumbers(r.output, "pi"), std::vector<double>(want.begin() + 11, want.end()), 1e-7, 1e-9, "%VECMPI");
  // The term's definition, under each of the four tables.
  const std::string head = "\nEC1 = ";
  // The newline at the start of head ties the match to the beginning of a line.
  const std::size_t at = r.output.find(head);
  ASSERT_NE(at, std::string::npos) << r.output;
  // The search for the line's end starts at at + 1 because the match itself begins with a newline,
  // which would otherwise be found at once and give a wrong length.
  const std::string term = r.output.substr(at + head.size(), r.output.find('\n', at + 1) - at - head.size());
  // The dependent variable has to come last with a minus sign, which is the sign convention under
  // test.
  EXPECT_EQ(term.substr(term.size() - 6), " - LRM") << term;
  std::size_t stated = 0;
  // The closing newline makes whole lines count, not longer ones that begin alike. Moving on by a
  // single character keeps that newline available as the start of a following match.
  for (std::size_t from = 0; (from = r.output.find(head + term + "\n", from)) != std::string::npos; ++from) ++stated;
  EXPECT_EQ(stated, 4u) << r.output;

  // The text taken from the report is run as source here, so this also proves that the printed
  // definition is valid in a SET. The regression range starts at 3 because a lagged difference
  // needs two earlier entries. ec{1} is the sixth regressor, hence %BETA(6) and %STDERRS(6).
  const ProgramResult reg = folder.Run(load +
      "SET ec = " + term + "\n" +
      "SET dlrm = lrm - lrm{1}\n"
      "SET dlry = lry - lry{1}\n"
      "SET dibo = ibo - ibo{1}\n"
      "SET dide = ide - ide{1}\n"
      "DOFOR y = dlrm dlry dibo dide\n"
      "  LINREG(NOPRINT) y 3 55\n"
      "  # dlrm{1} dlry{1} dibo{1} dide{1} CONSTANT ec{1}\n"
      "  DISPLAY \"loading\" *.################ %BETA(6) %STDERRS(6)\n"
      "END DOFOR\n");
  ASSERT_EQ(reg.status, 0) << reg.output << reg.errors;
  const std::vector<double> loading = TaggedNumbers(reg.output, "loading");
  // Four regressions, each displaying a coefficient and its standard error: even positions hold
  // loadings, odd positions standard errors.
  ASSERT_EQ(loading.size(), 8u) << reg.output;
  for (std::size_t i = 0; i < 4; ++i) {
    // The stated coefficients carry ten digits.
    EXPECT_NEAR(loading[2 * i], alpha[i], 1e-8 * std::fabs(alpha[i])) << "equation " << i + 1;
    EXPECT_NEAR(loading[2 * i], want[3 + i], 1e-7 + 1e-9 * std::fabs(want[3 + i])) << "equation " << i + 1;
    // A purely relative tolerance, which needs no absolute value because standard errors are
    // positive.
    EXPECT_NEAR(loading[2 * i + 1], want[7 + i], 1e-7 * want[7 + i]) << "standard error, equation " << i + 1;
  }
}

// Adding or dropping an observation by a Kalman step must give the same coefficients as a full
// regression over the changed range, so refits serve as reference values. Discounting and state
// noise have no such refit, and for them one filter step is written out in numpy.
TEST(VarOracle, KalmanAddsDropsAndDiscounts) {
  ProgramFolder folder;
  PythonInFolder(folder, kVarData);
  // Python rows count from 0, so y[150] is entry 151 and x holds the lags taken from entries 150
  // and 149. The state noise is added before dividing by the discount 0.95; the other order would
  // give a different S. The gain is w / f, and the same w and f serve both equations because they
  // share their regressors.
  const std::vector<double> want = PythonInFolder(folder, std::string(kVarDesign) +
      "out = []\n"
      "for last in (151, 150):\n"
      "    X, Y = design(3, last)\n"
      "    out += list(np.linalg.lstsq(X, Y, rcond=None)[0].T.flatten())\n"
      // One discounted step with state noise 0.01 I from the fit over 3..150.
      "X, Y = design(3, 150)\n"
      "S = (np.linalg.inv(X.T @ X) + 0.01*np.eye(5)) / 0.95\n"
      "B = np.linalg.lstsq(X, Y, rcond=None)[0]\n"
      "x = np.array([y[149,0], y[148,0], y[149,1], y[148,1], 1.0])\n"
      "f = 1.0 + x @ S @ x\n"
      "w = S @ x\n"
      "for i in range(2):\n"
      "    out += list(B[:,i] + w * (y[150,i] - x @ B[:,i]) / f)\n"
      "S2 = S - np.outer(w, w) / f\n"
      "out += [S2[0,0], S2[4,1], np.log(f), (y[150,0] - x @ B[:,0])**2 / f]\n"
      // The one-step errors at 151 and the standardised recursive one.
      "f1 = 1.0 + x @ np.linalg.inv(X.T @ X) @ x\n"
      "e = y[150] - x @ B\n"
      "out += [e[0], e[1], e[0]/np.sqrt(f1)]\n"
      "print(' '.join(repr(v) for v in out))\n");
  // 10 coefficients each for the fits to 151 and to 150, 10 for the discounted step, 4 covariance
  // and likelihood values and 3 residuals.
  ASSERT_EQ(want.size(), 37u);
  const std::string load =
      "ALLOCATE 220\n"
      "OPEN DATA var.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 200 y1 y2\n";
  // The steps build on each other: the fit ends at 150, the first KALMAN moves it to 151, and
  // DROP=151 takes it back to 150. Both TEMP updates then start from that state, so they must give
  // identical coefficients and leave %REGEND() at 150.
  const ProgramResult r = folder.Run(load +
      "DECLARE RECTANGULAR coe\n"
      "SYSTEM\n"
      "VARIABLES y1 y2\n"
      "LAGS 1 2\n"
      "DET CONSTANT\n"
      "END(SYSTEM)\n"
      "ESTIMATE(NOPRINT) 3 150\n"
      "KALMAN(COEFFS=coe)\n"
      "DISPLAY \"range\" %REGSTART() %REGEND()\n"
      "DO j = 1,2\n"
      "  DO i = 1,5\n"
      "    DISPLAY \"add\" *.################ coe(i,j)\n"
      "  END DO\n"
      "END DO\n"
      "KALMAN(DROP=151,COEFFS=coe)\n"
      "DISPLAY \"range\" %REGSTART() %REGEND()\n"
      "DO j = 1,2\n"
      "  DO i = 1,5\n"
      "    DISPLAY \"drop\" *.################ coe(i,j)\n"
      "  END DO\n"
      "END DO\n"
      "* A tentative update leaves the state: the second gives the same.\n"
      "KALMAN(TEMP,COEFFS=coe)\n"
      "COMPUTE first = coe(1,1)\n"
      "KALMAN(TEMP,COEFFS=coe)\n"
      "DISPLAY \"temp\" first-coe(1,1) %REGEND()\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // The two "range" lines are read as one list: 3 to 151 after the added entry, 3 to 150 after it
  // is dropped.
  EXPECT_EQ(TaggedNumbers(r.output, "range"), (std::vector<double>{3, 151, 3, 150})) << r.output;
  ExpectAllNear(TaggedNumbers(r.output, "add"), std::vector<double>(want.begin(), want.begin() + 10), 1e-8, 1e-8, "add");
  ExpectAllNear(TaggedNumbers(r.output, "drop"), std::vector<double>(want.begin() + 10, want.begin() + 20), 1e-8, 1e-8, "drop");
  EXPECT_EQ(TaggedNumbers(r.output, "temp"), (std::vector<double>{0, 150})) << r.output;

  // The noise matrix is 5 by 5 to match the five coefficients of an equation. One matrix, kal, is
  // named for the whole system. kal(5,2) corresponds to S2[4,1] in Python, lik(1,1) to the log of
  // f and lik(2,1) to the squared error of the first equation over f.
  const ProgramResult d = folder.Run(load +
      "DECLARE RECTANGULAR coe lik\n"
      "DECLARE SYMMETRIC noise kal\n"
      "COMPUTE noise = 0.01*%IDENTITY(5)\n"
      "SYSTEM\n"
      "VARIABLES y1 y2\n"
      "LAGS 1 2\n"
      "DET CONSTANT\n"
      "KFSET(LIKELIHOOD=lik) kal\n"
      "TVARYING noise\n"
      "END(SYSTEM)\n"
      "ESTIMATE(NOPRINT) 3 150\n"
      "KALMAN(DISCOUNT=0.95,COEFFS=coe)\n"
      "DO j = 1,2\n"
      "  DO i = 1,5\n"
      "    DISPLAY \"dis\" *.################ coe(i,j)\n"
      "  END DO\n"
      "END DO\n"
      "DISPLAY \"sigma\" *.################ kal(1,1) kal(5,2) lik(1,1) lik(2,1)\n",
      "discount.zpf");
  ASSERT_EQ(d.status, 0) << d.output << d.errors;
  ExpectAllNear(TaggedNumbers(d.output, "dis"), std::vector<double>(want.begin() + 20, want.begin() + 30), 1e-8, 1e-8, "discounted step");
  ExpectAllNear(TaggedNumbers(d.output, "sigma"), std::vector<double>(want.begin() + 30, want.begin() + 34), 1e-8, 1e-8, "covariance and likelihood");

  // The observation given as vectors updates as the series do; the residual
  // types at the added entry.
  const ProgramResult v = folder.Run(load +
      "DECLARE RECTANGULAR coe\n"
      "DECLARE VECTOR[SERIES] one rec\n"
      "SYSTEM\n"
      "VARIABLES y1 y2\n"
      "LAGS 1 2\n"
      "DET CONSTANT\n"
      "END(SYSTEM)\n"
      "ESTIMATE(NOPRINT) 3 150\n"
      "KALMAN(X=||y1(150),y1(149),y2(150),y2(149),1.0||,Y=||y1(151),y2(151)||,COEFFS=coe)\n"
      "DO j = 1,2\n"
      "  DO i = 1,5\n"
      "    DISPLAY \"given\" *.################ coe(i,j)\n"
      "  END DO\n"
      "END DO\n"
      "ESTIMATE(NOPRINT) 3 150\n"
      "KALMAN(TEMP,RTYPE=ONESTEP,RESIDS=one)\n"
      "KALMAN(RTYPE=RECURSIVE,RESIDS=rec)\n"
      "DISPLAY \"resid\" *.################ one(1)(151) one(2)(151) rec(1)(151)\n",
      "vectors.zpf");
  ASSERT_EQ(v.status, 0) << v.output << v.errors;
  // X lists the values in regressor order, y1 and y2 each at entries 150 and 149 and then 1.0 for
  // the constant. The result must therefore equal the fit over 3 to 151 already used for "add".
  ExpectAllNear(TaggedNumbers(v.output, "given"), std::vector<double>(want.begin(), want.begin() + 10), 1e-8, 1e-8, "X and Y");
  // The second ESTIMATE puts the state back to 150 after the update with vectors. As TEMP keeps it
  // there, the RECURSIVE run also adds entry 151, and both residual types refer to the same step.
  // The recursive one is the one-step error divided by the square root of f1.
  ExpectAllNear(TaggedNumbers(v.output, "resid"), std::vector<double>(want.begin() + 34, want.end()), 1e-8, 1e-8, "residual types");
}

// Two edge cases in one program. Since y3 copies y1, the two equations have the same residuals and
// the covariance matrix has determinant zero. The second system has variances supplied by the
// user, and a prior that ESTIMATE(OLS) must leave out.
TEST(VarOracle, SingularCovarianceAndKnownVariances) {
  ProgramFolder folder;
  PythonInFolder(folder, kVarData);
  const ProgramResult r = folder.Run(
      "ALLOCATE 220\n"
      "OPEN DATA var.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 200 y1 y2\n"
      "SET y3 = y1\n"
      "SYSTEM\n"
      "VARIABLES y1 y3\n"
      "LAGS 1\n"
      "DET CONSTANT\n"
      "END(SYSTEM)\n"
      "ESTIMATE(NOPRINT)\n"
      "DISPLAY \"na\" %VALID(%LOGDET) %VALID(%LOGL)\n"
      "DECLARE SYMMETRIC k1 k2\n"
      "SYSTEM\n"
      "VARIABLES y1 y2\n"
      "LAGS 1\n"
      "KFSET(VARIANCE=KNOWN) k1 k2\n"
      "# 2.0 3.0\n"
      "SPECIFY(TIGHT=0.2)\n"
      "END(SYSTEM)\n"
      "ESTIMATE(OLS)\n"
      "DISPLAY \"known\" *.################ k1(1,1) k2(2,1)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // The log determinant and the likelihood must be missing values, and the status check above
  // shows that this does not stop the program.
  EXPECT_EQ(TaggedNumbers(r.output, "na"), (std::vector<double>{0, 0})) << r.output;
  // The Kalman matrices hold the inverse cross products times the known
  // variances.
  const std::vector<double> want = PythonInFolder(folder,
      "y = np.loadtxt('var.csv', skiprows=1, delimiter=',')\n"
      "V = np.linalg.inv(y[:-1].T @ y[:-1])\n"
      "print(repr(2.0*V[0,0]), repr(3.0*V[1,0]))\n");
  // With one lag and no constant the regressors are just the two lagged series, so y[:-1], entries
  // 1 to 199, is the whole design. k1 is scaled by 2.0 and k2 by 3.0, the values on the
  // supplementary line. Leaving the prior in would change both.
  ExpectAllNear(TaggedNumbers(r.output, "known"), want, 1e-8, 1e-8, "known variances");
  EXPECT_NE(r.output.find(" Note: Statistics are Chi-Squared, Not F"), std::string::npos) << r.output;
}

}  // namespace
