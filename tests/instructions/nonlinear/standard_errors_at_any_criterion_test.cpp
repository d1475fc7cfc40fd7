// The estimates and standard errors of the BFGS searches (MAXIMIZE, FIND,
// NLLS with constraints) do not depend on how tightly the search
// converged: at the default criterion the estimates hold seven digits and
// the standard errors, those of the Hessian at the estimates, six; at 1e-12
// the search converges to the same. Checked against closed forms and
// statsmodels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::PythonInFolder;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// The criteria each case runs at: the default and one far tighter than
// the steps' differences can resolve.
const char* const kSearchCriteria[] = {"", ",CVCRIT=1e-12"};

// 100 normal draws (mean 2, standard deviation 1.5) and a Poisson count
// with an exposure, written by numpy with fixed seeds.
const char kSamplesCsv[] =
    "rs = np.random.RandomState(9)\n"
    "y = 2.0 + 1.5 * rs.standard_normal(100)\n"
    "x = rs.uniform(-1.0, 1.0, 100)\n"
    "exposure = rs.uniform(0.5, 3.0, 100)\n"
    "k = rs.poisson(exposure * np.exp(0.3 + 0.8 * x))\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('y,x,exposure,k\\n')\n"
    "    for r in zip(y, x, exposure, k): f.write(','.join(map(repr, map(float, r))) + '\\n')\n";

const char kReadSamples[] =
    "ALLOCATE 100\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 100 y x exposure k\n";

class StandardErrorsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "statsmodels"})) GTEST_SKIP() << "no python3 with numpy and statsmodels";
    PythonInFolder(folder_, kSamplesCsv);
  }
  std::vector<double> Python(const std::string& script) { return PythonInFolder(folder_, kSamplesCsv + script); }
  ProgramResult Run(const std::string& body, const char* read = kReadSamples) {
    ProgramResult r = folder_.Run(std::string(read) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

// The normal likelihood in its mean and standard deviation: at the
// estimates the Hessian gives sigma/sqrt(n) and sigma/sqrt(2n) exactly.
TEST_F(StandardErrorsTest, NormalMeanAndDeviationByMaximizeAndFind) {
  const std::vector<double> closed =
      Python("s = np.sqrt(np.mean((y - y.mean())**2))\nprint(y.mean(), s, s / 10.0, s / np.sqrt(200.0))\n");
  ASSERT_EQ(closed.size(), 4u);
  for (const char* criterion : kSearchCriteria) {
    const ProgramResult r = Run(
        "NONLIN mu sigma\n"
        "FRML logl = -0.5*log(2*%PI) - log(sigma) - 0.5*((y - mu)/sigma)**2\n"
        "COMPUTE mu = 0.0, sigma = 1.0\n"
        "MAXIMIZE(METHOD=BFGS" + std::string(criterion) + ") logl\n"
        "DISPLAY \"max\" *.############ %BETA(1) %BETA(2) %STDERRS(1) %STDERRS(2) %CONVERGED\n"
        // The same likelihood in the sums of y and y squared.
        "STATISTICS(NOPRINT) y\n"
        "COMPUTE s1 = 100*%MEAN, s2 = 99*%VARIANCE + 100*%MEAN**2\n"
        "COMPUTE mu = 0.0, sigma = 1.0\n"
        "FIND(METHOD=BFGS,STDERRS,NOPRINT" + criterion + ") MIN "
        "100*log(sigma) + (s2 - 2*mu*s1 + 100*mu**2)/(2*sigma**2)\n"
        "END FIND\n"
        "DISPLAY \"find\" *.############ %BETA(1) %BETA(2) %STDERRS(1) %STDERRS(2) %CONVERGED\n");
    for (const char* tag : {"max", "find"}) {
      const std::vector<double> got = TaggedNumbers(r.output, tag);
      ASSERT_EQ(got.size(), 5u) << tag << criterion << "\n" << r.output;
      ExpectAllNear({got[0], got[1]}, {closed[0], closed[1]}, 1e-7, 0, std::string(tag) + criterion + " estimates");
      ExpectAllNear({got[2], got[3]}, {closed[2], closed[3]}, 1e-6, 0, std::string(tag) + criterion + " errors");
      EXPECT_EQ(got[4], 1.0) << tag << criterion << "\n" << r.output;
    }
    EXPECT_FALSE(Has(r, "LOW ITERATION COUNT")) << r.output;
    EXPECT_FALSE(Has(r, "## 3210")) << r.output;
  }
}

// A Poisson count with an exposure: the standard errors of statsmodels'
// GLM with the log exposure as offset (for the canonical link its
// information is the Hessian), and with ROBUSTERRORS its HC0 sandwich.
TEST_F(StandardErrorsTest, PoissonWithOffsetAgreesWithStatsmodels) {
  const std::vector<double> want = Python(
      "import statsmodels.api as sm\n"
      "X = sm.add_constant(x)\n"
      "m = sm.GLM(k, X, family=sm.families.Poisson(), offset=np.log(exposure))\n"
      "f = m.fit(tol=1e-12)\n"
      "h = m.fit(tol=1e-12, cov_type='HC0')\n"
      "print(*map(repr, np.concatenate([f.params, f.bse, h.bse])))\n");
  ASSERT_EQ(want.size(), 6u);
  for (const char* criterion : kSearchCriteria) {
    const ProgramResult r = Run(
        "NONLIN b0 b1\n"
        "FRML pl = k*(b0 + b1*x + log(exposure)) - exposure*exp(b0 + b1*x)\n"
        "COMPUTE b0 = 0.0, b1 = 0.0\n"
        "MAXIMIZE(NOPRINT" + std::string(criterion) + ") pl\n"
        "DISPLAY \"plain\" *.############ %BETA(1) %BETA(2) %STDERRS(1) %STDERRS(2) %CONVERGED\n"
        "COMPUTE b0 = 0.0, b1 = 0.0\n"
        "MAXIMIZE(ROBUSTERRORS,NOPRINT" + criterion + ") pl\n"
        "DISPLAY \"robust\" *.############ %STDERRS(1) %STDERRS(2)\n");
    const std::vector<double> plain = TaggedNumbers(r.output, "plain"), robust = TaggedNumbers(r.output, "robust");
    ASSERT_EQ(plain.size(), 5u) << criterion << "\n" << r.output;
    ASSERT_EQ(robust.size(), 2u) << criterion << "\n" << r.output;
    ExpectAllNear({plain[0], plain[1]}, {want[0], want[1]}, 1e-7, 0, std::string("coefficients") + criterion);
    ExpectAllNear({plain[2], plain[3]}, {want[2], want[3]}, 1e-6, 0, std::string("errors") + criterion);
    EXPECT_EQ(plain[4], 1.0) << criterion << "\n" << r.output;
    ExpectAllNear(robust, {want[4], want[5]}, 1e-6, 0, std::string("robust errors") + criterion);
  }
}

// The gamma likelihood of the 272 waiting times of R's faithful: its
// shape and rate are correlated at -0.99, so one-sided differences leave
// the point where they vanish four digits from the optimum; the closed
// form solves log(a) - digamma(a) = log(mean) - mean(log w), b = a / mean,
// with the information n [[trigamma(a), -1/b], [-1/b, a/b^2]]. MAXIMIZE in
// the rate and in the scale form (whose BFGS approximation is far off when
// the search first stops), and FIND on the sufficient statistics.
TEST_F(StandardErrorsTest, GammaShapeAndRateToTheClosedForm) {
  folder_.Write("faithful.csv", testsupport::FixtureWithoutComments("tests/instructions/nonlinear/data/faithful_waiting.csv"));
  const std::vector<double> closed = Python(
      "from scipy import optimize, special\n"
      "w = np.loadtxt('faithful.csv', skiprows=1)\n"
      "n = len(w)\n"
      "c = np.log(w.mean()) - np.log(w).mean()\n"
      "a = optimize.brentq(lambda a: np.log(a) - special.digamma(a) - c, 1.0, 1000.0, xtol=1e-14, rtol=1e-15)\n"
      "b = a / w.mean()\n"
      "info = n * np.array([[special.polygamma(1, a), -1.0 / b], [-1.0 / b, a / b**2]])\n"
      "V = np.linalg.inv(info)\n"
      "# The scale form: s = 1/b, its variance by the delta method.\n"
      "print(a, b, np.sqrt(V[0, 0]), np.sqrt(V[1, 1]), 1.0 / b, np.sqrt(V[1, 1]) / b**2)\n");
  ASSERT_EQ(closed.size(), 6u);
  const char kReadFaithful[] =
      "ALLOCATE 272\n"
      "OPEN DATA faithful.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 272 waiting\n"
      "SET w = waiting\n"
      "STATISTICS(NOPRINT) w\n"
      "COMPUTE s1 = 272*%MEAN\n"
      "SET lw = LOG(w)\n"
      "STATISTICS(NOPRINT) lw\n"
      "COMPUTE slog = 272*%MEAN\n"
      "NONLIN a b\n";
  for (const char* criterion : kSearchCriteria) {
    const std::string c = criterion;
    const ProgramResult r = Run(
        "FRML rate = a*LOG(b) - %LNGAMMA(a) + (a-1)*LOG(w) - b*w\n"
        "COMPUTE a = 1.0, b = 1.0\n"
        "MAXIMIZE(NOPRINT" + c + ") rate\n"
        "DISPLAY \"rate\" *.############ a b %STDERRS(1) %STDERRS(2) %CONVERGED\n"
        "FRML scale = -a*LOG(b) - %LNGAMMA(a) + (a-1)*LOG(w) - w/b\n"
        "COMPUTE a = 1.0, b = 1.0\n"
        "MAXIMIZE(NOPRINT" + c + ") scale\n"
        "DISPLAY \"scale\" *.############ a b %STDERRS(1) %STDERRS(2) %CONVERGED\n"
        "COMPUTE a = 1.0, b = 1.0\n"
        "FIND(METHOD=BFGS,STDERRS,NOPRINT" + c + ") MAX 272*(a*LOG(b) - %LNGAMMA(a)) + (a-1)*slog - b*s1\n"
        "END FIND\n"
        "DISPLAY \"find\" *.############ a b %STDERRS(1) %STDERRS(2) %CONVERGED\n",
        kReadFaithful);
    for (const char* tag : {"rate", "scale", "find"}) {
      const std::vector<double> got = TaggedNumbers(r.output, tag);
      ASSERT_EQ(got.size(), 5u) << tag << c << "\n" << r.output;
      const bool scale = std::string(tag) == "scale";
      const double b = scale ? closed[4] : closed[1], seB = scale ? closed[5] : closed[3];
      ExpectAllNear({got[0], got[1]}, {closed[0], b}, 1e-7, 0, tag + c + " estimates");
      ExpectAllNear({got[2], got[3]}, {closed[2], seB}, 1e-6, 0, tag + c + " errors");
      EXPECT_EQ(got[4], 1.0) << tag << c << "\n" << r.output;
    }
  }
}

// With a constraint that does not bind, NLLS searches by BFGS with
// inequalities and still reports the Gauss-Newton standard errors of the
// unconstrained fit: here a straight line, numpy's least squares.
TEST_F(StandardErrorsTest, NllsWithAnInactiveConstraintKeepsTheGaussNewtonErrors) {
  const std::vector<double> want = Python(
      "X = np.column_stack([np.ones(100), x])\n"
      "b, rss = np.linalg.lstsq(X, y, rcond=None)[:2]\n"
      "s2 = rss[0] / 98\n"
      "print(*map(repr, np.concatenate([b, np.sqrt(s2 * np.diag(np.linalg.inv(X.T @ X)))])))\n");
  ASSERT_EQ(want.size(), 4u);
  for (const char* criterion : kSearchCriteria) {
    const ProgramResult r = Run(
        "NONLIN a b b<=100.0\n"
        "FRML line y = a + b*x\n"
        "COMPUTE a = 0.0, b = 0.0\n"
        "NLLS(FRML=line" + std::string(criterion) + ") y\n"
        "DISPLAY \"nlls\" *.############ %BETA(1) %BETA(2) %STDERRS(1) %STDERRS(2)\n");
    EXPECT_TRUE(Has(r, "BFGS with inequalities")) << r.output;
    const std::vector<double> got = TaggedNumbers(r.output, "nlls");
    ASSERT_EQ(got.size(), 4u) << criterion << "\n" << r.output;
    ExpectAllNear({got[0], got[1]}, {want[0], want[1]}, 1e-6, 1e-9, std::string("coefficients") + criterion);
    ExpectAllNear({got[2], got[3]}, {want[2], want[3]}, 1e-6, 0, std::string("errors") + criterion);
  }
}

}  // namespace
