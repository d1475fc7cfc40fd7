// STEPS run as programs in batch mode: dynamic forecasts of an estimated
// VAR and of an error-correction model checked against forecasts computed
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
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::PythonInFolder;
using testsupport::TaggedNumbers;

// A VAR(1) with a constant; data written for entries 1..255 only.
const char* kStepsVarData =
    "rng = np.random.default_rng(21)\n"
    "A = np.array([[0.6, 0.2], [-0.1, 0.5]]); c = np.array([1.0, -0.5])\n"
    "y = np.zeros((255, 2)); y[0] = [2.0, -1.0]\n"
    "for t in range(1, 255): y[t] = c + A @ y[t-1] + rng.multivariate_normal([0, 0], [[1, 0.4], [0.4, 0.8]])\n"
    "np.savetxt('var.csv', y, header='y1,y2', comments='', delimiter=',', fmt='%.17g')\n";

// OLS over entries 2..250 (1-based), then the dynamic forecasts of
// 251..258 from y(250) and actual - forecast where data exist (to 255).
const char* kVarOracle =
    "y = np.loadtxt('var.csv', skiprows=1, delimiter=',')\n"
    "X = np.column_stack([y[0:249], np.ones(249)])\n"
    "B = np.linalg.lstsq(X, y[1:250], rcond=None)[0]\n"
    "prev, out = y[249], []\n"
    "for h in range(8):\n"
    "    prev = B[0:2].T @ prev + B[2]; t = 250 + h\n"
    "    err = y[t] - prev if t < 255 else [np.nan, np.nan]\n"
    "    out += list(prev) + list(err)\n"
    "print(' '.join(repr(v) for v in out))\n";

// The data stop at 255 and the estimation at 250, so 251..255 are held out: forecasts there have
// actual values to be compared with, while 256..258 have none. ALLOCATE 260 leaves room for the
// forecasts past the data. The estimation starts at 2 because the one lag uses up entry 1.
const char* kVarProgram =
    "ALLOCATE 260\n"
    "OPEN DATA var.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 255 y1 y2\n"
    "SYSTEM\n"
    "VARIABLES y1 y2\n"
    "LAGS 1\n"
    "DET CONSTANT\n"
    "END(SYSTEM)\n"
    "ESTIMATE(NOPRINT) 2 250\n";

