// LINREG run as programs on CSV data that numpy writes; coefficients,
// standard errors and the summary statistics checked against numpy's least
// squares and the textbook formulas computed by the test's own script.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 50 entries: two regressors, a dependent with noise, a spread series v
// (0 at entry 7) and a weight series w, full digits.
const char kLinregData[] =
    "rs = np.random.RandomState(20261212)\n"
    "n = 50\n"
    "x1 = rs.normal(1.0, 2.0, n)\n"
    "x2 = rs.gamma(2.0, 1.5, n)\n"
    "v = rs.uniform(0.5, 3.0, n)\n"
    "v[6] = 0.0\n"
    "w = rs.uniform(0.2, 2.5, n)\n"
    "y = 0.7 + 1.3 * x1 - 0.45 * x2 + rs.normal(0.0, 1.0, n) * np.sqrt(np.where(v > 0, v, 1.0))\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x1,x2,v,w,y\\n')\n"
    "    for r in zip(x1, x2, v, w, y): f.write(','.join(map(repr, r)) + '\\n')\n"
    "X = np.column_stack([np.ones(n), x1, x2])\n"
    // Weighted least squares with row weights q (0 drops a row).
    "def wls(q, X=X, y=y):\n"
    "    keep = q > 0\n"
    "    s = np.sqrt(q[keep])\n"
    "    Xs, ys = X[keep] * s[:, None], y[keep] * s\n"
    "    b = np.linalg.lstsq(Xs, ys, rcond=None)[0]\n"
    "    e = ys - Xs @ b\n"
    "    m, k = Xs.shape\n"
    "    rss = e @ e\n"
    "    se = np.sqrt(np.diag(np.linalg.inv(Xs.T @ Xs)) * rss / (m - k))\n"
    "    return b, se, rss, m, e\n";

// The names are given by position, so V and W must stay third and fourth as in d.csv: swapping
// them would turn the spread series into weights without an error.
const char kLinregLoad[] =
    "ALLOCATE 50\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 50 X1 X2 V W Y\n";

// The reference solver wls works on rows multiplied by the square root of their weight and drops
// rows of weight 0. Ordinary least squares is the case of weights all 1, so the same function
// serves several tests.
class LinregOracleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() +
                                                            "')\n" + kLinregData + script));
  }
  // Every program run through here must end with status 0. Tests that expect a refusal call
  // folder_.Run themselves, after this function has written d.csv.
  ProgramResult Run(const std::string& body) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kLinregLoad) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

// The fit has 50 entries and 3 coefficients, so 47 divides the residual sum of squares and 49 the
// total one, and the F statistic has 2 and 47 degrees of freedom.
TEST_F(LinregOracleTest, OrdinaryLeastSquaresEqualsNumpyAndTheTextbookStatistics) {
  const ProgramResult r = Run(
      "LINREG y 1 50 res\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"beta\" *.################ %BETA(1) %BETA(2) %BETA(3)\n"
      "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
      "DISPLAY \"stats\" *.################ %SEESQ %RSQUARED %RBARSQ %FSTAT %DURBIN %LOGL\n"
      "DISPLAY \"resid\" *.################ res(1) res(50) %RESIDS(1) %RESIDS(50)\n"
      "DISPLAY \"counts\" %NOBS %NDF %NREG %NFREE %NMISS\n");
  // The printed order is that of the tags read below. The first and last residuals appear twice
  // because they are compared both in the series res and in %RESIDS.
  const std::vector<double> want = Python(
      "b, se, rss, m, e = wls(np.ones(n))\n"
      "tss = ((y - y.mean()) ** 2).sum()\n"
      "r2 = 1 - rss / tss\n"
      "rbar = 1 - (rss / 47) / (tss / 49)\n"
      "f = 47 * r2 / ((1 - r2) * 2)\n"
      "dw = (np.diff(e) ** 2).sum() / rss\n"
      "logl = -25 * (1 + np.log(2 * np.pi) + np.log(rss / 50))\n"
      "print(*map(repr, list(b) + list(se) + [rss / 47, r2, rbar, f, dw, logl, e[0], e[49], e[0], e[49]]))\n");
  std::vector<double> got;
  for (const char* tag : {"beta", "se", "stats", "resid"}) {
    const std::vector<double> part = TaggedNumbers(r.output, tag);
    got.insert(got.end(), part.begin(), part.end());
  }
  ExpectAllNear(got, want, 1e-10, 1e-13, r.output);
  // %NFREE is one more than the number of coefficients estimated: 4 with three of them here, and
  // again 4 in the collinear test, where one of four regressors is dropped.
  EXPECT_EQ(TaggedNumbers(r.output, "counts"), (std::vector<double>{50, 47, 3, 4, 0})) << r.output;
  EXPECT_TRUE(Has(r, "Linear Regression - Estimation by Least Squares")) << r.output;
  EXPECT_TRUE(Has(r, "Usable Observations                        50")) << r.output;
  EXPECT_TRUE(Has(r, "Degrees of Freedom                         47")) << r.output;
  EXPECT_TRUE(Has(r, "Regression F(2,47)")) << r.output;
  // With no entry skipped the line must be absent, not shown with a 0.
  EXPECT_FALSE(Has(r, "Skipped/Missing")) << r.output;
}

