// FORECAST and ERRORS on a small two-equation system: user shocks, and the
// failures that stop the instruction or only warn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

//   y1 = 2 + 0.5 y2 + 0.4 y1{1}
//   y2 = 1 + 0.3 y1 + 0.8 x + 0.2 y2{1}
// with y1, y2 over 1..10 and x over 1..20.
const char* kSystem =
    "ALLOCATE 20\n"
    "SET x = 0.1*t\n"
    "SET y1 1 10 = 5 + 0.01*t\n"
    "SET y2 1 10 = 4 - 0.02*t\n"
    "EQUATION(COEFFS=||2.0,0.5,0.4||) e1 y1\n"
    "# CONSTANT y2 y1{1}\n"
    "EQUATION(COEFFS=||1.0,0.3,0.8,0.2||) e2 y2\n"
    "# CONSTANT y1 x y2{1}\n"
    "DECLARE SERIES f1 f2\n"
    "GROUP m e1>>f1 e2>>f2\n";

// Each call builds its own folder and runs kSystem ahead of the caller's text, so that text can
// use e1, e2 and the model m at once, and what one case defines does not reach the next. m sends
// the solutions for y1 and y2 to f1 and f2.
ProgramResult RunSystem(const std::string& rest) {
  ProgramFolder folder;
  return folder.Run(std::string(kSystem) + rest);
}

