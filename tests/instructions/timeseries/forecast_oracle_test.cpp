// FORECAST and ERRORS run as programs in batch mode, their numbers checked
// against forecasts, standard errors and variance decompositions computed
// by numpy in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// An AR(1) with intercept over 100 entries from a fixed seed.
const char* kArData =
    "rng = np.random.default_rng(7)\n"
    "y = np.zeros(100); y[0] = 5.0\n"
    "for t in range(1, 100): y[t] = 1.5 + 0.7*y[t-1] + rng.normal(0, 0.8)\n"
    "open('ar.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n";

// OLS of y(t) on 1 and y(t-1) over entries 2..100, then the forecasts from
// y(100) and the h-step standard errors sqrt(s2 * sum phi^(2j)).
const char* kArOracle =
    "y = np.loadtxt('ar.csv', skiprows=1)\n"
    "X = np.column_stack([np.ones(99), y[:-1]])\n"
    "b, rss = np.linalg.lstsq(X, y[1:], rcond=None)[:2]\n"
    "s2 = rss[0] / (99 - 2)\n"
    "c, phi = b\n"
    "f, se, prev = [], [], y[-1]\n"
    "for h in range(8):\n"
    "    prev = c + phi*prev; f.append(prev)\n"
    "    se.append(np.sqrt(s2 * sum(phi**(2*j) for j in range(h+1))))\n"
    "print(' '.join(repr(v) for v in f + se))\n";

