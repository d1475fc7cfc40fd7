// SCRATCH: numbered series over a range, alone or under a matrix.
#include <gtest/gtest.h>

#include "core/text/na_value.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/declare_instructions.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/value_kinds.h"
#include "tests/language/executor/control_fixture.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/support/series_language_fixture.h"

namespace {

// Adds the series language and the declaration instructions to the control fixture, so that
// programs can use DECLARE and SCRATCH together.
class ScratchTest : public WithSeriesLanguage<ControlTest> {
 protected:
  void SetUp() override {
    WithSeriesLanguage::SetUp();
    RegisterDeclarationInstructions();
  }
  // Value of a series at entry t, or -1e300 when the series has no storage there. The marker keeps
  // "outside the range" apart from a missing value inside it. The series has to exist.
  static double At(std::int32_t series, std::int32_t t) {
    const void* at = SeriesByNumber(series)->EntryAddress(t);
    return at ? *static_cast<const double*>(at) : -1e300;
  }
};

TEST_F(ScratchTest, SeriesHoldMissingValuesOverTheRange) {
  RunProgram("ALLOCATE 1 20\nSCRATCH 3 5 8 base\n");
  ASSERT_FALSE(RunState().stoppedOnError) << sink.All();
  // BASE receives the number just before the first new series, so the three are 2, 3 and 4, and
  // the table count of 5 is one above the last.
  EXPECT_EQ(Integer("BASE"), 1);
  ASSERT_EQ(SeriesTableCount(), 5);
  for (std::int32_t n = 2; n <= 4; ++n)
    for (std::int32_t t = 5; t <= 8; ++t) EXPECT_TRUE(IsNA(At(n, t)));
  // The scratch series grow like any other.
  SeriesByNumber(2)->MakeRangeAvailable(EntrySpan{1, 30}, "Writing");
  EXPECT_EQ(SeriesByNumber(2)->storedLast, 30);
}

// Rows are entries and columns are series: with the range 5 to 7, m(3,1) is entry 7 of the first
// series and m(2,2) is entry 6 of the second.
TEST_F(ScratchTest, TheMatrixShowsTheSeriesColumnByColumn) {
  RunProgram(
      "DECLARE RECTANGULAR m\nSCRATCH(MATRIX=m) 2 5 7 k\n"
      "COMPUTE m(1,1) = 1.5\nCOMPUTE m(3,1) = 3.5\nCOMPUTE m(2,2) = 7.25\n");
  ASSERT_FALSE(RunState().stoppedOnError) << sink.All();
  const std::int32_t first = Integer("K") + 1;
  EXPECT_EQ(At(first, 5), 1.5);
  EXPECT_TRUE(IsNA(At(first, 6)));
  EXPECT_EQ(At(first, 7), 3.5);
  EXPECT_EQ(At(first + 1, 6), 7.25);
  EXPECT_EQ(At(first + 1, 4), -1e300);
  // The matrix holds their storage: the series cannot move it.
  SERIES* s = SeriesByNumber(first);
  // Reaching entry 9 would need larger storage than the 5 to 7 the matrix shares.
  EXPECT_EQ(RaisedNumber([&] { s->MakeRangeAvailable(EntrySpan{5, 9}, "Writing"); }), 1548);
  EXPECT_EQ(RaisedNumber([&] { s->Release(); }), 1548);
  // Writing inside the range is fine.
  EXPECT_EQ(RaisedNumber([&] { s->PrepareForWrite(EntrySpan{6, 6}); }), 0);
}

// The refusal comes before any series is made, so the table count stays at 1.
TEST_F(ScratchTest, ANegativeCountIsRefused) {
  RunProgram("SCRATCH -1 1 5\n");
  EXPECT_TRUE(RunState().stoppedOnError);
  EXPECT_NE(sink.All().find("## 1502"), std::string::npos) << sink.All();
  EXPECT_EQ(SeriesTableCount(), 1);
}

}  // namespace
