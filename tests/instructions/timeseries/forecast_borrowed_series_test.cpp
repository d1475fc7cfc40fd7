// The Gauss-Seidel solution keeps its iterates in the dependent variables'
// own series: an error raised inside a formula must leave them with their
// actual values, as the normal end does.
#include <gtest/gtest.h>

#include "core/text/na_value.h"
#include "instructions/equations/equation_instructions.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/declare_instructions.h"
#include "language/values/series_walk.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/data_families.h"
#include "tests/support/series_language_fixture.h"

namespace {

class BorrowedSeriesTest : public WithSeriesLanguage<InterpreterTest> {
 protected:
  void SetUp() override {
    WithSeriesLanguage::SetUp();
    RegisterDataFamilies();
    RegisterDeclarationInstructions();
    RegisterEquationInstructions();
    RegisterTimeseriesInstructions();
  }
};

TEST_F(BorrowedSeriesTest, AnErrorInAFormulaGivesTheActualValuesBack) {
  // Entry 11 is solved, then %XROW fails at entry 12 (the matrix has one row).
  RunProgram(
      "ALLOCATE 20\n"
      "SET y1 1 10 = t\n"
      "DECLARE RECTANGULAR m(1,1)\n"
      "COMPUTE m(1,1) = 2.0\n"
      "FRML bad y1 = %IF(t>11,%SCALAR(%XROW(m,t)),1.0) + 0.5*y1{1}\n"
      "GROUP mb bad\n"
      "FORECAST(MODEL=mb,FROM=11,STEPS=3)\n");
  ASSERT_TRUE(RunState().stoppedOnError);
  EXPECT_NE(sink.All().find("## 617"), std::string::npos) << sink.All();
  SERIES* y = SeriesVariableByName("Y1");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->RealData()[10], 10.0);
  for (std::int32_t t = 11; t <= 13 && t <= y->storedLast; ++t) EXPECT_TRUE(IsNA(y->RealData()[t])) << t;
}

}  // namespace
