// GARCH run as programs in batch mode: likelihoods at fixed parameters
// against numpy recursions with the same presample, fits against scipy
// maximisers of the same likelihood and the published Bollerslev-Ghysels
// benchmark, and the shape of the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::PythonInFolder;
using testsupport::PythonList;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 10^4 GARCH(1,1) returns (mean 0.05, omega 0.2, alpha 0.1, beta 0.85).
const char* kReturns =
    "rng = np.random.default_rng(21)\n"
    "n = 10000; r = np.empty(n); h = 0.2/(1 - 0.1 - 0.85); u = 0.0\n"
    "for t in range(n):\n"
    "    h = 0.2 + 0.1*u*u + 0.85*h; u = np.sqrt(h)*rng.standard_normal(); r[t] = 0.05 + u\n"
    "open('r.csv', 'w').write('r\\n' + '\\n'.join(repr(v) for v in r) + '\\n')\n";

// The likelihood with this system's presample: S = mean of the squared
// least-squares residuals, standing for h and u^2 before the first entry.
const char* kUnivariateLikelihood =
    "from scipy.signal import lfilter\n"
    "def series(path):\n"
    "    return np.array([float(l) for l in open(path) if l.strip() and l[0] not in '#YR' and l[0] != 'r'])\n"
    "def ll(p, y, S):\n"
    "    mu, w, a, b = p; u = y - mu\n"
    "    e = np.concatenate(([S], u[:-1]**2))\n"
    "    h = lfilter([1.0], [1.0, -b], w + a*e, zi=[b*S])[0]\n"
    "    if np.any(h <= 0): return -1e300, h\n"
    "    return -0.5*np.sum(np.log(2*np.pi) + np.log(h) + u*u/h), h\n";

