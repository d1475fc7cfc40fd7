// LINREG's refusals: malformed regressor cards, impossible created
// regressions, the last regression when none exists, instrument lists that cannot
// serve, window and weight arrays that do not fit
// and an entry map that leaves the range. Each case is its own program,
// which must stop with status 1 and the numbered message.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace {

// The members point to string literals, which live for the whole run, so gtest may copy the cases
// freely.
struct LinregErrorCase {
  const char* name;
  const char* program;
  const char* message;
};

// Statements common to all cases, run before each program. The random part of y does no harm,
// because only the status and the message are compared, never an estimate.
constexpr const char* kErrorData =
    "ALLOCATE 20\n"
    "SET x1 = t\n"
    "SET x2 = sqrt(t)\n"
    "SET y = 1 + t + %ran(1.0)\n";

// Where the message carries sizes they follow from the cards: CONSTANT x1 x2 makes three
// coefficients, so b(2) is too short, and three instruments need a 3 by 3 weight matrix. In the
// last case the map sends entry 5 to entry 40 while the range ends at 20. A bare number ends in a
// blank so that it cannot match a longer one.
const LinregErrorCase kCases[] = {
    {"open brace never closed", "LINREG y\n# x1{1\n", "## 129 "},
    {"lag list without series", "LINREG y\n# {1}\n", "## 128 { is out of place in a regressor list"},
    {"list ending with TO", "LINREG y\n# x1 TO\n", "## 508 "},
    {"created coefficients of the wrong length",
     "DECLARE VECTOR b(2)\nDECLARE SYMMETRIC v(3,3)\nCOMPUTE b = ||1.0,2.0||\nCOMPUTE v = %identity(3)\n"
     "LINREG(CREATE,COEFFS=b,COVMAT=v) y\n# CONSTANT x1 x2\n",
     "## 605 The array must be 3 by 1, but it is 2 by 1"},
    {"created without covariance", "DECLARE VECTOR b(3)\nCOMPUTE b = ||1.0,2.0,3.0||\n"
                                   "LINREG(CREATE,COEFFS=b) y\n# CONSTANT x1 x2\n",
     "## 1403 LINREG(CREATE) needs both COE and COV"},
    {"last regression before any", "LINREG(LASTREG) y\n", "## 1401 "},
    {"no dependent variable", "LINREG\n# CONSTANT x1\n", "## 1422 LINREG needs a dependent variable"},
    {"instruments before any list", "LINREG(INST) y\n# CONSTANT x1\n", "## 1408 The instrument list is empty"},
    {"fewer instruments than regressors", "INSTRUMENTS CONSTANT x1\nLINREG(INST) y\n# CONSTANT x1 x2\n",
     "## 1409 3 regressors need at least as many instruments, but there are 2"},
    {"a weight matrix of the wrong size",
     "INSTRUMENTS CONSTANT x1 x2\nDECLARE SYMMETRIC wm(2,2)\nCOMPUTE wm = %identity(2)\n"
     "LINREG(INST,WMATRIX=wm) y\n# CONSTANT x1\n",
     "## 605 The array must be 3 by 3, but it is 2 by 2"},
    {"user window weights without data", "DECLARE VECTOR lw\nLINREG(LWFORM=lw) y\n# CONSTANT x1\n", "## 601 "},
    {"entry map beyond the range",
     "DECLARE SERIES[INTEGER] map\nGSET map 1 20 = %if(t==5, 40, t)\nLINREG(SHUFFLE=map) y\n# CONSTANT x1\n",
     "## 511 The range starts at entry 40, after its end at entry 20"},
};

class LinregErrorTest : public testing::TestWithParam<LinregErrorCase> {};

// The status and the text are separate expectations, so a program that stops for another reason is
// reported with its actual output.
TEST_P(LinregErrorTest, StopsWithTheNumberedMessage) {
  const LinregErrorCase& c = GetParam();
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult r = folder.Run(std::string(kErrorData) + c.program);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
}

// Without a name generator gtest numbers the cases by their position in kCases, so the readable
// name is found only in the failure text.
INSTANTIATE_TEST_SUITE_P(Cases, LinregErrorTest, testing::ValuesIn(kCases));

}  // namespace
