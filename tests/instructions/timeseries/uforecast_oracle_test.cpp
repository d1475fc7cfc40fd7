// UFORECAST run as programs in batch mode on an AR(1) estimated by LINREG:
// dynamic and static forecasts, errors and standard errors checked
// against numpy, simulated and bootstrapped paths checked for what they
// must be.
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

// Checks forecasts of a first-order autoregression against an independent least-squares fit. The
// fixture has Python write 100 seeded values to ar.csv and fit them in numpy, and the batch
// program then reads the same file, so both sides estimate from the same numbers. Plain forecasts
// are compared value by value. Random paths have no fixed expected values, so their shocks are
// recovered from the path and matched with replayed draws or with the regression residuals.
const char* kUforecastArData =
    "rng = np.random.default_rng(7)\n"
    "y = np.zeros(100); y[0] = 5.0\n"
    "for t in range(1, 100): y[t] = 1.5 + 0.7*y[t-1] + rng.normal(0, 0.8)\n"
    "open('ar.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n";

// OLS of y(t) on 1 and y(t-1) over entries 2..100: the forecasts of
// 101..108, sigma sqrt(1 + a^2 + ... + a^(2(h-1))), the fitted values at
// 2, 3 and 100 and the residuals there.
const char* kUforecastArOracle =
    "y = np.loadtxt('ar.csv', skiprows=1)\n"
    "X = np.column_stack([np.ones(99), y[:-1]])\n"
    "b, rss = np.linalg.lstsq(X, y[1:], rcond=None)[:2]\n"
    "s2 = rss[0] / (99 - 2)\n"
    "c, a = b\n"
    "f, se, prev = [], [], y[-1]\n"
    "for h in range(8):\n"
    "    prev = c + a*prev; f.append(prev)\n"
    "    se.append(np.sqrt(s2 * sum(a**(2*j) for j in range(h+1))))\n"
    "fit = [c + a*y[t-1] for t in (1, 2, 99)]\n"
    "res = [y[t] - (c + a*y[t-1]) for t in (1, 2, 99)]\n"
    "print(' '.join(repr(v) for v in f + se + fit + res + [c, a]))\n";

// Estimation starts at entry 2 because y{1} has no value at entry 1. CONSTANT comes before the
// lag, as in numpy's columns, so %BETA(1) is the intercept and %BETA(2) the slope.
const char* kArProgram =
    "ALLOCATE 120\n"
    "OPEN DATA ar.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 100 y\n"
    "LINREG(DEFINE=eq,NOPRINT) y 2 100\n"
    "# CONSTANT y{1}\n";

class UforecastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: this call creates ar.csv and the next one reads it. If the size check
    // below fails, the test body does not run.
    PythonInFolder(folder, kUforecastArData);
    want = PythonInFolder(folder, kUforecastArOracle);
    ASSERT_EQ(want.size(), 24u);
  }
  // The caller must keep from + n within the 24 values, as no bound is checked here.
  std::vector<double> Want(std::size_t from, std::size_t n) const {
    return std::vector<double>(want.begin() + static_cast<long>(from), want.begin() + static_cast<long>(from + n));
  }
  ProgramFolder folder;
  // Laid out as the script prints it: 0-7 forecasts, 8-15 standard errors, 16-18 fitted values,
  // 19-21 residuals, 22 the constant, 23 the lag coefficient.
  std::vector<double> want;
};

