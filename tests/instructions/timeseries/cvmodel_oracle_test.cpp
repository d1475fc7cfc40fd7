// CVMODEL run as programs in batch mode: likelihoods checked against their
// closed forms and against a scipy minimisation of the same likelihood, the
// restriction test against its closed form, the factor against the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

constexpr double kHalfLogTwoPi = 0.9189385332046728;

// A 2 x 2 covariance with correlation 0.6 over T = 200 observations.
const char* kSigma2 = "COMPUTE s = ||4.0|1.2,1.0||\n";
const double kS11 = 4.0, kS22 = 1.0, kS21 = 1.2, kT = 200.0;

double Unrestricted2() {
  const double logDet = std::log(kS11 * kS22 - kS21 * kS21);
  return -2 * kT * kHalfLogTwoPi - kT / 2 * (2 + logDet);
}

// Diagonal B with identity D, or the same model written as V: the restricted
// maximum puts the diagonal at the variances, so the statistic is
// -T log(1 - rho^2) with one degree of freedom.
TEST(CvmodelOracle, DiagonalModelsGiveTheClosedFormRestrictionTest) {
  struct Case {
    const char* statement;
    const char* title;
  } cases[] = {
      {"CVMODEL(B=||b1,0.0|0.0,b2||,DMATRIX=IDENTITY,OBS=200,FACTOR=fac,DVECTOR=dv) s", "Covariance Model-Likelihood"},
      // The V form is titled as a likelihood whatever DMATRIX says.
      {"CVMODEL(V=||b1^2,0.0|0.0,b2^2||,DMATRIX=CONCENTRATE,OBS=200,FACTOR=fac,DVECTOR=dv) s", "Covariance Model-Likelihood"},
  };
  for (const Case& c : cases) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run(std::string(kSigma2) +
                                       "NONLIN b1 b2\n"
                                       "COMPUTE b1 = 1.0, b2 = 1.0\n" +
                                       c.statement +
                                       "\n"
                                       "DISPLAY \"r\" *.############ %LOGL %CDSTAT %SIGNIF %NDFTEST %CONVERGED %NVAR\n"
                                       "COMPUTE m = fac*TR(fac)\n"
                                       "DISPLAY \"m\" *.############ m(1,1) m(2,1) m(1,2) m(2,2) dv(1) dv(2)\n");
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    const std::vector<double> v = TaggedNumbers(r.output, "r");
    ASSERT_EQ(v.size(), 6u) << r.output;
    const double restricted = -2 * kT * kHalfLogTwoPi - kT / 2 * (std::log(kS11) + std::log(kS22) + 2);
    const double statistic = -kT * std::log(1 - kS21 * kS21 / (kS11 * kS22));
    EXPECT_NEAR(v[0], restricted, 1e-7 * std::fabs(restricted)) << c.statement;
    EXPECT_NEAR(v[1], statistic, 1e-6 * statistic) << c.statement;
    EXPECT_NEAR(v[1], 2 * (Unrestricted2() - v[0]), 1e-9 * statistic);
    EXPECT_NEAR(v[2], std::erfc(std::sqrt(statistic / 2)), 1e-9) << c.statement;
    EXPECT_EQ(v[3], 1.0);
    EXPECT_EQ(v[4], 1.0);
    EXPECT_EQ(v[5], 2.0);
    const std::vector<double> m = TaggedNumbers(r.output, "m");
    ASSERT_EQ(m.size(), 6u) << r.output;
    EXPECT_NEAR(m[0], kS11, 1e-5);
    EXPECT_NEAR(m[1], 0.0, 1e-9);
    EXPECT_NEAR(m[2], 0.0, 1e-9);
    EXPECT_NEAR(m[3], kS22, 1e-5);
    EXPECT_EQ(m[4], 1.0);
    EXPECT_EQ(m[5], 1.0);
    EXPECT_NE(r.output.find(c.title), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Chi-Squared(1)"), std::string::npos) << r.output;
  }
}

// A just-identified lower-triangular B with identity D reaches the
// unrestricted likelihood; no restriction test is printed; the factor
// reproduces sigma. The same holds for A with concentrated variances.
TEST(CvmodelOracle, JustIdentifiedModelsReachTheUnrestrictedLikelihood) {
  const char* models[] = {
      "NONLIN b1 b2 b3\n"
      "COMPUTE b1 = 1.0, b2 = 0.0, b3 = 1.0\n"
      "CVMODEL(B=||b1,0.0|b2,b3||,DMATRIX=IDENTITY,OBS=200,FACTOR=fac) s\n",
      "NONLIN a21\n"
      "COMPUTE a21 = 0.0\n"
      "CVMODEL(A=||1.0,0.0|a21,1.0||,OBS=200,FACTOR=fac) s\n",
  };
  for (const char* statement : models) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run(std::string(kSigma2) + statement +
                                       "DISPLAY \"r\" *.############ %LOGL %CDSTAT %SIGNIF %NDFTEST\n"
                                       "COMPUTE m = fac*TR(fac)\n"
                                       "DISPLAY \"m\" *.############ m(1,1) m(2,1) m(2,2)\n");
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    const std::vector<double> v = TaggedNumbers(r.output, "r");
    ASSERT_EQ(v.size(), 4u) << r.output;
    EXPECT_NEAR(v[0], Unrestricted2(), 1e-8 * std::fabs(Unrestricted2())) << statement;
    EXPECT_EQ(v[1], 0.0);
    EXPECT_EQ(v[2], 0.0);
    EXPECT_EQ(v[3], 0.0);
    EXPECT_EQ(r.output.find("Chi-Squared"), std::string::npos) << r.output;
    const std::vector<double> m = TaggedNumbers(r.output, "m");
    ASSERT_EQ(m.size(), 3u) << r.output;
    EXPECT_NEAR(m[0], kS11, 1e-5) << statement;
    EXPECT_NEAR(m[1], kS21, 1e-5) << statement;
    EXPECT_NEAR(m[2], kS22, 1e-5) << statement;
  }
}