// Each FORECAST on m writes f1 and f2 again, so the program copies them to b1 and b2 (no shocks),
// then to c1 and c2 (path shocks), before the next run. The system is linear, so constants, x and
// the starting lags cancel in the differences and just the responses to the shocks remain.
TEST(ForecastShocks, ShocksShiftThePathByTheResponses) {
  const ProgramResult r = RunSystem(
      "FORECAST(MODEL=m,FROM=11,STEPS=3)\n"
      "SET b1 11 13 = f1\n"
      "SET b2 11 13 = f2\n"
      "FORECAST(MODEL=m,FROM=11,STEPS=3,SHOCKS=||1.0,0.0||)\n"
      "DO t = 11,13\n"
      "  DISPLAY \"d\" *.################ f1(t)-b1(t) f2(t)-b2(t)\n"
      "END DO\n"
      "* A path card naming one series shocks only the first equation; a\n"
      "* matrix with the same path and a zero column gives the same solution.\n"
      "SET p1 11 13 = t - 10\n"
      "FORECAST(MODEL=m,FROM=11,STEPS=3,PATHS)\n"
      "# p1\n"
      "SET c1 11 13 = f1\n"
      "SET c2 11 13 = f2\n"
      "FORECAST(MODEL=m,FROM=11,STEPS=3,MATRIX=||1.0,0.0|2.0,0.0|3.0,0.0||)\n"
      "DO t = 11,13\n"
      "  DISPLAY \"p\" *.################ c1(t)-f1(t) c2(t)-f2(t) c1(t)-b1(t)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // B0^-1 (1, 0)' and then (B0^-1 Phi) applied step by step.
  const double det = 1 - 0.5 * 0.3;
  // With det = 0.85 a unit shock to the first equation moves y1 by 1/0.85 = 1.17647 and, through
  // the 0.3 y1 term, y2 by 0.3/0.85 = 0.352941 in the same period.
  double d1 = 1 / det, d2 = 0.3 / det;
  std::vector<double> want;
  for (int h = 0; h < 3; ++h) {
    want.push_back(d1);
    want.push_back(d2);
    // Both lag terms are taken before d1 and d2 change, as each new value needs both old ones.
    // Second step: a1 = 0.470588 and a2 = 0.0705882 give d1 = 0.595156 and d2 = 0.249135. No shock
    // is added here, because SHOCKS acts at entry 11 alone.
    const double a1 = 0.4 * d1, a2 = 0.2 * d2;
    d1 = (a1 + 0.5 * a2) / det;
    d2 = (0.3 * a1 + a2) / det;
  }
  const std::vector<double> got = TaggedNumbers(r.output, "d");
  ASSERT_EQ(got.size(), want.size()) << r.output;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
  // Three numbers for each of the entries 11 to 13: the first two compare PATHS with MATRIX and
  // must vanish, the third is the effect of the path on y1.
  const std::vector<double> paths = TaggedNumbers(r.output, "p");
  ASSERT_EQ(paths.size(), 9u) << r.output;
  for (std::size_t i = 0; i < 9; i += 3) {
    EXPECT_NEAR(paths[i], 0, 1e-13) << r.output;
    EXPECT_NEAR(paths[i + 1], 0, 1e-13) << r.output;
  }
  // Two runs that both ignored their shocks would also differ by zero, so this checks that the
  // path acts: p1(11) = 1 must move y1 by 1/0.85.
  EXPECT_NEAR(paths[2], 1 / det, 1e-12) << r.output;
}

// y2 listed twice at lag 0 with 0.25 each is the equation with 0.5: the
// block matrix takes the sum, as the equation's value does.
TEST(ForecastShocks, ARepeatedTermInTheBlockAddsItsCoefficients) {
  // If the second y2 replaced the first instead of adding to it, the block's determinant would be
  // 1 - 0.25*0.3 = 0.925 rather than 0.85 and b1 would leave a1 from the first step.
  const ProgramResult r = RunSystem(
      "EQUATION(COEFFS=||2.0,0.25,0.25,0.4||) e1b y1\n"
      "# CONSTANT y2 y2 y1{1}\n"
      "FORECAST(FROM=11,STEPS=3) 2\n# e1 a1\n# e2 a2\n"
      "FORECAST(FROM=11,STEPS=3) 2\n# e1b b1\n# e2 b2\n"
      "DO t = 11,13\n"
      "  DISPLAY \"out\" *.################ a1(t)-b1(t) a2(t)-b2(t)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> got = TaggedNumbers(r.output, "out");
  ASSERT_EQ(got.size(), 6u) << r.output;
  for (double d : got) EXPECT_NEAR(d, 0, 1e-13) << r.output;
}

// y = 2 + u + 0.3 u{1}: the first forecast takes the last residual, later
// ones only the constant; the standard errors are sigma and
// sigma sqrt(1 + 0.3^2) with sigma^2 = 4.
TEST(ForecastShocks, MovingAverageTermsStartFromTheResiduals) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 20\n"
      "SET y 1 10 = t\n"
      "SET u 1 10 = 0.5*t\n"
      "EQUATION(CONSTANT,MA=1) e y\n"
      "ASSOCIATE(RESIDUALS=u,VARIANCE=4.0) e\n"
      "# 2.0 0.3\n"
      "DECLARE VECTOR[SERIES] se\n"
      "FORECAST(FROM=11,STEPS=3,STDERRS=se) 1\n"
      "# e f\n"
      "DISPLAY \"out\" *.######## f(11) f(12) f(13) se(1)(11) se(1)(12) se(1)(13)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // From the second step on, the forecast error holds the current shock and 0.3 times the one
  // before, so the standard error stays at 2*sqrt(1.09) = 2.08806.
  const double s2 = 2 * std::sqrt(1 + 0.3 * 0.3);
  // In the order of the DISPLAY line: u(10) = 0.5*10 = 5 makes the first forecast 3.5. The line
  // prints eight decimals, which is why the comparison below allows 1e-8.
  const std::vector<double> want = {2 + 0.3 * 5, 2, 2, 2, s2, s2};
  const std::vector<double> got = TaggedNumbers(r.output, "out");
  ASSERT_EQ(got.size(), want.size()) << r.output;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-8) << i;
}

