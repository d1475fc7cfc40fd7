// AR1 run as programs on AR(1)-error data that numpy generates: the rho of
// each method against scipy's bounded minimiser of the quasi-differenced
// sum of squares or of minus the exact Gaussian likelihood, coefficients
// at a given rho against the closed-form GLS solve, the unravelled
// equation, and the method changes and errors of its set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 120 entries, y = 1 + 2 x1 - 0.5 x2 + u, u(t) = 0.6 u(t-1) + e(t).
const char kData[] =
    "from scipy.optimize import minimize_scalar\n"
    "rs = np.random.RandomState(4242)\n"
    "n = 120\n"
    "x1 = rs.normal(size=n); x2 = rs.uniform(-1, 2, n)\n"
    "u = np.zeros(n); e = rs.normal(size=n)\n"
    "u[0] = e[0] / np.sqrt(1 - 0.36)\n"
    "for t in range(1, n): u[t] = 0.6 * u[t - 1] + e[t]\n"
    "y = 1 + 2 * x1 - 0.5 * x2 + u\n"
    "z1 = rs.normal(size=n)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x1,x2,y,z1\\n')\n"
    "    for r in zip(x1, x2, y, z1): f.write(','.join(map(repr, r)) + '\\n')\n"
    "X = np.column_stack([np.ones(n), x1, x2])\n"
    // The regression on quasi-differenced data; the first entry enters
    // with weight sqrt(1 - r^2) when kept.
    "def transformed(r, keep):\n"
    "    Xs = X[1:] - r * X[:-1]; ys = y[1:] - r * y[:-1]\n"
    "    if keep:\n"
    "        s = np.sqrt(1 - r * r)\n"
    "        Xs = np.vstack([s * X[:1], Xs]); ys = np.concatenate([[s * y[0]], ys])\n"
    "    b = np.linalg.lstsq(Xs, ys, rcond=None)[0]\n"
    "    return b, ((ys - Xs @ b) ** 2).sum()\n"
    "def argmin(f):\n"
    "    return minimize_scalar(f, bounds=(-0.9999, 0.9999), method='bounded', options={'xatol': 1e-12})\n"
    "def loglik(r):\n"
    "    S = transformed(r, True)[1]\n"
    "    return -n / 2 * (1 + np.log(2 * np.pi)) - n / 2 * np.log(S / n) + 0.5 * np.log(1 - r * r)\n";

// The list follows the column order in which kData writes d.csv, so a change to the columns there
// has to be made here as well.
const char kLoad[] =
    "ALLOCATE 120\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 120 X1 X2 Y Z1\n";

// Python runs kData before each script, which writes d.csv and leaves X, y and the helpers
// transformed, argmin and loglik in scope. The seed is fixed, so repeated calls within a test
// write the same data, and the program and the script work on equal numbers.
class Ar1OracleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
  }
  // The chdir makes files written by bare name land in the folder where the program opens them. As
  // kData has already run, a script may replace its names, which kPanel does with n, x, u, y and
  // X.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() +
                                                            "')\n" + kData + script));
  }
  // The data file has to exist before the program opens it, so the Python call comes first. status
  // is the exit status to expect, and a mismatch does not stop the test, which still gets the
  // output.
  ProgramResult Run(const std::string& body, int status = 0) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kLoad) + body);
    EXPECT_EQ(r.status, status) << r.errors << r.output;
    return r;
  }
  ProgramFolder folder_;
};

