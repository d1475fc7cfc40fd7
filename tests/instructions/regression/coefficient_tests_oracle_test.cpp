// CDF, TEST, EXC.., SUM.., RESTRICT, MRESTRICT and PRJ run as programs
// after a least-squares fit on data numpy writes; statistics checked
// against numpy's algebra and scipy's distributions computed by the test.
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

// 80 entries, three regressors; the oracle's least squares of y on
// (1, x1, x2, x3): b, V = (X'X)^-1, s2 = RSS / 76.
const char kCoefficientData[] =
    "rs = np.random.RandomState(4012)\n"
    "n = 80\n"
    "x1 = rs.normal(0.0, 1.0, n)\n"
    "x2 = rs.normal(2.0, 1.5, n)\n"
    "x3 = rs.uniform(-1.0, 1.0, n)\n"
    "y = 1.0 + 0.6 * x1 + 0.35 * x2 + 0.05 * x3 + rs.normal(0.0, 0.8, n)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x1,x2,x3,y\\n')\n"
    "    for r in zip(x1, x2, x3, y): f.write(','.join(map(repr, r)) + '\\n')\n"
    "X = np.column_stack([np.ones(n), x1, x2, x3])\n"
    "V = np.linalg.inv(X.T @ X)\n"
    "b = V @ X.T @ y\n"
    "e = y - X @ b\n"
    "s2 = e @ e / 76\n"
    "def wald(R, r):\n"
    "    d = R @ b - r\n"
    "    return d @ np.linalg.solve(R @ V @ R.T, d) / s2\n"
    "def out(*v): print(*map(repr, v))\n";

const char kCoefficientLoad[] =
    "ALLOCATE 80\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 80 X1 X2 X3 Y\n"
    "LINREG(NOPRINT) y\n"
    "# CONSTANT x1 x2 x3\n";

class CoefficientTestsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
  }
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython(
        "import os, numpy as np\nfrom scipy import stats\nos.chdir('" + folder_.path() + "')\n" + kCoefficientData + script));
  }
  ProgramResult Run(const std::string& body, int status = 0) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kCoefficientLoad) + body);
    EXPECT_EQ(r.status, status) << r.errors << r.output;
    return r;
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

TEST_F(CoefficientTestsTest, CdfLevelsEqualScipy) {
  const ProgramResult r = Run(
      "CDF NORMAL -1.96\n"
      "DISPLAY \"normal-\" *.################ %CDSTAT %SIGNIF\n"
      "CDF NORMAL 1.96\n"
      "DISPLAY \"normal+\" *.################ %SIGNIF\n"
      "CDF FTEST 3.2 4 50\n"
      "DISPLAY \"ftest\" *.################ %SIGNIF %NDFTEST\n"
      "CDF(TITLE=\"Student\") TTEST -2.1 30\n"
      "DISPLAY \"ttest\" *.################ %SIGNIF %NDFTEST\n"
      "CDF CHISQUARED 7.5 3\n"
      "DISPLAY \"chisqr\" *.################ %SIGNIF %NDFTEST\n");
  const std::vector<double> want = Python(
      "out(-1.96, 2 * stats.norm.sf(1.96), 2 * stats.norm.sf(1.96), stats.f.sf(3.2, 4, 50), 4,\n"
      "    2 * stats.t.sf(2.1, 30), 30, stats.chi2.sf(7.5, 3), 3)\n");
  std::vector<double> got;
  for (const char* tag : {"normal-", "normal+", "ftest", "ttest", "chisqr"}) {
    const std::vector<double> part = TaggedNumbers(r.output, tag);
    got.insert(got.end(), part.begin(), part.end());
  }
  ExpectAllNear(got, want, 1e-11, 1e-14, r.output);
  EXPECT_TRUE(Has(r, "Normal Statistic =   -1.960000 with Significance Level 0.04999579")) << r.output;
  EXPECT_TRUE(Has(r, "F(4,50)=      3.20000 with Significance Level 0.02043014")) << r.output;
  EXPECT_TRUE(Has(r, "\nStudent\nt(30)=  -2.100000 with Significance Level 0.04424247")) << r.output;
  EXPECT_TRUE(Has(r, "Chi-Squared(3)=      7.500000 with Significance Level 0.05755845")) << r.output;
}