// Two STEPS runs on one estimated VAR, one naming its output series on the cards and one through
// options, are held to the same numpy forecasts.
TEST(StepsOracle, VarForecastsAndErrorsFromCards) {
  ProgramFolder folder;
  // This has to run first: it writes var.csv, which both the oracle and the program read. The 17
  // significant digits bring back the same doubles in each.
  PythonInFolder(folder, kStepsVarData);
  const std::vector<double> want = PythonInFolder(folder, kVarOracle);
  // Eight steps of four numbers, in the order f1 f2 e1 e2 that both DISPLAY loops print. The
  // errors of the last three steps are NaN in the oracle, as t reaches 255 there.
  ASSERT_EQ(want.size(), 32u);
  const ProgramResult r = folder.Run(std::string(kVarProgram) +
      "STEPS(FROM=251,STEPS=8) 2\n"
      "# 1 f1 * e1\n"
      "# 2 f2 * e2\n"
      "DO t = 251,258\n"
      "  DISPLAY \"fe\" *.################ f1(t) f2(t) e1(t) e2(t)\n"
      "END DO\n"
      "* RESULTS and ERR take over from the cards; the start and steps as\n"
      "* parameters; the actual data are left alone.\n"
      "DECLARE RECTANGULAR[SERIES] res\n"
      "DECLARE VECTOR[SERIES] err\n"
      "STEPS(RESULTS=res,ERR=err) 2 8 251\n"
      "# 1\n"
      "# 2\n"
      "DO t = 251,258\n"
      "  DISPLAY \"opt\" *.################ res(1,1)(t) res(2,1)(t) err(1)(t) err(2)(t)\n"
      "END DO\n"
      "DISPLAY \"kept\" %VALID(y1(256)) %VALID(f1(250)) %VALID(err(1)(250))\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "fe"), want, 1e-10, 1e-10, "cards");
  ExpectAllNear(TaggedNumbers(r.output, "opt"), want, 1e-10, 1e-10, "options");
  // The forecasts do not spill into y1 past its data, and the output series hold nothing at 250,
  // the entry before the first forecast.
  EXPECT_EQ(TaggedNumbers(r.output, "kept"), (std::vector<double>{0, 0, 0})) << r.output;
}

// A cointegrated pair; the error-correction model in differences, its
// dynamic forecasts in levels computed from the difference form:
// dy(t) = G dy(t-1) + k + alpha (c0 + c1 y2(t-1) - y1(t-1)).
const char* kVecmData =
    "rng = np.random.default_rng(5)\n"
    "y2 = np.cumsum(rng.normal(0, 1, 150)) + 10\n"
    "u = np.zeros(150)\n"
    "for t in range(1, 150): u[t] = 0.5*u[t-1] + rng.normal(0, 0.5)\n"
    "y1 = 1.0 + 2.0*y2 + u\n"
    "np.savetxt('vecm.csv', np.column_stack([y1, y2]), header='y1,y2', comments='', delimiter=',', fmt='%.17g')\n";

// Each row of R pairs the change into y[t] with the change before it, a constant and the
// equilibrium error at y[t-1], so 150 entries give 148 rows. B is 4 by 2: two rows of lagged
// changes, the constant, then the loading. In the forecast loop the equilibrium error is taken
// from the last level before the new one is appended; appending first would use the current level
// instead of the lagged one.
const char* kVecmOracle =
    "y = np.loadtxt('vecm.csv', skiprows=1, delimiter=',')\n"
    "T = len(y)\n"
    "c = np.linalg.lstsq(np.column_stack([np.ones(T), y[:,1]]), y[:,0], rcond=None)[0]\n"
    "dy = np.diff(y, axis=0)\n"
    "ec = lambda lv: c[0] + c[1]*lv[1] - lv[0]\n"
    "R = np.array([[dy[t-2,0], dy[t-2,1], 1.0, ec(y[t-1])] for t in range(2, T)])\n"
    "B = np.linalg.lstsq(R, np.array([dy[t-1] for t in range(2, T)]), rcond=None)[0]\n"
    "levels, d = list(y), dy[-1]\n"
    "out = []\n"
    "for h in range(6):\n"
    "    d = B[0:2].T @ d + B[2] + B[3]*ec(levels[-1])\n"
    "    levels.append(levels[-1] + d); out += list(levels[-1])\n"
    "print(' '.join(repr(v) for v in out))\n";

// The two lags in levels of the program's system amount to the oracle's single lagged difference.
// The forecasts are taken twice, from the error-correction model and from its form with the
// error-correction term substituted out.
TEST(StepsOracle, ErrorCorrectionModelForecastsInLevels) {
  ProgramFolder folder;
  PythonInFolder(folder, kVecmData);
  const std::vector<double> want = PythonInFolder(folder, kVecmOracle);
  // Six steps of the two levels, y1 before y2.
  ASSERT_EQ(want.size(), 12u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 160\n"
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
      "ESTIMATE(NOPRINT)\n"
      "DECLARE RECTANGULAR[SERIES] fv fl\n"
      "STEPS(MODEL=vecm,FROM=151,STEPS=6,RESULTS=fv)\n"
      "DECLARE MODEL levels\n"
      "COMPUTE levels = %MODELSUBSTECT(vecm)\n"
      "STEPS(MODEL=levels,FROM=151,STEPS=6,RESULTS=fl)\n"
      "DO t = 151,156\n"
      "  DISPLAY \"vecm\" *.################ fv(1,1)(t) fv(2,1)(t)\n"
      "  DISPLAY \"levels\" *.################ fl(1,1)(t) fl(2,1)(t)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "vecm"), want, 1e-8, 1e-8, "error-correction model");
  // Measured against the program's own first forecasts, not numpy's: both forms share one set of
  // estimates, so they may differ by rounding alone and the tolerance is far tighter than above.
  ExpectAllNear(TaggedNumbers(r.output, "levels"), TaggedNumbers(r.output, "vecm"), 1e-13, 1e-13, "levels form");
}

}  // namespace