TEST_F(UforecastTest, DynamicAndStaticForecastsWithStandardErrors) {
  const ProgramResult r = folder.Run(std::string(kArProgram) +
      "UFORECAST(EQUATION=eq,STDERRS=se) f 101 108\n"
      "* Without EQUATION: the last regression.\n"
      "UFORECAST(FROM=101,STEPS=8) g\n"
      "DO t = 101,108\n"
      "  DISPLAY \"fc\" *.################ f(t) g(t)\n"
      "END DO\n"
      "DO t = 101,108\n"
      "  DISPLAY \"stderr\" *.################ se(t)\n"
      "END DO\n"
      "DISPLAY \"seesq\" *.################ %SEESQ\n"
      "* STATIC without a range: the estimation range, one step ahead.\n"
      "UFORECAST(STATIC,EQUATION=eq,ERR=u) s\n"
      "DISPLAY \"fit\" *.################ s(2) s(3) s(100)\n"
      "DISPLAY \"res\" *.################ u(2) u(3) u(100)\n"
      "DISPLAY \"span\" %VALID(s(1)) %VALID(s(101)) %VALID(u(101))\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> f = Want(0, 8);
  std::vector<double> both;
  // A DISPLAY row holds f(t) and g(t), so the tagged numbers alternate between the two forecasts,
  // and each expected value is needed twice in a row.
  for (double v : f) both.insert(both.end(), {v, v});
  ExpectAllNear(TaggedNumbers(r.output, "fc"), both, 1e-10, 1e-10, "forecasts");
  ExpectAllNear(TaggedNumbers(r.output, "stderr"), Want(8, 8), 1e-10, 1e-10, "standard errors");
  // sigma^2 is %SEESQ: the first standard error is its root.
  const std::vector<double> seesq = TaggedNumbers(r.output, "seesq");
  ASSERT_EQ(seesq.size(), 1u);
  EXPECT_NEAR(std::sqrt(seesq[0]), want[8], 1e-12);
  ExpectAllNear(TaggedNumbers(r.output, "fit"), Want(16, 3), 1e-10, 1e-10, "static fitted values");
  ExpectAllNear(TaggedNumbers(r.output, "res"), Want(19, 3), 1e-9, 1e-9, "static errors");
  // The default static range is 2..100: entry 1 has no lag to forecast from, and 101 lies past the
  // end for the forecast and the error.
  EXPECT_EQ(TaggedNumbers(r.output, "span"), (std::vector<double>{0, 0, 0})) << r.output;
}

TEST_F(UforecastTest, SimulatedAndBootstrappedShocks) {
  // Reseeding makes p2 repeat p1, while p3 takes later draws. For the replay, u is p1 less its
  // one-step fit, with y(100) as the lag at 101 and p1's own previous value after that. Equation z
  // has a zero constant, so s is pure shock with variance %SEESQ.
  const ProgramResult r = folder.Run(std::string(kArProgram) +
      "SEED 4321\n"
      "UFORECAST(EQUATION=eq,SIMULATE) p1 101 110\n"
      "SEED 4321\n"
      "UFORECAST(EQUATION=eq,SIMULATE) p2 101 110\n"
      "UFORECAST(EQUATION=eq,SIMULATE) p3 101 110\n"
      "DO t = 101,110\n"
      "  DISPLAY \"sim\" *.################ p1(t) p2(t) p3(t)\n"
      "END DO\n"
      "* Bootstrapped shocks are residuals of the estimation range.\n"
      "UFORECAST(EQUATION=eq,BOOTSTRAP) b 101 140\n"
      "DO t = 101,120\n"
      "  DISPLAY \"boot\" *.################ b(t)\n"
      "END DO\n"
      "DO t = 2,100\n"
      "  DISPLAY \"resid\" *.################ %RESIDS(t)\n"
      "END DO\n"
      "DISPLAY \"last\" *.################ y(100)\n"
      "* In-sample simulation by default.\n"
      "UFORECAST(EQUATION=eq,SIMULATE) q\n"
      "DISPLAY \"inside\" %VALID(q(1)) %VALID(q(2)) %VALID(q(100)) %VALID(q(101))\n"
      "* A simulated path less its fitted values is the draws times the\n"
      "* standard error: the same draws replayed through SIMULATE.\n"
      "SET u 101 110 = p1-(%BETA(1)+%BETA(2)*%IF(T==101,y{1},p1{1}))\n"
      "EQUATION(COEFFS=||0.0||) z s\n# CONSTANT\n"
      "DECLARE SYMMETRIC vv(1,1)\n"
      "COMPUTE vv(1,1) = %SEESQ\n"
      "SEED 4321\n"
      "SIMULATE(CV=vv) 1 10 101\n# z s\n"
      "SET d 101 110 = ABS(u-s)\n"
      "DISPLAY \"replay\" %MAXVALUE(d)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "replay"), {0}, 0, 1e-12, r.output);
  const std::vector<double> sim = TaggedNumbers(r.output, "sim");
  ASSERT_EQ(sim.size(), 30u) << r.output;
  const double c = want[22], a = want[23];
  bool differs = false;
  // Row k holds p1, p2 and p3 at positions 3k to 3k+2; a single differing entry of p3 is enough.
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(sim[3 * k], sim[3 * k + 1]) << "same seed, entry " << k;
    differs = differs || sim[3 * k] != sim[3 * k + 2];
    EXPECT_TRUE(std::isfinite(sim[3 * k]));
  }
  EXPECT_TRUE(differs) << "the stream moved on";

  const std::vector<double> boot = TaggedNumbers(r.output, "boot");
  const std::vector<double> resid = TaggedNumbers(r.output, "resid");
  ASSERT_EQ(boot.size(), 20u) << r.output;
  ASSERT_EQ(resid.size(), 99u) << r.output;
  // The path goes on from the last observation.
  double prev = TaggedNumbers(r.output, "last").at(0);
  std::vector<bool> used(resid.size(), false);
  for (double v : boot) {
    // Inverts the recursion: a path value is c + a times the path's own previous value plus a
    // shock, so taking off the fit leaves the draw.
    const double shock = v - (c + a * prev);
    std::size_t best = 0;
    for (std::size_t j = 1; j < resid.size(); ++j)
      if (std::fabs(resid[j] - shock) < std::fabs(resid[best] - shock)) best = j;
    EXPECT_NEAR(resid[best], shock, 1e-9) << "a bootstrapped shock is a residual";
    used[best] = true;
    prev = v;
  }
  // Twenty draws from 99 residuals give about 99 * (1 - (98/99)^20) = 18 distinct ones on average,
  // so the bound allows repeats but catches draws stuck on a few entries.
  EXPECT_GT(std::count(used.begin(), used.end(), true), 10) << "drawn with replacement across the range";
  EXPECT_EQ(TaggedNumbers(r.output, "inside"), (std::vector<double>{0, 1, 1, 0})) << r.output;
}

}  // namespace
