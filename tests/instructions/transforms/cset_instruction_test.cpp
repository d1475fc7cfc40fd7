// CSET over the frequency-domain series: 1 .. the frequency length by
// default whatever the SMPL, COMPLEX values stored as computed, SCR, and
// the SMPL option's exclusions.
#include <gtest/gtest.h>

#include <cstring>

#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/dispatch.h"
#include "language/values/series_table.h"
#include "language/values/value_kinds.h"
#include "numerics/complex/complex.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/data_families.h"
#include "tests/support/series_language_fixture.h"

namespace {

class CsetTest : public WithSeriesLanguage<InterpreterTest> {
 protected:
  void SetUp() override {
    WithSeriesLanguage::SetUp();
    RegisterDataFamilies();
  }
  void TearDown() override {
    for (int code : {31, 32, 33, 34, 47, 49}) SetInstructionHandler(code, nullptr);
    WithSeriesLanguage::TearDown();
  }
  // Entry t of complex series n.
  static Complex At(std::int32_t n, std::int32_t t) {
    Complex z;
    std::memcpy(&z, ComplexSeriesByNumber(n)->EntryAddress(t), sizeof z);
    return z;
  }
};

TEST_F(CsetTest, FillsTheFrequencyRangeWithComplexValues) {
  ResetComplexSeriesTable();
  FrequencyLength() = 4;
  RunProgram(
      "ALLOCATE 10\n"
      "SMPL 2 3\n"
      "CSET z = %cmplx(t, -2*t)\n"
      "CSET(SCR) w = %cmplx(1, 0)\n"
      "CSET(SCR) w 2 4 = w{1}*%cmplx(0, 1)\n"
      "CSET(SMPL=t<>3) z = %cmplx(0, 0)\n");
  ASSERT_FALSE(RunState().stoppedOnError) << sink.All();
  const SERIES* z = ComplexSeriesByNumber(1);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->storedFirst, 1);
  EXPECT_EQ(z->storedLast, 4);
  // Entry 3 was left out by the last CSET and keeps 3 - 6i.
  EXPECT_DOUBLE_EQ(At(1, 3).re, 3.0);
  EXPECT_DOUBLE_EQ(At(1, 3).im, -6.0);
  EXPECT_DOUBLE_EQ(At(1, 4).re, 0.0);
  // With SCR each entry is i times the old one before it: all were 1.
  for (std::int32_t t = 2; t <= 4; ++t) {
    EXPECT_DOUBLE_EQ(At(2, t).re, 0.0) << t;
    EXPECT_DOUBLE_EQ(At(2, t).im, 1.0) << t;
  }
  EXPECT_DOUBLE_EQ(At(2, 1).re, 1.0);
}

TEST_F(CsetTest, WithoutComplexSeriesTheTargetCannotBeMade) {
  RunProgram("CSET z 1 4 = %cmplx(t, 0)\n");
  EXPECT_TRUE(RunState().stoppedOnError);
  EXPECT_NE(sink.All().find("## 502"), std::string::npos) << sink.All();
}

}  // namespace
