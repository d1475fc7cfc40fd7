// Iterative estimators end at their optimum to the digits they print: at
// the default criterion the estimates and the log likelihood agree with a
// search run to CVCRIT=1e-10 to seven digits, and with an independent
// maximisation of the same likelihood (scipy, gretl's published airline
// estimates).
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::PythonInFolder;
using testsupport::TaggedNumbers;

// Seven significant digits; a coefficient that is small beside its
// standard error is held to seven digits of that scale.
void ExpectSevenDigits(const std::vector<double>& got, const std::vector<double>& want,
                       const std::vector<double>& scale, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const double size = std::fmax(std::fabs(want[i]), i < scale.size() ? scale[i] : 0.0);
    EXPECT_NEAR(got[i], want[i], 1e-7 * size) << what << ", value " << i + 1;
  }
}

// 5,000 GARCH(1,1) returns (mean 0.05, omega 0.2, alpha 0.1, beta 0.85)
// from a fixed seed.
const char kSimulatedReturns[] =
    "rng = np.random.default_rng(160)\n"
    "n = 5000; r = np.empty(n); h = 0.2/(1 - 0.1 - 0.85); u = 0.0\n"
    "for t in range(n):\n"
    "    h = 0.2 + 0.1*u*u + 0.85*h; u = np.sqrt(h)*rng.standard_normal(); r[t] = 0.05 + u\n"
    "open('sim.csv', 'w').write('r\\n' + '\\n'.join(repr(v) for v in r) + '\\n')\n";

const char kReadData[] =
    "ALLOCATE 5000\n"
    "OPEN DATA sim.csv\nDATA(FORMAT=CDF,ORG=COL) 1 5000 r\nCLOSE DATA\n"
    "OPEN DATA bg.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1974 y\nCLOSE DATA\n"
    "OPEN DATA airline.csv\nDATA(FORMAT=CDF,ORG=COL) 1 144 g\nCLOSE DATA\n"
    "SET lg 1 144 = log(g)\n";

struct CriterionCase {
  const char* name;
  // The instruction; {C} stands where the criterion option goes.
  const char* instruction;
  std::size_t values;  // %BETA's and the log likelihood
};

const CriterionCase kCases[] = {
    {"GARCH(1,1) on simulated returns", "GARCH(NOPRINT{C}) / r", 5},
    {"GARCH(1,1) on the Deutschemark/pound returns", "GARCH(NOPRINT{C}) 1 1974 y", 5},
    {"GARCH-in-mean on the Deutschemark/pound returns", "GARCH(NOPRINT,REGRESSORS{C}) 1 1974 y\n# constant %GARCHV",
     6},
    {"BOXJENK's airline model by exact likelihood",
     "BOXJENK(NOPRINT,MAXL,DIFFS=1,SDIFFS=1,SPAN=12,MA=1,SMA=1{C}) lg 1 144", 3},
};

// The program lines that fit the case under `criterion` ("" for the
// default) and show its %BETA and log likelihood on a line tagged `tag`,
// its standard errors ("se") and %CONVERGED ("converged").
std::string Fit(const CriterionCase& c, const std::string& criterion, const std::string& tag) {
  std::string text = c.instruction;
  text.replace(text.find("{C}"), 3, criterion);
  return text + "\nDISPLAY \"" + tag + "\" *.################ %BETA %LOGL\n"
         "DISPLAY \"se\" *.################ %STDERRS\nDISPLAY \"converged\" %CONVERGED\n";
}

class DefaultCriterionTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
    PythonInFolder(folder_, kSimulatedReturns);
    folder_.Write("bg.csv", testsupport::FixtureWithoutComments(
                                "tests/instructions/timeseries/data/bollerslev_ghysels.csv"));
    folder_.Write("airline.csv", testsupport::FixtureWithoutComments("tests/programs/esmooth/airline.csv"));
  }
  ProgramFolder folder_;
};