// Data near the ends of the double range. Scaled by 1e-300 the fit is
// numpy's on the same data scaled back, and the table shows the tiny
// coefficients with their digits; the squared residuals underflow, so the
// standard errors are 0 or keep few digits, and a warning says so. Scaled
// by 1e307 the cross products, and by 1e154 the sums of squares, pass the
// largest double: a numbered error, never NA coefficients or an exact fit.
TEST_F(LinregOracleTest, DataAtTheEndsOfTheDoubleRangeAreFitOrRefusedNeverShownAsAnExactFit) {
  // The scaling back is done inside the program, so the comparison with numpy takes place at
  // ordinary size and keeps the full digits of the display.
  const ProgramResult r = Run(
      "SET tiny = y*1.0e-300\n"
      "LINREG tiny\n"
      "# CONSTANT x1 x2\n"
      "COMPUTE [VECTOR] back = %BETA*1.0e300\n"
      "DISPLAY \"beta\" *.################ back(1) back(2) back(3)\n");
  const std::vector<double> scaled = Python("print(*map(repr, np.linalg.lstsq(X, y, rcond=None)[0]))\n");
  ExpectAllNear(TaggedNumbers(r.output, "beta"), scaled, 1e-10, 0, r.output);
  std::vector<double> want;
  for (const double b : scaled) want.push_back(b * 1e-300);
  const char* labels[] = {"1.  Constant", "2.  X1", "3.  X2"};
  for (int i = 0; i < 3; ++i) {
    const std::size_t at = r.output.find(labels[i]);
    ASSERT_NE(at, std::string::npos) << r.output;
    // The row is read from 28 characters after its label, beyond the label text; strtod skips the
    // blanks and stops where the coefficient ends.
    const double shown = std::strtod(r.output.c_str() + at + 28, nullptr);
    // A ratio is needed because both numbers are near 1e-300, where any usual absolute tolerance
    // would accept even 0. The bound of 1e-4 allows for the few digits the table shows.
    EXPECT_NEAR(shown / want[static_cast<std::size_t>(i)], 1.0, 1e-4) << labels[i] << "\n" << r.output;
  }
  struct Scale {
    const char* factor;
    bool warned;  // the squared residuals fall below 2.2e-308
  };
  // Squaring doubles the exponent: 1e-160 leads to squares near 1e-320, below the smallest normal
  // double, while 1e-140 gives about 1e-280 and passes without a warning. At the other end 1e150
  // gives about 1e300, still under the largest double of 1.8e308.
  const Scale scales[] = {{"1.0e-300", true}, {"1.0e-160", true}, {"1.0e-140", false}, {"1.0e150", false}};
  for (const Scale& c : scales) {
    const ProgramResult fit =
        folder_.Run(std::string(kLinregLoad) + "SET s = y*" + c.factor + "\nLINREG s\n# CONSTANT x1 x2\n");
    EXPECT_EQ(fit.status, 0) << fit.output;
    EXPECT_EQ(Has(fit, "## 3371 The squares of the residuals fall below"), c.warned) << c.factor << fit.output;
  }
  struct Case {
    const char* scale;
    const char* what;
  };
  // At 1e307 the data still fit in a double, but their products with the regressors summed over 50
  // entries do not. At 1e154 those products are harmless and only the squares, near 1e308 each
  // before summing, go beyond the limit, so a different message is due.
  const Case cases[] = {{"1.0e307", "cross products of the regressors and the dependent variable"},
                        {"1.0e154", "sums of squares of the fit"}};
  for (const Case& c : cases) {
    const ProgramResult refused =
        folder_.Run(std::string(kLinregLoad) + "SET big = y*" + c.scale + "\nLINREG big\n# CONSTANT x1 x2\n");
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_TRUE(Has(refused, std::string("## 2100 The ") + c.what + " pass the largest number a double holds"))
        << refused.output;
    // The refusal has to come before the table is printed; a table followed by an error would
    // still show figures from an overflowed fit.
    EXPECT_FALSE(Has(refused, "Standard Error of Estimate")) << refused.output;
  }
}