TEST_F(Ar1OracleTest, HildrethLuFindsTheMinimisingRhoAndDropsTheFirstEntry) {
  const ProgramResult r = Run(
      "AR1 y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"hilu\" *.############ %RHO %FUNCVAL %NOBS\n"
      "DISPLAY \"beta\" *.############ %BETA(1) %BETA(2) %BETA(3) %BETASYS(4)\n");
  const std::vector<double> want = Python(
      "o = argmin(lambda r: transformed(r, False)[1])\n"
      "print(o.x, o.fun)\n"
      "b = transformed(o.x, False)[0]\n"
      "print(*b)\n");
  const std::vector<double> hilu = TaggedNumbers(r.output, "hilu");
  const std::vector<double> beta = TaggedNumbers(r.output, "beta");
  ASSERT_EQ(hilu.size(), 3u) << r.output;
  ASSERT_EQ(beta.size(), 4u) << r.output;
  // Both searches stop within a tolerance of their own. Near a minimum an error in rho enters the
  // sum of squares through its square, so 1e-4 in rho matters only at the order of 1e-8 there. The
  // criterion can therefore be held much closer than rho or the coefficients.
  EXPECT_NEAR(hilu[0], want[0], 1e-4);
  EXPECT_NEAR(hilu[1], want[1], 1e-8 * want[1]);
  // Without its predecessor the first entry cannot be quasi-differenced, and this method drops it:
  // 120 - 1 = 119.
  EXPECT_EQ(hilu[2], 119.0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(beta[i], want[2 + i], 1e-4) << i;
  // In %BETASYS rho follows the three coefficients. It must be the very number in %RHO, so the
  // comparison is exact.
  EXPECT_EQ(beta[3], hilu[0]);
  EXPECT_NE(r.output.find("Regression with AR1 - Estimation by Hildreth-Lu Search"), std::string::npos);
  EXPECT_NE(r.output.find("4.  RHO"), std::string::npos) << r.output;
}

TEST_F(Ar1OracleTest, LikelihoodMethodsReachTheExactAr1MaximumAndPraisWinstenItsSumOfSquares) {
  const ProgramResult r = Run(
      "AR1(METHOD=MAXL,NOPRINT) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"maxl\" *.############ %LOGL %RHO %NOBS\n"
      "AR1(METHOD=SEARCH,NOPRINT) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"search\" *.############ %LOGL %RHO %NOBS\n"
      "AR1(METHOD=PW,NOPRINT) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"pw\" *.############ %RHO %NOBS\n"
      "AR1(METHOD=CORC,NOPRINT) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"corc\" *.############ %RHO %NOBS\n");
  // want holds the maximal log likelihood, its rho, the Prais-Winsten rho and the rho without the
  // first entry, in that order. loglik has the variance concentrated out as S / n and adds 0.5
  // log(1 - r^2), which falls as rho nears one in size. Prais-Winsten minimises S alone, so its
  // rho needs a search of its own.
  const std::vector<double> want = Python(
      "o = argmin(lambda r: -loglik(r))\n"
      "print(-o.fun, o.x)\n"
      "print(argmin(lambda r: transformed(r, True)[1]).x)\n"
      "print(argmin(lambda r: transformed(r, False)[1]).x)\n");
  // Both methods climb the same likelihood, so they are held to the same maximum and rho. All 120
  // entries count, since the first is kept with its weight.
  for (const char* tag : {"maxl", "search"}) {
    const std::vector<double> got = TaggedNumbers(r.output, tag);
    ASSERT_EQ(got.size(), 3u) << r.output;
    EXPECT_NEAR(got[0], want[0], 1e-6) << tag;
    EXPECT_NEAR(got[1], want[1], 1e-4) << tag;
    EXPECT_EQ(got[2], 120.0) << tag;
  }
  const std::vector<double> pw = TaggedNumbers(r.output, "pw");
  ASSERT_EQ(pw.size(), 2u) << r.output;
  EXPECT_NEAR(pw[0], want[2], 1e-4);
  EXPECT_EQ(pw[1], 120.0);
  // Cochrane-Orcutt's fixed point is the stationary point of the same sum
  // of squares Hildreth-Lu minimises.
  const std::vector<double> corc = TaggedNumbers(r.output, "corc");
  ASSERT_EQ(corc.size(), 2u) << r.output;
  EXPECT_NEAR(corc[0], want[3], 1e-4);
  EXPECT_EQ(corc[1], 119.0);
}

TEST_F(Ar1OracleTest, AGivenRhoIsTheGlsSolveAndKeepsTheFirstEntryOnlyForPraisWinsten) {
  const ProgramResult r = Run(
      "AR1(RHO=0.5,NOPRINT) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"drop\" *.############ %BETA(1) %BETA(2) %BETA(3) %NOBS %RHO\n"
      "AR1(RHO=0.5,METHOD=PW,NOPRINT) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"keep\" *.############ %BETA(1) %BETA(2) %BETA(3) %NOBS %RHO\n"
      "AR1(RHO=%NA,METHOD=PW,NOPRINT) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"na\" *.############ %RHO\n");
  // The two fits share rho 0.5 and differ only in the first entry: it is left out, or it enters
  // with weight sqrt(1 - 0.25), about 0.866. The third line minimises over rho, because RHO=%NA
  // has to act as if no value were given.
  const std::vector<double> want = Python(
      "print(*transformed(0.5, False)[0], 119, 0.5)\n"
      "print(*transformed(0.5, True)[0], 120, 0.5)\n"
      "print(argmin(lambda r: transformed(r, True)[1]).x)\n");
  std::vector<double> got = TaggedNumbers(r.output, "drop");
  const std::vector<double> keep = TaggedNumbers(r.output, "keep");
  got.insert(got.end(), keep.begin(), keep.end());
  const std::vector<double> na = TaggedNumbers(r.output, "na");
  got.insert(got.end(), na.begin(), na.end());
  ASSERT_EQ(got.size(), want.size()) << r.output;
  // A given rho leaves a single least-squares solve, so the first ten numbers are held to 1e-10.
  // The last one comes from a search and is checked on its own with a wider tolerance.
  for (std::size_t i = 0; i + 1 < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-10) << i;
  EXPECT_NEAR(got.back(), want.back(), 1e-4);
}

TEST_F(Ar1OracleTest, TheDefinedEquationIsTheUnravelledForm) {
  // y(t) = rho y(t-1) + b1 (1 - rho) + b2 (x1(t) - rho x1(t-1)) + b3 (x2(t) - rho x2(t-1)).
  const ProgramResult r = Run(
      "DECLARE EQUATION e\n"
      "DECLARE FRML f\n"
      "AR1(NOPRINT,DEFINE=e,FRML=f) y\n"
      "# CONSTANT x1 x2\n"
      "COMPUTE r = %RHO\n"
      "COMPUTE hand = r*y(9)+%BETA(1)*(1-r)+%BETA(2)*(x1(10)-r*x1(9))+%BETA(3)*(x2(10)-r*x2(9))\n"
      "DISPLAY \"frml\" *.############ f(10) hand\n"
      "DISPLAY \"size\" %EQNSIZE(e)\n");
  // The program works out hand from its own estimates, so this checks the formula against the
  // coefficients and not the estimates themselves. At entry 10 the lags must reach entry 9. The
  // constant and its lag merge into b1 (1 - rho), which leaves six coefficients instead of seven.
  const std::vector<double> frml = TaggedNumbers(r.output, "frml");
  ASSERT_EQ(frml.size(), 2u) << r.output;
  EXPECT_NEAR(frml[0], frml[1], 1e-10);
  // Constant, y{1}, x1, x1{1}, x2, x2{1}.
  EXPECT_EQ(TaggedNumbers(r.output, "size"), std::vector<double>{6.0}) << r.output;
}

TEST_F(Ar1OracleTest, AGapTurnsCochraneOrcuttIntoTheSearchBridgingTheGapWithRhoSquared) {
  const ProgramResult r = Run(
      "AR1(METHOD=CORC,SMPL=t<>60) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"gap\" *.############ %RHO %NOBS\n");
  // Entry 60 is index 59. Across the gap the errors are linked by rho squared, and the shocks of
  // two periods have 1 + r^2 times the variance of one. The weight w brings that row back to the
  // common variance: for r = 0.6, rg is 0.36 and w is sqrt(0.64 / 0.8704), about 0.857.
  const std::vector<double> want = Python(
      "keep = [t for t in range(n) if t != 59]\n"
      "def bridged(r):\n"
      "    rows = []; ys = []\n"
      "    for p, t in zip(keep[:-1], keep[1:]):\n"
      "        rg = r ** (t - p)\n"
      "        w = 1.0 if t - p == 1 else np.sqrt((1 - r * r) / (1 - rg * rg))\n"
      "        rows.append(w * (X[t] - rg * X[p])); ys.append(w * (y[t] - rg * y[p]))\n"
      "    A = np.array(rows); v = np.array(ys)\n"
      "    b = np.linalg.lstsq(A, v, rcond=None)[0]\n"
      "    return ((v - A @ b) ** 2).sum()\n"
      "print(argmin(bridged).x)\n");
  const std::vector<double> got = TaggedNumbers(r.output, "gap");
  ASSERT_EQ(got.size(), 2u) << r.output;
  EXPECT_NEAR(got[0], want[0], 1e-4);
  // The 119 entries that remain form 118 neighbouring pairs, the one across the gap included.
  EXPECT_EQ(got[1], 118.0);
  // The program asked for CORC, so the message and the Hildreth-Lu heading together show that the
  // method was changed and that the user was told.
  EXPECT_NE(r.output.find("## 1418"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Regression with AR1 - Estimation by Hildreth-Lu Search"), std::string::npos);
}

TEST_F(Ar1OracleTest, InstrumentsTurnMaximumLikelihoodIntoCochraneOrcutt) {
  // The range starts at entry 2 because x1{1} and x2{1} have no value at entry 1. That leaves 119
  // entries, and quasi-differencing takes one more, which gives 118.
  const ProgramResult r = Run(
      "INSTRUMENTS CONSTANT x1 x2 z1 x1{1} x2{1}\n"
      "AR1(INSTRUMENTS,METHOD=MAXL) y 2 120\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"iv\" %NOBS\n");
  EXPECT_NE(r.output.find("Regression with AR1 - Estimation by Instrumental Variables"), std::string::npos)
      << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "iv"), std::vector<double>{118.0}) << r.output;
}

// Four individuals of 30 periods, each with its own rho.
const char kPanel[] =
    "rs = np.random.RandomState(99); N = 4; T = 30; n = N * T\n"
    "x = rs.normal(size=n); u = np.zeros(n)\n"
    "for i, r in enumerate([0.2, 0.5, 0.7, -0.3]):\n"
    "    e = rs.normal(size=T); u[i * T] = e[0]\n"
    "    for t in range(1, T): u[i * T + t] = r * u[i * T + t - 1] + e[t]\n"
    "y = 1 + 2 * x + u\n"
    "with open('p.csv', 'w') as f:\n"
    "    f.write('x,y\\n')\n"
    "    for r in zip(x, y): f.write(','.join(map(repr, r)) + '\\n')\n"
    "X = np.column_stack([np.ones(n), x])\n"
    // Quasi-differences within each individual (its first period starts
    // the run), with rho by individual.
    "def within(rho):\n"
    "    A = np.array([X[t] - rho[i] * X[t - 1] for i in range(N) for t in range(i * T + 1, (i + 1) * T)])\n"
    "    v = np.array([y[t] - rho[i] * y[t - 1] for i in range(N) for t in range(i * T + 1, (i + 1) * T)])\n"
    "    b = np.linalg.lstsq(A, v, rcond=None)[0]\n"
    "    return b, ((v - A @ b) ** 2).sum()\n";

TEST_F(Ar1OracleTest, PanelDataTakeOneCommonRhoOrOneRhoPerIndividual) {
  // This call writes p.csv, which has to exist before the program starts. Run would not do here,
  // as it puts kLoad with its own ALLOCATE and d.csv ahead of the panel calendar.
  Python(std::string(kPanel));
  const ProgramResult r = folder_.Run(
      "CALENDAR(PANELOBS=30)\n"
      "ALLOCATE 4//30\n"
      "OPEN DATA p.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1//1 4//30 X Y\n"
      "AR1(NOPRINT) y\n"
      "# CONSTANT x\n"
      "DISPLAY \"common\" *.########## %RHO %NOBS\n"
      "AR1(HET,PRH=rr) y\n"
      "# CONSTANT x\n"
      "DISPLAY \"het\" *.############ rr(1//5) rr(2//5) rr(3//5) rr(4//5) %BETA(1) %BETA(2) %NOBS\n"
      "DISPLAY \"none\" %RHO\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // Differences stay within an individual, so 4 x 29 = 116 rows count. With HET each rho comes in
  // one step from least-squares residuals. That regression leaves out the first periods, but e is
  // formed for them too, since each first residual is the lag of the second. The coefficients then
  // follow from one solve with the four values.
  const std::vector<double> want = Python(std::string(kPanel) +
                                          "common = argmin(lambda r: within([r] * N)[1]).x\n"
                                          "keep = np.ones(n, bool); keep[::T] = False\n"
                                          "b = np.linalg.lstsq(X[keep], y[keep], rcond=None)[0]; e = y - X @ b\n"
                                          "rho = [(e[i*T+1:(i+1)*T] * e[i*T:(i+1)*T-1]).sum() / "
                                          "(e[i*T:(i+1)*T-1] ** 2).sum() for i in range(N)]\n"
                                          "print(common, 116)\n"
                                          "print(*rho, *within(rho)[0], 116)\n");
  std::vector<double> got = TaggedNumbers(r.output, "common");
  const std::vector<double> het = TaggedNumbers(r.output, "het");
  got.insert(got.end(), het.begin(), het.end());
  ASSERT_EQ(got.size(), want.size()) << r.output;
  // Only the common rho comes from a search. The other numbers are counts or closed-form results,
  // so the loop holds them to 1e-9.
  EXPECT_NEAR(got[0], want[0], 1e-4);
  for (std::size_t i = 1; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
  const std::vector<double> none = TaggedNumbers(r.output, "none");
  ASSERT_EQ(none.size(), 1u) << r.output;
  // With one rho per individual there is no single value to report, so %RHO must come out as
  // missing.
  EXPECT_TRUE(std::isnan(none[0]));
  // The two figures are the smallest and largest of the four estimates. They depend on the seed
  // and the draws in kPanel, so changing that data means changing this text.
  EXPECT_NE(r.output.find("RHO estimates range from -0.3633601 to  0.7778807"), std::string::npos) << r.output;
}

// One program that must be refused: body follows kLoad, and message is the code that has to appear
// in the output.
struct ErrorCase {
  const char* name;
  const char* body;
  const char* message;
};

TEST_F(Ar1OracleTest, SetUpErrors) {
  // Three instruments for three regressors are still too few here, and an empty list has a message
  // of its own. The value 1.0 tests the bound itself, which is refused.
  const ErrorCase cases[] = {
      {"few instruments", "INSTRUMENTS CONSTANT x1 x2\nAR1(INSTRUMENTS) y\n# CONSTANT x1 x2\n", "## 1409"},
      {"no instruments", "INSTRUMENTS\nAR1(INSTRUMENTS) y\n# CONSTANT x1 x2\n", "## 1408"},
      {"rho outside", "AR1(RHO=1.0) y\n# CONSTANT x1 x2\n", "## 1505"},
  };
  for (const ErrorCase& c : cases) {
    // Each program gets a fresh folder, so the data are written to folder_ and then copied across.
    ProgramFolder folder;
    Python("import shutil\nshutil.copy('d.csv', '" + folder.path() + "/d.csv')\n");
    const ProgramResult r = folder.Run(std::string(kLoad) + c.body);
    EXPECT_EQ(r.status, 1) << c.name << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << r.output;
  }
}

// Where the sum of squares of the quasi-differenced regression has two
// minima, Cochrane-Orcutt's iteration from rho 0 settles at the nearer,
// and the profile, written here by hand, shows the lower one: on
// Longley's employment on GNP (gretl's longley sample file) that lies at
// the interval's edge, where Hildreth-Lu's search ends. Each method says
// what happened exactly when the profile shows it: warning 3481 with the
// lower point (rho and criterion checked against the hand-written
// profile), 3482 when the search's best rho is the edge; on the AR(1)
// data of the other tests, whose one minimum lies inside, neither.
TEST_F(Ar1OracleTest, AnIterationAtALocalMinimumOrASearchOnTheEdgeIsTold) {
  // corc starts at rho 0 and stops once a step is at most 1e-5. grid has 41 points from 0.9999
  // down to about -0.9997, roughly 0.05 apart, and the lower point named in the warning must be
  // one of them. The finer profile only tells whether the minimum sits at an end. The factor 1 -
  // 1e-9 keeps rounding from passing for a lower point.
  const char kProfile[] =
      "def fit(y, x, r):\n"
      "    X = np.column_stack([np.ones(len(y)), x])\n"
      "    Xs = X[1:] - r * X[:-1]; ys = y[1:] - r * y[:-1]\n"
      "    b = np.linalg.lstsq(Xs, ys, rcond=None)[0]\n"
      "    return b, ((ys - Xs @ b) ** 2).sum()\n"
      "def corc(y, x):\n"
      "    r = 0.0\n"
      "    for _ in range(1000):\n"
      "        b = fit(y, x, r)[0]\n"
      "        u = y - b[0] - b[1] * x\n"
      "        new = (u[1:] @ u[:-1]) / (u[:-1] @ u[:-1])\n"
      "        if abs(new - r) <= 1e-5: return new\n"
      "        r = new\n"
      "grid = 0.9999 - 1.9996000200000001 * np.arange(41) / 40\n"
      "def report(y, x):\n"
      "    r = corc(y, x); s = fit(y, x, r)[1]\n"
      "    fine = np.linspace(-0.9997, 0.9999, 4001)\n"
      "    prof = np.array([fit(y, x, g)[1] for g in fine])\n"
      "    low = np.array([fit(y, x, g)[1] for g in grid])\n"
      "    i = int(np.argmin(low))\n"
      // rho and SSR at CO's end; the coarse grid's lowest point; 1 when
      // that point lies below CO's; 1 when the fine profile's minimum is
      // at the edge.
      "    print(r, s, grid[i], low[i], int(low[i] < s * (1 - 1e-9)), int(np.argmin(prof) in (0, len(fine) - 1)))\n";
  struct Case {
    const char* name;
    std::string load;      // the program's lines that read y and x
    std::string data;      // Python's y and x
  };
  const std::string longley = testsupport::SourceDir() + "/tests/programs/regression/longley.csv";
  // Both sides divide the Longley series by 1000, so the sums of squares are in the same units.
  // The second case uses x1 alone because fit takes a single regressor, and the effect of x2 goes
  // into the error.
  const Case cases[] = {
      {"longley",
       "ALLOCATE 16\nOPEN DATA " + longley +
           "\nDATA(FORMAT=CDF,ORG=COL) 1 16 employ gnp\nSET y = employ/1000.0\nSET x = gnp/1000.0\n",
       "d = np.loadtxt('" + longley + "', delimiter=',', skiprows=1)\ny = d[:, 0] / 1000; x = d[:, 1] / 1000\n"},
      {"ar1 errors", std::string(kLoad) + "SET x = x1\n",
       "d = np.loadtxt('d.csv', delimiter=',', skiprows=1)\ny = d[:, 2]; x = d[:, 0]\n"},
  };
  for (const Case& c : cases) {
    Python("");  // writes d.csv
    const ProgramResult r = folder_.Run(c.load +
                                        "AR1(METHOD=CORC,NOPRINT) y\n# CONSTANT x\n"
                                        "DISPLAY \"corc\" *.############ %RHO %RSS\n"
                                        "AR1(METHOD=HILU,NOPRINT) y\n# CONSTANT x\n"
                                        "DISPLAY \"hilu\" *.############ %RHO %RSS\n");
    ASSERT_EQ(r.status, 0) << c.name << r.errors << r.output;
    const std::vector<double> want = Python(std::string(kProfile) + c.data + "report(y, x)\n");
    ASSERT_EQ(want.size(), 6u) << c.name;
    const std::vector<double> corc = TaggedNumbers(r.output, "corc");
    const std::vector<double> hilu = TaggedNumbers(r.output, "hilu");
    ASSERT_EQ(corc.size(), 2u) << c.name << r.output;
    ASSERT_EQ(hilu.size(), 2u) << c.name << r.output;
    EXPECT_NEAR(corc[0], want[0], 1e-4) << c.name;
    EXPECT_NEAR(corc[1], want[1], 1e-6 * want[1]) << c.name;
    const std::size_t local = r.output.find("## 3481");
    // This tests both directions: the warning has to appear when the grid has a lower point and
    // has to be absent when it has none.
    EXPECT_EQ(local != std::string::npos, want[4] == 1.0) << c.name << r.output;
    if (local != std::string::npos) {
      // "... lower at rho = R (S): ..."
      const std::size_t at = r.output.find("lower at rho = ", local);
      ASSERT_NE(at, std::string::npos) << r.output;
      // The offset 15 is the length of the text searched for. What is cut out reads "R (S", and
      // turning the bracket into a space leaves two plain numbers to parse.
      std::string pair = r.output.substr(at + 15, r.output.find(')', at) - at - 15);
      std::replace(pair.begin(), pair.end(), '(', ' ');
      const std::vector<double> lower = testsupport::ParseNumbers(pair);
      ASSERT_EQ(lower.size(), 2u) << r.output;
      // The lower point is taken from a fixed grid and not from a search, so rho can be held to
      // 1e-9.
      EXPECT_NEAR(lower[0], want[2], 1e-9) << c.name;
      EXPECT_NEAR(lower[1], want[3], 1e-8 * want[3]) << c.name;
    }
    EXPECT_EQ(r.output.find("## 3482") != std::string::npos, want[5] == 1.0) << c.name << r.output;
  }
}

}  // namespace
