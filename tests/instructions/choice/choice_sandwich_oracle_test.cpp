// The robust and clustered covariances of DDV and LDV against independent
// ones at the same optimum: statsmodels' Hessian and per-observation
// scores for the ordered and multinomial models, the closed forms for the
// conditional logit and the Tobit. Integer weights count as repeated rows
// (the oracle repeats them), and CLUSTER alone gives the clustered
// covariance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 400 entries: regressors x1, x2 and a latent index whose logistic errors
// have a scale growing with x1 (so robust and plain errors part); y three
// ordered categories of it, yb whether it is positive, ycen a Tobit
// dependent censored at 0 with heteroscedastic normal errors; g clusters
// of five entries; fw integer weights 1 to 3, which the oracle applies by
// repeating rows (expand). sandwich() is H^-1 B H^-1 with B the scores'
// outer products, summed within groups when given; tri() the lower
// triangle by rows, as the program lists it.
const char kSandwichData[] =
    "rs = np.random.RandomState(7)\n"
    "n = 400\n"
    "x1 = rs.normal(size=n); x2 = rs.uniform(-1.0, 2.0, n)\n"
    "z = 0.8 * x1 - 0.6 * x2 + rs.logistic(size=n) * np.exp(0.5 * x1)\n"
    "y = np.where(z < -0.5, 0.0, np.where(z < 0.7, 1.0, 2.0))\n"
    "yb = (z > 0).astype(float)\n"
    "ycen = np.maximum(0.5 + x1 + rs.normal(size=n) * np.exp(0.5 * x1), 0.0)\n"
    "g = np.repeat(np.arange(n // 5), 5).astype(float)\n"
    "fw = rs.randint(1, 4, n).astype(float)\n"
    "np.savetxt('d.csv', np.column_stack([x1, x2, y, yb, ycen, g, fw]), delimiter=',',\n"
    "           header='x1,x2,y,yb,ycen,g,fw', comments='')\n"
    "X2 = np.column_stack([x1, x2]); X3 = np.column_stack([np.ones(n), x1, x2])\n"
    "def expand(*a): return [np.repeat(v, fw.astype(int), axis=0) for v in a]\n"
    "def sandwich(H, S, groups=None):\n"
    "    if groups is not None: S = np.array([S[groups == c].sum(0) for c in np.unique(groups)])\n"
    "    Hi = np.linalg.inv(H)\n"
    "    return Hi @ S.T @ S @ Hi\n"
    "def tri(V): return V[np.tril_indices(len(V))]\n"
    "z_in = np.array(sys.stdin.read().split(), dtype=float)\n"
    "def out(*v): print(' '.join(repr(float(a)) for a in np.concatenate([np.atleast_1d(x) for x in v])))\n";

const char kSandwichLoad[] =
    "ALLOCATE 400\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 400 X1 X2 Y YB YCEN G FW\n";

// DISPLAY lines tagged `tag` with the lower triangle of the array by rows,
// a row a line (long lines would wrap).
std::string ShowCovariance(const char* tag, int n, const char* array = "%XXSYS") {
  std::ostringstream s;
  for (int i = 1; i <= n; ++i) {
    s << "DISPLAY \"" << tag << "\" *.################";
    for (int j = 1; j <= i; ++j) s << ' ' << array << '(' << i << ',' << j << ')';
    s << '\n';
  }
  return s.str();
}

std::string JoinNumbers(const std::vector<double>& v) {
  std::ostringstream s;
  s.precision(17);
  for (double x : v) s << x << ' ';
  return s.str();
}

// The largest |a_i / b_i - 1| over the diagonal of two lower triangles.
double LargestDiagonalGap(const std::vector<double>& a, const std::vector<double>& b, int n) {
  double gap = 0.0;
  for (int i = 1, at = 0; i <= n; at += i + 1, ++i) gap = std::max(gap, std::fabs(a[at] / b[at] - 1.0));
  return gap;
}

class ChoiceSandwichTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy", "statsmodels"})) GTEST_SKIP() << "no python3 with statsmodels";
  }
  std::vector<double> Python(const std::string& script, const std::vector<double>& input = {}) {
    return testsupport::ParseNumbers(testsupport::RunPython(
        "import os, sys, numpy as np\nos.chdir('" + folder_.path() + "')\n" + kSandwichData + script,
        JoinNumbers(input)));
  }
  ProgramResult Run(const std::string& body) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kSandwichLoad) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  static std::vector<double> Tagged(const ProgramResult& r, const std::string& tag, std::size_t count) {
    std::vector<double> v = TaggedNumbers(r.output, tag);
    EXPECT_EQ(v.size(), count) << "line " << tag << "\n" << r.output;
    v.resize(count);
    return v;
  }
  // The plain fit's estimates (line "est") followed by the weighted fit's
  // ("west"), count of each, for the oracle's input.
  static std::vector<double> BothEstimates(const ProgramResult& r, std::size_t count) {
    std::vector<double> v = Tagged(r, "est", count);
    const std::vector<double> weighted = Tagged(r, "west", count);
    v.insert(v.end(), weighted.begin(), weighted.end());
    return v;
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

// Ordered probit, logit and extreme value (statsmodels' gumbel_l: F(u) =
// 1 - exp(-exp(u))): the plain covariance is the inverse outer product of
// the scores (BHHH); ROBUST the sandwich with the Hessian of the log
// likelihood as its outer factors, CLUSTER alone its clustered form, both
// also with frequency weights. The oracle's scores are OrderedModel's
// score_obs, its Hessian the second differences of OrderedModel's log
// likelihood (statsmodels' approx_hess3 at two steps, extrapolated, which
// holds some nine digits where its default holds six). statsmodels'
// thresholds are the first cut point and the logs of the steps between
// them: its Hessian and scores are turned into the cut points' by the
// Jacobian of that map.
TEST_F(ChoiceSandwichTest, OrderedModelsEqualStatsmodelsSandwich) {
  struct Case {
    const char* dist;
    const char* statsmodels;
  };
  for (const Case c : {Case{"PROBIT", "'probit'"}, Case{"LOGIT", "'logit'"}, Case{"EXTREMEVALUE", "stats.gumbel_l"}}) {
    SCOPED_TRACE(c.dist);
    // The outer product converges linearly: enough iterations to reach the criterion.
    const std::string ddv = std::string("DDV(TYPE=ORDERED,CVCRIT=1e-13,ITERATIONS=1000,DIST=") + c.dist;
    const ProgramResult r = Run(
        ddv + ") y\n# x1 x2\n"
        "DISPLAY \"est\" *.################ %BETASYS(1) %BETASYS(2) %BETASYS(3) %BETASYS(4)\n"
        "DISPLAY \"converged\" %CONVERGED\n" +
        ShowCovariance("bhhh", 4) +
        ddv + ",ROBUST) y\n# x1 x2\n" +
        ShowCovariance("rob", 4) +
        ddv + ",CLUSTER=g) y\n# x1 x2\n" +
        ShowCovariance("clu", 4) +
        ddv + ",WEIGHT=fw,ROBUST,NOPRINT) y\n# x1 x2\n"
        "DISPLAY \"west\" *.################ %BETASYS(1) %BETASYS(2) %BETASYS(3) %BETASYS(4)\n"
        "DISPLAY \"converged\" %CONVERGED\n" +
        ShowCovariance("wrob", 4) +
        ddv + ",WEIGHT=fw,CLUSTER=g,NOPRINT) y\n# x1 x2\n" +
        ShowCovariance("wclu", 4));
    EXPECT_TRUE(Has(r, "With Outer Product of Gradients (BHHH) Standard Errors")) << r.output;
    EXPECT_TRUE(Has(r, "With Heteroscedasticity/Misspecification Adjusted Standard Errors")) << r.output;
    EXPECT_TRUE(Has(r, "With Clustered Standard Error Calculations")) << r.output;
    EXPECT_EQ(Tagged(r, "converged", 2), std::vector<double>({1.0, 1.0}));
    const std::vector<double> estimates = BothEstimates(r, 4);
    const std::vector<double> want = Python(
        std::string("from scipy import stats\n"
                    "from statsmodels.miscmodels.ordinal_model import OrderedModel\n"
                    "from statsmodels.tools.numdiff import approx_hess3\n"
                    "def hessian(f, p):\n"
                    "    e = 1e-3 * np.maximum(np.abs(p), 0.1)\n"
                    "    return (4.0 * approx_hess3(p, f, e / 2.0) - approx_hess3(p, f, e)) / 3.0\n"
                    "def phi(t): return np.concatenate([t[:3], np.log(np.diff(t[2:]))])\n"
                    "def jac(p):\n"
                    "    J = np.eye(4); J[3, 2] = 1.0; J[3, 3] = np.exp(p[3])\n"
                    "    return J\n"
                    "for i, (yy, XX, gg, t) in enumerate([(y, X2, g, z_in[:4]), tuple(expand(y, X2, g)) + (z_in[4:],)]):\n"
                    "    m = OrderedModel(yy, XX, distr=") + c.statsmodels + ")\n"
        "    p = phi(t); J = jac(p)\n"
        "    H = -hessian(m.loglike, p); S = m.score_obs(p)\n"
        "    if i == 0: out(tri(J @ np.linalg.inv(S.T @ S) @ J.T))\n"
        "    out(tri(J @ sandwich(H, S) @ J.T), tri(J @ sandwich(H, S, gg) @ J.T), np.abs(S.sum(0)).max())\n",
        estimates);
    ASSERT_EQ(want.size(), 10u * 5 + 2);
    // The same optimum: statsmodels' scores sum to 0 at the program's
    // estimates, as nearly as a maximum found from log likelihoods of
    // some 700 can be placed (about 1e-8 in the coefficients).
    EXPECT_LT(want[30], 1e-5);
    EXPECT_LT(want[51], 1e-5);
    const auto part = [&](std::size_t at) { return std::vector<double>(want.begin() + at, want.begin() + at + 10); };
    const std::vector<double> bhhh = Tagged(r, "bhhh", 10), robust = Tagged(r, "rob", 10);
    // Covariances near 0 are held to 1e-6 of the largest variance.
    const double floor = 1e-6 * *std::max_element(bhhh.begin(), bhhh.end());
    ExpectAllNear(bhhh, part(0), 1e-8, 1e-12, "outer product");
    ExpectAllNear(robust, part(10), 1e-6, floor, "sandwich");
    ExpectAllNear(Tagged(r, "clu", 10), part(20), 1e-6, floor, "clustered");
    ExpectAllNear(Tagged(r, "wrob", 10), part(31), 1e-6, floor, "weighted sandwich");
    ExpectAllNear(Tagged(r, "wclu", 10), part(41), 1e-6, floor, "weighted clustered");
    EXPECT_GT(LargestDiagonalGap(robust, bhhh, 4), 0.03) << "the sandwich is not the outer product";
  }
}

// Multinomial logit: statsmodels' MNLogit gives the Hessian and scores at
// the program's estimates (its blocks by category, as the program's). The
// weighted fit's log likelihood and Pseudo-R^2 are those of the repeated
// rows, Pseudo-R^2 = 1 - (L0/L)^(2 L0/N) with N the repeated rows' count.
TEST_F(ChoiceSandwichTest, MultinomialLogitEqualsStatsmodelsSandwich) {
  const std::string ddv = "DDV(TYPE=MULTINOMIAL,CVCRIT=1e-13,ITERATIONS=1000";
  const std::string estimates = " %BETASYS(1) %BETASYS(2) %BETASYS(3) %BETASYS(4) %BETASYS(5) %BETASYS(6)";
  const ProgramResult r = Run(
      ddv + ",NOPRINT) y\n# CONSTANT x1 x2\n"
      "DISPLAY \"est\" *.################" + estimates + "\n" +
      ShowCovariance("bhhh", 6) +
      ddv + ",ROBUST) y\n# CONSTANT x1 x2\n" +
      ShowCovariance("rob", 6) +
      ddv + ",CLUSTER=g) y\n# CONSTANT x1 x2\n" +
      ShowCovariance("clu", 6) +
      ddv + ",WEIGHT=fw,ROBUST) y\n# CONSTANT x1 x2\n"
      "DISPLAY \"west\" *.################" + estimates + "\n"
      "DISPLAY \"wfit\" *.################ %LOGL %RSQUARED\n" +
      ShowCovariance("wrob", 6) +
      ddv + ",WEIGHT=fw,CLUSTER=g,NOPRINT) y\n# CONSTANT x1 x2\n" +
      ShowCovariance("wclu", 6));
  EXPECT_TRUE(Has(r, "With Heteroscedasticity/Misspecification Adjusted Standard Errors")) << r.output;
  EXPECT_TRUE(Has(r, "With Clustered Standard Error Calculations")) << r.output;
  const std::vector<double> input = BothEstimates(r, 6);
  const std::vector<double> want = Python(
      "import statsmodels.api as sm\n"
      "for i, (yy, XX, gg, t) in enumerate([(y, X3, g, z_in[:6]), tuple(expand(y, X3, g)) + (z_in[6:],)]):\n"
      "    m = sm.MNLogit(yy, XX); p = t.reshape(2, 3).T\n"
      "    H = -m.hessian(p); S = m.score_obs(p)\n"
      "    if i == 0: out(tri(np.linalg.inv(S.T @ S)))\n"
      "    out(tri(sandwich(H, S)), tri(sandwich(H, S, gg)), np.abs(S.sum(0)).max())\n"
      "yy, XX = expand(y, X3); L = sm.MNLogit(yy, XX).loglike(z_in[6:].reshape(2, 3).T)\n"
      "N = len(yy); nj = np.bincount(yy.astype(int)); L0 = np.sum(nj * np.log(nj / N))\n"
      "out(L, 1.0 - (L0 / L) ** (2.0 * L0 / N))\n",
      input);
  ASSERT_EQ(want.size(), 21u * 5 + 2 + 2);
  EXPECT_LT(want[63], 1e-5);
  EXPECT_LT(want[106], 1e-5);
  const auto part = [&](std::size_t at) { return std::vector<double>(want.begin() + at, want.begin() + at + 21); };
  const std::vector<double> bhhh = Tagged(r, "bhhh", 21), robust = Tagged(r, "rob", 21);
  ExpectAllNear(bhhh, part(0), 1e-8, 1e-12, "outer product");
  ExpectAllNear(robust, part(21), 1e-8, 1e-12, "sandwich");
  ExpectAllNear(Tagged(r, "clu", 21), part(42), 1e-8, 1e-12, "clustered");
  ExpectAllNear(Tagged(r, "wrob", 21), part(64), 1e-8, 1e-12, "weighted sandwich");
  ExpectAllNear(Tagged(r, "wclu", 21), part(85), 1e-8, 1e-12, "weighted clustered");
  ExpectAllNear(Tagged(r, "wfit", 2), {want.end() - 2, want.end()}, 1e-10, 0.0, "weighted log L and Pseudo-R^2");
  EXPECT_GT(LargestDiagonalGap(robust, bhhh, 6), 0.03) << "the sandwich is not the outer product";
}

// Conditional logit over 100 choice sets of four (entries' errors Gumbel
// with a scale growing with x1): the covariance is the inverse Hessian,
// ROBUST the sandwich of the sets' scores x_chosen - sum p x, CLUSTER
// alone the sets' scores summed within groups of five sets, WEIGHT (one
// weight per set) repeats sets; GRESIDS holds 1{chosen} - p. The closed
// forms in numpy at the program's estimates. A lag window is refused:
// the sets are the observations.
TEST_F(ChoiceSandwichTest, ConditionalLogitRobustAndGeneralizedResidualsEqualClosedForm) {
  const char* data =
      "ns = 100\n"
      "sid = np.repeat(np.arange(ns), 4).astype(float); cl = np.floor(sid / 5)\n"
      "u = (0.9 * x1 - 0.7 * x2).reshape(ns, 4) + rs.gumbel(size=(ns, 4)) * np.exp(0.4 * x1.reshape(ns, 4))\n"
      "ch = np.zeros((ns, 4)); ch[np.arange(ns), u.argmax(1)] = 1.0\n"
      "sw = fw.reshape(ns, 4)[:, 0]; W = np.repeat(sw, 4)\n"
      "np.savetxt('c.csv', np.column_stack([sid, cl, ch.ravel(), W]), delimiter=',', header='s,cl,ch,w', comments='')\n"
      "V = X2.reshape(ns, 4, 2); SC = cl.reshape(ns, 4)[:, 0]\n"
      "def parts(b, w):\n"
      "    v = V @ b; p = np.exp(v - v.max(1, keepdims=True)); p /= p.sum(1, keepdims=True)\n"
      "    mx = (p[:, :, None] * V).sum(1)\n"
      "    H = np.einsum('s,sj,sjk,sjl->kl', w, p, V, V) - np.einsum('s,sk,sl->kl', w, mx, mx)\n"
      "    return p, (ch[:, :, None] * V).sum(1) - mx, H\n";
  Python(data);
  const std::string ddv = "DDV(TYPE=CONDITIONAL,INDIV=s,CVCRIT=1e-13";
  const ProgramResult r = Run(
      "OPEN DATA c.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 400 S CL CH W\n" +
      ddv + ",GRESIDS=gr,NOPRINT) ch\n# x1 x2\n"
      "DISPLAY \"est\" *.################ %BETA(1) %BETA(2)\n" +
      ShowCovariance("cov", 2, "%XX") +
      "DISPLAY \"gr\" *.################ gr(1) gr(2) gr(3) gr(4) gr(397) gr(398) gr(399) gr(400)\n" +
      ddv + ",ROBUST) ch\n# x1 x2\n" +
      ShowCovariance("rob", 2, "%XX") +
      ddv + ",CLUSTER=cl) ch\n# x1 x2\n" +
      ShowCovariance("clu", 2, "%XX") +
      ddv + ",WEIGHT=w,ROBUST,NOPRINT) ch\n# x1 x2\n"
      "DISPLAY \"west\" *.################ %BETA(1) %BETA(2)\n" +
      ShowCovariance("wrob", 2, "%XX"));
  EXPECT_TRUE(Has(r, "Conditional Logit - Estimation by Newton-Raphson")) << r.output;
  EXPECT_TRUE(Has(r, "With Heteroscedasticity/Misspecification Adjusted Standard Errors")) << r.output;
  EXPECT_TRUE(Has(r, "With Clustered Standard Error Calculations")) << r.output;
  const std::vector<double> input = BothEstimates(r, 2);
  const std::vector<double> want = Python(
      std::string(data) +
          "p, s, H = parts(z_in[:2], np.ones(ns))\n"
          "grad = s.sum(0)\n"
          "out(tri(np.linalg.inv(H)), (ch - p).ravel()[[0, 1, 2, 3, 396, 397, 398, 399]], tri(sandwich(H, s)),\n"
          "    tri(sandwich(H, s, SC)))\n"
          "p, s, H = parts(z_in[2:], sw)\n"
          "out(tri(sandwich(H, np.repeat(s, sw.astype(int), axis=0))), np.abs(grad).max(), np.abs((sw[:, None] * s).sum(0)).max())\n",
      input);
  ASSERT_EQ(want.size(), 3u + 8 + 3 + 3 + 3 + 2);
  EXPECT_LT(want[20], 1e-9);
  EXPECT_LT(want[21], 1e-9);
  const auto part = [&](std::size_t at, std::size_t n) {
    return std::vector<double>(want.begin() + at, want.begin() + at + n);
  };
  ExpectAllNear(Tagged(r, "cov", 3), part(0, 3), 1e-8, 1e-12, "inverse Hessian");
  ExpectAllNear(Tagged(r, "gr", 8), part(3, 8), 1e-8, 1e-12, "generalized residuals");
  ExpectAllNear(Tagged(r, "rob", 3), part(11, 3), 1e-8, 1e-12, "sandwich");
  ExpectAllNear(Tagged(r, "clu", 3), part(14, 3), 1e-8, 1e-12, "clustered");
  ExpectAllNear(Tagged(r, "wrob", 3), part(17, 3), 1e-8, 1e-12, "weighted sandwich");

  const ProgramResult lags = folder_.Run(std::string(kSandwichLoad) +
                                         "OPEN DATA c.csv\nDATA(FORMAT=CDF,ORG=COL) 1 400 S CL CH W\n" + ddv +
                                         ",ROBUST,LAGS=2) ch\n# x1 x2\n");
  EXPECT_EQ(lags.status, 1);
  EXPECT_TRUE(Has(lags, "## 3201 DDV(TYPE=CONDITIONAL) forms its robust covariance over choice sets")) << lags.output;
}

// A binary logit with integer weights: ROBUST and CLUSTER alone equal
// statsmodels' HC0 and clustered (no small-sample factor) covariances of
// the repeated rows.
TEST_F(ChoiceSandwichTest, WeightedBinaryLogitEqualsRepeatedRows) {
  const ProgramResult r = Run(
      "DDV(DIST=LOGIT,WEIGHT=fw,ROBUST,NOPRINT,CVCRIT=1e-13) yb\n# CONSTANT x1 x2\n"
      "DISPLAY \"est\" *.################ %BETA(1) %BETA(2) %BETA(3)\n" +
      ShowCovariance("rob", 3, "%XX") +
      "DDV(DIST=LOGIT,WEIGHT=fw,CLUSTER=g,CVCRIT=1e-13) yb\n# CONSTANT x1 x2\n" +
      ShowCovariance("clu", 3, "%XX"));
  EXPECT_TRUE(Has(r, "With Clustered Standard Error Calculations")) << r.output;
  const std::vector<double> want = Python(
      "import statsmodels.api as sm\n"
      "yy, XX, gg = expand(yb, X3, g)\n"
      "fit = lambda kind, **kw: sm.Logit(yy, XX).fit(method='newton', tol=1e-14, disp=0, cov_type=kind, **kw)\n"
      "h = fit('HC0')\n"
      "c = fit('cluster', cov_kwds={'groups': gg.astype(int), 'use_correction': False})\n"
      "out(h.params, tri(h.cov_params()), tri(c.cov_params()))\n");
  ASSERT_EQ(want.size(), 15u);
  ExpectAllNear(Tagged(r, "est", 3), {want.begin(), want.begin() + 3}, 1e-7, 1e-12, "weighted coefficients");
  ExpectAllNear(Tagged(r, "rob", 6), {want.begin() + 3, want.begin() + 9}, 1e-7, 1e-12, "weighted robust");
  ExpectAllNear(Tagged(r, "clu", 6), {want.begin() + 9, want.end()}, 1e-7, 1e-12, "weighted clustered");
}

// A Tobit (censored below at 0) in (beta, sigma): ROBUST and CLUSTER alone
// against the sandwich of the closed-form scores with the Hessian from
// central differences of their sum; with integer weights against the
// repeated rows.
TEST_F(ChoiceSandwichTest, TobitSandwichEqualsClosedForm) {
  const std::string ldv = "LDV(CENSOR=LOWER,LOWER=0.0,CVCRIT=1e-13";
  const ProgramResult r = Run(
      ldv + ",ROBUST,NOPRINT) ycen\n# CONSTANT x1\n"
      "DISPLAY \"est\" *.################ %BETASYS(1) %BETASYS(2) %BETASYS(3)\n" +
      ShowCovariance("rob", 3) +
      ldv + ",CLUSTER=g) ycen\n# CONSTANT x1\n" +
      ShowCovariance("clu", 3) +
      ldv + ",WEIGHT=fw,ROBUST,NOPRINT) ycen\n# CONSTANT x1\n"
      "DISPLAY \"west\" *.################ %BETASYS(1) %BETASYS(2) %BETASYS(3)\n" +
      ShowCovariance("wrob", 3));
  EXPECT_TRUE(Has(r, "ML-Censored Below - Estimation by Newton-Raphson")) << r.output;
  EXPECT_TRUE(Has(r, "With Clustered Standard Error Calculations")) << r.output;
  const std::vector<double> input = BothEstimates(r, 3);
  const std::vector<double> want = Python(
      "from scipy import stats\n"
      "def scores(p, yy, XX):\n"
      "    b, s = p[:2], p[2]; m = XX @ b; zz = (yy - m) / s\n"
      "    lam = np.exp(stats.norm.logpdf(-m / s) - stats.norm.logcdf(-m / s)); cen = yy == 0\n"
      "    sb = np.where(cen[:, None], -(lam / s)[:, None] * XX, (zz / s)[:, None] * XX)\n"
      "    return np.column_stack([sb, np.where(cen, lam * m / s ** 2, -1.0 / s + zz ** 2 / s)])\n"
      "def hessian(p, yy, XX, h=1e-5):\n"
      "    D = np.array([(scores(p + h * e, yy, XX).sum(0) - scores(p - h * e, yy, XX).sum(0)) / (2 * h) for e in np.eye(3)])\n"
      "    return -(D + D.T) / 2\n"
      "X = X3[:, :2]; p = z_in[:3]; S = scores(p, ycen, X); H = hessian(p, ycen, X)\n"
      "yy, XX = expand(ycen, X); q = z_in[3:]; Se = scores(q, yy, XX)\n"
      "out(tri(sandwich(H, S)), tri(sandwich(H, S, g)), tri(sandwich(hessian(q, yy, XX), Se)),\n"
      "    np.abs(S.sum(0)).max(), np.abs(Se.sum(0)).max())\n",
      input);
  ASSERT_EQ(want.size(), 20u);
  EXPECT_LT(want[18], 1e-7);
  EXPECT_LT(want[19], 1e-7);
  ExpectAllNear(Tagged(r, "rob", 6), {want.begin(), want.begin() + 6}, 1e-7, 1e-12, "sandwich");
  ExpectAllNear(Tagged(r, "clu", 6), {want.begin() + 6, want.begin() + 12}, 1e-7, 1e-12, "clustered");
  ExpectAllNear(Tagged(r, "wrob", 6), {want.begin() + 12, want.begin() + 18}, 1e-7, 1e-12, "weighted sandwich");
}

}  // namespace
