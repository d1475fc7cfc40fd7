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
