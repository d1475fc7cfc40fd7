// A derivative-free search (SIMPLEX, GENETIC) run as an estimator's method
// ends at the optimum its gradient methods reach, to the digits printed,
// or says that it did not converge: every estimator that offers them, from
// data of a fixed seed. And a search whose bounds reach points where the
// objective has no value treats them as failed trials: SSTATS over
// entries that all lack a value gives NA, not 0, and FIND ends at the
// bounded maximum of a normal likelihood (closed form), not at a
// variance of 0.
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

// Seeded data, one file: s, 240 months of (1,0,0)x(1,0,1)12 around 50;
// r, 1,000 GARCH(1,1) returns; l, 100 entries of a local level in noise;
// u, v, 200 entries of a regression with normal errors.
const char kSeededData[] =
    "rng = np.random.default_rng(104)\n"
    "n = 240; e = 2.0*rng.standard_normal(n + 50); z = np.zeros(n + 50)\n"
    "for t in range(13, n + 50): z[t] = 0.3*z[t-1] + 0.8*z[t-12] - 0.24*z[t-13] + e[t] - 0.5*e[t-12]\n"
    "s = 50.0 + z[50:]\n"
    "r = np.empty(1000); h = 4.0; u = 0.0\n"
    "for t in range(1000):\n"
    "    h = 0.2 + 0.1*u*u + 0.85*h; u = np.sqrt(h)*rng.standard_normal(); r[t] = 0.05 + u\n"
    "l = 10.0 + np.cumsum(0.7*rng.standard_normal(100)) + 1.2*rng.standard_normal(100)\n"
    "x = rng.standard_normal(200); y = 1.0 + 0.5*x + 0.8*rng.standard_normal(200)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('s,r,l,x,y\\n')\n"
    "    for i in range(1000):\n"
    "        col = lambda v: repr(v[i]) if i < v.size else ''\n"
    "        f.write(','.join([col(s), col(r), col(l), col(x), col(y)]) + '\\n')\n";

const char kReadSeeded[] =
    "ALLOCATE 1000\nOPEN DATA d.csv\nDATA(FORMAT=CDF,ORG=COL) 1 1000 s r l x y\nCLOSE DATA\n";

// One estimator: the lines before each fit, the fit with {M} where the
// method option goes, and what to show: the function value the methods
// must agree on first, then the estimates (CVMODEL's as the elements of
// B B', which do not see the signs of B's columns).
struct Estimator {
  const char* name;
  const char* before;
  const char* fit;
  const char* shown;
  const char* reference;  // the gradient method's option
};

const Estimator kEstimators[] = {
    {"BOXJENK exact likelihood", "",
     "BOXJENK(CONSTANT,AR=1,SAR=1,SMA=1,SPAN=12,MAXL,NOPRINT{M}) s 1 240", "%LOGL %BETA", ",METHOD=GAUSS"},
    {"BOXJENK conditional least squares", "",
     "BOXJENK(CONSTANT,AR=1,SAR=1,SMA=1,SPAN=12,NOPRINT{M}) s 1 240", "%RSS %BETA", ",METHOD=GAUSS"},
    {"GARCH(1,1)", "", "GARCH(P=1,Q=1,NOPRINT{M}) / r", "%LOGL %BETA", ",METHOD=BFGS"},
    {"DLM local level", "NONLIN sw sv\nCOMPUTE sw = 1.0, sv = 1.0\n",
     "DLM(A=1.0,C=1.0,SW=sw,SV=sv,Y=l,PRESAMPLE=DIFFUSE,NOPRINT{M}) 1 100", "%LOGL sw sv", ",METHOD=BFGS"},
    {"CVMODEL", "COMPUTE [SYMMETRIC] cvs = ||2.0|0.6,1.5||\nNONLIN b1 b2 b3\nCOMPUTE b1 = 1.0, b2 = 0.0, b3 = 1.0\n",
     "CVMODEL(B=||b1,0.0|b2,b3||,DMATRIX=IDENTITY,OBS=200,NOPRINT{M}) cvs", "%LOGL b1*b1 b1*b2 b3*b3", ",METHOD=BFGS"},
    {"NLLS", "NONLIN a b\nCOMPUTE a = 0.0, b = 0.0\nFRML line y = a + b*EXP(0.3*x)\n",
     "NLLS(FRML=line,NOPRINT{M}) y 1 200", "%RSS a b", ",METHOD=GAUSS"},
    {"MAXIMIZE", "NONLIN a b s2\nCOMPUTE a = 0.0, b = 0.0, s2 = 1.0\n"
                 "FRML logl = -0.5*LOG(2*%PI*s2) - 0.5*(y - a - b*x)**2/s2\n",
     "MAXIMIZE(NOPRINT{M}) logl 1 200", "%FUNCVAL a b s2", ",METHOD=BFGS"},
    {"FIND", "NONLIN a b\nCOMPUTE a = -1.0, b = 2.0\n",
     "FIND(NOPRINT{M}) MIN (1.0 - a)**2 + 100.0*(b - a*a)**2 + 0.1*(a + b)**2\nEND FIND", "%FUNCVAL a b",
     ",METHOD=BFGS"},
};

const char* const kDerivativeFree[] = {",METHOD=SIMPLEX", ",METHOD=GENETIC"};

