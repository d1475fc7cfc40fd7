// Every reported optimum is the best one: each case of the table runs an
// iterative estimator from several starts and with every method on public
// data, and a run that reports convergence must end at the best maximum
// that scipy finds, from several starts, of a likelihood written by hand,
// to the digits the report prints. A new estimator adds its likelihood to
// kOptimumLikelihoods and its rows to kOptimumCases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::PythonInFolder;
using testsupport::TaggedNumbers;

// Data sets as Python writes them into the test's folder (one column, named
// as the set), and the program lines that read them.
struct OptimumData {
  const char* name;
  const char* python;
  const char* read;
};

// Dow Jones daily closes of the 1980s (gretl-data misc/djclose.gdt),
// 100 times the log difference; Deutschemark/pound daily returns
// (Bollerslev and Ghysels; the fixture of gretl's b-g.gdt).
const OptimumData kOptimumData[] = {
    {"djclose",
     "import gzip, re\n"
     "raw = open('/usr/share/gretl/data/misc/djclose.gdt', 'rb').read()\n"
     "raw = gzip.decompress(raw) if raw[:2] == b'\\x1f\\x8b' else raw\n"
     "p = np.array([float(v.split()[0]) for v in re.findall(r'<obs[^>]*>([^<]*)</obs>', raw.decode())])\n"
     "r = 100*np.diff(np.log(p))\n"
     "open('djclose.csv', 'w').write('djclose\\n' + '\\n'.join(repr(v) for v in r) + '\\n')\n",
     "OPEN DATA djclose.csv\nDATA(FORMAT=CDF,ORG=COL) 1 2527 djclose\nCLOSE DATA\n"},
    {"bg", "",
     "OPEN DATA bg.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1974 bg\nCLOSE DATA\n"},
};

// Minus the log likelihoods by hand, each f(q, y, S) with this system's
// presample, S the mean square of the least-squares residuals, and a start
// start(y, S, b) at the persistence b.
const char kOptimumLikelihoods[] =
    "import math\n"
    "def egarch(q, y, S, asym):\n"
    "    mu, c, a, b = q[:4]; d = q[4] if asym else 0.0\n"
    "    exp = math.exp; lh = math.log(S); az = 0.7978845608028654; z = 0.0; total = 0.0\n"
    "    for v in y:\n"
    "        lh = c + b*lh + a*az + d*z\n"
    "        if not abs(lh) < 46: return 1e300\n"
    "        u = v - mu; zz = u*exp(-0.5*lh); total += lh + zz*zz; az = abs(zz); z = zz\n"
    "    return 0.5*(total + len(y)*1.8378770664093453)\n"
    "likelihoods = {\n"
    "    'egarch': (lambda q, y, S: egarch(q, y, S, False),\n"
    "               lambda y, S, b: [np.mean(y), (1 - b)*math.log(S) - 0.08, 0.1, b]),\n"
    "    'egarch-asy': (lambda q, y, S: egarch(q, y, S, True),\n"
    "                   lambda y, S, b: [np.mean(y), (1 - b)*math.log(S) - 0.08, 0.1, b, 0.0]),\n"
    "}\n";

struct OptimumCase {
  const char* data;
  const char* likelihood;  // key of kOptimumLikelihoods
  const char* instruction;  // {M} the method, {S} the start, {Y} the series
};

const OptimumCase kOptimumCases[] = {
    {"djclose", "egarch", "GARCH(NOPRINT,P=1,Q=1,EXPONENTIAL,METHOD={M}{S}) / {Y}"},
    {"djclose", "egarch-asy", "GARCH(NOPRINT,EXPONENTIAL,ASYMMETRIC,METHOD={M}{S}) / {Y}"},
    {"bg", "egarch", "GARCH(NOPRINT,EXPONENTIAL,METHOD={M}{S}) / {Y}"},
    {"bg", "egarch-asy", "GARCH(NOPRINT,EXPONENTIAL,ASYMMETRIC,METHOD={M}{S}) / {Y}"},
};