TEST_F(CoefficientTestsTest, WaldTestsOfCoefficientsEqualNumpy) {
  const ProgramResult r = Run(
      "TEST(ZEROS)\n"
      "# 3 4\n"
      "DISPLAY \"pair\" *.################ %CDSTAT %SIGNIF %NDFTEST\n"
      "TEST(ZEROS,FORM=CHISQUARED)\n"
      "# 3 4\n"
      "DISPLAY \"chisquared\" *.################ %CDSTAT %SIGNIF\n"
      "TEST(ZEROS)\n"
      "# 2\n"
      "DISPLAY \"single\" *.################ %CDSTAT %SIGNIF\n"
      "TEST(ZEROS)\n"
      "# 3 3\n"
      "DISPLAY \"redundant\" *.################ %CDSTAT %NDFTEST\n"
      "TEST\n"
      "# 2 3\n"
      "# 0.5 0.25\n"
      "DISPLAY \"values\" *.################ %CDSTAT\n"
      "COMPUTE [VECTOR] h = ||%NA, 0.5, %NA, 0.0||\n"
      "TEST(VECTOR=h,ALL)\n"
      "DISPLAY \"vector\" *.################ %CDSTAT %NDFTEST\n"
      "EXCLUDE\n"
      "# x3\n"
      "DISPLAY \"exclude\" *.################ %CDSTAT\n");
  const std::vector<double> want = Python(
      "R = np.array([[0, 0, 1.0, 0], [0, 0, 0, 1.0]])\n"
      "w = wald(R, np.zeros(2))\n"
      "se = np.sqrt(s2 * np.diag(V))\n"
      "t1, t2, t3 = b[1] / se[1], b[2] / se[2], b[3] / se[3]\n"
      "R2 = np.array([[0, 1.0, 0, 0], [0, 0, 1.0, 0]])\n"
      "wv = wald(R2, np.array([0.5, 0.25])) / 2\n"
      "R4 = np.array([[0, 1.0, 0, 0], [0, 0, 0, 1.0]])\n"
      "w4 = wald(R4, np.array([0.5, 0.0])) / 2\n"
      "out(w / 2, stats.f.sf(w / 2, 2, 76), 2, w, stats.chi2.sf(w, 2), t1 ** 2, 2 * stats.t.sf(abs(t1), 76),\n"
      "    t2 ** 2, 1, wv, w4, 2, t3 ** 2)\n");
  std::vector<double> got;
  for (const char* tag : {"pair", "chisquared", "single", "redundant", "values", "vector", "exclude"}) {
    const std::vector<double> part = TaggedNumbers(r.output, tag);
    got.insert(got.end(), part.begin(), part.end());
  }
  ExpectAllNear(got, want, 1e-9, 1e-14, r.output);
  EXPECT_TRUE(Has(r, "F(2,76)=")) << r.output;
  EXPECT_TRUE(Has(r, "Chi-Squared(2)=")) << r.output;
  EXPECT_TRUE(Has(r, "t(76)=")) << r.output;
  EXPECT_TRUE(Has(r, " or F(1,76)=")) << r.output;
  EXPECT_TRUE(Has(r, "## 1213 The hypotheses have rank 1, fewer than their number 2")) << r.output;
  EXPECT_TRUE(Has(r, "Null Hypothesis : The Following Coefficients Are Zero\nX3")) << r.output;
}

TEST_F(CoefficientTestsTest, SumsOfCoefficientsAndTheirFunctionsEqualNumpy) {
  const ProgramResult r = Run(
      "SUMMARIZE\n"
      "# x1 x2\n"
      "DISPLAY \"sum\" *.################ %SUMLC %VARLC %CDSTAT %SIGNIF\n"
      "DECLARE VECTOR g\n"
      "SUMMARIZE(DERIVES=g) %BETA(2)*%BETA(3)\n"
      "DISPLAY \"product\" *.################ %SUMLC %VARLC g(1) g(2) g(3) g(4)\n"
      "SUMMARIZE(NUMERICAL) %BETA(2)*%BETA(3)\n"
      "DISPLAY \"numerical\" *.################ %SUMLC %VARLC\n"
      "COMPUTE [VECTOR] c = ||1.0, 0.0, 2.0, -1.0||\n"
      "SUMMARIZE(VECTOR=c,FORM=CHISQUARED,NOPRINT)\n"
      "DISPLAY \"weights\" *.################ %SUMLC %VARLC %SIGNIF\n");
  const std::vector<double> want = Python(
      "g = np.array([0, 1.0, 1.0, 0])\n"
      "gp = np.array([0, b[2], b[1], 0])\n"
      "c = np.array([1.0, 0, 2.0, -1.0])\n"
      "vc = s2 * c @ V @ c\n"
      "tc = (c @ b) / np.sqrt(vc)\n"
      "v = s2 * g @ V @ g\n"
      "t = (b[1] + b[2]) / np.sqrt(v)\n"
      "out(b[1] + b[2], v, t, 2 * stats.t.sf(abs(t), 76), b[1] * b[2], s2 * gp @ V @ gp, *gp,\n"
      "    b[1] * b[2], s2 * gp @ V @ gp, c @ b, vc, stats.chi2.sf(tc * tc, 1))\n");
  std::vector<double> got;
  for (const char* tag : {"sum", "product", "numerical", "weights"}) {
    const std::vector<double> part = TaggedNumbers(r.output, tag);
    got.insert(got.end(), part.begin(), part.end());
  }
  // The numerical gradient is a central difference: within 1e-6.
  ASSERT_EQ(got.size(), want.size()) << r.output;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const double tolerance = i == 10 || i == 11 ? 1e-6 : 1e-9;
    EXPECT_NEAR(got[i], want[i], tolerance * std::fabs(want[i]) + 1e-14) << "value " << i << "\n" << r.output;
  }
  EXPECT_TRUE(Has(r, "Summary of Linear Combination of Coefficients\n\nX1\nX2\n")) << r.output;
  EXPECT_TRUE(Has(r, "Summary of Function of Coefficients\n\nValue")) << r.output;
  EXPECT_TRUE(Has(r, "Standard Error  ")) << r.output;
}

