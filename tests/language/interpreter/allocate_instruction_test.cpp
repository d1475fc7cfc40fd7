// ALLOCATE: numbered series over 1..length and the default length.
#include <gtest/gtest.h>

#include <cmath>

#include "core/text/na_value.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_codes.h"
#include "language/values/series_table.h"
#include "language/values/value_kinds.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/series_language_fixture.h"

namespace {

// Runs ALLOCATE statements as small programs and checks the series table and sample state they
// leave behind. The table-driven tests go through RunAlone, which clears sources and language
// state first, so each case starts from a table count of 1 and no earlier length. The numbering
// test instead puts two statements in one program, so the second builds on the first. TearDown
// clears the ALLOCATE handler before the base fixture is torn down.
class AllocateTest : public WithSeriesLanguage<InterpreterTest> {
 protected:
  void TearDown() override {
    SetInstructionHandler(kCodeAllocate, nullptr);
    WithSeriesLanguage::TearDown();
  }
  // One statement as a program of its own, in a fresh language state.
  void RunAlone(const char* statement) {
    EmptySourceStack();
    DeleteRetiredSources();
    ResetLanguageState();
    RunProgram(std::string(statement) + "\n");
  }
};

struct AllocateCase {
  const char* statement;
  std::int32_t series;  // series made, numbered from 1
  std::int32_t length;
};

TEST_F(AllocateTest, MakesNumberedSeriesOfMissingValuesAndFixesTheDefaultLength) {
  // A single parameter is the length and makes no series. With two, the number of series comes
  // first and the length second.
  const AllocateCase cases[] = {
      {"ALLOCATE 10", 0, 10},
      {"ALLOCATE 3 25", 3, 25},
      {"ALLOCATE 2 7 0", 2, 7},
      {"ALLOCATE 1 200", 1, 200},
  };
  for (const AllocateCase& c : cases) {
    SCOPED_TRACE(c.statement);
    RunAlone(c.statement);
    ASSERT_FALSE(RunState().stoppedOnError);
    EXPECT_EQ(Smpl().defaultLength, c.length);
    EXPECT_EQ(Smpl().start, 1);
    EXPECT_EQ(Smpl().end, c.length);
    ASSERT_EQ(SeriesTableCount(), 1 + c.series);
    for (std::int32_t n = 1; n <= c.series; ++n) {
      SERIES* s = SeriesByNumber(n);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->storedFirst, 1);
      EXPECT_EQ(s->storedLast, c.length);
      // Only the two end entries are read directly. The DefinedRange check below covers those
      // between, since one defined value anywhere would make the range non-empty.
      for (std::int32_t t : {1, c.length}) EXPECT_TRUE(IsNA(*static_cast<double*>(s->EntryAddress(t))));
      EntrySpan defined{};
      EXPECT_EQ(s->DefinedRange(defined), kEntryEmpty);
    }
  }
}

TEST_F(AllocateTest, LaterSeriesAreNumberedAfterEarlierOnes) {
  RunProgram("ALLOCATE 2 5\nALLOCATE 3 8\n");
  ASSERT_FALSE(RunState().stoppedOnError);
  // One entry from the fresh state plus 2 and 3 series gives 6. The second statement makes series
  // 3 to 5, so series 5 has length 8.
  EXPECT_EQ(SeriesTableCount(), 6);
  EXPECT_EQ(SeriesByNumber(5)->storedLast, 8);
  EXPECT_EQ(Smpl().defaultLength, 8);
}

struct RefusedCase {
  const char* statement;
  int error;
};

TEST_F(AllocateTest, ParametersOutOfRangeAreRefusedBeforeAnythingIsMade) {
  const RefusedCase cases[] = {
      {"ALLOCATE 0", 1502},        // length below 1
      {"ALLOCATE -4", 1502},
      {"ALLOCATE -1 10", 1502},    // negative number of series
      {"ALLOCATE 2 0", 1502},
      {"ALLOCATE 2 10 -1", 1502},  // negative number of equations
      {"ALLOCATE 2 10 3 0", 1502}, // equations need maxvar of at least 1
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.statement);
    RunAlone(c.statement);
    EXPECT_TRUE(RunState().stoppedOnError);
    EXPECT_EQ(LastMessageNumber(), c.error);
    EXPECT_EQ(SeriesTableCount(), 1);
    // Even a statement with a usable length, such as ALLOCATE 2 10 3 0, must leave the default
    // length as a fresh state has it.
    EXPECT_EQ(Smpl().defaultLength, -32766);
  }
}

}  // namespace
