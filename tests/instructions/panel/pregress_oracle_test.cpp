// PREGRESS and PSTATS on Grunfeld's investment panel (10 firms x 20 years,
// the copy gretl distributes, kept in tests/programs/panel/grunfeld.csv)
// with a few entries dropped, against the test's own numpy computations:
// within least squares, the moment equations of the variance components
// solved directly, GLS with the dense random-effects covariance, the
// two-way dummy regression.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// Entries 5, 47, 48 and 130 dropped (firm 1 year 5, firm 3 years 7-8,
// firm 7 year 10).
const char kLoad[] =
    "CALENDAR(PANELOBS=20)\n"
    "ALLOCATE 10//20\n"
    "OPEN DATA grunfeld.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 200 invest value kstock\n"
    "SET keep = .not.(t==5.or.t==47.or.t==48.or.t==130)\n";

// The fixture puts this prelude before each script, so the tests share the names set here. Python
// counts from zero: indices 4, 46, 47 and 129 are the program's entries 5, 47, 48 and 130, which
// leaves N = 196. X carries the constant and X0 does not. bfe3 and Pfe pad the within results with
// zeros for the constant, so that they fit the 3 x 3 matrices in wk. The pairs sa, wh and wk are
// (s2e, s2u), and solve raises a negative s2u to zero. gls returns three coefficients, three
// standard errors and the log likelihood.
const char kPython[] =
    "import numpy as np\n"
    "d = np.loadtxt(path, delimiter=',', skiprows=1)\n"
    "firm = np.repeat(np.arange(10), 20)\n"
    "year = np.tile(np.arange(20), 10)\n"
    "keep = np.ones(200, bool)\n"
    "keep[[4, 46, 47, 129]] = False\n"
    "y, X0, f, yr = d[keep, 0], d[keep, 1:], firm[keep], year[keep]\n"
    "N = len(y)\n"
    "X = np.column_stack([np.ones(N), X0])\n"
    "G = 10\n"
    "ng = np.bincount(f).astype(float)\n"
    "S2 = (ng ** 2).sum()\n"
    "def gmean(v): return (np.bincount(f, weights=v) / ng)[f]\n"
    "def gsum(M): return np.array([M[f == g].sum(0) for g in range(G)])\n"
    "Sg = gsum(X)\n"
    "Bu = Sg.T @ Sg\n"
    "Bs = (Sg / ng[:, None]).T @ Sg\n"
    "S = X.sum(0)\n"
    "Ws = np.outer(S, S) / N\n"
    // Fixed effects: least squares on demeaned data (no constant).
    "Xw, yw = X0 - np.column_stack([gmean(X0[:, j]) for j in range(2)]), y - gmean(y)\n"
    "bfe = np.linalg.solve(Xw.T @ Xw, Xw.T @ yw)\n"
    "rfe = yw - Xw @ bfe\n"
    "rssfe = rfe @ rfe\n"
    "Pfe = np.zeros((3, 3)); Pfe[1:, 1:] = np.linalg.inv(Xw.T @ Xw)\n"
    "bfe3 = np.concatenate([[0.0], bfe])\n"
    "Ppool = np.linalg.inv(X.T @ X)\n"
    "bpool = Ppool @ X.T @ y\n"
    "epool = y - X @ bpool\n"
    "Pbet = np.linalg.inv(Bs)\n"
    "bbet = Pbet @ (Sg / ng[:, None]).T @ np.bincount(f, weights=y)\n"
    "ebet = y - X @ bbet\n"
    "def sq(e, centred=False):\n"
    "    m = np.bincount(f, weights=e) / ng\n"
    "    if centred: m = m - e.mean()\n"
    "    return (ng * m * m).sum()\n"
    "tr = lambda A, B: np.trace(A @ B)\n"
    "W = [N - G - 2, rssfe]\n"
    "def solve(rows):\n"
    "    A = np.array([r[:2] for r in rows]); q = np.array([r[2] for r in rows])\n"
    "    s = np.linalg.solve(A, q)\n"
    "    return s[0], max(s[1], 0.0)\n"
    "sa = solve([[N - G - 2, 0, rssfe], [G - 3, N - tr(Pbet, Bu), sq(ebet)]])\n"
    "wh = solve([[N - 3, N - tr(Ppool, Bu), epool @ epool],\n"
    "            [G - tr(Ppool, Bs), N - 2 * tr(Ppool, Bu) + np.trace(Bs @ Ppool @ Bu @ Ppool), sq(epool)]])\n"
    "ewk = y - X @ bfe3\n"
    "wk = solve([[N - G - 2, 0, rssfe], [G - 1 + tr(Pfe, Bs) - tr(Pfe, Ws), N - S2 / N, sq(ewk, True)]])\n"
    // GLS with the dense covariance of each firm.
    "def gls(s2e, s2u):\n"
    "    A = np.zeros((3, 3)); b = np.zeros(3); q = 0.0; ld = 0.0\n"
    "    for g in range(G):\n"
    "        i = f == g; n = i.sum()\n"
    "        Om = s2e * np.eye(n) + s2u * np.ones((n, n))\n"
    "        Oi = np.linalg.inv(Om)\n"
    "        A += X[i].T @ Oi @ X[i]; b += X[i].T @ Oi @ y[i]; ld += np.linalg.slogdet(Om)[1]\n"
    "    beta = np.linalg.solve(A, b)\n"
    "    for g in range(G):\n"
    "        i = f == g; n = i.sum(); e = y[i] - X[i] @ beta\n"
    "        q += e @ np.linalg.solve(s2e * np.eye(n) + s2u * np.ones((n, n)), e)\n"
    "    se = np.sqrt(np.diag(np.linalg.inv(A)))\n"
    "    return list(beta) + list(se) + [-0.5 * (q + N * np.log(2 * np.pi) + ld)]\n";