// Methods with a covariance, and those without (their run is finished by
// Newton steps as well).
const char* const kOptimumMethods[] = {"BFGS", "BHHH", "SIMPLEX", "GENETIC", "CG"};
// The default start, and starts in each basin of the exponential form:
// B alternating (-0.5) and persistent (0.95).
const char* const kOptimumStarts[] = {"", ",INITIAL=||0.1,-0.1,0.4,-0.5||", ",INITIAL=||0.05,-0.01,0.1,0.95||"};

std::string ReplaceKey(std::string text, const std::string& key, const std::string& by) {
  text.replace(text.find(key), key.size(), by);
  return text;
}

class ReportedOptimaTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
  }
};

TEST_F(ReportedOptimaTest, EveryMethodFromEveryStartReportsTheBestMaximum) {
  ProgramFolder folder;
  std::string bg = testsupport::FixtureWithoutComments("tests/instructions/timeseries/data/bollerslev_ghysels.csv");
  folder.Write("bg.csv", bg.replace(0, bg.find('\n'), "bg"));
  std::string python = "import numpy as np\n";
  for (const OptimumData& d : kOptimumData) python += d.python;
  PythonInFolder(folder, python + "print(0)\n");
  // The oracle: for each case, the best of scipy's maxima from starts in
  // both basins, its estimates, and the standard errors of the Hessian
  // there (central differences).
  std::string oracle = std::string(kOptimumLikelihoods) + testsupport::kPythonHessianErrors +
                       "from scipy.optimize import minimize\n"
                       "def load(name): return np.loadtxt(name + '.csv', skiprows=1).tolist()\n";
  for (const OptimumCase& c : kOptimumCases)
    oracle += std::string("f, start = likelihoods['") + c.likelihood + "']\n"
              "y = load('" + c.data + "'); S = float(np.var(y))\n"
              "best = None\n"
              "for b in (-0.5, 0.95):\n"
              "    r = minimize(f, start(y, S, b), args=(y, S), method='BFGS', options={'gtol': 1e-7})\n"
              "    if best is None or r.fun < best.fun: best = r\n"
              "x = best.x\n"
              "se = hessian_errors(lambda q: f(q, y, S), x, 1e-4*np.maximum(np.abs(x), 1e-2))\n"
              "print(repr(-best.fun), *map(repr, x), *map(repr, se))\n";
  const std::vector<double> want = PythonInFolder(folder, oracle);

  std::string program = "ALLOCATE 2527\n";
  for (const OptimumData& d : kOptimumData) program += d.read;
  std::size_t parameters = 0;
  std::vector<std::size_t> sizes;
  for (const OptimumCase& c : kOptimumCases) {
    sizes.push_back(std::string(c.likelihood).find("asy") != std::string::npos ? 5 : 4);
    parameters += 1 + 2 * sizes.back();
    for (const char* m : kOptimumMethods)
      for (const char* s : kOptimumStarts) {
        program += ReplaceKey(ReplaceKey(ReplaceKey(c.instruction, "{M}", m), "{S}", s), "{Y}", c.data) + "\n";
        program += "DISPLAY \"fit\" *.################ %LOGL %CONVERGED %BETA\n";
        if (std::string(m) == "BFGS") program += "DISPLAY \"se\" *.################ %STDERRS\n";
      }
  }
  ASSERT_EQ(want.size(), parameters);
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> fits = TaggedNumbers(r.output, "fit"), ses = TaggedNumbers(r.output, "se");
  std::size_t at = 0, fit = 0, se = 0;
  for (std::size_t k = 0; k < std::size(kOptimumCases); ++k) {
    const OptimumCase& c = kOptimumCases[k];
    const std::size_t p = sizes[k];
    const double logL = want[at];
    const std::vector<double> x(want.begin() + at + 1, want.begin() + at + 1 + p),
        errors(want.begin() + at + 1 + p, want.begin() + at + 1 + 2 * p);
    at += 1 + 2 * p;
    for (const char* m : kOptimumMethods)
      for (const char* s : kOptimumStarts) {
        const std::string tag = std::string(c.data) + " " + c.likelihood + " " + m + " start '" + s + "'";
        ASSERT_LE(fit + 2 + p, fits.size()) << tag << r.output;
        // The log likelihood to its four printed decimals; the estimates
        // within a ten-thousandth of their standard errors.
        EXPECT_NEAR(fits[fit], logL, 5e-5) << tag;
        EXPECT_EQ(fits[fit + 1], 1.0) << tag << ": converged";
        for (std::size_t i = 0; i < p; ++i) EXPECT_NEAR(fits[fit + 2 + i], x[i], 1e-4 * errors[i]) << tag << ", %BETA " << i + 1;
        fit += 2 + p;
        if (std::string(m) != "BFGS") continue;
        // The Hessian's standard errors (the difference Hessian of the
        // oracle holds about five digits).
        ASSERT_LE(se + p, ses.size()) << tag;
        for (std::size_t i = 0; i < p; ++i) EXPECT_NEAR(ses[se + i], errors[i], 1e-4 * errors[i]) << tag << ", SE " << i + 1;
        se += p;
      }
  }
  // No warning that the Hessian shows no optimum.
  EXPECT_EQ(r.output.find("## 3210"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// The DCC likelihood of two series by hand, with this system's presample
// (S the mean products of the least-squares residuals, standing for the
// variances, the shocks' products and the correlation recursion's mean
// before the first entry): every recursion is linear, so scipy's lfilter
// runs each.
const char kDccLikelihood[] =
    "from scipy.signal import lfilter\n"
    "from scipy.optimize import minimize\n"
    "y = np.loadtxt('dax_ftse.csv', delimiter=',', skiprows=1)\n"
    "y = 100*np.diff(np.log(y), axis=0)\n"
    "r = y - y.mean(axis=0); S = r.T @ r / len(r)\n"
    "def past(v, s): return np.concatenate(([s], v[:-1]))\n"
    "def f(q):\n"
    "    mu = q[0:2]; c = q[2:4]; a = q[4:6]; b = q[6:8]; da, db = q[8:10]\n"
    "    if da < 0 or db < 0 or da + db > 1: return 1e300\n"
    "    u = y - mu; h = []\n"
    "    for i in range(2):\n"
    "        h.append(lfilter([1.0], [1.0, -b[i]], c[i] + a[i]*past(u[:, i]**2, S[i, i]), zi=[b[i]*S[i, i]])[0])\n"
    "    if np.any(h[0] <= 0) or np.any(h[1] <= 0): return 1e300\n"
    "    Q = [lfilter([1.0], [1.0, -db], (1 - da - db)*S[i, j] + da*past(u[:, i]*u[:, j], S[i, j]), zi=[db*S[i, j]])[0]\n"
    "         for i, j in ((0, 0), (1, 0), (1, 1))]\n"
    "    rho = Q[1]/np.sqrt(Q[0]*Q[2])\n"
    "    if np.any(np.abs(rho) >= 1): return 1e300\n"
    "    z1 = u[:, 0]/np.sqrt(h[0]); z2 = u[:, 1]/np.sqrt(h[1])\n"
    "    quad = (z1*z1 - 2*rho*z1*z2 + z2*z2)/(1 - rho*rho)\n"
    "    return np.sum(1.8378770664093453 + 0.5*(np.log(h[0]) + np.log(h[1]) + np.log(1 - rho*rho) + quad))\n";

}  // namespace

// DCC on the DAX and FTSE daily returns (R's EuStockMarkets): at its
// defaults, by BHHH and by the simplex each run reports convergence at
// scipy's best maximum from several starts, to the printed digits of the
// log likelihood and a ten-thousandth of the standard errors; BEKK by the
// simplex at the maximum of BFGS and BHHH; a search cut short prints NO
// CONVERGENCE and a table with no standard errors.
TEST_F(ReportedOptimaTest, DccOnTwoIndexReturnsReachesTheBestMaximum) {
  ProgramFolder folder;
  folder.Write("dax_ftse.csv", testsupport::FixtureWithoutComments("tests/instructions/timeseries/data/dax_ftse.csv"));
  const std::vector<double> want = PythonInFolder(
      folder, std::string(kDccLikelihood) + testsupport::kPythonHessianErrors +
                  "best = None\n"
                  "for a, b, da, db in ((0.05, 0.45, 0.1, 0.5), (0.05, 0.9, 0.05, 0.9), (0.1, 0.8, 0.02, 0.97)):\n"
                  "    x0 = np.concatenate((y.mean(axis=0), (1 - a - b)*np.diag(S), [a, a, b, b, da, db]))\n"
                  "    t = minimize(f, x0, method='Nelder-Mead', options={'xatol': 1e-9, 'fatol': 1e-9, 'maxiter': 40000, 'maxfev': 40000})\n"
                  "    t = minimize(f, t.x, method='BFGS', options={'gtol': 1e-6})\n"
                  "    if best is None or t.fun < best.fun: best = t\n"
                  "x = best.x\n"
                  "se = hessian_errors(f, x, 1e-4*np.maximum(np.abs(x), 1e-2))\n"
                  "print(repr(-best.fun), *map(repr, x), *map(repr, se))\n");
  ASSERT_EQ(want.size(), 21u);
  const char* const methods[] = {"", ",METHOD=BHHH", ",METHOD=SIMPLEX"};
  std::string program =
      "ALLOCATE 1860\nOPEN DATA dax_ftse.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1860 dax ftse\n"
      "SET rdax 2 1860 = 100*log(dax/dax{1})\nSET rftse 2 1860 = 100*log(ftse/ftse{1})\n";
  for (const char* m : methods)
    program += std::string("GARCH(NOPRINT,MV=DCC") + m + ") / rdax rftse\n"
               "DISPLAY \"fit\" *.################ %LOGL %CONVERGED %BETA\n";
  // BEKK by each method: the simplex, finished by Newton steps, ends at
  // the maximum the derivative methods reach.
  for (const char* m : methods)
    program += std::string("GARCH(NOPRINT,MV=BEKK") + m + ") / rdax rftse\n"
               "DISPLAY \"bekk\" *.################ %LOGL %CONVERGED\n";
  program += "GARCH(MV=DCC) / rdax rftse\nGARCH(MV=DCC,ITERS=3) / rdax rftse\n";
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> fits = TaggedNumbers(r.output, "fit");
  ASSERT_EQ(fits.size(), 12 * std::size(methods)) << r.output;
  for (std::size_t k = 0; k < std::size(methods); ++k) {
    const double* fit = fits.data() + 12 * k;
    EXPECT_NEAR(fit[0], want[0], 5e-5) << methods[k];
    EXPECT_EQ(fit[1], 1.0) << methods[k] << ": converged";
    for (std::size_t i = 0; i < 10; ++i)
      EXPECT_NEAR(fit[2 + i], want[1 + i], 1e-4 * want[11 + i]) << methods[k] << ", %BETA " << i + 1;
  }
  const std::vector<double> bekk = TaggedNumbers(r.output, "bekk");
  ASSERT_EQ(bekk.size(), 2 * std::size(methods)) << r.output;
  for (std::size_t k = 0; k < std::size(methods); ++k) {
    EXPECT_NEAR(bekk[2 * k], bekk[0], 5e-5) << "BEKK" << methods[k];
    EXPECT_EQ(bekk[2 * k + 1], 1.0) << "BEKK" << methods[k] << ": converged";
  }
  const std::size_t full = r.output.find("GARCH(MV=DCC) / rdax rftse"), cut = r.output.find("GARCH(MV=DCC,ITERS=3)");
  ASSERT_NE(full, std::string::npos) << r.output;
  ASSERT_NE(cut, std::string::npos) << r.output;
  const std::string converged = r.output.substr(full, cut - full), failed = r.output.substr(cut);
  EXPECT_NE(converged.find("With Standard Errors from the Hessian at the Estimates"), std::string::npos) << converged;
  EXPECT_NE(converged.find("Std Error"), std::string::npos) << converged;
  EXPECT_NE(failed.find("NO CONVERGENCE"), std::string::npos) << failed;
  EXPECT_EQ(failed.find("Std Error"), std::string::npos) << failed;
  EXPECT_EQ(failed.find("Standard Errors"), std::string::npos) << failed;
}
