// Multinomial and ordered logit by DDV at the default criterion against
// statsmodels' MNLogit and OrderedModel fitted to full precision, on the
// 944 rows of the 1996 American National Election Study extract that
// statsmodels ships (statsmodels.datasets.anes96): party identification in
// seven categories. Steps on the outer product of the scores alone stop
// some four digits short here; the Newton steps on the exact Hessian that
// end the search give eight. The standard errors stay the outer-product
// ones that the report names.
#include <gtest/gtest.h>

#include <sstream>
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

const char kAnes96[] =
    "import warnings\n"
    "warnings.simplefilter('ignore')\n"
    "import statsmodels.api as sm\n"
    "from statsmodels.miscmodels.ordinal_model import OrderedModel\n"
    "d = sm.datasets.anes96.load_pandas().data\n"
    "names = ['logpopul', 'selfLR', 'age', 'educ', 'income']\n"
    "d[['PID'] + names].to_csv('anes96.csv', index=False)\n"
    "y = d['PID'].values\n"
    "X = d[names].values\n"
    "def out(*v): print(' '.join(repr(float(a)) for a in np.concatenate([np.ravel(x) for x in v])))\n";

const char kRead[] =
    "ALLOCATE 944\n"
    "OPEN DATA anes96.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 944 pid logpopul selflr age educ income\n";

// DISPLAY lines tagged `tag` with the first `count` elements of %BETASYS
// (`diagonal`: the diagonal of %XXSYS), five a line at most (long lines
// would wrap).
std::string Show(const char* tag, int count, bool diagonal = false) {
  std::ostringstream s;
  for (int first = 1; first <= count; first += 5) {
    s << "DISPLAY \"" << tag << "\" *.##############";
    for (int i = first; i < first + 5 && i <= count; ++i) {
      if (diagonal) s << " %XXSYS(" << i << ',' << i << ')';
      else s << " %BETASYS(" << i << ')';
    }
    s << '\n';
  }
  return s.str();
}

// The squares, for standard errors against variances.
std::vector<double> Squares(std::vector<double> v) {
  for (double& x : v) x *= x;
  return v;
}

class Anes96ChoiceTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "statsmodels", "pandas"})) GTEST_SKIP() << "no python3 with statsmodels";
  }
  std::vector<double> Python(const std::string& script) { return PythonInFolder(folder_, kAnes96 + script); }
  ProgramResult Run(const std::string& body) {
    ProgramResult r = folder_.Run(std::string(kRead) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

// Six blocks of six coefficients (category 1 the base), the log
// likelihood, and the outer-product standard errors at the estimates.
TEST_F(Anes96ChoiceTest, MultinomialLogitToEightDigits) {
  const std::vector<double> want = Python(
      "Xc = sm.add_constant(X)\n"
      "r = sm.MNLogit(y, Xc).fit(method='newton', tol=1e-14, maxiter=100, disp=0)\n"
      "s = r.model.score_obs(r.params.ravel(order='F'))\n"
      "opg = np.sqrt(np.diag(np.linalg.inv(s.T @ s)))\n"
      "out(r.params.ravel(order='F'), r.llf, opg)\n");
  ASSERT_EQ(want.size(), 36u + 1u + 36u);
  const ProgramResult r = Run(
      "DDV(TYPE=MULTINOMIAL) pid\n# CONSTANT logpopul selflr age educ income\n" + Show("b", 36) +
      "DISPLAY \"logl\" *.########## %LOGL\n" + Show("v", 36, true));
  EXPECT_TRUE(Has(r, "Multinomial Logit - Estimation by Newton-Raphson")) << r.output;
  EXPECT_TRUE(Has(r, "With Outer Product of Gradients (BHHH) Standard Errors")) << r.output;
  EXPECT_TRUE(Has(r, "Convergence in")) << r.output;
  const std::vector<double> b = TaggedNumbers(r.output, "b"), logl = TaggedNumbers(r.output, "logl"),
                            variances = TaggedNumbers(r.output, "v");
  ExpectAllNear(b, std::vector<double>(want.begin(), want.begin() + 36), 1e-8, 1e-10, "coefficients");
  ExpectAllNear(logl, {want[36]}, 1e-12, 0.0, "log likelihood");
  ExpectAllNear(variances, Squares(std::vector<double>(want.begin() + 37, want.end())), 2e-6, 0.0,
                "outer-product variances");
}

// Five coefficients and six cut points (statsmodels keeps the first cut
// and the logs of the steps between them), the log likelihood and the
// outer-product standard errors of coefficients and cuts.
TEST_F(Anes96ChoiceTest, OrderedLogitToEightDigits) {
  const std::vector<double> want = Python(
      "m = OrderedModel(y, X, distr='logit')\n"
      "r = m.fit(method='bfgs', gtol=1e-12, maxiter=10000, disp=0)\n"
      "r = m.fit(start_params=r.params, method='newton', tol=1e-14, maxiter=100, disp=0)\n"
      "p = r.params\n"
      "cuts = np.concatenate([[p[5]], p[5] + np.cumsum(np.exp(p[6:]))])\n"
      "# Each row's score in the coefficients and the cut points themselves.\n"
      "k = np.searchsorted(np.unique(y), y)\n"
      "c = np.concatenate([[-np.inf], cuts, [np.inf]])\n"
      "t = X @ p[:5]\n"
      "F = lambda u: 1.0 / (1.0 + np.exp(-u))\n"
      "f = lambda u: F(u) * (1.0 - F(u))\n"
      "fu, fl = f(c[k + 1] - t), f(c[k] - t)\n"
      "P = F(c[k + 1] - t) - F(c[k] - t)\n"
      "s = np.zeros((len(y), 11))\n"
      "s[:, :5] = (-(fu - fl) / P)[:, None] * X\n"
      "rows = np.arange(len(y))\n"
      "up, lo = k < 6, k > 0\n"
      "s[rows[up], 5 + k[up]] = fu[up] / P[up]\n"
      "s[rows[lo], 4 + k[lo]] = -fl[lo] / P[lo]\n"
      "opg = np.sqrt(np.diag(np.linalg.inv(s.T @ s)))\n"
      "out(p[:5], cuts, r.llf, opg)\n");
  ASSERT_EQ(want.size(), 11u + 1u + 11u);
  const ProgramResult r = Run(
      "DDV(TYPE=ORDERED,DIST=LOGIT) pid\n# logpopul selflr age educ income\n" + Show("b", 11) +
      "DISPLAY \"logl\" *.########## %LOGL\n" + Show("v", 11, true));
  EXPECT_TRUE(Has(r, "Ordered Logit - Estimation by Newton-Raphson")) << r.output;
  EXPECT_TRUE(Has(r, "With Outer Product of Gradients (BHHH) Standard Errors")) << r.output;
  const std::vector<double> b = TaggedNumbers(r.output, "b"), logl = TaggedNumbers(r.output, "logl"),
                            variances = TaggedNumbers(r.output, "v");
  ExpectAllNear(b, std::vector<double>(want.begin(), want.begin() + 11), 1e-8, 1e-10, "coefficients and cuts");
  ExpectAllNear(logl, {want[11]}, 1e-12, 0.0, "log likelihood");
  ExpectAllNear(variances, Squares(std::vector<double>(want.begin() + 12, want.end())), 2e-6, 0.0,
                "outer-product variances");
}

}  // namespace
