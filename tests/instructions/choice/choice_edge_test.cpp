// Edge cases of PRB.., LGT.., DDV and LDV: the errors they raise, the
// censoring test at exactly the limit, a fixed sigma, starting values far
// out in the tails and no iterations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 400 entries drawn with a fixed seed: x and a binary y from a probit.
const char kBinaryData[] =
    "ALLOCATE 400\n"
    "SEED 44\n"
    "SET x = %RAN(1.0)\n"
    "SET y = %IF(0.4 + 0.9*x + %RAN(1.0) > 0, 1, 0)\n";

struct ErrorCase {
  const char* name;
  const char* program;
  const char* message;  // the start of the error line
  const char* detail;   // text the line must hold
};

TEST(ChoiceErrors, RaiseTheirNumberedMessages) {
  const ErrorCase cases[] = {
      {"all nonzero", "SET d = 2.0\nPRB d\n# CONSTANT x\n", "## 1415", "is NonZero"},
      {"all zero", "SET d = 0.0\nDDV d\n# CONSTANT x\n", "## 1415", "is Zero"},
      {"all nonzero (ddv)", "SET d = 3.0\nDDV d\n# CONSTANT x\n", "## 1415", "is NonZero"},
      {"conditional without sets", "DDV(TYPE=CONDITIONAL) y\n# x\n", "## 506", ""},
      {"conditional lag window", "SET g = (T+1)/2\nDDV(TYPE=CONDITIONAL,INDIV=g,ROBUST,LAGS=2) y\n# x\n", "## 3201",
       "a lag window does not apply"},
      {"initial without data", "DECLARE VECTOR v\nDDV(INITIAL=v) y\n# CONSTANT x\n", "## 601", "V"},
      {"no dependent", "DDV\n# CONSTANT x\n", "## 403", "DDV"},
      {"no dependent (ldv)", "LDV\n# CONSTANT x\n", "## 403", "LDV"},
      {"no dependent (prb)", "LGT\n# CONSTANT x\n", "## 403", "Lgt/Prbit"},
  };
  for (const ErrorCase& c : cases) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run(std::string(kBinaryData) + c.program);
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
    const std::size_t at = r.output.find(c.message);
    ASSERT_NE(at, std::string::npos) << c.name << "\n" << r.output;
    const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    EXPECT_NE(line.find(c.detail), std::string::npos) << c.name << ": " << line;
  }
}

std::vector<double> Tagged(const ProgramResult& r, const std::string& tag) {
  std::vector<double> v = TaggedNumbers(r.output, tag);
  EXPECT_FALSE(v.empty()) << "no line " << tag << "\n" << r.output;
  return v;
}

// At fixed parameters (no iterations, sigma fixed at 1, index 0.5): a value
// of exactly the lower limit 0 contributes log Phi(-0.5), one of 1e-12 the
// normal density. With SIGMA=2 there is no SIGMA row and %SIGMASQ is 4.
TEST(LdvEdges, CensoringTestsTheLimitExactlyAndSigmaCanBeFixed) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 4\n"
      "SET y 1 1 = 0.0\nSET y 2 2 = 1.0e-12\nSET y 3 3 = 1.0\nSET y 4 4 = 2.0\n"
      "LDV(CENSOR=LOWER,LOWER=0.0,SIGMA=1.0,INITIAL=||0.5||,ITERATIONS=0,NOPRINT) y\n# CONSTANT\n"
      "DISPLAY \"logl\" *.############## %LOGL %FUNCVAL %CONVERGED\n"
      "LDV(CENSOR=LOWER,LOWER=0.0,SIGMA=2.0) y\n# CONSTANT\n"
      "DISPLAY \"sigma\" %SIGMASQ %SEESQ %NREG\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const double density = [](double v) { return -0.5 * std::log(2.0 * M_PI) - 0.5 * v * v; }(0.0);
  // log Phi(-0.5) from scipy.special.log_ndtr(-0.5).
  const double want = -1.175911761593619 + (density - 0.5 * (1e-12 - 0.5) * (1e-12 - 0.5)) +
                      (density - 0.5 * 0.25) + (density - 0.5 * 1.5 * 1.5);
  const std::vector<double> logl = Tagged(r, "logl");
  ASSERT_EQ(logl.size(), 3u);
  EXPECT_NEAR(logl[0], want, 1e-12);
  EXPECT_NEAR(logl[1], -want, 1e-12);
  EXPECT_EQ(logl[2], 0.0);
  EXPECT_NE(r.output.find("ML-Censored Below - Estimation by Newton-Raphson"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("SIGMA "), std::string::npos) << r.output;
  const std::vector<double> sigma = Tagged(r, "sigma");
  ASSERT_EQ(sigma.size(), 3u);
  EXPECT_EQ(sigma[0], 4.0);
  EXPECT_EQ(sigma[1], 4.0);
  EXPECT_EQ(sigma[2], 1.0);
}