// An over-identified recursive A on a 3 x 3 sigma with concentrated
// variances, against scipy minimising sum log diag(A S A') (det A = 1),
// and a marginal posterior, whose weight on the diagonal only rescales the
// same minimisation.
TEST(CvmodelOracle, OverIdentifiedModelMatchesScipy) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "scipy missing";
  ProgramFolder folder;
  const std::vector<double> want = ParseNumbers(testsupport::RunPython(
      "import numpy as np\n"
      "from scipy.optimize import minimize\n"
      "S = np.array([[2.0, 0.7, 0.3], [0.7, 1.5, 0.5], [0.3, 0.5, 1.0]])\n"
      "def obj(p):\n"
      "    A = np.array([[1, 0, 0], [p[0], 1, 0], [0, p[1], 1.0]])\n"
      "    return np.sum(np.log(np.diag(A @ S @ A.T)))\n"
      "r = minimize(obj, [0.0, 0.0], method='BFGS', options={'gtol': 1e-12})\n"
      "T = 150.0\n"
      "ll = -3*T*0.9189385332046728 - T/2*(r.fun + 3)\n"
      "un = -3*T*0.9189385332046728 - T/2*(3 + np.log(np.linalg.det(S)))\n"
      "print(r.x[0], r.x[1], ll, un)\n"));
  ASSERT_EQ(want.size(), 4u);
  const ProgramResult r = folder.Run(
      "COMPUTE s = ||2.0|0.7,1.5|0.3,0.5,1.0||\n"
      "NONLIN a21 a32\n"
      "COMPUTE a21 = 0.0, a32 = 0.0\n"
      "CVMODEL(A=||1.0,0.0,0.0|a21,1.0,0.0|0.0,a32,1.0||,OBS=150,CVCRIT=1e-10) s\n"
      "DISPLAY \"r\" *.############ a21 a32 %LOGL %CDSTAT %NDFTEST\n"
      "COMPUTE a21 = 0.0, a32 = 0.0\n"
      "CVMODEL(A=||1.0,0.0,0.0|a21,1.0,0.0|0.0,a32,1.0||,OBS=150,DMATRIX=MARGINAL,PDF=4.0,CVCRIT=1e-10) s\n"
      "DISPLAY \"p\" *.############ a21 a32\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> v = TaggedNumbers(r.output, "r");
  ASSERT_EQ(v.size(), 5u) << r.output;
  EXPECT_NEAR(v[0], want[0], 1e-5);
  EXPECT_NEAR(v[1], want[1], 1e-5);
  EXPECT_NEAR(v[2], want[2], 1e-8 * std::fabs(want[2]));
  EXPECT_NEAR(v[3], 2 * (want[3] - want[2]), 1e-6);
  EXPECT_EQ(v[4], 1.0);
  EXPECT_NE(r.output.find("Covariance Model-Concentrated Likelihood"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Covariance Model-Marginal Posterior"), std::string::npos) << r.output;
  const std::vector<double> p = TaggedNumbers(r.output, "p");
  ASSERT_EQ(p.size(), 2u) << r.output;
  EXPECT_NEAR(p[0], want[0], 1e-5);
  EXPECT_NEAR(p[1], want[1], 1e-5);
}

// BFGS's standard errors are those of the Hessian at the estimates, at the
// default criterion and at one far tighter alike: numpy's central
// differences of the concentrated likelihood, T/2 sum log diag(A S A'),
// at the same estimates.
TEST(CvmodelOracle, BfgsStandardErrorsAreTheHessiansAtAnyCriterion) {
  ProgramFolder folder;
  std::string program = "COMPUTE s = ||2.0|0.7,1.5|0.3,0.5,1.0||\nNONLIN a21 a32\n";
  for (const char* criterion : {"", ",CVCRIT=1e-12"})
    program += std::string("COMPUTE a21 = 0.0, a32 = 0.0\n"
                           "CVMODEL(A=||1.0,0.0,0.0|a21,1.0,0.0|0.0,a32,1.0||,OBS=150,NOPRINT") +
               criterion + ") s\nDISPLAY \"r\" *.################ a21 a32 %STDERRS(1) %STDERRS(2)\n";
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> v = TaggedNumbers(r.output, "r");
  ASSERT_EQ(v.size(), 8u) << r.output;
  char points[256];
  std::snprintf(points, sizeof points, "[%.17g, %.17g, %.17g, %.17g]", v[0], v[1], v[4], v[5]);
  const std::vector<double> want = ParseNumbers(testsupport::RunPython(
      "import numpy as np\n"
      "S = np.array([[2.0, 0.7, 0.3], [0.7, 1.5, 0.5], [0.3, 0.5, 1.0]])\n"
      "def f(p):\n"
      "    A = np.array([[1, 0, 0], [p[0], 1, 0], [0, p[1], 1.0]])\n"
      "    return 75.0*np.sum(np.log(np.diag(A @ S @ A.T)))\n"
      + std::string(testsupport::kPythonHessianErrors) + "b = " + points + "\n"
      "print(*map(repr, np.concatenate([hessian_errors(f, b[0:2], 1e-4), hessian_errors(f, b[2:4], 1e-4)])))\n"));
  ASSERT_EQ(want.size(), 4u);
  testsupport::ExpectAllNear({v[2], v[3], v[6], v[7]}, want, 1e-5, 0, "standard errors");
}

}  // namespace