// SPREAD gives a series proportional to the variance, so its weights are 1/v, while WEIGHT is used
// as it stands. Entry 7 has v = 0 and is left out, which makes 49 usable entries and 1 skipped.
TEST_F(LinregOracleTest, SpreadAndWeightsAreWeightedLeastSquares) {
  const ProgramResult r = Run(
      "LINREG(SPREAD=v) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"spread\" *.################ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3) %LOGL\n"
      "DISPLAY \"counts of spread\" %NOBS %NMISS\n"
      "LINREG(WEIGHT=w,NOPRINT) y\n"
      "# CONSTANT x1 x2\n"
      "DISPLAY \"weight\" *.################ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3) %SEESQ\n");
  // The inner where replaces the 0 in v before the division, since numpy evaluates both branches.
  // The log likelihood adds the sum of the logs of the square-root weights, with m = 49. All 50
  // values of w are positive, so the second fit divides by 50 - 3 = 47.
  const std::vector<double> want = Python(
      "q = np.where(v > 0, 1.0 / np.where(v > 0, v, 1.0), 0.0)\n"
      "b, se, rss, m, e = wls(q)\n"
      "logl = np.log(np.sqrt(q[q > 0])).sum() - m / 2 * (1 + np.log(2 * np.pi) + np.log(rss / m))\n"
      "b2, se2, rss2, m2, e2 = wls(w)\n"
      "print(*map(repr, list(b) + list(se) + [logl] + list(b2) + list(se2) + [rss2 / 47]))\n");
  std::vector<double> got = TaggedNumbers(r.output, "spread");
  const std::vector<double> weighted = TaggedNumbers(r.output, "weight");
  got.insert(got.end(), weighted.begin(), weighted.end());
  ExpectAllNear(got, want, 1e-10, 1e-13, r.output);
  EXPECT_EQ(TaggedNumbers(r.output, "counts of spread"), (std::vector<double>{49, 1})) << r.output;
  EXPECT_TRUE(Has(r, "Linear Regression - Estimation by Weighted Least Squares")) << r.output;
  EXPECT_TRUE(Has(r, "Usable Observations                        49")) << r.output;
  EXPECT_TRUE(Has(r, "Skipped/Missing (from 50)                   1")) << r.output;
}