// Starting values that put observations at indexes beyond +-40 still
// reach the fit from zero starts; no iterations leave the start values and
// their log likelihood (400 log 0.5 at zero).
TEST(ChoiceEdges, FarStartsConvergeAndNoIterationsEvaluateTheStart) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      std::string(kBinaryData) +
      "DDV(NOPRINT) y\n# CONSTANT x\n"
      "DISPLAY \"zero\" *.############ %BETA(1) %BETA(2) %LOGL\n"
      "DDV(NOPRINT,INITIAL=||30.0,-25.0||) y\n# CONSTANT x\n"
      "DISPLAY \"far\" *.############ %BETA(1) %BETA(2) %LOGL\n"
      "DDV(NOPRINT,DIST=LOGIT,INITIAL=||-300.0,400.0||) y\n# CONSTANT x\n"
      "DDV(NOPRINT,DIST=LOGIT) y\n# CONSTANT x\n"
      "DISPLAY \"logit\" *.############ %BETA(1) %BETA(2)\n"
      "DDV(NOPRINT,DIST=LOGIT,INITIAL=||-300.0,400.0||) y\n# CONSTANT x\n"
      "DISPLAY \"logitfar\" *.############ %BETA(1) %BETA(2)\n"
      "PRB(NOPRINT,ITERATIONS=0) y\n# CONSTANT x\n"
      "DISPLAY \"none\" *.############ %BETA(1) %BETA(2) %LOGL %CONVERGED %ITERS\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> zero = Tagged(r, "zero"), far = Tagged(r, "far");
  ASSERT_EQ(far.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(far[i], zero[i], 1e-6 * std::max(1.0, std::fabs(zero[i]))) << i;
  const std::vector<double> logit = Tagged(r, "logit"), logitFar = Tagged(r, "logitfar");
  ASSERT_EQ(logitFar.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(logitFar[i], logit[i], 1e-6) << i;
  const std::vector<double> none = Tagged(r, "none");
  ASSERT_EQ(none.size(), 5u);
  EXPECT_EQ(none[0], 0.0);
  EXPECT_EQ(none[1], 0.0);
  EXPECT_NEAR(none[2], 400.0 * std::log(0.5), 1e-9);
  EXPECT_EQ(none[3], 0.0);
  EXPECT_EQ(none[4], 0.0);
}

// The generalized residuals solve the likelihood equations: their sums with
// each regressor vanish (to what the line search can still resolve of the
// log likelihood near its maximum, ~1e-6 here, against terms of size 1).
// They are NA where SMPL drops an entry; DER holds regressor times
// generalized residual.
TEST(ChoiceEdges, GeneralizedResidualsAndScoresSolveTheLikelihoodEquations) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      std::string(kBinaryData) +
      "DDV(NOPRINT,CVCRIT=1.0e-10,SMPL=t<>7,GRESIDS=g) y\n# CONSTANT x\n"
      "SET gx = g*x\n"
      "STATISTICS(NOPRINT) g\nCOMPUTE s0 = %MEAN*%NOBS, n0 = %NOBS\n"
      "STATISTICS(NOPRINT) gx\nCOMPUTE s1 = %MEAN*%NOBS\n"
      "DISPLAY \"gre\" *.############ s0 s1 n0 %VALID(g(7))\n"
      "DECLARE VECTOR[SERIES] d\n"
      "LGT(NOPRINT,CVCRIT=1.0e-10,DERIVES=d) y\n# CONSTANT x\n"
      "STATISTICS(NOPRINT) d(1)\nCOMPUTE s0 = %MEAN*%NOBS\n"
      "STATISTICS(NOPRINT) d(2)\nCOMPUTE s1 = %MEAN*%NOBS\n"
      "DISPLAY \"der\" *.############ s0 s1 %NOBS\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> gre = Tagged(r, "gre"), der = Tagged(r, "der");
  ASSERT_EQ(gre.size(), 4u);
  EXPECT_NEAR(gre[0], 0.0, 1e-5);
  EXPECT_NEAR(gre[1], 0.0, 1e-5);
  EXPECT_EQ(gre[2], 399.0);
  EXPECT_EQ(gre[3], 0.0);
  ASSERT_EQ(der.size(), 3u);
  EXPECT_NEAR(der[0], 0.0, 1e-5);
  EXPECT_NEAR(der[1], 0.0, 1e-5);
  EXPECT_EQ(der[2], 400.0);
}

// SHUFFLE listing entry 1 twice (and entry 2 never) is the estimate on the
// data with entry 2 replaced by entry 1.
TEST(ChoiceEdges, ShuffleCountsARepeatedEntryTwice) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      std::string(kBinaryData) +
      "DECLARE SERIES[INTEGER] map\nGSET map 1 400 = %IF(t==2, 1, t)\n"
      "PRB(NOPRINT,SHUFFLE=map) y\n# CONSTANT x\n"
      "DISPLAY \"shu\" *.############ %BETA(1) %BETA(2) %LOGL\n"
      "SET x2 = x\nSET x2 2 2 = x(1)\nSET y2 = y\nSET y2 2 2 = y(1)\n"
      "PRB(NOPRINT) y2\n# CONSTANT x2\n"
      "DISPLAY \"dup\" *.############ %BETA(1) %BETA(2) %LOGL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> shu = Tagged(r, "shu"), dup = Tagged(r, "dup");
  ASSERT_EQ(shu.size(), 3u);
  ASSERT_EQ(dup.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(shu[i], dup[i], 1e-10 * std::max(1.0, std::fabs(dup[i]))) << i;
}

}  // namespace
