// NLSYSTEM on the two Grunfeld firms of data/grunfeld2.csv: with linear
// formulas it must reach the iterated SUR estimate (itself checked against
// numpy in sur_oracle_test.cpp) and the same log likelihood; a fixed Sigma
// is not a free parameter; a missing residual of one equation removes the
// entry from both.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// The NONLIN list fixes the order of %BETA: constant, value and capital stock of firm 1, then of
// firm 2. The SUR equations list their regressors in the same order, so the two vectors can be
// compared element by element.
const char kLoad[] =
    "ALLOCATE 20\n"
    "OPEN DATA grunfeld2.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 20 YEAR INVEST1 VALUE1 KSTOCK1 INVEST2 VALUE2 KSTOCK2\n"
    "NONLIN a1 b1 c1 a2 b2 c2\n"
    "FRML f1 invest1 = a1 + b1 * value1 + c1 * kstock1\n"
    "FRML f2 invest2 = a2 + b2 * value2 + c2 * kstock2\n";

class NlsystemTest : public testing::Test {
 protected:
  void SetUp() override {
    // The data file is copied into the program's folder because kLoad opens it by its bare name.
    folder_.Write("grunfeld2.csv",
                  testsupport::ReadFile(testsupport::SourceDir() + "/tests/instructions/systems/data/grunfeld2.csv"));
  }
  // Each call puts kLoad first, so two runs within a test start from the same data and formulas. A
  // wrong status is recorded without stopping the test, and the result is returned so that the
  // caller's own checks still run.
  ProgramResult Run(const std::string& body, int status = 0) {
    ProgramResult r = folder_.Run(std::string(kLoad) + body);
    EXPECT_EQ(r.status, status) << r.errors << r.output;
    return r;
  }
  ProgramFolder folder_;
};

// The three tags let a test choose which results to compare; the displays themselves are the same
// after SUR and NLSYSTEM.
const char kShow[] =
    "DISPLAY \"b\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %BETA(5) %BETA(6)\n"
    "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4) %STDERRS(5) %STDERRS(6)\n"
    "DISPLAY \"ll\" *.################ %LOGL %LOGDET\n";

TEST_F(NlsystemTest, LinearFormulasReachIteratedSur) {
  // SUR is iterated to the same tight criterion as NLSYSTEM. If either stopped early, the gap
  // between them could exceed the relative tolerance of 1e-5 used below.
  const ProgramResult sur = Run(
      "EQUATION e1 invest1\n# CONSTANT value1 kstock1\n"
      "EQUATION e2 invest2\n# CONSTANT value2 kstock2\n"
      "SUR(ITERATIONS=100,CVCRIT=1e-10,NOPRINT) 2\n# e1\n# e2\n" + std::string(kShow));
  const ProgramResult nl = Run("NLSYSTEM(CVCRIT=1e-10) / f1 f2\n" + std::string(kShow) + "DISPLAY \"n\" %NOBS %NFREE %NVAR\n");
  for (const char* tag : {"b", "se", "ll"}) {
    const std::vector<double> want = TaggedNumbers(sur.output, tag), got = TaggedNumbers(nl.output, tag);
    ASSERT_EQ(got.size(), want.size()) << tag << "\n" << nl.output;
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1e-5 * std::fabs(want[i])) << tag << " " << i << "\n" << nl.output;
  }
  // Nine free parameters are the six coefficients plus the three distinct elements of the
  // symmetric 2 by 2 Sigma, which is estimated here.
  EXPECT_EQ(TaggedNumbers(nl.output, "n"), (std::vector<double>{20, 9, 2})) << nl.output;
  EXPECT_NE(nl.output.find("Non-Linear System Estimation"), std::string::npos) << nl.output;
  EXPECT_NE(nl.output.find("Dependent Variable INVEST2"), std::string::npos) << nl.output;
}

