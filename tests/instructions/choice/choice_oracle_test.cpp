// PRB.., LGT.., DDV and LDV run as programs on data that numpy writes; the
// estimates checked against statsmodels and against maximum-likelihood
// fits that the test's own scipy script makes of the same likelihoods.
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
using testsupport::TaggedNumbers;

// 2,000 entries: regressors x1, x2; a latent index z = 0.3 + 0.8 x1 -
// 0.6 x2 + e (normal e) and what is observed of it: yb binary (0 or 5),
// yo three ordered categories, yc a Poisson count, ycen censored at 0,
// lo/hi interval bounds (open ends NA), w weights, g choice sets of four.
const char kData[] =
    "rs = np.random.RandomState(44)\n"
    "n = 2000\n"
    "x1 = rs.normal(0.0, 1.0, n)\n"
    "x2 = rs.uniform(-1.0, 2.0, n)\n"
    "z = 0.3 + 0.8 * x1 - 0.6 * x2 + rs.normal(0.0, 1.0, n)\n"
    "yb = np.where(z > 0, 5.0, 0.0)\n"
    "yo = np.where(z < -0.4, 0.0, np.where(z < 0.9, 1.0, 2.0))\n"
    "yc = rs.poisson(np.exp(0.2 + 0.4 * x1 - 0.3 * x2)).astype(float)\n"
    "ycen = np.maximum(1.5 * z, 0.0)\n"
    "lo = np.floor(1.5 * z); hi = lo + 1.0\n"
    "lo[lo < -3] = np.nan; hi[hi > 3] = np.nan\n"
    "w = rs.uniform(0.3, 2.0, n)\n"
    "g = np.repeat(np.arange(n // 4), 4).astype(float)\n"
    "u = (0.9 * x1 - 0.7 * x2).reshape(-1, 4) + rs.gumbel(size=(n // 4, 4))\n"
    "ch = np.zeros((n // 4, 4)); ch[np.arange(n // 4), u.argmax(1)] = 1.0; ch = ch.ravel()\n"
    "def cell(v): return 'NA' if np.isnan(v) else repr(float(v))\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x1,x2,yb,yo,yc,ycen,lo,hi,w,g,ch\\n')\n"
    "    for r in zip(x1, x2, yb, yo, yc, ycen, lo, hi, w, g, ch): f.write(','.join(map(cell, r)) + '\\n')\n"
    "X = np.column_stack([np.ones(n), x1, x2])\n"
    "from scipy import optimize, stats, special\n"
    "def mle(f, x0):\n"
    "    return optimize.minimize(f, x0, method='BFGS', options={'gtol': 1e-9, 'maxiter': 10000}).x\n"
    "def out(*v): print(' '.join(repr(float(a)) for a in np.concatenate([np.atleast_1d(x) for x in v])))\n";

const char kLoad[] =
    "ALLOCATE 2000\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 2000 X1 X2 YB YO YC YCEN LO HI W G CH\n";

class ChoiceOracleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy", "statsmodels"})) GTEST_SKIP() << "no python3 with statsmodels";
  }
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython(
        "import os, numpy as np\nos.chdir('" + folder_.path() + "')\n" + kData + script));
  }
  ProgramResult Run(const std::string& body) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kLoad) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  static std::vector<double> Tagged(const ProgramResult& r, const std::string& tag) {
    std::vector<double> v = TaggedNumbers(r.output, tag);
    EXPECT_FALSE(v.empty()) << "no line " << tag << "\n" << r.output;
    return v;
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

// Probit and logit equal statsmodels' Newton fits; the fit rows follow
// their definitions at those coefficients; PRB.. equals DDV(DIST=PROBIT).
TEST_F(ChoiceOracleTest, BinaryProbitAndLogitEqualStatsmodels) {
  const std::vector<double> want = Python(
      "import statsmodels.api as sm\n"
      "y = (yb != 0).astype(float)\n"
      "for M in (sm.Probit, sm.Logit):\n"
      "    r = M(y, X).fit(method='newton', tol=1e-14, maxiter=100, disp=0)\n"
      "    p = r.predict(); q = np.where(y == 1, p, 1 - p)\n"
      "    c = y.sum(); L0 = c * np.log(c / n) + (n - c) * np.log(1 - c / n)\n"
      "    out(r.params, r.bse, r.llf, (q >= 0.5).sum(), 1 - (L0 / r.llf) ** (2 * L0 / n))\n");
  ASSERT_EQ(want.size(), 18u);
  const ProgramResult r = Run(
      "PRB yb 1 2000 fit\n# CONSTANT x1 x2\n"
      "DISPLAY \"prb\" *.############ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3) %LOGL "
      "%NCORRECT %RSQUARED\n"
      "SET gap = fit - %CDF(%BETA(1) + %BETA(2)*x1 + %BETA(3)*x2)\n"
      "SET gap = %IF(yb == 0, fit - 1 + %CDF(%BETA(1) + %BETA(2)*x1 + %BETA(3)*x2), gap)\n"
      "EXTREMUM(NOPRINT) gap\n"
      "DISPLAY \"fit\" %MAXIMUM %MINIMUM %CONVERGED\n"
      "LGT(NOPRINT) yb\n# CONSTANT x1 x2\n"
      "DISPLAY \"lgt\" *.############ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3) %LOGL "
      "%NCORRECT %RSQUARED\n"
      "DDV(DIST=PROBIT,NOPRINT) yb\n# CONSTANT x1 x2\n"
      "DISPLAY \"ddv\" *.############ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3) %LOGL\n");
  EXPECT_TRUE(Has(r, "Probit - Estimation by Newton-Raphson")) << r.output;
  EXPECT_TRUE(Has(r, "Cases Correct")) << r.output;
  const std::vector<double> prb = Tagged(r, "prb"), lgt = Tagged(r, "lgt"), ddv = Tagged(r, "ddv");
  const std::vector<double> wantProbit(want.begin(), want.begin() + 9), wantLogit(want.begin() + 9, want.end());
  ASSERT_EQ(prb.size(), 9u);
  ExpectAllNear({prb.begin(), prb.begin() + 3}, {wantProbit.begin(), wantProbit.begin() + 3}, 1e-6, 1e-6, "probit beta");
  ExpectAllNear({prb.begin() + 3, prb.end()}, {wantProbit.begin() + 3, wantProbit.end()}, 1e-5, 1e-5, "probit rest");
  ExpectAllNear({lgt.begin(), lgt.begin() + 3}, {wantLogit.begin(), wantLogit.begin() + 3}, 1e-6, 1e-6, "logit beta");
  ExpectAllNear({lgt.begin() + 3, lgt.end()}, {wantLogit.begin() + 3, wantLogit.end()}, 1e-5, 1e-5, "logit rest");
  ExpectAllNear(ddv, {prb.begin(), prb.begin() + 7}, 1e-9, 1e-9, "ddv probit");
  const std::vector<double> fit = Tagged(r, "fit");
  ASSERT_EQ(fit.size(), 3u);
  EXPECT_NEAR(fit[0], 0.0, 1e-12);
  EXPECT_NEAR(fit[1], 0.0, 1e-12);
  EXPECT_EQ(fit[2], 1.0);
}

// PRJ takes the normal distribution unless told otherwise: after a logit
// it says so once, and DISTRIBUTION=LOGIT gives the logit's probability
// and density at the means, its marginal effects there and on average,
// as statsmodels' Logit does. After a probit nothing is said.
TEST_F(ChoiceOracleTest, PrjAfterLogitWarnsOnceAndItsLogitFormMatchesStatsmodels) {
  const std::vector<double> want = Python(
      "import statsmodels.api as sm\n"
      "y = (yb != 0).astype(float)\n"
      "r = sm.Logit(y, X).fit(method='newton', tol=1e-14, maxiter=100, disp=0)\n"
      "z = X.mean(0) @ r.params\n"
      "F = 1 / (1 + np.exp(-z))\n"
      "p = r.predict()\n"
      "out(stats.norm.cdf(z), stats.norm.pdf(z), F, F * (1 - F), r.get_margeff(at='mean').margeff,\n"
      "    r.get_margeff(at='overall').margeff, p.mean())\n");
  ASSERT_EQ(want.size(), 9u);
  const ProgramResult r = Run(
      "PRB(NOPRINT) yb\n# CONSTANT x1 x2\n"
      "PRJ(ATMEAN) index\n"
      "LGT(NOPRINT) yb\n# CONSTANT x1 x2\n"
      "PRJ(ATMEAN) index\n"
      "DISPLAY \"normal\" *.############ %PRJCDF %PRJDENSITY\n"
      "PRJ(ATMEAN,CDF=p) index\n"
      "PRJ(ATMEAN,DISTRIBUTION=LOGIT,DENSITY=f,CDF=p) index\n"
      "DISPLAY \"logit\" *.############ %PRJCDF %PRJDENSITY %PRJDENSITY*%BETA(2) %PRJDENSITY*%BETA(3)\n"
      "STATISTICS(NOPRINT) f\n"
      "COMPUTE fbar = %MEAN\n"
      "STATISTICS(NOPRINT) p\n"
      "DISPLAY \"average\" *.############ fbar*%BETA(2) fbar*%BETA(3) %MEAN\n");
  std::size_t warnings = 0;
  for (std::size_t at = r.output.find("## 3392 "); at != std::string::npos; at = r.output.find("## 3392 ", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << r.output;
  EXPECT_TRUE(Has(r, "## 3392 PRJ uses the normal distribution unless DISTRIBUTION= names another: after a logit "
                     "write PRJ(DISTRIBUTION=LOGIT,...)"))
      << r.output;
  // Said at the PRJ after the logit, not at the one after the probit.
  EXPECT_GT(r.output.find("## 3392 "), r.output.find("LGT(NOPRINT)")) << r.output;
  ExpectAllNear(Tagged(r, "normal"), {want[0], want[1]}, 1e-7, 1e-7, "normal at the means");
  ExpectAllNear(Tagged(r, "logit"), {want[2], want[3], want[4], want[5]}, 1e-7, 1e-7, "logit at the means");
  ExpectAllNear(Tagged(r, "average"), {want[6], want[7], want[8]}, 1e-7, 1e-7, "logit averaged");
}

// Ordered probit with three categories: cuts start at 0 and 1, are
// labelled Cut(1) and Cut(2), and the estimates equal a scipy ML fit.
TEST_F(ChoiceOracleTest, OrderedProbitEqualsScipy) {
  const std::vector<double> want = Python(
      "def nll(p):\n"
      "    t = x1 * p[0] + x2 * p[1]\n"
      "    c = np.array([-np.inf, p[2], p[3], np.inf])\n"
      "    k = yo.astype(int)\n"
      "    return -np.sum(np.log(stats.norm.cdf(c[k + 1] - t) - stats.norm.cdf(c[k] - t)))\n"
      "p = mle(nll, np.array([0.0, 0.0, 0.0, 1.0]))\n"
      "out(p, -nll(p))\n");
  const ProgramResult r = Run(
      "DDV(TYPE=ORDERED,ITERATIONS=0,NOPRINT) yo\n# x1 x2\n"
      "DISPLAY \"start\" %BETASYS(3) %BETASYS(4) %CONVERGED\n"
      "DECLARE VECTOR cuts\n"
      "DDV(TYPE=ORDERED,CUTS=cuts) yo\n# x1 x2\n"
      "DISPLAY \"ord\" *.############ %BETA(1) %BETA(2) cuts(1) cuts(2) %LOGL\n");
  EXPECT_TRUE(Has(r, "Ordered Probit - Estimation by Newton-Raphson")) << r.output;
  EXPECT_TRUE(Has(r, "Cut(1)") && Has(r, "Cut(2)")) << r.output;
  const std::vector<double> start = Tagged(r, "start");
  ASSERT_EQ(start.size(), 3u);
  EXPECT_EQ(start[0], 0.0);
  EXPECT_EQ(start[1], 1.0);
  EXPECT_EQ(start[2], 0.0);
  ExpectAllNear(Tagged(r, "ord"), want, 1e-5, 1e-5, "ordered probit");
}

// Multinomial logit with J = 3 equals statsmodels' MNLogit (category 0 the
// base), prints one table per block and fills COEFFS by blocks. Its LR test
// has (J-1)(k-1) = 4 degrees of freedom and the residual degrees of
// freedom count all (J-1)k = 6 coefficients.
TEST_F(ChoiceOracleTest, MultinomialLogitEqualsStatsmodels) {
  const std::vector<double> want = Python(
      "import statsmodels.api as sm\n"
      "r = sm.MNLogit(yo, X).fit(method='newton', tol=1e-14, maxiter=100, disp=0)\n"
      "out(r.params[:, 0], r.params[:, 1], r.llf, r.llr, r.llr_pvalue, r.df_model)\n");
  const ProgramResult r = Run(
      "DECLARE RECTANGULAR b\n"
      "DDV(TYPE=MULTINOMIAL,COEFFS=b) yo\n# CONSTANT x1 x2\n"
      "DISPLAY \"mnl\" *.############ b(1,1) b(2,1) b(3,1) b(1,2) b(2,2) b(3,2) %LOGL %CDSTAT %SIGNIF %NDFTEST\n");
  EXPECT_TRUE(Has(r, "LR Test of Coefficients(4)")) << r.output;
  // statsmodels' df_resid: 2000 - 6.
  const std::size_t row = r.output.find("Degrees of Freedom");
  ASSERT_NE(row, std::string::npos) << r.output;
  EXPECT_EQ(std::stod(r.output.substr(row + 18, r.output.find('\n', row) - row - 18)), 1994.0) << r.output;
  EXPECT_TRUE(Has(r, "Multinomial Logit - Estimation by Newton-Raphson")) << r.output;
  std::size_t tables = 0;
  const std::string heading = "Variable                        Coeff";
  for (std::size_t at = r.output.find(heading); at != std::string::npos; at = r.output.find(heading, at + 1))
    ++tables;
  EXPECT_EQ(tables, 2u) << r.output;
  ExpectAllNear(Tagged(r, "mnl"), want, 1e-5, 1e-5, "multinomial logit");
}

// Conditional logit over choice sets of four equals a scipy ML fit; a set
// whose identifier is -999 counts like any other.
TEST_F(ChoiceOracleTest, ConditionalLogitEqualsScipy) {
  const std::vector<double> want = Python(
      "V = lambda p: (x1 * p[0] + x2 * p[1]).reshape(-1, 4)\n"
      "C = ch.reshape(-1, 4)\n"
      "def nll(p):\n"
      "    v = V(p)\n"
      "    return -np.sum((v * C).sum(1) - special.logsumexp(v, axis=1))\n"
      "p = mle(nll, np.zeros(2))\n"
      "out(p, -nll(p))\n");
  const ProgramResult r = Run(
      "SET g 1 4 = -999\n"
      "DDV(TYPE=CONDITIONAL,INDIV=g) ch\n# x1 x2\n"
      "DISPLAY \"con\" *.############ %BETA(1) %BETA(2) %LOGL\n"
      "DISPLAY \"sets\" %NOBS\n");
  EXPECT_TRUE(Has(r, "Conditional Logit - Estimation by Newton-Raphson")) << r.output;
  ExpectAllNear(Tagged(r, "con"), want, 1e-5, 1e-5, "conditional logit");
  const std::vector<double> sets = Tagged(r, "sets");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0], 500.0);
}

// Poisson regression with weights equals statsmodels' weighted GLM; the log
// likelihood includes -log(y!).
TEST_F(ChoiceOracleTest, PoissonEqualsStatsmodels) {
  const std::vector<double> want = Python(
      "import statsmodels.api as sm\n"
      "r = sm.Poisson(yc, X).fit(method='newton', tol=1e-14, maxiter=100, disp=0)\n"
      "out(r.params, r.bse, r.llf)\n"
      "mu = np.exp(X @ r.params)\n"
      "out(np.sum(w * (yc * np.log(mu) - mu - special.gammaln(yc + 1))))\n");
  ASSERT_EQ(want.size(), 8u);
  const ProgramResult r = Run(
      "DDV(TYPE=COUNT) yc\n# CONSTANT x1 x2\n"
      "DISPLAY \"poi\" *.############ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3) %LOGL\n");
  EXPECT_TRUE(Has(r, "Poisson Regression - Estimation by Newton-Raphson")) << r.output;
  ExpectAllNear(Tagged(r, "poi"), {want.begin(), want.begin() + 7}, 1e-6, 1e-6, "poisson");
}

// Tobit (censored below at 0), truncated regression on the positive
// values and interval regression equal scipy ML fits of the same
// likelihoods in (beta, sigma).
TEST_F(ChoiceOracleTest, LimitedDependentVariableModelsEqualScipy) {
  const std::vector<double> want = Python(
      "def tobit(p):\n"
      "    b, s = p[:3], np.exp(p[3])\n"
      "    m = X @ b\n"
      "    return -np.sum(np.where(ycen == 0, stats.norm.logcdf(-m / s), stats.norm.logpdf(ycen, m, s)))\n"
      "p = mle(tobit, np.array([0.0, 0.0, 0.0, 0.0]))\n"
      "out(p[:3], np.exp(p[3]), -tobit(p))\n"
      "keep = ycen > 0\n"
      "def trunc(p):\n"
      "    b, s = p[:3], np.exp(p[3])\n"
      "    m = X[keep] @ b\n"
      "    return -np.sum(stats.norm.logpdf(ycen[keep], m, s) - stats.norm.logsf(-m / s))\n"
      "p = mle(trunc, np.array([0.5, 0.5, -0.5, 0.0]))\n"
      "out(p[:3], np.exp(p[3]), -trunc(p))\n"
      "def interval(p):\n"
      "    b, s = p[:3], np.exp(p[3])\n"
      "    m = X @ b\n"
      "    U = np.where(np.isnan(hi), 1.0, stats.norm.cdf((np.nan_to_num(hi) - m) / s))\n"
      "    L = np.where(np.isnan(lo), 0.0, stats.norm.cdf((np.nan_to_num(lo) - m) / s))\n"
      "    return -np.sum(np.log(U - L))\n"
      "p = mle(interval, np.array([0.0, 0.0, 0.0, 0.0]))\n"
      "out(p[:3], np.exp(p[3]), -interval(p))\n");
  ASSERT_EQ(want.size(), 15u);
  const ProgramResult r = Run(
      "LDV(CENSOR=LOWER,LOWER=0.0) ycen\n# CONSTANT x1 x2\n"
      "DISPLAY \"tob\" *.############ %BETA(1) %BETA(2) %BETA(3) %BETASYS(4) %LOGL\n"
      "LDV(TRUNCATE=LOWER,LOWER=0.0,SMPL=ycen>0,NOPRINT) ycen\n# CONSTANT x1 x2\n"
      "DISPLAY \"tru\" *.############ %BETA(1) %BETA(2) %BETA(3) %BETASYS(4) %LOGL\n"
      "LDV(INTERVAL,LOWER=lo,UPPER=hi,NOPRINT) ycen\n# CONSTANT x1 x2\n"
      "DISPLAY \"int\" *.############ %BETA(1) %BETA(2) %BETA(3) %BETASYS(4) %LOGL %FUNCVAL\n");
  EXPECT_TRUE(Has(r, "ML-Censored Below - Estimation by Newton-Raphson")) << r.output;
  EXPECT_TRUE(Has(r, "SIGMA")) << r.output;
  ExpectAllNear(Tagged(r, "tob"), {want.begin(), want.begin() + 5}, 1e-5, 1e-5, "tobit");
  ExpectAllNear(Tagged(r, "tru"), {want.begin() + 5, want.begin() + 10}, 1e-5, 1e-5, "truncated");
  const std::vector<double> interval = Tagged(r, "int");
  ASSERT_EQ(interval.size(), 6u);
  ExpectAllNear({interval.begin(), interval.begin() + 5}, {want.begin() + 10, want.end()}, 1e-5, 1e-5, "interval");
  EXPECT_DOUBLE_EQ(interval[5], -interval[4]);
}

// The robust (White) covariance of a probit equals statsmodels' HC0
// sandwich; a weighted logit equals statsmodels' GLM with frequency
// weights (the canonical link: the same information matrix).
TEST_F(ChoiceOracleTest, RobustAndWeightedEstimatesEqualStatsmodels) {
  const std::vector<double> want = Python(
      "import statsmodels.api as sm\n"
      "y = (yb != 0).astype(float)\n"
      "r = sm.Probit(y, X).fit(method='newton', tol=1e-14, disp=0, cov_type='HC0')\n"
      "g = sm.GLM(y, X, family=sm.families.Binomial(), freq_weights=w).fit(tol=1e-14)\n"
      "out(r.params, r.bse, g.params, g.bse)\n");
  ASSERT_EQ(want.size(), 12u);
  const ProgramResult r = Run(
      "PRB(ROBUST) yb\n# CONSTANT x1 x2\n"
      "DISPLAY \"rob\" *.############ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
      "DDV(NOPRINT,DIST=LOGIT,WEIGHT=w) yb\n# CONSTANT x1 x2\n"
      "DISPLAY \"wei\" *.############ %BETA(1) %BETA(2) %BETA(3) %STDERRS(1) %STDERRS(2) %STDERRS(3)\n");
  EXPECT_TRUE(Has(r, "With Heteroscedasticity/Misspecification Adjusted Standard Errors")) << r.output;
  ExpectAllNear(Tagged(r, "rob"), {want.begin(), want.begin() + 6}, 1e-6, 1e-6, "robust probit");
  ExpectAllNear(Tagged(r, "wei"), {want.begin() + 6, want.end()}, 1e-6, 1e-6, "weighted logit");
}

// Clustered (choice sets of four as clusters) and Newey-West (three lags)
// covariances of a probit equal statsmodels' sandwiches without
// small-sample corrections.
TEST_F(ChoiceOracleTest, ClusteredAndLagWindowCovariancesEqualStatsmodels) {
  const std::vector<double> want = Python(
      "import statsmodels.api as sm\n"
      "y = (yb != 0).astype(float)\n"
      "fit = lambda kind, kw: sm.Probit(y, X).fit(method='newton', tol=1e-14, disp=0, cov_type=kind, cov_kwds=kw)\n"
      "out(fit('cluster', {'groups': g.astype(int), 'use_correction': False}).bse,\n"
      "    fit('HAC', {'maxlags': 3, 'use_correction': False}).bse)\n");
  ASSERT_EQ(want.size(), 6u);
  const ProgramResult r = Run(
      "PRB(ROBUST,CLUSTER=g) yb\n# CONSTANT x1 x2\n"
      "DISPLAY \"clu\" *.############ %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
      "DDV(NOPRINT,ROBUST,LAGS=3,LWINDOW=NEWEYWEST) yb\n# CONSTANT x1 x2\n"
      "DISPLAY \"hac\" *.############ %STDERRS(1) %STDERRS(2) %STDERRS(3)\n");
  EXPECT_TRUE(Has(r, "With Clustered Standard Error Calculations")) << r.output;
  ExpectAllNear(Tagged(r, "clu"), {want.begin(), want.begin() + 3}, 1e-6, 1e-6, "clustered");
  ExpectAllNear(Tagged(r, "hac"), {want.begin() + 3, want.end()}, 1e-6, 1e-6, "newey-west");
}

// Multinomial logit applies WEIGHT: a weight of 3 on the black men of
// Keane's 1987 cross-section (keane87.csv: STATUS EDUC EXPER EXPERSQ BLACK
// of the year-87 rows of gretl-data's misc/keane.gdt; 1,717 rows without
// NA) gives what statsmodels' MNLogit gives with those rows written three
// times (%BETA(2) -0.70559, log L -1660.36); without the weight the fit
// differs (-0.67363, -907.857), so the weight is not ignored.
TEST_F(ChoiceOracleTest, MultinomialLogitWeightsEqualRepeatedRows) {
  const std::string fixture = testsupport::SourceDir() + "/tests/instructions/choice/keane87.csv";
  const std::vector<double> want = testsupport::PythonInFolder(
      folder_,
      "import shutil, statsmodels.api as sm\n"
      "shutil.copy('" + fixture + "', 'keane87.csv')\n"
      "d = np.genfromtxt('keane87.csv', delimiter=',', skip_header=1, missing_values='NA')\n"
      "d = d[~np.isnan(d).any(axis=1)]\n"
      "y = d[:, 0]; X = np.column_stack([np.ones(len(y)), d[:, 1:]])\n"
      "rep = np.where(d[:, 4] == 1, 3, 1)\n"
      "r = sm.MNLogit(np.repeat(y, rep), np.repeat(X, rep, axis=0)).fit(method='newton', tol=1e-14, maxiter=100, disp=0)\n"
      "print(' '.join(repr(float(v)) for v in np.concatenate([r.params.T.ravel(), [r.llf]])))\n");
  ASSERT_EQ(want.size(), 11u);
  const ProgramResult r = folder_.Run(
      "ALLOCATE 1738\n"
      "OPEN DATA keane87.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 1738 STATUS EDUC EXPER EXPERSQ BLACK\n"
      "SET w = %IF(black == 1, 3.0, 1.0)\n"
      "DECLARE RECT c\n"
      "DDV(TYPE=MULTINOMIAL,WEIGHT=w,COEFFS=c,CVCRIT=1e-12) status\n# CONSTANT EDUC EXPER EXPERSQ BLACK\n"
      "DISPLAY \"mnl\" *.############## c(1,1) c(2,1) c(3,1) c(4,1) c(5,1) c(1,2) c(2,2) c(3,2) c(4,2) "
      "c(5,2) %LOGL\n"
      "DISPLAY \"beta\" *.############## %BETA(2)\n"
      "DDV(TYPE=MULTINOMIAL,NOPRINT) status\n# CONSTANT EDUC EXPER EXPERSQ BLACK\n"
      "DISPLAY \"plain\" *.############## %BETA(2) %LOGL\n");
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  const std::vector<double> got = Tagged(r, "mnl");
  ASSERT_EQ(got.size(), 11u);
  ExpectAllNear({got.begin(), got.end() - 1}, {want.begin(), want.end() - 1}, 1e-6, 1e-6, "weighted coefficients");
  EXPECT_NEAR(got.back(), want.back(), 1e-8 * std::fabs(want.back())) << "weighted log likelihood";
  const std::vector<double> beta = Tagged(r, "beta");
  ASSERT_EQ(beta.size(), 1u);
  EXPECT_NEAR(beta[0], want[1], 1e-6);
  const std::vector<double> plain = Tagged(r, "plain");
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_GT(std::fabs(plain[0] - beta[0]), 1e-3);
  EXPECT_GT(std::fabs(plain[1] - got.back()), 1.0);
  EXPECT_TRUE(Has(r, "Multinomial Logit - Estimation by Newton-Raphson")) << r.output;
  EXPECT_TRUE(Has(r, "With Outer Product of Gradients (BHHH) Standard Errors")) << r.output;
}

}  // namespace