TEST(ForecastOracle, Ar1ForecastsAndStandardErrorsFromLinreg) {
  ProgramFolder folder;
  // This run writes ar.csv, which both the numpy oracle and the program read afterwards, so it has
  // to come first. The values are written with repr and lose no digits on the way.
  PythonInFolder(folder, kArData);
  const std::vector<double> want = PythonInFolder(folder, kArOracle);
  ASSERT_EQ(want.size(), 16u);
  // The allocation reaches past the data's end at entry 100 to leave room for the forecasts. Each
  // FORECAST writes to its own series (f, g, h, k), so the variants can be compared at the end of
  // one run.
  const ProgramResult r = folder.Run(
      "ALLOCATE 120\n"
      "OPEN DATA ar.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 100 y\n"
      "LINREG(DEFINE=eq,NOPRINT) y 2 100\n"
      "# CONSTANT y{1}\n"
      "DECLARE VECTOR[SERIES] se\n"
      "FORECAST(STEPS=8,FROM=101,STDERRS=se) 1\n"
      "# eq f\n"
      "FORECAST(STEPS=8,FROM=101,SKIP=2) 1\n"
      "# eq g\n"
      "FORECAST(FROM=101,TO=120,STEPS=3) 1\n"
      "# eq h\n"
      "* Without FROM the forecasts start after the regression's range.\n"
      "FORECAST 1 4\n"
      "# eq k\n"
      "DO t = 101,108\n"
      "  DISPLAY \"f\" *.################ f(t)\n"
      "END DO\n"
      "DO t = 101,108\n"
      "  DISPLAY \"se\" *.################ se(1)(t)\n"
      "END DO\n"
      "DO t = 101,108\n"
      "  DISPLAY \"g\" *.################ g(t)\n"
      "END DO\n"
      "DISPLAY \"h\" %VALID(h(103)) %VALID(h(104))\n"
      "DISPLAY \"k\" *.################ k(101) k(104) %VALID(k(105))\n"
      "DISPLAY \"y\" %VALID(y(101))\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // The oracle prints the eight forecasts first and the eight standard errors after them.
  const std::vector<double> f(want.begin(), want.begin() + 8), se(want.begin() + 8, want.end());
  ExpectAllNear(TaggedNumbers(r.output, "f"), f, 1e-10, 1e-10, "forecasts");
  ExpectAllNear(TaggedNumbers(r.output, "se"), se, 1e-10, 1e-10, "standard errors");
  const std::vector<double> g = TaggedNumbers(r.output, "g");
  ASSERT_EQ(g.size(), 8u) << r.output;
  // SKIP=2 leaves entries 101 and 102 missing, yet the steps are still computed: g(103) must equal
  // the third forecast, which depends on the two before it.
  EXPECT_TRUE(std::isnan(g[0]) && std::isnan(g[1])) << r.output;
  ExpectAllNear(std::vector<double>(g.begin() + 2, g.end()), std::vector<double>(f.begin() + 2, f.end()), 1e-13, 1e-13, "skipped");
  // STEPS=3 prevails over TO=120: entry 103 is the last one filled.
  EXPECT_EQ(TaggedNumbers(r.output, "h"), (std::vector<double>{1, 0})) << r.output;
  // FORECAST 1 4 means one equation and four steps. The regression ended at entry 100, so k runs
  // over 101 to 104; the closing 0 is the %VALID flag of k(105), not a forecast.
  ExpectAllNear(TaggedNumbers(r.output, "k"), {f[0], f[3], 0}, 1e-10, 1e-10, "default start");
  // The dependent variable is read, never written.
  EXPECT_EQ(TaggedNumbers(r.output, "y"), (std::vector<double>{0})) << r.output;
}

// Two equations linked within the period:
//   y1 = 2 + 0.5 y2 + 0.4 y1{1}
//   y2 = 1 + 0.3 y1 + 0.8 x + 0.2 y2{1}
// with actual data over 1..50 and x over 1..60.
const char* kSystemData =
    "rng = np.random.default_rng(3)\n"
    "x = rng.normal(1, 1, 60)\n"
    "y1 = rng.normal(5, 1, 60); y2 = rng.normal(4, 1, 60)\n"
    "np.savetxt('sys.csv', np.column_stack([x, y1, y2]), header='x,y1,y2', comments='', delimiter=',',"
    " fmt='%.17g')\n";

// The period-by-period solve of B0 y(t) = b + Phi y(t-1) + G x(t) from the
// actual values at 50 (dynamic) or at t-1 (static), and the responses
// Psi_s = (B0^-1 Phi)^(s-1) B0^-1 L of ERRORS.
const char* kSystemOracle =
    "d = np.loadtxt('sys.csv', skiprows=1, delimiter=',')\n"
    "x, y = d[:, 0], d[:, 1:]\n"
    "B0 = np.array([[1, -0.5], [-0.3, 1]]); b = np.array([2.0, 1.0])\n"
    "Phi = np.diag([0.4, 0.2]); G = np.array([0, 0.8])\n"
    "out = []\n"
    "prev = y[49]\n"
    "for t in range(50, 55):\n"
    "    prev = np.linalg.solve(B0, b + Phi @ prev + G*x[t]); out += list(prev)\n"
    "for t in range(40, 45):\n"
    "    s = np.linalg.solve(B0, b + Phi @ y[t-1] + G*x[t]); out += list(s) + list(y[t] - s)\n"
    "L = np.linalg.cholesky(np.array([[1.0, 0.5], [0.5, 2.0]]))\n"
    "A = np.linalg.solve(B0, Phi); P = np.linalg.solve(B0, L)\n"
    "psi = [np.linalg.matrix_power(A, s) @ P for s in range(6)]\n"
    "acc = np.cumsum(np.array([p**2 for p in psi]), axis=0)\n"
    "tot = acc.sum(axis=2)\n"
    "out += list(np.sqrt(tot[:, 0])) + list(np.sqrt(tot[:, 1]))\n"
    "for j in range(2):\n"
    "    out += list((acc[:, j, :] / tot[:, j:j+1]).flatten())\n"
    "print(' '.join(repr(v) for v in out))\n";

// sys.csv holds 60 rows of every column, but y1 and y2 are read to entry 50 only, so their later
// values cannot slip into the forecasts; x is needed over the whole horizon. COEFFS follows the
// order of the card below it: in e1, 2.0 goes with CONSTANT, 0.5 with y2 and 0.4 with y1{1},
// matching b, B0 and Phi of the oracle.
const char* kReadSystem =
    "ALLOCATE 60\n"
    "OPEN DATA sys.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 60 x\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 50 y1 y2\n"
    "EQUATION(COEFFS=||2.0,0.5,0.4||) e1 y1\n"
    "# CONSTANT y2 y1{1}\n"
    "EQUATION(COEFFS=||1.0,0.3,0.8,0.2||) e2 y2\n"
    "# CONSTANT y1 x y2{1}\n";

// Both tests cut their expected numbers out of one list by position: dynamic forecasts from 0,
// static forecasts and errors from 10, standard errors from 30, variance shares from 42. A change
// to what kSystemOracle prints shifts these offsets.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data script writes the sys.csv that the oracle loads next.
    PythonInFolder(folder, kSystemData);
    want = PythonInFolder(folder, kSystemOracle);
    // Five periods of two forecasts, five of two forecasts and two errors, six steps for two
    // series, and two series by six steps by two shocks. A fatal failure here keeps the test body
    // from running on a short list.
    ASSERT_EQ(want.size(), 10u + 20u + 12u + 24u);
  }
  // The second argument is a count, not an end position; from + n must stay within the 66 numbers
  // that SetUp has checked.
  std::vector<double> Want(std::size_t from, std::size_t n) const {
    return std::vector<double>(want.begin() + static_cast<long>(from), want.begin() + static_cast<long>(from + n));
  }
  ProgramFolder folder;
  std::vector<double> want;
};

