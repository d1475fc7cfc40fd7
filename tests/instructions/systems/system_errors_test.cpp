// The refusals of SUR, NLSYSTEM and SWE..: instruments without a list,
// no equations or formulas, a Sigma of the wrong size, a created system
// whose coefficient count differs from the last regression's, a model item
// of the wrong kind, a singular residual covariance, and the constant
// series as a dependent variable (SUR crashed on it). Each case is its own
// program, which must stop with status 1 and the numbered message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

struct ErrorCase {
  const char* name;
  const char* program;
  const char* message;
};

constexpr const char* kErrorData =
    "ALLOCATE 30\n"
    "SET x1 = t\n"
    "SET x2 = sqrt(t)\n"
    "SET y1 = 1 + t + %ran(1.0)\n"
    "SET y2 = 2 - x2 + %ran(1.0)\n"
    "EQUATION e1 y1\n# CONSTANT x1\n"
    "EQUATION e2 y2\n# CONSTANT x2\n"
    "NONLIN a b\n"
    "FRML f1 y1 = a + b * x1\n"
    "FRML f2 y2 = a - b * x2\n";

const ErrorCase kCases[] = {
    {"SUR instruments before any list", "SUR(INSTRUMENTS) 2\n# e1\n# e2\n", "## 1408 The instrument list is empty"},
    {"SUR without a model or a count", "SUR\n", "## 403 SUR: the equations"},
    {"SUR with a Sigma of the wrong size",
     "DECLARE SYMMETRIC s(3,3)\nCOMPUTE s = %identity(3)\nSUR(CV=s) 2\n# e1\n# e2\n",
     "## 605 The array must be 2 by 2, but it is 3 by 3"},
    {"SUR created after a regression with another count", "LINREG y1\n# CONSTANT x1 x2\nSUR(CREATE) 2\n# e1\n# e2\n",
     "## 1403 SUR(CREATE)"},
    {"SUR card without an equation", "SUR 2\n# e1\n# *\n", "## 702 The card gives no equation in its field 1"},
    {"SUR model with a formula", "GROUP mixed e1 f2\nSUR(MODEL=mixed)\n", "## 1311 SUR needs a model of linear equations"},
    {"SUR with the same equation twice", "SUR 2\n# e1\n# e1\n", "## 1412 SUR: the covariance matrix of the equations' errors is singular"},
    {"NLSYSTEM instruments before any list", "NLSYSTEM(INSTRUMENTS) / f1 f2\n", "## 1408 The instrument list is empty"},
    {"NLSYSTEM without formulas", "NLSYSTEM\n", "## 403 NLSYSTEM: the formula list or MODEL option"},
    {"NLSYSTEM model with an equation", "GROUP mixed f1 e2\nNLSYSTEM(MODEL=mixed)\n",
     "## 908 Item 2 of the model is not a formula"},
    {"NLSYSTEM with a Sigma of the wrong size",
     "DECLARE SYMMETRIC s(3,3)\nCOMPUTE s = %identity(3)\nNLSYSTEM(CV=s) / f1 f2\n",
     "## 605 The array must be 2 by 2, but it is 3 by 3"},
    {"SWEEP instruments before any list", "SWEEP(INSTRUMENTS)\n# y1 y2\n", "## 1408 The instrument list is empty"},
    {"SWEEP last regression before any", "SWEEP(LASTREG)\n# CONSTANT x1\n", "## 1401 "},
    // The constant series as a dependent variable has no data to explain.
    {"SUR with a constant dependent", "EQUATION ec CONSTANT\n# CONSTANT x2\nSUR 2\n# e1\n# ec\n",
     "## 1442 SUR: the constant series cannot be a dependent variable"},
    {"SUR with only a constant dependent", "EQUATION ec CONSTANT\n# CONSTANT x2\nSUR 1\n# ec\n", "## 1442 SUR"},
    {"SUR with instruments and a constant dependent",
     "INSTRUMENTS CONSTANT x1 x2\nEQUATION ec CONSTANT\n# CONSTANT x2\nSUR(INST) 2\n# ec\n# e1\n", "## 1442 SUR"},
    {"NLSYSTEM with a constant dependent", "FRML fc CONSTANT = a - b * x2\nNLSYSTEM / f1 fc\n", "## 1442 NLSYSTEM"},
    {"ESTIMATE with a constant variable",
     "SYSTEM 1 2\nVARIABLES y1 CONSTANT\nLAGS 1\nDET CONSTANT\nEND(SYSTEM)\nESTIMATE\n", "## 1442 ESTIMATE"},
    {"GARCH with a constant dependent", "GARCH(MV=DIAG) / y1 CONSTANT\n", "## 1442 GARCH"},
};

class SystemErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(SystemErrorTest, StopsWithTheNumberedMessage) {
  const ErrorCase& c = GetParam();
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult r = folder.Run(std::string(kErrorData) + c.program);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemErrorTest, testing::ValuesIn(kCases));

// SWEEP is another matter: its targets are an equation's terms, the
// constant among them, and the constant's regression is exact. On x1 = t
// alone its coefficient is sum t / sum t^2 = 465 / 9455 over entries 1-30.
TEST(SweepOfTheConstant, IsItsExactRegression) {
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult r = folder.Run(std::string(kErrorData) +
                                                  "SWEEP(COEFFS=c)\n# CONSTANT\n# x1\n"
                                                  "DISPLAY \"c\" *.############ c(1,1)\n"
                                                  "SWEEP(COEFFS=c,GROUP=%IF(t<15,1,2))\n# CONSTANT\n# CONSTANT x1\n"
                                                  "DISPLAY \"g\" *.############ c(1,1) c(2,1)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> c = testsupport::TaggedNumbers(r.output, "c");
  ASSERT_EQ(c.size(), 1u) << r.output;
  EXPECT_NEAR(c[0], 465.0 / 9455.0, 1e-12);
  EXPECT_EQ(testsupport::TaggedNumbers(r.output, "g"), (std::vector<double>{1.0, 0.0})) << r.output;
}

}  // namespace
