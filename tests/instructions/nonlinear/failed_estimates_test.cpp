// Estimates that cannot be made are never reported as converged: a
// function without a value or without a maximum, an outlier that
// overflows the sum of squares, perfectly separated binary data. Each
// such run says "NO CONVERGENCE" and sets %CONVERGED to 0; data that no
// model of the kind can describe (negative counts, a GARCH series without
// variance) are refused with a numbered error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

const char* kData =
    "ALLOCATE 100\n"
    "SEED 5\n"
    "SET x = t - 50.5\n"
    "SET e = %RAN(1.0)\n"
    "SET y = 0.0\n"
    "SET y 2 100 = 0.5*y{1} + e\n";

struct NotConverged {
  const char* name;
  const char* program;
};

const NotConverged kNotConverged[] = {
    {"MAXIMIZE of an unbounded function", "NONLIN p\nCOMPUTE p = 0.5\nFRML unbounded = p\nMAXIMIZE unbounded\n"},
    {"FIND by BFGS of NA", "NONLIN q\nCOMPUTE q = 0.5\nFIND(METHOD=BFGS) MIN %NA\nEND FIND\n"},
    {"BOXJENK with an outlier of 1e200", "SET y 50 50 = 1e200\nBOXJENK(AR=1,CONSTANT) y\n"},
    {"logit on perfectly separated data", "SET d = %IF(x>0,1,0)\nDDV(DIST=LOGIT) d\n# CONSTANT x\n"},
};

class NotConvergedTest : public testing::TestWithParam<NotConverged> {};

TEST_P(NotConvergedTest, SaysSoAndSetsConvergedToZero) {
  const NotConverged& c = GetParam();
  ProgramFolder folder;
  const ProgramResult r = folder.Run(std::string(kData) + c.program + "DISPLAY \"cv\" %CONVERGED\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("NO CONVERGENCE"), std::string::npos) << c.name << "\n" << r.output;
  EXPECT_EQ(r.output.find("Convergence in"), std::string::npos) << c.name << "\n" << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "cv"), std::vector<double>{0.0}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, NotConvergedTest, testing::ValuesIn(kNotConverged));

// Where the function never has a value the simplex finds nothing, and the
// parameter keeps its start instead of wandering off.
TEST(FailedEstimates, SimplexWithoutValuesLeavesTheStart) {
  ProgramFolder folder;
  const ProgramResult r =
      folder.Run(std::string(kData) + "NONLIN q\nCOMPUTE q = 0.5\nFIND(NOPRINT) MIN %NA + q\nEND FIND\nDISPLAY \"q\" q\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "q"), std::vector<double>{0.5}) << r.output;
}

struct Refused {
  const char* name;
  const char* program;
  const char* message;
};

const Refused kRefused[] = {
    {"GARCH of a constant series", "SET k = 3.0\nGARCH(P=1,Q=1) / k\n", "## 1407 "},
    {"GARCH of a constant series with a regressor", "SET k = 3.0\nGARCH(P=1,Q=1,REGRESSORS) / k\n# CONSTANT x\n",
     "## 1407 "},
    {"count model of negative counts", "SET n = %IF(t<30,-1,2)\nDDV(TYPE=COUNT) n\n# CONSTANT x\n",
     "## 1441 N has the count -1: a count model needs counts of 0 or more"},
};

class RefusedTest : public testing::TestWithParam<Refused> {};

TEST_P(RefusedTest, StopsWithTheNumberedMessage) {
  const Refused& c = GetParam();
  ProgramFolder folder;
  const ProgramResult r = folder.Run(std::string(kData) + c.program);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedTest, testing::ValuesIn(kRefused));

}  // namespace