TEST(GarchOracle, Garch11EvaluationAndFitAgreeWithNumpyAndScipy) {
  ProgramFolder folder;
  PythonInFolder(folder, kReturns);
  const std::vector<double> want = PythonInFolder(
      folder, std::string(kUnivariateLikelihood) +
                  "from scipy.optimize import minimize\n"
                  "y = series('r.csv'); S = np.mean((y - y.mean())**2)\n"
                  "p = [0.04, 0.25, 0.12, 0.8]\n"
                  "l, h = ll(p, y, S)\n"
                  "f = minimize(lambda q: -ll(q, y, S)[0], [y.mean(), 0.5*S, 0.05, 0.45], method='Nelder-Mead',\n"
                  "             options={'xatol': 1e-9, 'fatol': 1e-10, 'maxiter': 40000, 'maxfev': 40000})\n"
                  "print(repr(l), repr(h[0]), repr(h[9999]), repr(S), ' '.join(repr(v) for v in f.x), repr(-f.fun))\n");
  ASSERT_EQ(want.size(), 9u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 10000\nOPEN DATA r.csv\nDATA(FORMAT=CDF,ORG=COL) 1 10000 r\n"
      "GARCH(METHOD=EVAL,INITIAL=||0.04,0.25,0.12,0.8||,HSERIES=h) / r\n"
      "DISPLAY \"ev\" *.################ %LOGL h(1) h(10000)\n"
      "GARCH / r\n"
      "DISPLAY \"fit\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %LOGL %NREGMEAN %NVAR\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> ev = TaggedNumbers(r.output, "ev");
  ASSERT_EQ(ev.size(), 3u) << r.output;
  EXPECT_NEAR(ev[0], want[0], 1e-7);
  // h(1) = omega + (alpha + beta) S.
  EXPECT_NEAR(ev[1], 0.25 + (0.12 + 0.8) * want[3], 1e-12);
  EXPECT_NEAR(ev[1], want[1], 1e-12);
  EXPECT_NEAR(ev[2], want[2], 1e-9);
  // Evaluation prints nothing: the next line is the DISPLAY.
  EXPECT_NE(r.output.find("HSERIES=h) / r\nDISPLAY"), std::string::npos) << r.output;
  const std::vector<double> fit = TaggedNumbers(r.output, "fit");
  ASSERT_EQ(fit.size(), 7u) << r.output;
  ExpectAllNear({fit[0], fit[1], fit[2], fit[3]}, {want[4], want[5], want[6], want[7]}, 0, 1e-3, "estimates");
  EXPECT_NEAR(fit[4], want[8], 1e-3);
  EXPECT_EQ(fit[5], 1.0);
  EXPECT_EQ(fit[6], 1.0);
  // The report: title, then rows Mean(R), C, A, B without a heading row.
  const std::size_t title = r.output.find("GARCH Model - Estimation by BFGS");
  ASSERT_NE(title, std::string::npos) << r.output;
  const std::size_t mean = r.output.find("1.  Mean(R) ", title), c = r.output.find("2.  C ", mean);
  ASSERT_NE(mean, std::string::npos) << r.output;
  ASSERT_NE(c, std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Log Likelihood", title), std::string::npos);
  const std::string between = r.output.substr(mean, c - mean);
  EXPECT_EQ(std::count(between.begin(), between.end(), '\n'), 1) << between;
  EXPECT_NE(r.output.find("3.  A ", c), std::string::npos);
  EXPECT_NE(r.output.find("4.  B ", c), std::string::npos);
  // A line names the presample variance: numpy's S, to its six digits.
  const std::string named = "Presample variance ";
  const std::size_t presample = r.output.find(named, title);
  ASSERT_NE(presample, std::string::npos) << r.output;
  EXPECT_NEAR(std::stod(r.output.substr(presample + named.size())), want[3], 1e-5 * want[3]) << r.output;
  EXPECT_NE(r.output.find(": mean square of the least-squares residuals, fixed in the search", presample),
            std::string::npos)
      << r.output;
}

// The Bollerslev-Ghysels returns of the fixture without its comment lines.
std::string BollerslevGhyselsCsv() {
  return testsupport::FixtureWithoutComments("tests/instructions/timeseries/data/bollerslev_ghysels.csv");
}

TEST(GarchOracle, BollerslevGhyselsBenchmark) {
  ProgramFolder folder;
  folder.Write("bg.csv", BollerslevGhyselsCsv());
  // The published benchmark estimates (Fiorentini, Calzolari and Panattoni).
  const std::string published = "-0.00619041,0.0107613,0.153134,0.805974";
  const std::vector<double> want = PythonInFolder(
      folder, std::string(kUnivariateLikelihood) +
                  "y = np.loadtxt('bg.csv', skiprows=1); S = np.mean((y - y.mean())**2)\n"
                  "print(repr(ll([" + published + "], y, S)[0]))\n");
  ASSERT_EQ(want.size(), 1u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 1974\nOPEN DATA bg.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1974 y\n"
      "GARCH(METHOD=EVAL,INITIAL=||" + published + "||) / y\n"
      "DISPLAY \"ev\" *.################ %LOGL\n"
      "FUNCTION normal h u\n"
      "TYPE REAL normal h u\n"
      "COMPUTE normal = -0.5*(log(2*%PI)+log(h)+u^2/h)\n"
      "END\n"
      "GARCH(METHOD=EVAL,INITIAL=||" + published + "||,DENSITY=normal) / y\n"
      "DISPLAY \"den\" *.################ %LOGL\n"
      "GARCH(CVCRIT=1e-8) / y\n"
      "DISPLAY \"fit\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %LOGL\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "ev"), want, 0, 1e-8, "evaluation");
  ExpectAllNear(TaggedNumbers(r.output, "den"), want, 0, 1e-8, "user density");
  const std::vector<double> fit = TaggedNumbers(r.output, "fit");
  ASSERT_EQ(fit.size(), 5u) << r.output;
  // The optimum under this presample, and the published values to 1e-4
  // (their presample uses the current mean).
  ExpectAllNear(fit, {-0.0061732, 0.0107611, 0.153133, 0.805977, -1106.6066}, 0, 2e-4, "optimum");
  ExpectAllNear({fit[0], fit[1], fit[2], fit[3]}, {-0.00619041, 0.0107613, 0.153134, 0.805974}, 0, 1e-4, "published");
}

// The likelihood on the Bollerslev-Ghysels returns with this system's
// presample: normal for four parameters, Student t for five (the shape
// last); -1e300 where the variance or the shape leaves the domain.
const char* kBollerslevGhyselsLikelihood =
    "from scipy.signal import lfilter\n"
    "from scipy.special import gammaln\n"
    "y = np.loadtxt('bg.csv', skiprows=1); S = np.mean((y - y.mean())**2)\n"
    "def ll(p):\n"
    "    mu, w, a, b = p[:4]; u = y - mu\n"
    "    e = np.concatenate(([S], u[:-1]**2))\n"
    "    h = lfilter([1.0], [1.0, -b], w + a*e, zi=[b*S])[0]\n"
    "    if np.any(h <= 0) or (len(p) == 5 and p[4] <= 2): return -1e300\n"
    "    if len(p) == 4: return -0.5*np.sum(np.log(2*np.pi) + np.log(h) + u*u/h)\n"
    "    nu = p[4]; c = (nu - 2)/nu\n"
    "    return np.sum(gammaln((nu + 1)/2) + nu/2*np.log(nu) - gammaln(nu/2) - 0.5*np.log(np.pi)\n"
    "                  - 0.5*np.log(h*c) - (nu + 1)/2*np.log(u*u/(h*c) + nu))\n";

// Fits of GARCH on the Bollerslev-Ghysels returns, one a set of options,
// without a report: their estimates and standard errors, fit after fit,
// `parameters` in all.
struct BollerslevGhyselsFits {
  std::vector<double> beta, se;
};

BollerslevGhyselsFits FitBollerslevGhysels(ProgramFolder& folder, const std::vector<std::string>& options,
                                           std::size_t parameters) {
  std::string program = "ALLOCATE 1974\nOPEN DATA bg.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1974 y\n";
  for (const std::string& o : options)
    program += "GARCH(NOPRINT," + o + ") / y\n"
               "DISPLAY \"se\" *.############ %STDERRS\n"
               "DISPLAY \"beta\" *.################ %BETA\n";
  const ProgramResult r = folder.Run(program);
  EXPECT_EQ(r.status, 0) << r.output << r.errors;
  BollerslevGhyselsFits fits{TaggedNumbers(r.output, "beta"), TaggedNumbers(r.output, "se")};
  EXPECT_EQ(fits.beta.size(), parameters) << r.output;
  EXPECT_EQ(fits.se.size(), parameters) << r.output;
  return fits;
}

// Student-t errors on the same data: forward-difference scores stall the
// BFGS line search short of the optimum; a tight criterion must carry the
// estimate on to scipy's maximum of the same likelihood, not stop there.
TEST(GarchOracle, StudentTOnBollerslevGhyselsReachesTheOptimumUnderATightCriterion) {
  ProgramFolder folder;
  folder.Write("bg.csv", BollerslevGhyselsCsv());
  const std::vector<double> want = PythonInFolder(
      folder,
      std::string(kBollerslevGhyselsLikelihood) +
          "from scipy.optimize import minimize\n"
          "f = minimize(lambda q: -ll(q), [y.mean(), 0.5*S, 0.05, 0.45, 5.0], method='Nelder-Mead',\n"
          "             options={'xatol': 1e-10, 'fatol': 1e-11, 'maxiter': 40000, 'maxfev': 40000})\n"
          "print(' '.join(repr(v) for v in f.x), repr(-f.fun))\n");
  ASSERT_EQ(want.size(), 6u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 1974\nOPEN DATA bg.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1974 y\n"
      "GARCH(DIST=T,CVCRIT=1e-10,NOPRINT) / y\n"
      "DISPLAY \"fit\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %BETA(5) %LOGL\n"
      "DISPLAY \"conv\" %CONVERGED\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> fit = TaggedNumbers(r.output, "fit");
  ASSERT_EQ(fit.size(), 6u) << r.output;
  ExpectAllNear({fit[0], fit[1], fit[2], fit[3]}, {want[0], want[1], want[2], want[3]}, 0, 1e-6, "mean and variance");
  EXPECT_NEAR(fit[4], want[4], 1e-6 * want[4]) << "shape";
  EXPECT_NEAR(fit[5], want[5], 1e-8) << "log likelihood";
  EXPECT_EQ(TaggedNumbers(r.output, "conv"), std::vector<double>{1.0}) << r.output;
}

// The standard errors of BFGS are those of the Hessian at the estimates,
// whatever the criterion: the inverse-Hessian estimate the search builds
// is off by 5 to 10 per cent at the default criterion and, were the tiny
// steps of a tight criterion allowed to update it, far more (the t
// shape's standard error once came out 0.1347 against 0.4012). numpy
// takes the Hessian by central differences at the estimates.
TEST(GarchOracle, StandardErrorsAreTheHessiansAtAnyCriterion) {
  ProgramFolder folder;
  folder.Write("bg.csv", BollerslevGhyselsCsv());
  struct GarchCase {
    const char* options;
    std::size_t parameters;
  };
  const GarchCase cases[] = {{"DIST=T", 5}, {"DIST=T,CVCRIT=1e-10", 5}, {"DIST=NORMAL", 4}, {"DIST=NORMAL,CVCRIT=1e-10", 4}};
  std::vector<std::string> options;
  for (const GarchCase& c : cases) options.push_back(c.options);
  const BollerslevGhyselsFits fits = FitBollerslevGhysels(folder, options, 18);
  ASSERT_FALSE(HasFailure());
  const std::vector<double> hessian = PythonInFolder(
      folder, std::string(kBollerslevGhyselsLikelihood) + testsupport::kPythonHessianErrors +
                  "def se(p): return hessian_errors(lambda q: -ll(q), p, 1e-4*np.maximum(np.abs(np.array(p)), 1e-2))\n"
                  "b = [" + PythonList(fits.beta) + "]\n"
                  "print(*map(repr, np.concatenate([se(b[0:5]), se(b[5:10]), se(b[10:14]), se(b[14:18])])))\n");
  ASSERT_EQ(hessian.size(), 18u);
  std::size_t at = 0;
  for (const GarchCase& c : cases) {
    const std::vector<double> got(fits.se.begin() + at, fits.se.begin() + at + c.parameters),
        want(hessian.begin() + at, hessian.begin() + at + c.parameters);
    ExpectAllNear(got, want, 1e-4, 0, c.options);
    at += c.parameters;
  }
}

// BFGS ends on the Hessian from differences of the likelihood's exact
// gradient: its standard errors at a tight criterion equal those of the
// Hessian of the likelihood taken by second differences in 40-digit
// arithmetic at the same estimates, to eight digits (the parameters are
// strongly correlated, which magnifies any error of the Hessian in its
// inverse).
TEST(GarchOracle, BfgsStandardErrorsHoldEightDigitsOfTheExactHessian) {
  ProgramFolder folder;
  folder.Write("bg.csv", BollerslevGhyselsCsv());
  const BollerslevGhyselsFits fits = FitBollerslevGhysels(folder, {"METHOD=BFGS,CVCRIT=1e-10"}, 4);
  ASSERT_FALSE(HasFailure());
  const std::vector<double> want = PythonInFolder(
      folder,
      "from decimal import Decimal as D, getcontext\n"
      "getcontext().prec = 40\n"
      "y = [D(v) for v in open('bg.csv').read().split()[1:]]\n"
      "T = len(y); m = sum(y) / T; S = sum((v - m)**2 for v in y) / T\n"
      "def ll(p):\n"
      "    mu, w, a, b = p; h = e = S; total = D(0)\n"
      "    for v in y:\n"
      "        h = w + a*e + b*h; u = v - mu; total -= (h.ln() + u*u/h) / 2; e = u*u\n"
      "    return total\n"
      "x = [D('%.17g' % v) for v in [" + PythonList(fits.beta) + "]]\n"
      "eps = D('1e-10'); H = np.zeros((4, 4))\n"
      "for i in range(4):\n"
      "    for j in range(i + 1):\n"
      "        def at(si, sj):\n"
      "            p = list(x); p[i] += si*eps; p[j] += sj*eps; return ll(p)\n"
      "        H[i, j] = H[j, i] = float((at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / (4*eps*eps))\n"
      "print(*map(repr, np.sqrt(np.diag(np.linalg.inv(-H)))))\n");
  ASSERT_EQ(want.size(), 4u);
  ExpectAllNear(fits.se, want, 1e-8, 0, "standard errors");
}

// Two series: the diagonal VECH likelihood at fixed parameters.
const char* kTwoSeries =
    "rng = np.random.default_rng(4)\n"
    "z = rng.standard_normal((600, 2)) @ np.array([[1.0, 0.4], [0.0, 0.8]])\n"
    "z[:, 0] += 0.1; z[:, 1] -= 0.2\n"
    "x = rng.standard_normal(600)\n"
    "open('two.csv', 'w').write('a,b,x\\n' + '\\n'.join('%r,%r,%r' % (p, q, s) for (p, q), s in zip(z, x)) + '\\n')\n";

TEST(GarchOracle, DiagonalVechLikelihoodAndTwoSeriesReports) {
  ProgramFolder folder;
  PythonInFolder(folder, kTwoSeries);
  const std::string p = "0.1,-0.2,0.3,0.1,0.2,0.05,0.03,0.06,0.8,0.7,0.85";
  const std::vector<double> want = PythonInFolder(
      folder,
      "d = np.loadtxt('two.csv', delimiter=',', skiprows=1); y = d[:, :2]\n"
      "u0 = y - y.mean(axis=0); S = u0.T @ u0 / len(y)\n"
      "p = [" + p + "]\n"
      "mu = np.array(p[:2]); pk = lambda v: np.array([[v[0], v[1]], [v[1], v[2]]])\n"
      "C, A, B = pk(p[2:5]), pk(p[5:8]), pk(p[8:11])\n"
      "H, E, ll = S.copy(), S.copy(), 0.0\n"
      "for t in range(len(y)):\n"
      "    H = C + A*E + B*H; u = y[t] - mu\n"
      "    s, ld = np.linalg.slogdet(H)\n"
      "    ll += -np.log(2*np.pi) - 0.5*(ld + u @ np.linalg.solve(H, u)); E = np.outer(u, u)\n"
      "print(repr(ll), repr(H[1, 0]))\n");
  ASSERT_EQ(want.size(), 2u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 600\nOPEN DATA two.csv\nDATA(FORMAT=CDF,ORG=COL) 1 600 a b x\n"
      "DECLARE SYMMETRIC[SERIES] hh\n"
      "GARCH(METHOD=EVAL,INITIAL=||" + p + "||,MVHSERIES=hh) / a b\n"
      "DISPLAY \"dve\" *.################ %LOGL hh(2,1)(600)\n"
      "GARCH(METHOD=SIMPLEX,ITERS=3,TITLE=\"constant means\") / a b\n"
      "GARCH(METHOD=SIMPLEX,ITERS=3,REG,TITLE=\"regressors\") / a b\n"
      "# Constant x\n"
      "GARCH(MV=DCC,METHOD=EVAL,INITIAL=||0.1,-0.2,0.3,0.2,0.05,0.05,0.8,0.8,0.3,0.7||) / a b\n"
      "DISPLAY \"dcc1\" %VALID(%LOGL)\n"
      "GARCH(MV=DCC,METHOD=EVAL,INITIAL=||0.1,-0.2,0.3,0.2,0.05,0.05,0.8,0.8,0.3,0.71||) / a b\n"
      "DISPLAY \"dcc2\" %VALID(%LOGL)\n"
      "GARCH(MV=CHOLESKI,METHOD=SIMPLEX,ITERS=2) / a b\n"
      "DECLARE HASH[RECTANGULAR] vh\n"
      "GARCH(MV=CC,METHOD=EVAL,VECH=vh) / a b\n"
      "FUNCTION mvnormal hh uu\n"
      "TYPE SYMMETRIC hh\n"
      "TYPE VECTOR uu\n"
      "COMPUTE mvnormal = %LOGDENSITY(hh,uu)\n"
      "END\n"
      "GARCH(METHOD=EVAL,INITIAL=||" + p + "||,DENSITY=mvnormal) / a b\n"
      "DISPLAY \"den\" *.################ %LOGL\n"
      "FUNCTION scalar h u\n"
      "TYPE REAL scalar h u\n"
      "COMPUTE scalar = 0.0\n"
      "END\n"
      "GARCH(METHOD=EVAL,DENSITY=scalar) / a b\n");
  // The last statement fails: a scalar density for two series.
  ASSERT_EQ(r.status, 1) << r.output << r.errors;
  EXPECT_NE(r.output.find("## 1224"), std::string::npos) << r.output;
  ExpectAllNear(TaggedNumbers(r.output, "dve"), want, 0, 1e-8, "DVE");
  ExpectAllNear(TaggedNumbers(r.output, "den"), {want[0]}, 0, 1e-8, "user density");
  // Constant means: a blank heading before C(1,1), no equation headings.
  const std::size_t constant = r.output.find("constant means - Estimation by Simplex");
  ASSERT_NE(constant, std::string::npos) << r.output;
  const std::size_t regressors = r.output.find("regressors - Estimation by Simplex", constant);
  ASSERT_NE(regressors, std::string::npos) << r.output;
  const std::string first = r.output.substr(constant, regressors - constant);
  EXPECT_EQ(first.find("Mean Model("), std::string::npos) << first;
  EXPECT_NE(first.find("Mean(A)"), std::string::npos) << first;
  EXPECT_NE(first.find("\n\n", first.find("Mean(B)")), std::string::npos) << first;
  // Regressors: each equation's block under its dependent series.
  EXPECT_NE(r.output.find("Mean Model(A)", regressors), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Mean Model(B)", regressors), std::string::npos) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "dcc1"), std::vector<double>{1.0});
  EXPECT_EQ(TaggedNumbers(r.output, "dcc2"), std::vector<double>{0.0});
  EXPECT_NE(r.output.find("F(2,1)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("## 209 "), std::string::npos) << r.output;
}

// Each case runs on the first 2000 of the 10^4 returns; `check` looks at
// the output.
struct GarchCase {
  const char* what;
  const char* program;
  int status;
  std::vector<const char*> present;
  std::vector<const char*> absent;
};

TEST(GarchOracle, CasesOfTheInstruction) {
  ProgramFolder folder;
  PythonInFolder(folder, kReturns);
  const std::string head = "ALLOCATE 2000\nOPEN DATA r.csv\nDATA(FORMAT=CDF,ORG=COL) 1 2000 r\n";
  const std::vector<GarchCase> cases = {
      {"GARCH(1,1) by default", "GARCH(METHOD=SIMPLEX,ITERS=5) / r\n", 0,
       {"1.  Mean(R) ", "2.  C ", "3.  A ", "4.  B "}, {"5.  "}},
      {"P=0 alone: constant variance", "GARCH(P=0,METHOD=SIMPLEX,ITERS=5) / r\n", 0, {"1.  Mean(R) ", "2.  C "},
       {"3.  "}},
      {"Q=2 alone: ARCH(2)", "GARCH(Q=2,METHOD=SIMPLEX,ITERS=5) / r\n", 0, {"3.  A{1} ", "4.  A{2} "}, {"5.  "}},
      {"moving-average and variance terms in the mean",
       "GARCH(REG,METHOD=SIMPLEX,ITERS=2) / r\n# Constant %MVGAVGE{1} %GARCHV{1}\n", 0,
       {"2.  %MVGAVGE{1} ", "3.  %GARCHV{1} ", "\n\n4.  C "}, {}},
      {"simplex gives no standard errors", "GARCH(METHOD=SIMPLEX,ITERS=5) / r\n", 0, {"Estimation by Simplex"},
       {"Std Error"}},
      {"T with a shape of 2 leaves %LOGL missing",
       "GARCH(DIST=T,SHAPE=2.0,METHOD=EVAL) / r\nDISPLAY \"t\" %LOGL\n", 0, {"NA\n"}, {}},
      {"no series", "GARCH\n", 1, {"## 210 GARCH needs its series after the range", "GARCH(P=1,Q=1) / y"}, {}},
      {"a missing value inside the range", "SET r 100 100 = %NA\nGARCH / r\n", 1, {"## 1420"}, {}},
      {"EXP with BEKK", "SET s = r{1}\nGARCH(MV=BEKK,EXP) 2 * r s\n", 1, {"## 210"}, {}},
      {"robust standard errors", "GARCH(ROBUST) / r\n", 0,
       {"With Heteroscedasticity/Misspecification Adjusted Standard Errors"}, {}},
      {"ROBUST has no effect with simplex", "GARCH(ROBUST,METHOD=SIMPLEX,ITERS=5) / r\n", 0, {"Estimation by Simplex"},
       {"Adjusted Standard Errors"}},
      {"a given presample variance is named", "GARCH(PRESAMPLE=||0.5||) / r\n", 0,
       {"\nPresample variance 0.5, from PRESAMPLE\n"}, {}},
      {"without a mean the presample is the series' mean square", "GARCH(NOMEAN) / r\n", 0,
       {": mean square of the series, fixed in the search\n"}, {}},
      {"two series: the presample covariance", "SET s = r{1}\nGARCH(MV=DIAG) 2 * r s\n", 0,
       {"\nPresample covariance: mean products of the least-squares residuals, fixed in the search\n"}, {}},
      {"negative lag counts", "GARCH(P=-1,Q=-5) / r\n", 1, {"## 1501 The P -1 "}, {"Estimation by"}},
      {"a lag count beyond any series", "GARCH(Q=2000000) / r\n", 1, {"## 1501 The Q 2000000 "}, {"Estimation by"}},
      {"lag counts beyond the range", "GARCH(P=5,Q=5) 1 4 r\n", 1, {"## 1421 GARCH"}, {"Estimation by"}},
      {"three observations for four parameters", "GARCH 1 3 r\n", 1, {"## 3211 ", ": 3 usable observations for 4 "},
       {"Estimation by", "Convergence", "NO CONVERGENCE"}},
  };
  for (const GarchCase& c : cases) {
    const ProgramResult r = folder.Run(head + c.program);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output << r.errors;
    for (const char* text : c.present) EXPECT_NE(r.output.find(text), std::string::npos) << c.what << "\n" << r.output;
    for (const char* text : c.absent) EXPECT_EQ(r.output.find(text), std::string::npos) << c.what << "\n" << r.output;
  }
}

// The robust covariance is B (sum of s_t s_t') B: B the covariance of the
// same fit without ROBUST, s_t the per-entry scores DERIVES writes.
TEST(GarchOracle, RobustCovarianceIsTheSandwichOfTheScores) {
  ProgramFolder folder;
  PythonInFolder(folder, kReturns);
  const ProgramResult r = folder.Run(
      "ALLOCATE 3000\nOPEN DATA r.csv\nDATA(FORMAT=CDF,ORG=COL) 1 3000 r\n"
      "GARCH(NOPRINT) / r\n"
      "COMPUTE b = %XX\n"
      "DECLARE VECTOR[SERIES] d\n"
      "GARCH(NOPRINT,ROBUST,DERIVES=d) / r\n"
      "COMPUTE v = %XX\n"
      "DECLARE SYMMETRIC s(4,4)\n"
      "DO i=1,4\n"
      "  DO j=1,i\n"
      "    SET p = d(i)*d(j)\n"
      "    SSTATS / p>>sij\n"
      "    COMPUTE s(i,j) = sij\n"
      "  END DO\n"
      "END DO\n"
      "COMPUTE w = b*s*b\n"
      "DISPLAY \"rob\" *.################ v(1,1) w(1,1) v(3,2) w(3,2) v(4,4) w(4,4) v(4,1) w(4,1)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> rob = TaggedNumbers(r.output, "rob");
  ASSERT_EQ(rob.size(), 8u) << r.output;
  for (std::size_t i = 0; i < rob.size(); i += 2) EXPECT_NEAR(rob[i], rob[i + 1], 1e-10 * std::fabs(rob[i + 1])) << i;
}

// With CLUSTER the middle matrix sums the outer products of the scores
// summed over each cluster: blocks of ten entries here.
TEST(GarchOracle, ClusteredCovarianceSumsTheScoresOfEachCluster) {
  ProgramFolder folder;
  PythonInFolder(folder, std::string(kReturns) +
                     "open('g.csv', 'w').write('cl\\n' + '\\n'.join(str(k // 10 + 1) for k in range(3000)) + '\\n')\n");
  const ProgramResult r = folder.Run(
      "ALLOCATE 3000\nOPEN DATA r.csv\nDATA(FORMAT=CDF,ORG=COL) 1 3000 r\n"
      "OPEN DATA g.csv\nDATA(FORMAT=CDF,ORG=COL) 1 3000 cl\n"
      "GARCH(NOPRINT) / r\n"
      "COMPUTE b = %XX\n"
      "DECLARE VECTOR[SERIES] d\n"
      "GARCH(NOPRINT,ROBUST,CLUSTER=cl,DERIVES=d) / r\n"
      "COMPUTE v = %XX\n"
      "DECLARE RECTANGULAR g(300,4)\n"
      "DO ii=1,4\n"
      "  SET p = d(ii)\n"
      "  DO cc=1,300\n"
      "    COMPUTE g(cc,ii) = 0.0\n"
      "    DO kk=1,10\n"
      "      COMPUTE g(cc,ii) = g(cc,ii) + p(10*(cc-1)+kk)\n"
      "    END DO\n"
      "  END DO\n"
      "END DO\n"
      "DECLARE SYMMETRIC s(4,4)\n"
      "DO ii=1,4\n"
      "  DO jj=1,ii\n"
      "    COMPUTE s(ii,jj) = 0.0\n"
      "    DO cc=1,300\n"
      "      COMPUTE s(ii,jj) = s(ii,jj) + g(cc,ii)*g(cc,jj)\n"
      "    END DO\n"
      "  END DO\n"
      "END DO\n"
      "COMPUTE w = b*s*b\n"
      "DISPLAY \"clu\" *.################ v(1,1) w(1,1) v(3,2) w(3,2) v(4,4) w(4,4) v(4,1) w(4,1)\n"
      "GARCH(NOPRINT,ROBUST) / r\n"
      "DISPLAY \"rob\" *.################ %XX(1,1)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> clu = TaggedNumbers(r.output, "clu");
  ASSERT_EQ(clu.size(), 8u) << r.output;
  for (std::size_t i = 0; i < clu.size(); i += 2) EXPECT_NEAR(clu[i], clu[i + 1], 1e-9 * std::fabs(clu[i + 1])) << i;
  // The clusters change the covariance from the entry-by-entry one.
  const std::vector<double> rob = TaggedNumbers(r.output, "rob");
  ASSERT_EQ(rob.size(), 1u) << r.output;
  EXPECT_GT(std::fabs(clu[0] - rob[0]), 1e-6 * rob[0]) << r.output;
}

TEST(GarchOracle, IntegratedGarchSumsToOneAndMapsTheCovariance) {
  ProgramFolder folder;
  PythonInFolder(folder, kReturns);
  const ProgramResult r = folder.Run(
      "ALLOCATE 3000\nOPEN DATA r.csv\nDATA(FORMAT=CDF,ORG=COL) 1 3000 r\n"
      "GARCH(I=DRIFT,NOPRINT) / r\n"
      "DISPLAY \"sum\" *.################ %BETA(3)+%BETA(4) %STDERRS(3) %STDERRS(4)\n"
      "GARCH(I=NODRIFT,NOPRINT) / r\n"
      "DISPLAY \"nod\" *.################ %BETA(2) %STDERRS(2) %BETA(3)+%BETA(4)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> sum = TaggedNumbers(r.output, "sum");
  ASSERT_EQ(sum.size(), 3u) << r.output;
  EXPECT_EQ(sum[0], 1.0);
  // The adjusted A has the variance of minus B.
  EXPECT_GT(sum[1], 0.0);
  EXPECT_DOUBLE_EQ(sum[1], sum[2]);
  const std::vector<double> nod = TaggedNumbers(r.output, "nod");
  ASSERT_EQ(nod.size(), 3u) << r.output;
  EXPECT_EQ(nod[0], 0.0);
  EXPECT_EQ(nod[1], 0.0);
  EXPECT_EQ(nod[2], 1.0);
}

// The scores a GARCH(2,2) takes from its variance's derivative recursion
// (DERIVES at fixed parameters) against numpy's central differences of
// each entry's log likelihood under the same presample (extrapolated from
// two steps): their sums and
// entries across the range, lags reaching into the presample included.
TEST(GarchOracle, ScoresOfTwoLagsAgreeWithCentralDifferences) {
  ProgramFolder folder;
  folder.Write("bg.csv", BollerslevGhyselsCsv());
  const std::string parameters = "-0.003,0.0005,0.2,-0.15,1.4,-0.45";
  const std::vector<double> want = PythonInFolder(
      folder,
      "y = np.loadtxt('bg.csv', skiprows=1); S = np.mean((y - y.mean())**2)\n"
      "def ll(p):\n"
      "    mu, w, a1, a2, b1, b2 = p; u = y - mu; h = np.empty(len(y)); e = u*u\n"
      "    H = lambda t: S if t < 0 else h[t]\n"
      "    E = lambda t: S if t < 0 else e[t]\n"
      "    for t in range(len(y)): h[t] = w + a1*E(t-1) + a2*E(t-2) + b1*H(t-1) + b2*H(t-2)\n"
      "    return -0.5*(np.log(2*np.pi) + np.log(h) + u*u/h)\n"
      "p = np.array([" + parameters + "]); out = []\n"
      "def central(j, step):\n"
      "    d = np.zeros(6); d[j] = step\n"
      "    return (ll(p + d) - ll(p - d))/(2*step)\n"
      "for j in range(6):\n"
      "    s = (4*central(j, 5e-7) - central(j, 1e-6))/3\n"
      "    out += [s.sum(), s[0], s[1], s[999], s[1973]]\n"
      "print(' '.join(repr(v) for v in out))\n");
  ASSERT_EQ(want.size(), 30u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 1974\nOPEN DATA bg.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1974 y\n"
      "DECLARE VECTOR[SERIES] dd\n"
      "GARCH(METHOD=EVAL,P=2,Q=2,INITIAL=||" + parameters + "||,DERIVES=dd) / y\n"
      "DO j = 1, 6\n"
      "   STATISTICS(NOPRINT) dd(j)\n"
      "   DISPLAY \"scores\" *.################ %MEAN*%NOBS dd(j)(1) dd(j)(2) dd(j)(1000) dd(j)(1974)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> got = TaggedNumbers(r.output, "scores");
  ASSERT_EQ(got.size(), 30u) << r.output;
  // One-sided differences of the likelihood were off by 1e-3 of a sum.
  ExpectAllNear(got, want, 1e-7, 1e-7, "scores");
}

}  // namespace

// Quarterly growth (100 times the log difference) of euro-area series of
// gretl-data's misc/AWM.gdt: real GDP (YER), whose GARCH(1,1) maximum has
// B below 0, and employment (LNN) and the HICP, whose coefficients
// are all positive. Each fit ends at scipy's best
// maximum, from several starts, of the same likelihood; warning 3345 after
// the report names each negative coefficient (and only where scipy's has
// one), and the report names the kind of its standard errors.
TEST(GarchOracle, NegativeVarianceCoefficientsAreWarnedOfAtScipysMaximum) {
  ProgramFolder folder;
  const char* const series[] = {"YER", "HICP", "LNN"};
  std::string names, list;
  for (const char* s : series) names += std::string(" ") + s, list += std::string("'") + s + "',";
  const std::vector<double> want = PythonInFolder(
      folder, std::string(kUnivariateLikelihood) +
                  "import gzip, re\n"
                  "from scipy.optimize import minimize\n"
                  "raw = open('/usr/share/gretl/data/misc/AWM.gdt', 'rb').read()\n"
                  "raw = gzip.decompress(raw) if raw[:2] == b'\\x1f\\x8b' else raw\n"
                  "text = raw.decode('utf8', 'replace')\n"
                  "names = re.findall(r'<variable name=\"(\\w+)\"', text)\n"
                  "data = np.array([[float(v) if v != 'NA' else np.nan for v in o.split()] for o in re.findall(r'<obs[^>]*>([^<]*)</obs>', text)])\n"
                  "columns = []\n"
                  "for name in [" + list + "]:\n"
                  "    y = 100*np.diff(np.log(data[:, names.index(name)])); columns.append(y); y = y[~np.isnan(y)]\n"
                  "    S = np.mean((y - y.mean())**2); best = None\n"
                  "    for a, b in ((0.05, 0.45), (0.2, -0.5), (0.1, 0.8), (-0.1, 0.9)):\n"
                  "        f = minimize(lambda q: np.nan_to_num(-ll(q, y, S)[0], nan=1e300), [y.mean(), (1 - a - b)*S, a, b],\n"
                  "                     method='Nelder-Mead',\n"
                  "                     options={'xatol': 1e-10, 'fatol': 1e-12, 'maxiter': 40000, 'maxfev': 40000})\n"
                  "        if best is None or f.fun < best.fun: best = f\n"
                  "    print(repr(-best.fun), *map(repr, best.x))\n"
                  "open('awm.csv', 'w').write(','.join([" + list + "]) + '\\n' +\n"
                  "    '\\n'.join(','.join('NA' if np.isnan(v) else repr(v) for v in row) for row in np.array(columns).T) + '\\n')\n");
  ASSERT_EQ(want.size(), 5 * std::size(series));
  std::string program = "ALLOCATE 115\nOPEN DATA awm.csv\nDATA(FORMAT=CDF,ORG=COL) 1 115" + names + "\n";
  for (const char* s : series)
    program += std::string("GARCH / ") + s + "\nDISPLAY \"fit\" *.################ %LOGL %BETA\n";
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> fits = TaggedNumbers(r.output, "fit");
  ASSERT_EQ(fits.size(), want.size()) << r.output;
  std::size_t from = 0;
  for (std::size_t k = 0; k < std::size(series); ++k) {
    const std::size_t report = r.output.find(std::string("GARCH / ") + series[k], from);
    ASSERT_NE(report, std::string::npos) << series[k];
    const std::size_t next = r.output.find("DISPLAY", report);
    const std::string text = r.output.substr(report, next - report);
    from = next;
    ExpectAllNear({fits.begin() + 5 * k, fits.begin() + 5 * k + 5}, {want.begin() + 5 * k, want.begin() + 5 * k + 5},
                  0, 1e-5, series[k]);
    EXPECT_NE(text.find("With Standard Errors from the Hessian at the Estimates"), std::string::npos) << text;
    std::string named;
    for (std::size_t i = 1; i < 4; ++i)
      if (want[5 * k + 1 + i] < 0.0) named += std::string(named.empty() ? "" : ", ") + (i == 1 ? "C" : i == 2 ? "A" : "B");
    const std::size_t warning = text.find("## 3345 GARCH estimates ");
    if (named.empty()) {
      EXPECT_EQ(warning, std::string::npos) << text;
      continue;
    }
    ASSERT_NE(warning, std::string::npos) << text;
    EXPECT_GT(warning, text.find("4.  B ")) << "after the report: " << text;
    EXPECT_EQ(text.substr(warning + 24, named.size()), named) << text;
  }
}

// Every method's report names the kind of its standard errors: the
// Hessian's, the outer product's under BHHH (one series on the
// Deutschemark/pound returns, two on the DAX and FTSE returns of R's
// EuStockMarkets), none
// where the method gives none or the search did not converge.
TEST(GarchOracle, TheReportNamesTheKindOfItsStandardErrors) {
  ProgramFolder folder;
  folder.Write("bg.csv", BollerslevGhyselsCsv());
  struct KindCase {
    const char* instruction;
    const char* line;  // null: no standard errors, no line
  };
  const KindCase cases[] = {
      {"GARCH / y", "With Standard Errors from the Hessian at the Estimates"},
      {"GARCH(METHOD=BHHH) / y", "With Outer Product of Gradients (BHHH) Standard Errors"},
      {"GARCH(EXPONENTIAL) / y", "With Standard Errors from the Hessian at the Estimates"},
      {"GARCH(MV=DCC,METHOD=BHHH) / rdax rftse", "With Outer Product of Gradients (BHHH) Standard Errors"},
      {"GARCH(MV=DCC) / rdax rftse", "With Standard Errors from the Hessian at the Estimates"},
      {"GARCH(MV=BEKK,METHOD=BHHH) / rdax rftse", "With Outer Product of Gradients (BHHH) Standard Errors"},
      {"GARCH(METHOD=SIMPLEX) / y", nullptr},
      {"GARCH(ITERS=2) / y", nullptr},
      {"GARCH(METHOD=BHHH,ROBUST) / y", "With Heteroscedasticity/Misspecification Adjusted Standard Errors"},
  };
  folder.Write("dax_ftse.csv", testsupport::FixtureWithoutComments("tests/instructions/timeseries/data/dax_ftse.csv"));
  std::string program =
      "ALLOCATE 1974\nOPEN DATA bg.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1974 y\nCLOSE DATA\n"
      "OPEN DATA dax_ftse.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1860 dax ftse\n"
      "SET rdax 2 1860 = 100*log(dax/dax{1})\nSET rftse 2 1860 = 100*log(ftse/ftse{1})\n";
  for (const KindCase& c : cases) program += std::string(c.instruction) + "\nDISPLAY \"end\"\n";
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  std::size_t from = 0;
  for (const KindCase& c : cases) {
    const std::size_t report = r.output.find(std::string(c.instruction) + "\n", from);
    ASSERT_NE(report, std::string::npos) << c.instruction;
    const std::size_t end = r.output.find("DISPLAY \"end\"", report);
    const std::string text = r.output.substr(report, end - report);
    from = end;
    if (c.line) {
      EXPECT_NE(text.find(std::string(c.line) + "\n"), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("Standard Errors"), std::string::npos) << text;
      EXPECT_EQ(text.find("Std Error"), std::string::npos) << text;
    }
  }
}
