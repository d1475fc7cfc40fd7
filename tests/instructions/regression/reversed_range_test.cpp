// A range whose ends are both written, the start after the end, is error
// 511 naming both ends in every instruction that reads a dependent series
// with its range, never the empty range's 510 (which says the series has
// no valid value). Each case is its own program, which must stop with
// status 1 and the message.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace {

constexpr const char* kReversedRangeData =
    "ALLOCATE 12\n"
    "SET x = t\n"
    "SET y = 1.0 + 0.5*t + %IF(%MOD(t,3) == 0, 1.0, -0.5)\n"
    "SET d = %MOD(t,2)\n"
    "NONLIN a b\n"
    "FRML f y = a + b*x\n"
    "COMPUTE a = 0.0, b = 0.0\n";

struct ReversedRangeCase {
  const char* name;
  const char* program;
};

const ReversedRangeCase kReversedRangeCases[] = {
    {"LINREG", "LINREG y 9 3\n# CONSTANT x\n"},
    {"LINREG with a spread", "LINREG(SPREAD=x) y 9 3\n# CONSTANT x\n"},
    {"RREG", "RREG y 9 3\n# CONSTANT x\n"},
    {"AR1", "AR1 y 9 3\n# CONSTANT x\n"},
    {"NLLS", "NLLS(FRML=f) y 9 3\n"},
    {"LGT", "LGT d 9 3\n# CONSTANT x\n"},
    {"DDV", "DDV d 9 3\n# CONSTANT x\n"},
    {"LDV", "LDV y 9 3\n# CONSTANT x\n"},
    {"STATS", "STATS y 9 3\n"},
};

TEST(ReversedRange, EveryEstimatorNamesBothEnds) {
  for (const ReversedRangeCase& c : kReversedRangeCases) {
    testsupport::ProgramFolder folder;
    const testsupport::ProgramResult r = folder.Run(std::string(kReversedRangeData) + c.program);
    EXPECT_EQ(r.status, 1) << c.name << r.output;
    EXPECT_NE(r.output.find("## 511 The range starts at entry 9, after its end at entry 3"), std::string::npos)
        << c.name << r.output;
  }
}

}  // namespace