std::string Fit(const Estimator& e, const std::string& method, const std::string& tag) {
  std::string fit = e.fit;
  fit.replace(fit.find("{M}"), 3, method);
  return std::string(e.before) + fit + "\nDISPLAY \"" + tag + "\" *.################ %CONVERGED " + e.shown + "\n";
}

class DerivativeFreeEndTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
    PythonInFolder(folder_, kSeededData);
  }
  ProgramFolder folder_;
};

TEST_F(DerivativeFreeEndTest, EveryEstimatorsSearchEndsAtItsGradientMethodsOptimum) {
  std::string program = std::string(kReadSeeded) + "SEED 11\n";
  for (std::size_t k = 0; k < std::size(kEstimators); ++k) {
    const Estimator& e = kEstimators[k];
    program += Fit(e, e.reference, "ref" + std::to_string(k));
    for (std::size_t m = 0; m < std::size(kDerivativeFree); ++m)
      program += Fit(e, kDerivativeFree[m], "free" + std::to_string(k) + "_" + std::to_string(m));
  }
  const ProgramResult r = folder_.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  for (std::size_t k = 0; k < std::size(kEstimators); ++k) {
    const Estimator& e = kEstimators[k];
    SCOPED_TRACE(e.name);
    const std::vector<double> want = TaggedNumbers(r.output, "ref" + std::to_string(k));
    ASSERT_GE(want.size(), 3u) << r.output;
    ASSERT_EQ(want[0], 1.0) << "reference not converged";
    for (std::size_t m = 0; m < std::size(kDerivativeFree); ++m) {
      SCOPED_TRACE(kDerivativeFree[m]);
      const std::vector<double> got = TaggedNumbers(r.output, "free" + std::to_string(k) + "_" + std::to_string(m));
      ASSERT_EQ(got.size(), want.size()) << r.output;
      // Converged, and then at the optimum: the function value to ten
      // digits, the estimates to six.
      EXPECT_EQ(got[0], 1.0) << "not converged";
      if (got[0] != 1.0) continue;
      ExpectAllNear({got[1]}, {want[1]}, 1e-10, 0.0, "function value");
      ExpectAllNear(std::vector<double>(got.begin() + 2, got.end()), std::vector<double>(want.begin() + 2, want.end()),
                    1e-6, 1e-8, "estimates");
    }
  }
}

// The normal likelihood of y (mean 1 + 0.5 x, around 1.05 here) under
// mu <= 0.8: at the bound, with v the mean square about it. Points with v
// <= 0 have no likelihood: SSTATS gives NA there and the searches step
// back from them, from a start near v = 0 and from one far away.
TEST_F(DerivativeFreeEndTest, BoundsThatReachMissingValuesAreFailedTrials) {
  const std::vector<double> want =
      PythonInFolder(folder_,
                     "d = np.genfromtxt('d.csv', delimiter=',', skip_header=1)[:200, 4]\n"
                     "mu = min(d.mean(), 0.8); v = np.mean((d - mu)**2)\n"
                     "print(repr(mu), repr(v), repr(-0.5*d.size*(np.log(2*np.pi*v) + 1.0)))\n");
  ASSERT_EQ(want.size(), 3u);
  ASSERT_EQ(want[0], 0.8) << "the bound must bind";
  std::string program = std::string(kReadSeeded) +
                        "SSTATS 1 200 LOG(0.0*y)>>none\nDISPLAY \"none\" none %NOBS\n"
                        "SSTATS(SMPL=0.0) 1 200 y>>empty\nDISPLAY \"empty\" empty\n"
                        "SEED 5\nNONLIN mu v mu<=0.8 v>=0.0\nCOMPUTE ll = 0.0\n";
  const char* const methods[] = {"SIMPLEX", "GENETIC", "ANNEALING", "BFGS"};
  const char* const starts[] = {"mu = 0.0, v = 0.01", "mu = 3.0, v = 5.0"};
  for (const char* m : methods)
    for (const char* start : starts)
      program += std::string("COMPUTE ") + start + "\nFIND(METHOD=" + m +
                 ",NOPRINT) MAX ll\nSSTATS 1 200 -0.5*LOG(2*%PI*v)-0.5*(y-mu)**2/v>>ll\nEND FIND\n"
                 "DISPLAY \"find\" *.################ %CONVERGED mu v %FUNCVAL\n";
  const ProgramResult r = folder_.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> none = TaggedNumbers(r.output, "none");
  ASSERT_EQ(none.size(), 2u) << r.output;
  EXPECT_TRUE(std::isnan(none[0])) << "a sum of missing values is missing";
  EXPECT_EQ(none[1], 0.0);
  EXPECT_EQ(TaggedNumbers(r.output, "empty"), std::vector<double>{0.0}) << "a sum over no entry is 0";
  const std::vector<double> got = TaggedNumbers(r.output, "find");
  ASSERT_EQ(got.size(), 4u * std::size(methods) * std::size(starts)) << r.output;
  for (std::size_t c = 0; c < got.size(); c += 4) {
    SCOPED_TRACE(methods[c / 4 / std::size(starts)] + std::string(" from ") + starts[c / 4 % std::size(starts)]);
    EXPECT_EQ(got[c], 1.0) << r.output;
    ExpectAllNear({got[c + 1], got[c + 2], got[c + 3]}, want, 1e-7, 1e-9, "bounded maximum");
  }
}

}  // namespace