TEST_F(CoefficientTestsTest, RestrictedRegressionEqualsRestrictedLeastSquares) {
  const ProgramResult r = Run(
      "COMPUTE [RECTANGULAR] rm = ||0.0, 1.0, 1.0, 0.0||\n"
      "COMPUTE [VECTOR] rv = ||1.0||\n"
      "MRESTRICT(NOPRINT) 1 rm rv\n"
      "DISPLAY \"mrestrict\" *.################ %CDSTAT %SIGNIF\n"
      "RESTRICT(CREATE) 1 rres\n"
      "# 2 3\n"
      "# 1 1 1\n"
      "DISPLAY \"restrict\" *.################ %CDSTAT\n"
      "DISPLAY \"beta\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4)\n"
      "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4)\n"
      "DISPLAY \"resid\" *.################ rres(1) rres(80)\n"
      "DISPLAY \"sum\" *.################ %BETA(2)+%BETA(3)\n"
      "DISPLAY \"ndf\" %NDF\n");
  const std::vector<double> want = Python(
      "R = np.array([[0, 1.0, 1.0, 0]])\n"
      "r = np.array([1.0])\n"
      "f = wald(R, r)\n"
      "A = R @ V @ R.T\n"
      "br = b - V @ R.T @ np.linalg.solve(A, R @ b - r)\n"
      "er = y - X @ br\n"
      "s2r = er @ er / 77\n"
      "Vr = V - V @ R.T @ np.linalg.solve(A, R @ V)\n"
      "ser = np.sqrt(np.maximum(s2r * np.diag(Vr), 0))\n"
      "out(f, stats.f.sf(f, 1, 76), f, *br, *ser, er[0], er[79], 1.0)\n");
  std::vector<double> got;
  for (const char* tag : {"mrestrict", "restrict", "beta", "se", "resid", "sum"}) {
    const std::vector<double> part = TaggedNumbers(r.output, tag);
    got.insert(got.end(), part.begin(), part.end());
  }
  ExpectAllNear(got, want, 1e-9, 1e-14, r.output);
  EXPECT_EQ(TaggedNumbers(r.output, "ndf"), (std::vector<double>{77})) << r.output;
  EXPECT_TRUE(Has(r, "Linear Model - Estimation by Restricted Regression")) << r.output;
  EXPECT_TRUE(Has(r, "Degrees of Freedom                         77")) << r.output;
}

// The restricted fit is a least-squares fit: its report carries the
// statistics block of the working copy, with R-squared, the regression F
// (of the 2 slopes left free) and the Gaussian likelihood of the
// restricted residuals, whether the restriction came on cards or as
// matrices.
TEST_F(CoefficientTestsTest, RestrictedRegressionReportsItsRSquaredFAndLikelihood) {
  const std::vector<double> want = Python(
      "R = np.array([[0, 1.0, 1.0, 0]])\n"
      "r = np.array([1.0])\n"
      "br = b - V @ R.T @ np.linalg.solve(R @ V @ R.T, R @ b - r)\n"
      "er = y - X @ br\n"
      "rss = er @ er\n"
      "tss = ((y - y.mean()) ** 2).sum()\n"
      "r2 = 1 - rss / tss\n"
      "rbar2 = 1 - (rss / 77) / (tss / 79)\n"
      "f = 77 * r2 / ((1 - r2) * 2)\n"
      "logl = -40 * (1 + np.log(2 * np.pi) + np.log(rss / 80))\n"
      "out(r2, rbar2, f, stats.f.sf(f, 2, 77), logl)\n");
  for (const char* restriction : {"RESTRICT(CREATE) 1\n# 2 3\n# 1 1 1\n",
                                  "COMPUTE [RECTANGULAR] rm = ||0.0, 1.0, 1.0, 0.0||\n"
                                  "COMPUTE [VECTOR] rv = ||1.0||\nMRESTRICT(CREATE) 1 rm rv\n"}) {
    SCOPED_TRACE(restriction);
    const ProgramResult r = Run(std::string(restriction) +
                                "DISPLAY \"stats\" *.################ %RSQUARED %RBARSQ %FSTAT %FSIGNIF %LOGL\n");
    ExpectAllNear(TaggedNumbers(r.output, "stats"), want, 1e-9, 1e-14, r.output);
    for (const char* row : {"Centered R^2", "R-Bar^2", "Regression F(2,77)", "Significance Level of F", "Log Likelihood"})
      EXPECT_TRUE(Has(r, row)) << row << "\n" << r.output;
  }
}