// Both sides of a comparison read the one copy of the data in folder_: Run executes a program
// there after kLoad, and Python runs a script after kPython. GoogleTest builds a new fixture for
// each test, so series and files of one test do not reach another.
class PregressOracleTest : public testing::Test {
 protected:
  // A skip here leaves SetUp before the data are copied, and GoogleTest then does not enter the
  // test body. Tests that also need scipy or statsmodels check for them in their own bodies.
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
    // kLoad opens the file by its bare name, so a copy has to stand in the program's folder. The
    // Python path points at the same copy.
    folder_.Write("grunfeld.csv", ReadSource("tests/programs/panel/grunfeld.csv"));
  }
  static std::string ReadSource(const std::string& relative) {
    return testsupport::ReadFile(testsupport::SourceDir() + "/" + relative);
  }
  // The script comes last and can use each name of the prelude. It has to print its numbers in the
  // order in which the test strings together the displayed ones, because the two lists are
  // compared position by position.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython(
        "path = '" + folder_.path() + "/grunfeld.csv'\n" + kPython + script));
  }
  // The status is checked with EXPECT because GoogleTest's ASSERT macros return without a value
  // and do not compile in a function that returns a result. After a failed program the caller
  // therefore still receives the output and goes on to its own checks.
  ProgramResult Run(const std::string& body) {
    ProgramResult r = folder_.Run(std::string(kLoad) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  ProgramFolder folder_;
};

TEST_F(PregressOracleTest, FixedEffectsIsLeastSquaresOnDemeanedData) {
  // The regressor list has no constant, since demeaning by firm would turn that column into zeros.
  const ProgramResult r = Run(
      "PREGRESS(SMPL=keep,METHOD=FIXED) invest\n"
      "# value kstock\n"
      "DISPLAY \"fe\" *.############### %BETA(1) %BETA(2) %STDERRS(1) %STDERRS(2) %SEESQ\n"
      "DISPLAY \"df\" %NOBS %NDF %NGROUP\n");
  // The ten firm means cost ten degrees of freedom beside the two slopes, so the residual variance
  // divides by 196 - 2 - 10 = 184. Dividing by N - 2 would match the coefficients but not the
  // standard errors.
  const std::vector<double> want = Python(
      "s2 = rssfe / (N - 2 - G)\n"
      "se = np.sqrt(np.diag(np.linalg.inv(Xw.T @ Xw)) * s2)\n"
      "print(*map(repr, list(bfe) + list(se) + [s2]))\n");
  testsupport::ExpectAllNear(TaggedNumbers(r.output, "fe"), want, 1e-9, 1e-12, r.output);
  // The 200 entries less the four dropped give 196. No firm loses all its years, so the group
  // count stays at ten.
  EXPECT_EQ(TaggedNumbers(r.output, "df"), (std::vector<double>{196, 196 - 2 - 10, 10})) << r.output;
  EXPECT_NE(r.output.find("Panel Regression - Estimation by Fixed Effects"), std::string::npos) << r.output;
}

TEST_F(PregressOracleTest, ClusteredFixedEffectsCovarianceIsTheWithinSandwich) {
  // Clustering by individual gives the usual within sandwich.
  const ProgramResult r = Run(
      "PREGRESS(SMPL=keep,METHOD=FIXED,CLUSTER=%INDIV(t)) invest\n"
      "# value kstock\n"
      "DISPLAY \"se\" *.############### %STDERRS(1) %STDERRS(2) %BETA(1)\n");
  // gsum adds the score rows, demeaned regressors times residual, over each firm and gives ten
  // rows of two. M is the sum of their outer products. No small-sample factor multiplies V, so one
  // applied by the program would show up as a difference. The first coefficient is printed too,
  // because clustering may change the covariance but not the estimate.
  const std::vector<double> want = Python(
      "B = np.linalg.inv(Xw.T @ Xw)\n"
      "M = sum(np.outer(s, s) for s in (gsum(Xw * rfe[:, None])))\n"
      "V = B @ M @ B\n"
      "print(*map(repr, list(np.sqrt(np.diag(V))) + [bfe[0]]))\n");
  testsupport::ExpectAllNear(TaggedNumbers(r.output, "se"), want, 1e-8, 1e-12, r.output);
}

TEST_F(PregressOracleTest, RandomEffectsComponentsSolveTheMomentEquations) {
  struct Case {
    const char* vcomp;
    const char* python;  // name of the (s2e, s2u) pair
  };
  // The coefficients, standard errors and likelihood are checked at the variances that the moment
  // equations give, not at those the program displays. For SA the first equation reads 184 s2e =
  // rssfe, from N - G - 2 = 196 - 12, and the second then yields s2u. In WH both unknowns enter
  // both equations, so the pair has to be solved jointly.
  for (const Case& c : {Case{"SA", "sa"}, Case{"WH", "wh"}, Case{"WK", "wk"}}) {
    SCOPED_TRACE(c.vcomp);
    const ProgramResult r = Run(std::string("PREGRESS(SMPL=keep,METHOD=RANDOM,VCOMP=") + c.vcomp +
                                ") invest\n"
                                "# constant value kstock\n"
                                "DISPLAY \"v\" *.############### %VRANDOM %VINDIV\n"
                                "DISPLAY \"b\" *.############### %BETA(1) %BETA(2) %BETA(3)\n"
                                "DISPLAY \"s\" *.############### %STDERRS(1) %STDERRS(2) %STDERRS(3) %LOGL\n");
    const std::vector<double> want =
        Python(std::string("v = ") + c.python + "\nprint(*map(repr, list(v) + gls(*v)))\n");
    // want holds nine numbers: the two variances, then the seven from gls. Reading the tags in the
    // order v, b, s lines the displayed numbers up with them, since %LOGL stands last on the s
    // line just as the likelihood does in gls.
    std::vector<double> got;
    for (const char* tag : {"v", "b", "s"}) {
      const std::vector<double> part = TaggedNumbers(r.output, tag);
      got.insert(got.end(), part.begin(), part.end());
    }
    testsupport::ExpectAllNear(got, want, 1e-8, 1e-12, r.output);
    EXPECT_NE(r.output.find("S.D. (eta_it)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("S.D. (mu_i)"), std::string::npos) << r.output;
  }
}

TEST_F(PregressOracleTest, MaximumLikelihoodImprovesOnTheMomentEstimate) {
  // The first log likelihood is saved in sa because the second PREGRESS replaces %LOGL.
  const ProgramResult r = Run(
      "PREGRESS(SMPL=keep,METHOD=RANDOM,VCOMP=SA) invest\n"
      "# constant value kstock\n"
      "COMPUTE sa = %LOGL\n"
      "PREGRESS(SMPL=keep,METHOD=RANDOM,VCOMP=ML) invest\n"
      "# constant value kstock\n"
      "DISPLAY \"ml\" *.######### %LOGL-sa\n");
  const std::vector<double> gain = TaggedNumbers(r.output, "ml");
  ASSERT_EQ(gain.size(), 1u) << r.output;
  // The maximum of the likelihood cannot lie below its value at the SA variances, which are one
  // admissible choice for the same model and rows. Equality is allowed, and the size of the gain
  // is left open.
  EXPECT_GE(gain[0], 0.0) << r.output;
}

TEST_F(PregressOracleTest, PooledBetweenAndFirstDifferences) {
  const ProgramResult r = Run(
      "PREGRESS(SMPL=keep,METHOD=POOLED) invest\n"
      "# constant value kstock\n"
      "DISPLAY \"pool\" *.############### %BETA(1) %BETA(2) %BETA(3) %RSS\n"
      "LINREG(SMPL=keep) invest\n"
      "# constant value kstock\n"
      "DISPLAY \"ls\" *.############### %BETA(1) %BETA(2) %BETA(3) %RSS\n"
      "PREGRESS(SMPL=keep,METHOD=BETWEEN) invest\n"
      "# constant value kstock\n"
      "DISPLAY \"bet\" *.############### %BETA(1) %BETA(2) %BETA(3) %SEESQ\n"
      "PREGRESS(SMPL=keep,METHOD=FD) invest\n"
      "# constant value kstock\n"
      "DISPLAY \"fd\" *.############### %BETA(1) %BETA(2) %BETA(3)\n"
      "DISPLAY \"counts\" %NOBS %NDF\n");
  // The between variance weights each firm's squared mean residual by its number of years and
  // divides by G - 3 = 7. For the differences, e runs over the kept entries and skips each firm's
  // first year (e % 20 == 0), while d[e - 1] may be a dropped entry: entry 6 is differenced
  // against entry 5. None of the dropped entries is a first year, so 196 - 10 = 186 differences
  // remain.
  const std::vector<double> want = Python(
      "rb = np.bincount(f, weights=ebet) / ng\n"
      "seesq = (ng * rb * rb).sum() / (G - 3)\n"
      // First differences within a firm (a year left out of the sample
      // still has its data for the next year's difference).
      "idx = np.flatnonzero(keep)\n"
      "dy, dX = [], []\n"
      "for e in idx:\n"
      "    if e % 20 == 0: continue\n"
      "    dy.append(d[e, 0] - d[e - 1, 0]); dX.append(d[e, 1:] - d[e - 1, 1:])\n"
      "dX, dy = np.array(dX), np.array(dy)\n"
      "bfd = np.linalg.lstsq(dX, dy, rcond=None)[0]\n"
      "print(*map(repr, list(bpool) + [epool @ epool] + list(bbet) + [seesq] + [0.0] + list(bfd) + [len(dy)]))\n");
  // want holds twelve numbers: four for pooled, four for between, three first-difference
  // coefficients and the count. Its 0.0 is the coefficient the program must display for the
  // constant in first differences. The ls line is not part of this list, as it is compared with
  // pool further down.
  std::vector<double> got;
  for (const char* tag : {"pool", "bet", "fd"}) {
    const std::vector<double> part = TaggedNumbers(r.output, tag);
    got.insert(got.end(), part.begin(), part.end());
  }
  const std::vector<double> fdn = TaggedNumbers(r.output, "counts");
  // Both counts are indexed below, so a missing display line has to stop the test here.
  ASSERT_EQ(fdn.size(), 2u) << r.output;
  got.push_back(fdn[0]);
  testsupport::ExpectAllNear(got, want, 1e-9, 1e-12, r.output);
  // Pooled estimation is ordinary least squares on the same 196 rows, so LINREG must agree in
  // coefficients and residual sum of squares. This compares two results of the program and uses a
  // closer tolerance than the comparison with numpy.
  testsupport::ExpectAllNear(TaggedNumbers(r.output, "ls"), TaggedNumbers(r.output, "pool"), 1e-12, 1e-12, r.output);
  // The constant has no first difference: the rank drops by one.
  EXPECT_EQ(fdn[1], fdn[0] - 2) << r.output;
}

TEST_F(PregressOracleTest, CrossIndividualSurIsFeasibleGlsOnTheBalancedYears) {
  // Years a firm misses are dropped for every firm: 16 years of 10 firms.
  const ProgramResult r = Run(
      "PREGRESS(SMPL=keep,METHOD=SUR) invest\n"
      "# constant value kstock\n"
      "DISPLAY \"b\" *.############### %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
      "DISPLAY \"l\" *.############### %LOGL %LOGDET %NOBS\n");
  // This is one round of feasible GLS. Pooled least squares gives the residuals E, their cross
  // products over 16 estimate the covariance between firms, and its inverse weights the second
  // solve. That 10 x 10 matrix can be inverted only with at least as many years as firms, which 16
  // years satisfy. E is then formed again at the new b for ld, while the standard errors keep the
  // weights of the first step.
  const std::vector<double> want = Python(
      "years = [t for t in range(20) if t not in (4, 6, 7, 9)]\n"
      "Y = np.array([[d[g * 20 + t, 0] for t in years] for g in range(10)])\n"
      "Xs = [np.column_stack([np.ones(16), [d[g * 20 + t, 1] for t in years], [d[g * 20 + t, 2] for t in years]])"
      " for g in range(10)]\n"
      "b = np.linalg.lstsq(np.vstack(Xs), Y.ravel(), rcond=None)[0]\n"
      "E = np.array([Y[g] - Xs[g] @ b for g in range(10)])\n"
      "Si = np.linalg.inv(E @ E.T / 16)\n"
      "A = sum(Si[i, j] * Xs[i].T @ Xs[j] for i in range(10) for j in range(10))\n"
      "c = sum(Si[i, j] * Xs[i].T @ Y[j] for i in range(10) for j in range(10))\n"
      "b = np.linalg.solve(A, c)\n"
      "E = np.array([Y[g] - Xs[g] @ b for g in range(10)])\n"
      "ld = np.linalg.slogdet(E @ E.T / 16)[1]\n"
      "print(*map(repr, list(b) + list(np.sqrt(np.diag(np.linalg.inv(A)))) +"
      " [-160 * 0.9189385332046728 - 8 * (ld + 10), ld, 160]))\n");
  // The six numbers of b come before the log likelihood, log determinant and count. In the
  // likelihood, 8 is half of the 16 years, and 10 is the trace that remains when the quadratic
  // form uses the same residual covariance as ld. The count is 10 x 16 = 160, not 196, because a
  // gap in one firm removes that year from the other nine.
  std::vector<double> got = TaggedNumbers(r.output, "b");
  const std::vector<double> l = TaggedNumbers(r.output, "l");
  got.insert(got.end(), l.begin(), l.end());
  testsupport::ExpectAllNear(got, want, 1e-7, 1e-12, r.output);
}

TEST_F(PregressOracleTest, TwoWayAnalysisOfVarianceOnAnUnbalancedPanel) {
  const ProgramResult r = Run(
      "PSTATS(SMPL=keep,EFFECTS=BOTH) invest\n"
      "DISPLAY \"rss\" *.############### %RSS %NDF\n");
  // With gaps in the panel, taking out firm means and then year means once does not give the
  // least-squares fit, so the dummies are fitted together. The first year's dummy is left out,
  // because twenty year dummies would add up to the same column of ones as the ten firm dummies.
  // The 10 + 19 columns leave 196 - 29 = 167 degrees of freedom.
  const std::vector<double> want = Python(
      "D = np.column_stack([np.eye(10)[f], np.eye(20)[yr][:, 1:]])\n"
      "e = y - D @ np.linalg.lstsq(D, y, rcond=None)[0]\n"
      "print(repr(e @ e), N - 10 - 19)\n");
  testsupport::ExpectAllNear(TaggedNumbers(r.output, "rss"), want, 1e-9, 1e-12, r.output);
}

// The test of equal variances across firms: N log(S/N) - sum n_g log(s2_g)
// with s2_g each firm's variance around its own mean and S the pooled
// within-firm sum of squares; scipy's Bartlett statistic is the same
// ratio divided by its small-sample correction. Shifting each firm by its
// own constant changes neither.
TEST_F(PregressOracleTest, EqualVariancesTestPoolsTheWithinFirmSpreads) {
  // In a test body the skip returns at once, so neither the program nor the script runs.
  if (!testsupport::PythonHas({"scipy"})) GTEST_SKIP() << "no python3 with scipy";
  const ProgramResult r = Run(
      "PSTATS(SMPL=keep,SPREAD) invest\n"
      "DISPLAY \"lr\" *.############### %CDSTAT %SIGNIF %NDFTEST\n"
      "SET shifted = invest + 1000*%INDIV(t)\n"
      "PSTATS(SMPL=keep,SPREAD) shifted\n"
      "DISPLAY \"shifted\" *.############### %CDSTAT\n");
  // L, with divisor n in each variance, is what the program must show, together with its
  // chi-square tail on G - 1 = 9 degrees of freedom. L1 rescales each s2 by n / (n - 1) to reach
  // the form that scipy divides by C. The assert ties the grouping and pooling to scipy before a
  // number is printed, although L itself differs from Bartlett's statistic.
  const std::vector<double> want = Python(
      "from scipy import stats\n"
      "groups = [y[f == g] for g in range(G)]\n"
      "s2 = np.array([((v - v.mean()) ** 2).mean() for v in groups])\n"
      "S = sum(((v - v.mean()) ** 2).sum() for v in groups)\n"
      "L = N * np.log(S / N) - (ng * np.log(s2)).sum()\n"
      "k = G\n"
      "C = 1 + (np.sum(1 / (ng - 1)) - 1 / (N - k)) / (3 * (k - 1))\n"
      "# The same ratio with n - 1 divisors is Bartlett's statistic times C.\n"
      "L1 = (N - k) * np.log(S / (N - k)) - ((ng - 1) * np.log(s2 * ng / (ng - 1))).sum()\n"
      "assert abs(L1 / C - stats.bartlett(*groups).statistic) < 1e-9 * L1\n"
      "print(repr(L), repr(stats.chi2.sf(L, G - 1)), G - 1)\n");
  testsupport::ExpectAllNear(TaggedNumbers(r.output, "lr"), want, 1e-10, 1e-14, r.output);
  // The shift grows to 10000 for firm 10, and taking out means of that size costs some digits, so
  // the tolerance is wider than for the unshifted series. The second display has the statistic
  // alone, hence only want[0].
  testsupport::ExpectAllNear(TaggedNumbers(r.output, "shifted"), {want[0]}, 1e-9, 0, r.output);
}

// These lines suit fits on the constant, value and kstock. Fits without the constant have two
// coefficients, so their tests spell out a shorter pair of lines under the same tags. Reading b
// and then s puts the coefficients before the standard errors, as the scripts print them.
const char kShow[] = "DISPLAY \"b\" *.############### %BETA(1) %BETA(2) %BETA(3)\n"
                     "DISPLAY \"s\" *.############### %STDERRS(1) %STDERRS(2) %STDERRS(3)\n";

// Fixed and random effects form their robust covariances on the rows they
// fit: the within-transformed rows (each column less its least-squares fit
// on the effect dummies) and the quasi-demeaned rows (sigma_e times the
// symmetric square root of the inverse random-effects covariance, written
// out densely here), each handed to statsmodels' least squares with HC0 or
// uncorrected clusters, as R plm's vcovHC(type="HC0") forms them ("white1"
// and "arellano": on the full panel 0.0187877 / 0.0414913 and, by period,
// 0.0164157 / 0.0305797 for fixed effects; 0.0196100 / 0.0415237 for
// Swamy-Arora random effects, White).
TEST_F(PregressOracleTest, RobustEffectsCovariancesAreFormedOnTheFittedRows) {
  if (!testsupport::PythonHas({"statsmodels"})) GTEST_SKIP() << "no python3 with statsmodels";
  struct Case {
    const char* options;
    const char* regressors;
    const char* python;  // R, the rows' transformation; grp, the clusters or None
    const char* form;    // the report's line
  };
  // Each script sets R and grp for the common tail below. The dummies of both ways together have
  // 30 columns but rank 29, which the pseudo-inverse in within can handle. The random cases with
  // time effects pass their variances as options, and the same numbers go into root, so these
  // cases do not depend on how the components are estimated.
  const Case cases[] = {
      {"METHOD=FIXED,ROBUST", "value kstock", "R = within(D1)\ngrp = None\n", "Within-Transformed"},
      {"METHOD=FIXED,CLUSTER=%PERIOD(t)", "value kstock", "R = within(D1)\ngrp = yr\n", "Within-Transformed"},
      {"METHOD=FIXED,EFFECTS=TIME,CLUSTER=%INDIV(t)", "value kstock", "R = within(D2)\ngrp = f\n",
       "Within-Transformed"},
      {"METHOD=FIXED,EFFECTS=BOTH,ROBUST", "value kstock", "R = within(np.hstack([D1, D2]))\ngrp = None\n",
       "Within-Transformed"},
      {"METHOD=RANDOM,VCOMP=SA,ROBUST", "constant value kstock", "R = root(sa[0], sa[1], 0.0)\ngrp = None\n",
       "Quasi-Demeaned"},
      {"METHOD=RANDOM,VCOMP=SA,CLUSTER=%PERIOD(t)", "constant value kstock",
       "R = root(sa[0], sa[1], 0.0)\ngrp = yr\n", "Quasi-Demeaned"},
      {"METHOD=RANDOM,EFFECTS=TIME,VRANDOM=2500,VTIME=900,ROBUST", "constant value kstock",
       "R = root(2500.0, 0.0, 900.0)\ngrp = None\n", "Quasi-Demeaned"},
      {"METHOD=RANDOM,EFFECTS=BOTH,VRANDOM=2500,VINDIV=7000,VTIME=300,ROBUST", "constant value kstock",
       "R = root(2500.0, 7000.0, 300.0)\ngrp = None\n", "Quasi-Demeaned"},
      {"METHOD=RANDOM,EFFECTS=BOTH,VRANDOM=2500,VINDIV=7000,VTIME=300,CLUSTER=%PERIOD(t)", "constant value kstock",
       "R = root(2500.0, 7000.0, 300.0)\ngrp = yr\n", "Quasi-Demeaned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The position of the constant in the list decides both the display lines and the Python
    // design, X or X0. A list that names the constant later than first would count as having none.
    const bool constant = std::string(c.regressors).find("constant") == 0;
    const ProgramResult r = Run(std::string("PREGRESS(SMPL=keep,") + c.options + ") invest\n# " + c.regressors +
                                "\n" +
                                (constant ? kShow
                                          : "DISPLAY \"b\" *.############### %BETA(1) %BETA(2)\n"
                                            "DISPLAY \"s\" *.############### %STDERRS(1) %STDERRS(2)\n"));
    // root forms V diag(1/sqrt(w)) V' and multiplies it by sqrt(s2e). That factor cancels from the
    // coefficients and from the sandwich, but the symmetry of the root matters: another root of
    // the same inverse mixes the rows differently and gives another White covariance. HC0 and the
    // two False settings keep small-sample factors out of the standard errors.
    const std::vector<double> want = Python(
        std::string("import statsmodels.api as sm\n"
                    "D1, D2 = np.eye(10)[f], np.eye(20)[yr]\n"
                    "def within(D): return np.eye(N) - D @ np.linalg.pinv(D)\n"
                    "def root(s2e, s2u, s2t):\n"
                    "    w, V = np.linalg.eigh(s2e * np.eye(N) + s2u * D1 @ D1.T + s2t * D2 @ D2.T)\n"
                    "    return np.sqrt(s2e) * (V / np.sqrt(w)) @ V.T\n") +
        c.python +
        "Z = X if " + (constant ? "True" : "False") + " else X0\n"
        "fit = sm.OLS(R @ y, R @ Z)\n"
        "res = fit.fit(cov_type='HC0') if grp is None else fit.fit(cov_type='cluster',\n"
        "    cov_kwds={'groups': grp, 'use_correction': False, 'df_correction': False})\n"
        "print(*map(repr, list(res.params) + list(res.bse)))\n");
    testsupport::ExpectAllNear(TaggedNumbers(r.output, {"b", "s"}), want, 1e-8, 1e-12, r.output);
    // The heading is checked as well as the numbers, so the report has to name the transformation
    // that belongs to the method.
    EXPECT_NE(r.output.find(std::string("Formed on the ") + c.form + " Rows"), std::string::npos) << r.output;
  }
}

// The robust covariances that need more than the rows of the fit: the
// between regression (the groups are its observations), two-stage least
// squares (the instruments' scores) and the cross-individual SUR (the
// periods are its observations).
TEST_F(PregressOracleTest, RobustBetweenIsTheWhiteSandwichOfTheGroupMeans) {
  struct Case {
    const char* options;
    const char* python;  // the grouping, instruments or None
  };
  const Case cases[] = {
      {"EFFECTS=INDIV,ROBUST", "f, None"},
      // Clusters that are the groups are the groups' White sandwich.
      {"EFFECTS=INDIV,CLUSTER=%INDIV(t)", "f, None"},
      {"EFFECTS=TIME,ROBUST", "yr, None"},
      {"EFFECTS=INDIV,ROBUST,INSTRUMENTS", "f, Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The instrument list is set in each case, but the fit uses it only where the INSTRUMENTS
    // option is given. The logs are taken entry by entry before averaging, so a group's instrument
    // is the mean of the logs and not the log of the mean.
    const ProgramResult r = Run(std::string("SET lk = LOG(kstock)\nSET lv = LOG(value)\n"
                                            "INSTRUMENTS CONSTANT value lk lv\n"
                                            "PREGRESS(SMPL=keep,METHOD=BETWEEN,") +
                                c.options + ") invest\n# constant value kstock\n" + kShow);
    // Each group is weighted by its number of entries n, so its score is zb times n times the
    // residual. By year, n is 9 in the four years with a gap and 10 in the others. With None the
    // instruments are the regressors, and the formula reduces to weighted least squares. With Z
    // there are four instruments for three coefficients, so the weight Wz affects the estimates.
    const std::vector<double> want = Python(
        std::string("Z = np.column_stack([X[:, :2], np.log(X0[:, 1]), np.log(X0[:, 0])])\n"
                    "def between(grp, Z):\n"
                    "    n = np.bincount(grp).astype(float)\n"
                    "    gm = lambda M: np.array([M[grp == g].mean(0) for g in range(len(n))])\n"
                    "    xb, yb = gm(X), gm(y)\n"
                    "    zb = xb if Z is None else gm(Z)\n"
                    "    Wz = np.linalg.inv(zb.T @ (n[:, None] * zb))\n"
                    "    Gz = zb.T @ (n[:, None] * xb)\n"
                    "    B = np.linalg.inv(Gz.T @ Wz @ Gz)\n"
                    "    H = B @ Gz.T @ Wz\n"
                    "    b = H @ zb.T @ (n * yb)\n"
                    "    s = zb * (n * (yb - xb @ b))[:, None]\n"
                    "    return list(b) + list(np.sqrt(np.diag(H @ s.T @ s @ H.T)))\n"
                    "print(*map(repr, between(") +
        c.python + ")))\n");
    testsupport::ExpectAllNear(TaggedNumbers(r.output, {"b", "s"}), want, 1e-8, 1e-12, r.output);
  }
}

TEST_F(PregressOracleTest, RobustInstrumentalVariablesIsTheTwoStageSandwich) {
  // Within and random-effects rows clustered by firm: any square root of
  // the inverse covariance that keeps each firm apart (the Choleski factor
  // here) gives the same sums within a firm. Pooled rows are the raw ones,
  // so White applies row by row.
  struct Case {
    const char* options;
    const char* regressors;
    // Sets the transformed rows Xt, yt and Zt and defines scores, which returns one summed row per
    // firm when clustering and one row per entry for White.
    const char* python;
  };
  // The Choleski factor L satisfies L L' = inv(Omega), so the rows are multiplied by R.T and not
  // by R: X' L L' X is then X' inv(Omega) X. The sum 2000 * eye + 6000 adds 6000 to each element,
  // giving 8000 on the diagonal and 6000 elsewhere within a firm.
  const Case cases[] = {
      {"METHOD=FIXED,CLUSTER=%INDIV(t)", "value kstock",
       "Zw = np.column_stack([Z0[:, j] - gmean(Z0[:, j]) for j in range(3)])\n"
       "Xt, yt, Zt = Xw, yw, Zw\n"
       "def scores(Zt, u): return gsum(Zt * u[:, None])\n"},
      {"METHOD=RANDOM,VRANDOM=2000,VINDIV=6000,CLUSTER=%INDIV(t)", "constant value kstock",
       "R = np.zeros((N, N))\n"
       "for g in range(G):\n"
       "    i = np.flatnonzero(f == g)\n"
       "    R[np.ix_(i, i)] = np.linalg.cholesky(np.linalg.inv(2000 * np.eye(len(i)) + 6000))\n"
       "Xt, yt, Zt = R.T @ X, R.T @ y, R.T @ np.column_stack([np.ones(N), Z0])\n"
       "def scores(Zt, u): return gsum(Zt * u[:, None])\n"},
      // White row by row: the quasi-demeaned rows, sigma_e times the
      // symmetric root of the inverse covariance.
      {"METHOD=RANDOM,VRANDOM=2000,VINDIV=6000,ROBUST", "constant value kstock",
       "w, V = np.linalg.eigh(2000 * np.eye(N) + 6000 * np.eye(10)[f] @ np.eye(10)[f].T)\n"
       "R = np.sqrt(2000) * (V / np.sqrt(w)) @ V.T\n"
       "Xt, yt, Zt = R @ X, R @ y, R @ np.column_stack([np.ones(N), Z0])\n"
       "def scores(Zt, u): return Zt * u[:, None]\n"},
      {"METHOD=POOLED,ROBUST", "constant value kstock",
       "Xt, yt, Zt = X, y, np.column_stack([np.ones(N), Z0])\n"
       "def scores(Zt, u): return Zt * u[:, None]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const bool constant = std::string(c.regressors).find("constant") == 0;
    // CONSTANT is an instrument only when it is also a regressor, as the within transformation
    // would reduce it to zeros. Either way there is one instrument more than there are
    // coefficients, three for two or four for three.
    const ProgramResult r = Run(std::string("SET lk = LOG(kstock)\nSET lv = LOG(value)\nINSTRUMENTS ") +
                                (constant ? "CONSTANT " : "") + "value lk lv\nPREGRESS(SMPL=keep,INSTRUMENTS," +
                                c.options + ") invest\n# " + c.regressors + "\n" +
                                (constant ? kShow
                                          : "DISPLAY \"b\" *.############### %BETA(1) %BETA(2)\n"
                                            "DISPLAY \"s\" *.############### %STDERRS(1) %STDERRS(2)\n"));
    // This tail serves all the cases: s may have 10 or 196 rows, but s.T @ s has one row and
    // column per instrument. H maps from the instruments to the coefficients and therefore stands
    // on both sides of it.
    const std::vector<double> want = Python(
        std::string("Z0 = np.column_stack([X0[:, 0], np.log(X0[:, 1]), np.log(X0[:, 0])])\n") + c.python +
        "Wz = np.linalg.inv(Zt.T @ Zt)\n"
        "Gz = Zt.T @ Xt\n"
        "B = np.linalg.inv(Gz.T @ Wz @ Gz)\n"
        "H = B @ Gz.T @ Wz\n"
        "b = H @ Zt.T @ yt\n"
        "s = scores(Zt, yt - Xt @ b)\n"
        "print(*map(repr, list(b) + list(np.sqrt(np.diag(H @ s.T @ s @ H.T)))))\n");
    testsupport::ExpectAllNear(TaggedNumbers(r.output, {"b", "s"}), want, 1e-8, 1e-12, r.output);
    EXPECT_NE(r.output.find("-IV"), std::string::npos) << r.output;
  }
}

TEST_F(PregressOracleTest, RobustCrossIndividualSurTakesThePeriodsAsObservations) {
  struct Case {
    const char* options;
    const char* python;  // the middle matrix from the period scores s (16 x 3) and firm sums c
  };
  // With LAGS=2 the weights 1 - k / 3 are 2/3 and 1/3, and adding the transpose keeps M symmetric.
  // The lags run over the rows of s, which are the 16 kept years, so a left-out year is closed up:
  // index 5 comes directly after index 3.
  const Case cases[] = {
      {"ROBUST", "M = s.T @ s\n"},
      {"LAGS=2,LWINDOW=NEWEYWEST",
       "M = s.T @ s\n"
       "for k in (1, 2):\n"
       "    P = s[k:].T @ s[:-k]\n"
       "    M += (1 - k / 3) * (P + P.T)\n"},
      // Clusters are sums of the entries' shares of their period's score.
      {"CLUSTER=%INDIV(t)", "M = c.T @ c\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const ProgramResult r =
        Run(std::string("PREGRESS(SMPL=keep,METHOD=SUR,") + c.options + ") invest\n# constant value kstock\n" + kShow);
    // V holds the residuals weighted by the inverse covariance between firms. Multiplying by the
    // regressors and summing over firms gives one score per year (s), and summing over years gives
    // one per firm (c). The residuals are taken at the GLS coefficients, while Si and the outer
    // matrix B stay those of the pooled first step.
    const std::vector<double> want = Python(
        std::string("years = [t for t in range(20) if t not in (4, 6, 7, 9)]\n"
                    "Y = np.array([[d[g * 20 + t, 0] for t in years] for g in range(10)])\n"
                    "Xs = np.array([np.column_stack([np.ones(16), [d[g * 20 + t, 1] for t in years],"
                    " [d[g * 20 + t, 2] for t in years]]) for g in range(10)])\n"
                    "b = np.linalg.lstsq(np.vstack(Xs), Y.ravel(), rcond=None)[0]\n"
                    "E = np.array([Y[g] - Xs[g] @ b for g in range(10)])\n"
                    "Si = np.linalg.inv(E @ E.T / 16)\n"
                    "A = sum(Si[i, j] * Xs[i].T @ Xs[j] for i in range(10) for j in range(10))\n"
                    "B = np.linalg.inv(A)\n"
                    "b = B @ sum(Si[i, j] * Xs[i].T @ Y[j] for i in range(10) for j in range(10))\n"
                    "V = Si @ np.array([Y[g] - Xs[g] @ b for g in range(10)])\n"
                    "s = np.einsum('itk,it->tk', Xs, V)\n"
                    "c = np.einsum('itk,it->ik', Xs, V)\n") +
        c.python + "print(*map(repr, list(b) + list(np.sqrt(np.diag(B @ M @ B)))))\n");
    testsupport::ExpectAllNear(TaggedNumbers(r.output, {"b", "s"}), want, 1e-8, 1e-12, r.output);
  }
}

}  // namespace
