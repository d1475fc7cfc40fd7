// VCV, RATIO, CMOM and MCO.. run as programs on data numpy writes: the
// covariance matrices, log determinants, likelihood-ratio statistics and
// robust middle matrices against numpy, LINREG from saved cross moments
// against LINREG on the data, and the refusals of each.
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

// 80 entries: three regressors and two residual-like series.
const char kMomentData[] =
    "rs = np.random.RandomState(3303)\n"
    "n = 80\n"
    "x1 = rs.normal(1.0, 2.0, n)\n"
    "x2 = rs.uniform(0.0, 3.0, n)\n"
    "y = 2.0 - 0.5 * x1 + 1.5 * x2 + rs.normal(0.0, 1.0, n) * (1 + x2)\n"
    "u1 = rs.normal(0.0, 1.0, n)\n"
    "u2 = 0.6 * u1 + rs.normal(0.0, 0.5, n)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x1,x2,y,u1,u2\\n')\n"
    "    for r in zip(x1, x2, y, u1, u2): f.write(','.join(map(repr, r)) + '\\n')\n"
    "X = np.column_stack([np.ones(n), x1, x2])\n"
    "U = np.column_stack([u1, u2])\n"
    "def out(*v): print(*map(repr, np.concatenate([np.atleast_1d(np.asarray(x, float)).ravel() for x in v])))\n"
    "def lower(A): return [A[i, j] for i in range(A.shape[0]) for j in range(i + 1)]\n";

// The entry count and the order of the names must agree with what kMomentData writes: n = 80 rows,
// and the columns x1, x2, y, u1, u2 in that order.
const char kMomentLoad[] =
    "ALLOCATE 80\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 80 X1 X2 Y U1 U2\n";