TEST_F(SystemTest, LinearBlockAndGaussSeidelGiveTheSimultaneousSolution) {
  // Equations go through the linear block, formulas through Gauss-Seidel. One sweep over r1 and r2
  // multiplies the error by 0.5*0.3 = 0.15, so the iteration converges fast. ITERS=0 leaves it no
  // sweep and %CONVERGED must be 0; m0 names no target series because just that flag is read.
  const ProgramResult r = folder.Run(
      std::string(kReadSystem) +
      "FORECAST(FROM=51,STEPS=5) 2\n"
      "# e1 f1\n"
      "# e2 f2\n"
      "FRML r1 y1 = 2 + 0.5*y2 + 0.4*y1{1}\n"
      "FRML r2 y2 = 1 + 0.3*y1 + 0.8*x + 0.2*y2{1}\n"
      "DECLARE SERIES g1 g2 s1 s2\n"
      "GROUP m r1>>g1 r2>>g2\n"
      "FORECAST(MODEL=m,FROM=51,STEPS=5,CVCRIT=1e-10)\n"
      "DISPLAY \"conv\" %CONVERGED\n"
      "GROUP m0 r1 r2\n"
      "FORECAST(MODEL=m0,FROM=51,STEPS=5,ITERS=0)\n"
      "DISPLAY \"none\" %CONVERGED\n"
      "DO t = 51,55\n"
      "  DISPLAY \"lin\" *.################ f1(t) f2(t)\n"
      "  DISPLAY \"gs\" *.################ g1(t) g2(t)\n"
      "END DO\n"
      "DISPLAY \"kept\" %VALID(y1(51)) %VALID(y2(55)) *.################ y1(50) y2(50)\n"
      "* The static solution reads the actual lags; ERRORS gets actual - forecast.\n"
      "DECLARE VECTOR[SERIES] err\n"
      "GROUP lm e1>>s1 e2>>s2\n"
      "FORECAST(MODEL=lm,FROM=41,TO=45,STATIC,ERRORS=err)\n"
      "DO t = 41,45\n"
      "  DISPLAY \"st\" *.################ s1(t) s2(t) err(1)(t) err(2)(t)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> dynamic = Want(0, 10);
  ExpectAllNear(TaggedNumbers(r.output, "lin"), dynamic, 1e-10, 1e-10, "linear block");
  // The tolerance is wider than for the linear block because the iteration stops at a criterion of
  // 1e-10 instead of solving exactly.
  ExpectAllNear(TaggedNumbers(r.output, "gs"), dynamic, 1e-8, 1e-8, "Gauss-Seidel");
  EXPECT_EQ(TaggedNumbers(r.output, "conv"), (std::vector<double>{1})) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "none"), (std::vector<double>{0})) << r.output;
  const std::vector<double> kept = TaggedNumbers(r.output, "kept");
  ASSERT_EQ(kept.size(), 4u) << r.output;
  // The solution used the series y1 and y2 for its iterates, so entries 51 and 55 must be missing
  // again afterwards.
  EXPECT_EQ(kept[0], 0);
  EXPECT_EQ(kept[1], 0);
  // Each period gives s1, s2 and the two errors, as the oracle appends them. Its index 40 is entry
  // 41, whose lags are the actual values at entry 40.
  const std::vector<double> statics = Want(10, 20);
  ExpectAllNear(TaggedNumbers(r.output, "st"), statics, 1e-10, 1e-10, "static");
}