// The order of the three fits matters: x2 is changed by the last SET, so the hole at entry 20 must
// come after the fits compared with numpy.
TEST_F(LinregOracleTest, CollinearLagAndMissingRegressorsAdjustTheFit) {
  const ProgramResult r = Run(
      "SET x3 = x1 + x2\n"
      "LINREG y\n"
      "# CONSTANT x1 x2 x3\n"
      "DISPLAY \"collinear\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %STDERRS(4) %TSTATS(4)\n"
      "DISPLAY \"counts of collinear\" %NDF %NFREE\n"
      "LINREG(NOPRINT) y\n"
      "# CONSTANT x1{0 4} x2\n"
      "DISPLAY \"lags\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4)\n"
      "DISPLAY \"counts of lags\" %NOBS %NMISS\n"
      "SET x2 20 20 = %NA\n"
      "LINREG y\n"
      "# CONSTANT x1{0 4} x2\n"
      "DISPLAY \"counts of hole\" %NOBS %NMISS\n");
  // x3 is an exact sum of x1 and x2, so the remaining coefficients equal the fit without it and
  // its own three figures are 0. For the lags, row 0 is entry 5, with x1[4] as the current value
  // and x1[0] four entries back, which leaves 46 rows.
  const std::vector<double> want = Python(
      "b, se, rss, m, e = wls(np.ones(n))\n"
      "L = np.column_stack([np.ones(46), x1[4:], x1[:46], x2[4:]])\n"
      "bl = np.linalg.lstsq(L, y[4:], rcond=None)[0]\n"
      "print(*map(repr, list(b) + [0.0, 0.0, 0.0] + list(bl)))\n");
  std::vector<double> got = TaggedNumbers(r.output, "collinear");
  const std::vector<double> lags = TaggedNumbers(r.output, "lags");
  got.insert(got.end(), lags.begin(), lags.end());
  ExpectAllNear(got, want, 1e-10, 1e-13, r.output);
  EXPECT_EQ(TaggedNumbers(r.output, "counts of collinear"), (std::vector<double>{47, 4})) << r.output;
  // The four entries lost to the lag shorten the range and do not count as missing. A hole inside
  // the range does: 46 entries become 45 usable and 1 skipped.
  EXPECT_EQ(TaggedNumbers(r.output, "counts of lags"), (std::vector<double>{46, 0})) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "counts of hole"), (std::vector<double>{45, 1})) << r.output;
  EXPECT_TRUE(Has(r, "Skipped/Missing (from 46)                   1")) << r.output;
  // The dropped regressor is listed with coefficient, error, t and level 0.
  EXPECT_TRUE(Has(r, "4.  X3                            0.000000000  0.000000000      0.00000  0.00000000"))
      << r.output;
}

// Durbin-Watson on a panel calendar pairs each residual with the previous
// usable one of the same individual (as plm's pdwtest does), on an undated
// calendar with the previous one of the whole range: Grunfeld's ten firms
// of 20 years (gretl's copy), pooled, with one year of firm 2 left out.
TEST_F(LinregOracleTest, DurbinWatsonOnAPanelPairsResidualsWithinIndividuals) {
  // The comment lines are removed so that skiprows=1 in numpy and the program's DATA both meet the
  // column names first.
  folder_.Write("grunfeld.csv", testsupport::FixtureWithoutComments("tests/programs/panel/grunfeld.csv"));
  // Row 24 is entry 25, the fifth year of the second firm. Because the row is removed before
  // np.diff, the fourth and sixth years form a pair across the gap. The second figure also
  // includes the nine steps from one firm to the next, which the first leaves out.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import os, numpy as np\nos.chdir('" + folder_.path() + "')\n"
      "d = np.loadtxt('grunfeld.csv', delimiter=',', skiprows=1)\n"
      "keep = np.ones(200, bool); keep[24] = False\n"
      "X = np.column_stack([np.ones(200), d[:, 1], d[:, 2]])[keep]\n"
      "y = d[:, 0][keep]; firm = (np.arange(200) // 20)[keep]\n"
      "e = y - X @ np.linalg.lstsq(X, y, rcond=None)[0]\n"
      "within = sum(np.sum(np.diff(e[firm == f])**2) for f in range(10))\n"
      "print(within / (e @ e), np.sum(np.diff(e)**2) / (e @ e))\n"));
  ASSERT_EQ(want.size(), 2u);
  // The order matches want: the panel calendar first, with the sum within firms, then the undated
  // one, with the sum over the whole range.
  const char* calendars[] = {"CALENDAR(PANELOBS=20)\nALLOCATE 10//20\n", "CALENDAR\nALLOCATE 200\n"};
  for (int i = 0; i < 2; ++i) {
    const ProgramResult r = folder_.Run(std::string(calendars[i]) +
                                        "OPEN DATA grunfeld.csv\n"
                                        "DATA(FORMAT=CDF,ORG=COL) 1 200 invest value kstock\n"
                                        "LINREG(SMPL=(t<>25),NOPRINT) invest\n# CONSTANT value kstock\n"
                                        "DISPLAY \"dw\" *.############## %DURBIN %RHO\n");
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    // %RHO is expected to be 1 - DW / 2 from the same pairing, so it too must differ between the
    // two calendars.
    ExpectAllNear(TaggedNumbers(r.output, "dw"), {want[static_cast<std::size_t>(i)], 1.0 - want[static_cast<std::size_t>(i)] / 2.0},
                  1e-10, 0, calendars[i]);
  }
}

}  // namespace