TEST_F(CoefficientTestsTest, ProjectionStandardErrorsAndDistributionsEqualNumpy) {
  const ProgramResult r = Run(
      "PRJ(STDERRS=sd,XVX=q,CDF=p) fit 1 80\n"
      "DISPLAY \"prj\" *.################ fit(1) fit(80) sd(1) sd(80) q(7) p(5)\n"
      "PRJ(DIST=LOGIT,CDF=pl,DENSITY=dl,SCALE=2.0) fit\n"
      "DISPLAY \"logit\" *.################ fit(3) pl(3) dl(3)\n"
      "COMPUTE [VECTOR] x0 = ||1.0, %NA, 0.5, 0.25||\n"
      "PRJ(XVECTOR=x0)\n"
      "DISPLAY \"point\" *.################ x0(2) %MEANV(2) %MEANV(3) %PRJFIT %PRJSTDERR %PRJCDF\n");
  const std::vector<double> want = Python(
      "z = X @ b\n"
      "q = np.einsum('ij,jk,ik->i', X, V, X)\n"
      "sd = np.sqrt(s2 * q + s2)\n"
      "v = z[2] / 2\n"
      "F = 1 / (1 + np.exp(-v))\n"
      "x0 = np.array([1.0, x1.mean(), 0.5, 0.25])\n"
      "f0 = x0 @ b\n"
      "out(z[0], z[79], sd[0], sd[79], q[6], stats.norm.cdf(z[4]), v, F, F * (1 - F),\n"
      "    x1.mean(), x1.mean(), x2.mean(), f0, np.sqrt(s2 * x0 @ V @ x0 + s2), stats.norm.cdf(f0))\n");
  std::vector<double> got;
  for (const char* tag : {"prj", "logit", "point"}) {
    const std::vector<double> part = TaggedNumbers(r.output, tag);
    got.insert(got.end(), part.begin(), part.end());
  }
  ExpectAllNear(got, want, 1e-10, 1e-14, r.output);
}

TEST_F(CoefficientTestsTest, ReplacedCoefficientsAndTheSignOfOneRestriction) {
  const ProgramResult r = Run(
      "RESTRICT(REPLACE,PRINT) 1\n"
      "# 4\n"
      "# 1 0.0\n"
      "DISPLAY \"replaced\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %CDSTAT\n");
  const std::vector<double> want = Python(
      "R = np.array([[0, 0, 0, 1.0]])\n"
      "A = R @ V @ R.T\n"
      "br = b - V @ R.T @ np.linalg.solve(A, R @ b)\n"
      "out(*br, wald(R, np.zeros(1)))\n");
  ExpectAllNear(TaggedNumbers(r.output, "replaced"), want, 1e-9, 1e-14, r.output);
  // The t carries the sign of r - Rb: negative for a positive estimate.
  EXPECT_TRUE(Has(r, "t(76)=  -0.6130")) << r.output;
  EXPECT_TRUE(Has(r, "Linear Model - Estimation by Restricted Regression")) << r.output;
  EXPECT_FALSE(Has(r, "T-Stat")) << r.output;
}

// Each program stops at its error: the number and the status.
TEST_F(CoefficientTestsTest, ErrorsStopTheInstruction) {
  struct Case {
    const char* program;
    const char* message;
  };
  const Case cases[] = {
      {"CDF TTEST 2.0\n", "## 403 CDF TTEST"},
      {"CDF XYZZY 2.0 3\n", "## 404 XYZZY"},
      {"TEST(ZEROS)\n# 2 9\n", "## 1411 Coefficient number 9"},
      {"RESTRICT 0\n", "## 1502 restrictions parameter = 0"},
      {"EXCLUDE\n# x1{1}\n", "## 1404 X1{1}"},
      {"DECLARE MODEL m\nDECLARE EQUATION e\nCOMPUTE e = %MODELEQN(m,1)\n", "## 803 Equation %MODELEQN()"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Run(c.program, 1);
    EXPECT_TRUE(Has(r, c.message)) << c.program << "\n" << r.output;
  }
  Python("");
  const ProgramResult none = folder_.Run("COMPUTE [RECTANGULAR] rm = ||0.0, 1.0||\nMRESTRICT 1 rm\n");
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(Has(none, "## 1401")) << none.output;
}

}  // namespace