TEST_F(DefaultCriterionTest, EstimatesAtTheDefaultCriterionHoldSevenDigits) {
  std::string program = kReadData;
  for (const CriterionCase& c : kCases) program += Fit(c, "", "default") + Fit(c, ",CVCRIT=1e-10", "tight");
  const ProgramResult r = folder_.Run(program);
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  const std::vector<double> fits = TaggedNumbers(r.output, "default"), tight = TaggedNumbers(r.output, "tight");
  const std::vector<double> se = TaggedNumbers(r.output, "se");
  EXPECT_EQ(TaggedNumbers(r.output, "converged"), std::vector<double>(2 * std::size(kCases), 1.0)) << r.output;
  std::size_t at = 0, seAt = 0;
  for (const CriterionCase& c : kCases) {
    ASSERT_LE(at + c.values, fits.size()) << r.output;
    ASSERT_LE(at + c.values, tight.size()) << r.output;
    const std::vector<double> got(fits.begin() + at, fits.begin() + at + c.values);
    const std::vector<double> want(tight.begin() + at, tight.begin() + at + c.values);
    // Each value is held to seven digits of its standard error at least
    // (the log likelihood to seven of its own).
    std::vector<double> scale(se.begin() + seAt, se.begin() + seAt + (c.values - 1));
    ExpectSevenDigits(got, want, scale, c.name);
    at += c.values;
    seAt += 2 * (c.values - 1);
  }
}

// The same optima from outside: scipy maximises this system's GARCH(1,1)
// likelihood (its presample: the mean square of the least-squares
// residuals) on the Deutschemark/pound returns with the likelihood's exact
// gradient (the variance's derivatives by the same recursion), polished by
// Newton steps on differences of that gradient; gretl's exact likelihood
// for the airline model (arima 0 1 1 ; 0 1 1 ; lg --nc on gretl's
// bjg.gdt) gives theta -0.4018231068, Theta -0.5569365062 and log L
// 244.6964868243.
TEST_F(DefaultCriterionTest, DefaultCriterionReachesScipyAndGretlOptima) {
  const std::vector<double> garch = PythonInFolder(
      folder_,
      "from scipy.signal import lfilter\n"
      "from scipy.optimize import minimize\n"
      "y = np.loadtxt('bg.csv', skiprows=1); S = np.mean((y - y.mean())**2)\n"
      "def nll(p):\n"
      "    mu, w, a, b = p; u = y - mu\n"
      "    e = np.concatenate(([S], u[:-1]**2))\n"
      "    h = lfilter([1.0], [1.0, -b], w + a*e, zi=[b*S])[0]\n"
      "    if np.any(h <= 0): return 1e300, np.zeros(4)\n"
      "    hp = np.concatenate(([S], h[:-1]))\n"
      "    de = np.concatenate(([0.0], -2*u[:-1]))\n"
      "    rec = lambda x: lfilter([1.0], [1.0, -b], x)\n"
      "    dh = [rec(a*de), rec(np.ones_like(y)), rec(e), rec(hp)]\n"
      "    c = 0.5*(1/h - u*u/h**2)\n"
      "    g = np.array([np.sum(c*d) for d in dh]); g[0] -= np.sum(u/h)\n"
      "    return 0.5*np.sum(np.log(2*np.pi) + np.log(h) + u*u/h), g\n"
      "p = minimize(nll, [-0.00619041, 0.0107613, 0.153134, 0.805974], jac=True, method='BFGS',\n"
      "             options={'gtol': 1e-10}).x\n"
      "for _ in range(3):\n"
      "    d = 1e-6*np.maximum(np.abs(p), 1e-3)\n"
      "    H = np.array([(nll(p + d[i]*np.eye(4)[i])[1] - nll(p - d[i]*np.eye(4)[i])[1])/(2*d[i]) for i in range(4)])\n"
      "    p = p - np.linalg.solve((H + H.T)/2, nll(p)[1])\n"
      "print(' '.join(repr(v) for v in p), repr(-nll(p)[0]))\n");
  ASSERT_EQ(garch.size(), 5u);
  const CriterionCase& deutschemark = kCases[1];
  const CriterionCase& airline = kCases[3];
  const ProgramResult r =
      folder_.Run(std::string(kReadData) + Fit(deutschemark, "", "garch") + Fit(airline, "", "airline"));
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "converged"), std::vector<double>(2, 1.0)) << r.output;
  const std::vector<double> se = TaggedNumbers(r.output, "se");
  ASSERT_EQ(se.size(), 4u + 2u) << r.output;
  ExpectSevenDigits(TaggedNumbers(r.output, "garch"), garch, {se.begin(), se.begin() + 4}, "GARCH(1,1) against scipy");
  ExpectSevenDigits(TaggedNumbers(r.output, "airline"), {-0.4018231068, -0.5569365062, 244.6964868243}, {},
                    "airline model against gretl");
}

}  // namespace