TEST(ForecastFailures, ErrorsStopTheInstructionAndWarningsDoNot) {
  struct Case {
    const char* what;
    std::string program;
    // Searched for as a substring of the output, so a case may give the bare number, as "## 605"
    // does, or the wording with its equation numbers and names.
    const char* message;
    int status;
    std::vector<double> tagged = {};  // the numbers of the DISPLAY "out" line
  };
  // Equation numbers in the messages are positions in the model, counted from 1. In the singular
  // case y1 = y2 and y2 = y1 give the matrix (1,-1; -1,1) with determinant 0. In the explosion
  // x(11) = 1.1 makes y1 1.1e200, past the limit of 1e100: that is a warning, so the program goes
  // on to its DISPLAY, where y1(11) is missing and y1(10) is still 5 + 0.1 = 5.1.
  const Case cases[] = {
      {"matrix with too few columns", "FORECAST(MODEL=m,FROM=11,STEPS=3,MATRIX=||1.0|2.0||)\n",
       "## 1305 MATRIX has 1 cols, but the model has 2 stochastic equations", 1},
      {"two equations for one variable",
       "EQUATION(COEFFS=||1.0||) e3 y1\n# x\nGROUP m3 e1 e2 e3\nFORECAST(MODEL=m3,FROM=11,STEPS=3)\n",
       "## 1301 Equations 1 and 3 both have Y1 as their dependent variable", 1},
      {"identity before a stochastic equation",
       "EQUATION(IDENTITY,COEFFS=||1.0,1.0||) id z\n# y1 y2\nGROUP m4 id e1 e2\n"
       "DECLARE VECTOR[SERIES] se\nFORECAST(MODEL=m4,FROM=11,STEPS=3,STDERRS=se)\n",
       "## 1304 Identities must come after every equation with shocks", 1},
      {"singular block",
       "EQUATION(COEFFS=||1.0||) a y1\n# y2\nEQUATION(COEFFS=||1.0||) b y2\n# y1\n"
       "FORECAST(FROM=11,STEPS=3) 2\n# a\n# b\n",
       "## 1309 The simultaneous block of the equations is singular", 1},
      {"equation without coefficients", "EQUATION e5 y1\n# CONSTANT\nFORECAST(FROM=11,STEPS=3) 1\n# e5\n",
       "## 804 Equation E5 has missing coefficients", 1},
      {"no equations", "FORECAST(FROM=11,STEPS=3) 0\n", "## 1502 equations = 0 is out of range: it must be >0",
       1},
      {"no start", "FORECAST(STEPS=3) 1\n# e1\n",
       "## 403 FORECAST: the FROM option or start parameter to write is missing", 1},
      {"range ending two before its start", "FORECAST(FROM=11,TO=9) 1\n# e1\n",
       "## 511 The range starts at entry 11, after its end at entry 9", 1},
      {"ERRORS on formulas", "FRML r1 y1 = 2 + 0.5*y2\nGROUP mf r1\nERRORS(MODEL=mf,STEPS=3)\n",
       "## 1311 ERRORS needs a model of linear equations", 1},
      {"FORECAST STDERRS on formulas",
       "FRML r1 y1 = 2 + 0.5*y2\nGROUP mf r1\nDECLARE VECTOR[SERIES] se\n"
       "FORECAST(MODEL=mf,FROM=11,STEPS=3,STDERRS=se)\n",
       "## 1311 FORECAST needs a model of linear equations", 1},
      {"labels of the wrong size", "ERRORS(MODEL=m,STEPS=3,LABELS=||\"a\"||)\n", "## 605", 1},
      {"explosion",
       "FRML big y1 = 1e200*x\nGROUP mb big\n"
       "FORECAST(MODEL=mb,FROM=11,STEPS=3)\n"
       "DISPLAY \"out\" %CONVERGED %VALID(%CVCRIT) %VALID(y1(11)) *.### y1(10)\n",
       "## 1307 The solution for Y1 exceeds 1e100", 0, {0, 0, 0, 5.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult r = RunSystem(c.program);
    // The checks in this loop do not abort, so one failing case still lets the later ones run.
    EXPECT_EQ(r.status, c.status) << r.output << r.errors;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // Cases without a DISPLAY expect an empty list. Missing values are asked for through %VALID,
    // as a NaN in the list would not compare equal to anything.
    EXPECT_EQ(TaggedNumbers(r.output, "out"), c.tagged) << r.output;
  }
}

}  // namespace