// Both sides of each comparison rest on one fixed seed: the data script is rerun for every Python
// call, so the arrays numpy computes with are the numbers the program reads from d.csv.
class CrossMomentTest : public testing::Test {
 protected:
  // GTEST_SKIP in SetUp also keeps the test body from running, so no test reaches Python or Run
  // without numpy.
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  // The script is appended to the data code, so it can use n, X, U, out and lower directly. The
  // chdir comes first because d.csv must land in the folder from which the program opens it.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() +
                                                            "')\n" + kMomentData + script));
  }
  // Python("") is called only to write d.csv, and its numbers are dropped; without it OPEN DATA
  // would have no file. The status is tested with EXPECT, not ASSERT, because this function
  // returns a value and the caller still needs the output.
  ProgramResult Run(const std::string& body, int status = 0) {
    Python("");
    ProgramResult r = folder_.Run(std::string(kMomentLoad) + body);
    EXPECT_EQ(r.status, status) << r.errors << r.output;
    return r;
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

// Plain VCV divides uncentred cross products by the number of entries. With CENTER on entries 2 to
// 79 the means of those 78 rows are taken out first and the divisor is 78, hence the slice
// U[1:79]. Listing u1 twice gives a matrix with two equal rows, whose determinant is 0.
TEST_F(CrossMomentTest, VcvCovariancesAndLogDeterminants) {
  const ProgramResult r = Run(
      "VCV\n# u1 u2 x1\n"
      "DISPLAY \"raw\" *.################ %SIGMA(1,1) %SIGMA(2,1) %SIGMA(2,2) %SIGMA(3,1) %SIGMA(3,2) %SIGMA(3,3) "
      "%LOGDET %NOBS %NVAR\n"
      "VCV(CENTER,NOPRINT,MATRIX=m) 2 79\n# u1 u2\n"
      "DISPLAY \"centred\" *.################ m(1,1) m(2,1) m(2,2) %LOGDET %MEANV(1) %MEANV(2) %NOBS\n"
      "VCV(NOPRINT)\n# u1 u1\n"
      "DISPLAY \"singular\" %LOGDET\n");
  const std::vector<double> want = Python(
      "A = np.column_stack([u1, u2, x1])\n"
      "V = A.T @ A / n\n"
      "B = U[1:79]\n"
      "m = B.mean(axis=0)\n"
      "C = (B - m).T @ (B - m) / 78\n"
      "out(lower(V), np.linalg.slogdet(V)[1], n, 3, lower(C), np.linalg.slogdet(C)[1], m, 78)\n");
  // The order follows the out call: six lower-triangle elements row by row, log determinant and
  // two counts, then the seven centred numbers, 16 in all.
  std::vector<double> got = TaggedNumbers(r.output, "raw");
  const std::vector<double> centred = TaggedNumbers(r.output, "centred");
  got.insert(got.end(), centred.begin(), centred.end());
  ExpectAllNear(got, want, 1e-11, 1e-13, r.output);
  const std::vector<double> singular = TaggedNumbers(r.output, "singular");
  // The size must be known to be 1 before element 0 is read. A log determinant of a singular
  // matrix has to come back as NaN, not as a large negative number left by rounding.
  ASSERT_EQ(singular.size(), 1u) << r.output;
  EXPECT_TRUE(std::isnan(singular[0])) << r.output;
  EXPECT_TRUE(Has(r, "Covariance\\Correlation Matrix")) << r.output;
}

// The statistic is the absolute difference of the two log determinants times the entry count less
// MCORR, here 80 - 3 = 77. DEGREES does not enter it; it only sets the chi-square distribution
// used for the significance level.
TEST_F(CrossMomentTest, RatioComparesLogDeterminantsWithTheCorrectedCount) {
  const ProgramResult r = Run(
      "RATIO(DEGREES=3,MCORR=3)\n# u1 u2\n# x1 u2\n"
      "DISPLAY \"ratio\" *.################ %CDSTAT %SIGNIF %NOBS %NDFTEST %NVAR\n"
      "RATIO(DEGREES=0,NOPRINT)\n# u1 u2\n# x1 u2\n"
      "DISPLAY \"zero\" %CDSTAT %SIGNIF\n");
  const std::vector<double> want = Python(
      "from math import exp, sqrt, pi, erfc\n"
      "l1 = np.linalg.slogdet(U.T @ U / n)[1]\n"
      "B = np.column_stack([x1, u2])\n"
      "l2 = np.linalg.slogdet(B.T @ B / n)[1]\n"
      "s = abs(l1 - l2) * (n - 3)\n"
      // chi-square(3) tail in closed form.
      "p = erfc(sqrt(s / 2)) + sqrt(2 * s / pi) * exp(-s / 2)\n"
      "out(s, p, n, 3, 2)\n");
  ExpectAllNear(TaggedNumbers(r.output, "ratio"), want, 1e-10, 1e-13, r.output);
  EXPECT_TRUE(Has(r, "Chi-Squared(3)=")) << r.output;
  EXPECT_TRUE(Has(r, "## 210")) << r.output;  // DEGREES 0: a warning, and no statistic
  // Only the presence of two numbers is required, not their values. That the line was printed at
  // all, with status 0, shows that the warning let the program run on.
  const std::vector<double> zero = TaggedNumbers(r.output, "zero");
  ASSERT_EQ(zero.size(), 2u) << r.output;
}

// The dependent variable y has to be in the CMOM list, since LINREG(CMOMENT) takes its cross
// products from there too. Both regressions cover entries 3 to 77, which are 75 rows; any
// difference in range would show in %NOBS and in the coefficients.
TEST_F(CrossMomentTest, LinregFromSavedCrossMomentsEqualsLinregOnTheData) {
  const ProgramResult r = Run(
      "LINREG(NOPRINT) y 3 77\n# CONSTANT x1 x2\n"
      "DISPLAY \"data\" *.################ %BETA(1) %BETA(2) %BETA(3) %STDERRS(2) %RSS %NOBS\n"
      "CMOM 3 77\n# CONSTANT x1 x2 y\n"
      "LINREG(CMOMENT,NOPRINT) y\n# CONSTANT x1 x2\n"
      "DISPLAY \"cmom\" *.################ %BETA(1) %BETA(2) %BETA(3) %STDERRS(2) %RSS %NOBS\n"
      "DISPLAY \"sums\" *.################ %MEANV(2) %NCMOM %CMOM(2,2)\n");
  const std::vector<double> data = TaggedNumbers(r.output, "data");
  ExpectAllNear(TaggedNumbers(r.output, "cmom"), data, 1e-11, 1e-13, r.output);
  // Entries 3 to 77 are the slice [2:77]. The expected values are plain sums, not divided by 75,
  // and %NCMOM counts all four listed variables including the constant and y.
  const std::vector<double> want = Python("out(x1[2:77].sum(), 4, (x1[2:77] ** 2).sum())\n");
  ExpectAllNear(TaggedNumbers(r.output, "sums"), want, 1e-12, 1e-13, r.output);
}

// The products are summed over entries without division by n. With several residual series the
// regressors run fastest inside each series, so with two regressors row 3 belongs to u2 times the
// constant and s3(4,2) is S3[3, 1] in numpy's count from 0.
TEST_F(CrossMomentTest, McovMiddleMatricesOfOneAndSeveralResidualSeries) {
  const ProgramResult r = Run(
      "MCOV(RMATRIX=s1) / u1\n# CONSTANT x1\n"
      "DISPLAY \"one\" *.################ s1(1,1) s1(2,1) s1(2,2) %NOBS\n"
      "MCOV(LAGS=2,LWINDOW=NEWEYWEST,RMATRIX=s2) / u1\n# CONSTANT x1\n"
      "DISPLAY \"hac\" *.################ s2(1,1) s2(2,1) s2(2,2)\n"
      "MCOV(RMATRIX=s3) / u1 u2\n# CONSTANT x1\n"
      "DISPLAY \"system\" *.################ s3(1,1) s3(3,1) s3(4,2) s3(4,4) s3(3,2)\n"
      "MCOV(NOSQUARE) / u1\n# CONSTANT x1\n"
      "DISPLAY \"linear\" *.################ %CMOM(1,1) %CMOM(2,1) %CMOM(2,2)\n");
  // The lag weights are 1 - k / (2 + 1), which gives 2/3 and 1/3 for LAGS=2. Adding G and its
  // transpose keeps S2 symmetric. S4 uses the residual to the first power, as NOSQUARE does, and
  // is compared with %CMOM.
  const std::vector<double> want = Python(
      "Z = X[:, :2]\n"
      "g = Z * u1[:, None]\n"
      "S1 = g.T @ g\n"
      "S2 = S1.copy()\n"
      "for k, w in ((1, 2 / 3), (2, 1 / 3)):\n"
      "    G = g[k:].T @ g[:-k]\n"
      "    S2 += w * (G + G.T)\n"
      "m = np.column_stack([Z * u1[:, None], Z * u2[:, None]])\n"
      "S3 = m.T @ m\n"
      "S4 = (Z * u1[:, None]).T @ Z\n"
      "out(lower(S1), n, lower(S2), S3[0, 0], S3[2, 0], S3[3, 1], S3[3, 3], S3[2, 1], lower(S4))\n");
  std::vector<double> got;
  for (const char* tag : {"one", "hac", "system", "linear"}) {
    const std::vector<double> part = TaggedNumbers(r.output, tag);
    got.insert(got.end(), part.begin(), part.end());
  }
  ExpectAllNear(got, want, 1e-11, 1e-13, r.output);
}

TEST_F(CrossMomentTest, RefusalsStopTheProgram) {
  struct Case {
    const char* program;
    const char* message;
  };
  // The second and third cases leave out a regressor and the dependent variable in turn, so both
  // kinds of lookup in the saved moments are exercised. The blank after 1402 ends the number, so a
  // longer message number cannot match.
  const Case cases[] = {
      {"CMOM(CENTER)\n# CONSTANT x1 y\nLINREG(CMOMENT) y\n# CONSTANT x1\n", "## 1402 "},
      {"CMOM\n# CONSTANT x1 y\nLINREG(CMOMENT) y\n# CONSTANT x1 x2\n", "## 1405 X2 is not among the saved"},
      {"CMOM\n# CONSTANT x1 x2\nLINREG(CMOMENT) y\n# CONSTANT x1\n", "## 1405 Y is not among the saved"},
      {"RATIO(DEGREES=1)\n# u1 u2\n# x1\n", "## 1211 The two lists must be equally long: the first has 2"},
      {"MCOV(NOSQUARE,LAGS=2) / u1\n# CONSTANT x1\n", "## 209 LAGS cannot be used together with NOSQUARE"},
  };
  for (const Case& c : cases) {
    // Run prefixes the load statements and expects status 1 here, so a message that is printed
    // without stopping the program still fails the test.
    const ProgramResult r = Run(c.program, 1);
    EXPECT_TRUE(Has(r, c.message)) << c.program << "\n" << r.output;
  }
}

}  // namespace
