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
  // The oracle prints the n parameters, the log likelihood and the n
  // outer-product standard errors; DDV runs `instruction` (with its card)
  // and must head its report with `title`.
  void ExpectEightDigits(const std::string& oracle, const std::string& instruction, int n, const char* title) {
    const std::vector<double> want = PythonInFolder(folder_, kAnes96 + oracle);
    ASSERT_EQ(want.size(), 2u * static_cast<std::size_t>(n) + 1u);
    const ProgramResult r = folder_.Run(std::string(kRead) + instruction + Show("b", n) +
                                        "DISPLAY \"logl\" *.########## %LOGL %CONVERGED\n" + Show("v", n, true));
    ASSERT_EQ(r.status, 0) << r.errors << r.output;
    for (const char* line : {title, "With Outer Product of Gradients (BHHH) Standard Errors"})
      EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    const auto at = [&want](int i) { return want.begin() + i; };
    ExpectAllNear(TaggedNumbers(r.output, "b"), std::vector<double>(at(0), at(n)), 1e-8, 1e-10, "estimates");
    ExpectAllNear(TaggedNumbers(r.output, "logl"), {want[static_cast<std::size_t>(n)], 1.0}, 1e-12, 0.0,
                  "log likelihood, converged");
    ExpectAllNear(TaggedNumbers(r.output, "v"), Squares(std::vector<double>(at(n + 1), want.end())), 2e-6, 0.0,
                  "outer-product variances");
  }
  ProgramFolder folder_;
};

// Six blocks of six coefficients, category 1 the base.
TEST_F(Anes96ChoiceTest, MultinomialLogitToEightDigits) {
  ExpectEightDigits(
      "Xc = sm.add_constant(X)\n"
      "r = sm.MNLogit(y, Xc).fit(method='newton', tol=1e-14, maxiter=100, disp=0)\n"
      "s = r.model.score_obs(r.params.ravel(order='F'))\n"
      "opg = np.sqrt(np.diag(np.linalg.inv(s.T @ s)))\n"
      "out(r.params.ravel(order='F'), r.llf, opg)\n",
      "DDV(TYPE=MULTINOMIAL) pid\n# CONSTANT logpopul selflr age educ income\n", 36,
      "Multinomial Logit - Estimation by Newton-Raphson");
}

// Five coefficients and six cut points: statsmodels keeps the first cut
// and the logs of the steps between them, and its scores are taken here
// in the cut points themselves.
TEST_F(Anes96ChoiceTest, OrderedLogitToEightDigits) {
  ExpectEightDigits(
      "m = OrderedModel(y, X, distr='logit')\n"
      "r = m.fit(method='bfgs', gtol=1e-12, maxiter=10000, disp=0)\n"
      "r = m.fit(start_params=r.params, method='newton', tol=1e-14, maxiter=100, disp=0)\n"
      "p = r.params\n"
      "cuts = np.concatenate([[p[5]], p[5] + np.cumsum(np.exp(p[6:]))])\n"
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
      "out(p[:5], cuts, r.llf, opg)\n",
      "DDV(TYPE=ORDERED,DIST=LOGIT) pid\n# logpopul selflr age educ income\n", 11,
      "Ordered Logit - Estimation by Newton-Raphson");
}

}  // namespace