TEST_F(SystemTest, ErrorsDecomposesTheVarianceOfTheResponses) {
  // The arguments are two equations, six steps and the covariance matrix v, the same one the
  // oracle factors by Cholesky. The standard errors are shown in two loops, all of se1 before se2,
  // because the oracle lists them series by series.
  const ProgramResult r = folder.Run(
      std::string(kReadSystem) +
      "DECLARE SYMMETRIC v(2,2)\n"
      "COMPUTE v(1,1) = 1.0, v(2,1) = 0.5, v(2,2) = 2.0\n"
      "DECLARE VECTOR[RECTANGULAR] shares\n"
      "ERRORS(SAVE=shares,IMP) 2 6 v\n"
      "# e1 se1\n"
      "# e2 se2\n"
      "DO s = 1,6\n"
      "  DISPLAY \"se\" *.################ se1(s)\n"
      "END DO\n"
      "DO s = 1,6\n"
      "  DISPLAY \"se\" *.################ se2(s)\n"
      "END DO\n"
      "DO j = 1,2\n"
      "  DO s = 1,6\n"
      "    DISPLAY \"sh\" *.################ shares(j)(s,1) shares(j)(s,2)\n"
      "  END DO\n"
      "END DO\n"
      "* One factor column: the second shock contributes nothing.\n"
      "DECLARE VECTOR[SERIES] sv\n"
      "ERRORS(FACTOR=||1.0|0.5||,NOPRINT,STDERRS=sv) 2 3\n"
      "# e1\n"
      "# e2\n"
      "DISPLAY \"one\" *.################ sv(1)(1) sv(2)(1)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "se"), Want(30, 12), 1e-10, 1e-10, "standard errors");
  const std::vector<double> shares = TaggedNumbers(r.output, "sh");
  // shares(j)(s,i) is the part of series j's variance at step s due to shock i; the loops print it
  // in the oracle's order, step by step with the two shocks side by side.
  ExpectAllNear(shares, Want(42, 24), 1e-10, 1e-10, "shares");
  // Neighbours are the two shocks' shares of one variance. Writing the bound as k + 1 < size()
  // avoids the wrap-around that size() - 1 would have on an empty list.
  for (std::size_t k = 0; k + 1 < shares.size(); k += 2) EXPECT_NEAR(shares[k] + shares[k + 1], 1.0, 1e-14);
  // Responses first, then the decomposition with rows that sum to 100.
  const std::size_t responses = r.output.find("Responses to Shock in Y1");
  const std::size_t table = r.output.find("Decomposition of Variance for Series Y1");
  // npos is the largest value of its type, so without these checks a missing table would pass the
  // order test below.
  ASSERT_NE(responses, std::string::npos) << r.output;
  ASSERT_NE(table, std::string::npos) << r.output;
  EXPECT_LT(responses, table);
  EXPECT_NE(r.output.find("Responses to Shock in Y2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Decomposition of Variance for Series Y2"), std::string::npos) << r.output;
  // With FACTOR = (1, 0.5)' only the first shock exists: the responses at
  // step 1 are B0^-1 (1, 0.5)'.
  const double det = 1 - 0.5 * 0.3;
  // r1 = 1.25/0.85 = 1.47059 and r2 = 0.8/0.85 = 0.941176. With a single shock the one-step
  // standard error is the absolute value of the response, and both are positive, so they compare
  // directly.
  const double r1 = (1 + 0.5 * 0.5) / det, r2 = (0.3 * 1 + 0.5) / det;
  ExpectAllNear(TaggedNumbers(r.output, "one"), {r1, r2}, 1e-12, 1e-12, "one factor column");
}

}  // namespace