// The choice made by NLPAR(DERIVES) may change the path of the iterations but not the point they
// reach, so each order is held against one and the same SUR fit.
TEST_F(NlsystemTest, EveryDerivativeOrderReachesIteratedSur) {
  const ProgramResult sur = Run(
      "EQUATION e1 invest1\n# CONSTANT value1 kstock1\n"
      "EQUATION e2 invest2\n# CONSTANT value2 kstock2\n"
      "SUR(ITERATIONS=100,CVCRIT=1e-10,NOPRINT) 2\n# e1\n# e2\n" + std::string(kShow));
  for (int order = 1; order <= 3; ++order) {
    const ProgramResult nl = Run("NLPAR(DERIVES=" + std::to_string(order) + ")\nNLSYSTEM(CVCRIT=1e-10,NOPRINT) / f1 f2\n" +
                                 std::string(kShow));
    const std::vector<double> want = TaggedNumbers(sur.output, "b"), got = TaggedNumbers(nl.output, "b");
    ASSERT_EQ(got.size(), want.size()) << nl.output;
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1e-5 * std::fabs(want[i])) << "order " << order << " " << i << "\n" << nl.output;
  }
}

// In f3 the coefficient c2 belongs to invest1 and not to kstock2 as in f2. Five instruments for
// two equations give 10 moments against 6 coefficients, so J is not trivially zero and is worth
// comparing.
TEST_F(NlsystemTest, InstrumentsReachIteratedThreeStageLeastSquares) {
  // The second equation has the first firm's investment on its right side.
  const std::string setup =
      "FRML f3 invest2 = a2 + b2 * value2 + c2 * invest1\n"
      "EQUATION e1 invest1\n# CONSTANT value1 kstock1\n"
      "EQUATION e3 invest2\n# CONSTANT value2 invest1\n"
      "INSTRUMENTS CONSTANT value1 kstock1 value2 kstock2\n";
  const ProgramResult sur = Run(setup + "SUR(INST,ITERATIONS=100,CVCRIT=1e-10,NOPRINT) 2\n# e1\n# e3\n" + kShow +
                                "DISPLAY \"j\" *.######## %JSTAT\n");
  const ProgramResult nl = Run(setup + "NLSYSTEM(INST,CVCRIT=1e-10) / f1 f3\n" + kShow + "DISPLAY \"j\" *.######## %JSTAT\n");
  // The "ll" line is displayed by kShow too but left out here, since a fit by moments has no
  // likelihood to compare.
  for (const char* tag : {"b", "se", "j"}) {
    const std::vector<double> want = TaggedNumbers(sur.output, tag), got = TaggedNumbers(nl.output, tag);
    ASSERT_EQ(got.size(), want.size()) << tag << "\n" << nl.output;
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1e-5 * std::fabs(want[i])) << tag << " " << i << "\n" << nl.output;
  }
  EXPECT_NE(nl.output.find("GMM-Factored Weight Matrix"), std::string::npos) << nl.output;
  EXPECT_NE(nl.output.find("Function Value"), std::string::npos) << nl.output;
}

TEST_F(NlsystemTest, GivenSigmaIsNotAFreeParameter) {
  // The two LINREG runs come after NLSYSTEM, and its results are displayed first because the
  // regressions set %BETA anew.
  const ProgramResult r = Run(
      "DECLARE SYMMETRIC s(2,2)\nCOMPUTE s = %identity(2)\n"
      "NLSYSTEM(CV=s,NOPRINT) / f1 f2\nDISPLAY \"n\" %NFREE\n"
      "DISPLAY \"b\" *.######## %BETA(2)\n"
      "DISPLAY \"ll\" *.############ %LOGL\n"
      "LINREG(NOPRINT) invest1\n# CONSTANT value1 kstock1\nDISPLAY \"ols\" *.######## %BETA(2)\n"
      "DISPLAY \"rss\" *.############ %RSS\n"
      "LINREG(NOPRINT) invest2\n# CONSTANT value2 kstock2\nDISPLAY \"rss\" *.############ %RSS\n");
  // Only the six coefficients count, against nine when Sigma is estimated.
  EXPECT_EQ(TaggedNumbers(r.output, "n"), (std::vector<double>{6})) << r.output;
  // With the identity as Sigma each equation is its own least squares.
  const std::vector<double> b = TaggedNumbers(r.output, "b"), ols = TaggedNumbers(r.output, "ols");
  ASSERT_EQ(b.size(), 1u);
  ASSERT_EQ(ols.size(), 1u);
  // %BETA(2) is the coefficient of value1 in both fits: b1 in the NONLIN list and the second
  // regressor of the first LINREG.
  EXPECT_NEAR(b[0], ols[0], 1e-7 * std::fabs(ols[0])) << r.output;
  // The likelihood is that of the given Sigma: with the identity,
  // -N q/2 log(2 pi) - (RSS1 + RSS2)/2 (no log-determinant term).
  const std::vector<double> ll = TaggedNumbers(r.output, "ll"), rss = TaggedNumbers(r.output, "rss");
  ASSERT_EQ(ll.size(), 1u);
  // Both lines tagged "rss" are collected in one vector, one sum of squares for each equation.
  ASSERT_EQ(rss.size(), 2u);
  // With N = 20 entries and q = 2 equations the factor N q / 2 is 20.
  const double want = -20.0 * std::log(2.0 * 3.14159265358979323846) - 0.5 * (rss[0] + rss[1]);
  EXPECT_NEAR(ll[0], want, 1e-7 * std::fabs(want)) << r.output;
}

TEST_F(NlsystemTest, MissingResidualOfOneEquationDropsTheEntryFromBoth) {
  // The NA is set after kLoad has defined the formulas, so they meet it when NLSYSTEM evaluates
  // them. Equation 1 still has its value at entry 7, yet the count must fall from 20 to 19.
  const ProgramResult r = Run(
      "SET invest2 7 7 = %NA\n"
      "NLSYSTEM(NOPRINT) / f1 f2\nDISPLAY \"n\" %NOBS\n");
  EXPECT_EQ(TaggedNumbers(r.output, "n"), (std::vector<double>{19})) << r.output;
}

// One FRML returning the VECTOR of both residuals is the same system as
// the two formulas: same estimate, likelihood and J, without dependent
// variables to report.
TEST_F(NlsystemTest, VectorFormulaEqualsTheFormulaList) {
  // The elements are residuals, the dependent variable minus its fitted value, in the order of f1
  // and f2. Swapping them would also swap the elements of %SIGMA compared below.
  const std::string vector =
      "DECLARE FRML[VECTOR] fv\n"
      "FRML fv = ||invest1 - (a1 + b1 * value1 + c1 * kstock1), invest2 - (a2 + b2 * value2 + c2 * kstock2)||\n";
  const std::string show = std::string(kShow) + "DISPLAY \"n\" %NOBS %NFREE %NVAR\n";
  struct Case {
    // This text goes into the brackets of both NLSYSTEM commands and into the failure message.
    std::string options;
    const char* extra;  // a further result to compare
  };
  // The likelihood fit is compared through the elements of Sigma, the two instrument fits through
  // J, with and without ZUDEP.
  const Case cases[] = {
      {"CVCRIT=1e-10", "%SIGMA(1,1) %SIGMA(2,1) %SIGMA(2,2)"},
      {"INST,CVCRIT=1e-10", "%JSTAT"},
      {"INST,ZUDEP,CVCRIT=1e-10", "%JSTAT"},
  };
  for (const Case& c : cases) {
    const std::string tail = show + "DISPLAY \"x\" *.################ " + c.extra + "\n";
    const std::string setup = "INSTRUMENTS CONSTANT value1 kstock1 value2 kstock2\n";
    const ProgramResult list = Run(setup + "NLSYSTEM(" + c.options + ") / f1 f2\n" + tail);
    // FRM=fv takes the place of the formula list, so nothing follows the slash.
    const ProgramResult vec = Run(setup + vector + "NLSYSTEM(" + c.options + ",FRM=fv) /\n" + tail);
    // NA (the likelihood of a GMM fit) must stay NA.
    for (const char* tag : {"b", "se", "ll", "n", "x"})
      testsupport::ExpectAllNear(TaggedNumbers(vec.output, tag), TaggedNumbers(list.output, tag), 1e-8, 1e-8,
                                 c.options + " " + tag + "\n" + vec.output + list.output);
    EXPECT_EQ(vec.output.find("Dependent Variable"), std::string::npos) << vec.output;
    EXPECT_NE(list.output.find("Dependent Variable INVEST2"), std::string::npos) << list.output;
  }
}

}  // namespace
