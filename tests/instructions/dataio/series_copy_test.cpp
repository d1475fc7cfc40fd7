// The workspace series as COPY's source: ranges from the instruction or
// each series' defined entries, values NA outside them, the entry mask,
// and blocks of sub-periods starting at their first entry.
#include <gtest/gtest.h>

#include "core/text/na_value.h"
#include "dataio/read_records.h"
#include "instructions/dataio/series_copy.h"
#include "language/interpreter/dispatch.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/data_families.h"
#include "tests/support/series_language_fixture.h"

namespace {

// Two series serve as the source: X with data in entries 2 to 8 only, and E with nothing but
// missing values. The tests call SeriesCount before the first GetSeriesInfo; each GetSeriesInfo
// then moves on to the next series, and GetValue reads from the series reached last.
class SeriesCopyTest : public WithSeriesLanguage<InterpreterTest> {
 protected:
  void SetUp() override {
    WithSeriesLanguage::SetUp();
    RegisterDataFamilies();
    RunProgram(
        "ALLOCATE 10\n"
        "SET x 2 8 = t\n"
        "SET e 1 10 = %NA\n");
    ASSERT_FALSE(RunState().stoppedOnError) << sink.All();
    // The names can be looked up only now, after the program has created the series.
    source_.series = {SeriesVariableByName("X"), SeriesVariableByName("E")};
  }
  void TearDown() override {
    // The handlers are cleared before the base fixture is torn down, so none stays registered
    // after the test.
    for (int code : {31, 32, 33, 34, 46, 47, 49}) SetInstructionHandler(code, nullptr);
    WithSeriesLanguage::TearDown();
  }

  SeriesCopy source_;
};

TEST_F(SeriesCopyTest, EachSeriesOverItsOwnDefinedEntriesWithoutARange) {
  ASSERT_EQ(source_.SeriesCount(), 2);
  CopySeriesInfo info;
  SeriesHeader header;
  source_.GetSeriesInfo(info, &header);
  EXPECT_STREQ(info.name, "X");
  EXPECT_STREQ(header.name, "X");
  EXPECT_EQ(info.valid, 1);
  EXPECT_EQ(info.firstWrite, 2);
  EXPECT_EQ(info.lastWrite, 8);
  source_.GetValue(5, info);
  EXPECT_EQ(info.value, 5);
  // Entry 1 lies before X's first defined entry, 2.
  source_.GetValue(1, info);
  EXPECT_TRUE(IsNA(info.value));
  // A series without data is passed on as not valid.
  source_.GetSeriesInfo(info, &header);
  EXPECT_EQ(info.valid, 0);
  EXPECT_EQ(info.lastWrite, kEntryEmpty);
}

TEST_F(SeriesCopyTest, TheInstructionsRangeAndMaskApplyToEverySeries) {
  source_.range.first = 1;
  source_.range.last = 10;
  // The mask is made after the range is set, and only entry 4 is then switched off.
  std::int32_t* mask = source_.range.CreateMask();
  ASSERT_NE(mask, nullptr);
  source_.range.Flag(4) = 0;
  CopySeriesInfo info;
  source_.SeriesCount();
  source_.GetSeriesInfo(info, nullptr);
  EXPECT_EQ(info.firstWrite, 1);
  EXPECT_EQ(info.lastWrite, 10);
  // Entry 10 is inside the range but past X's last value at 8, so it is written as NA.
  source_.GetValue(10, info);
  EXPECT_TRUE(IsNA(info.value));
  source_.GetSeriesInfo(info, nullptr);
  EXPECT_EQ(info.valid, 1) << "a range given makes every series valid";
  EXPECT_EQ(source_.EntryIncluded(3), 1);
  EXPECT_EQ(source_.EntryIncluded(4), 0);
  // Entry 11 is left out because it is past the range's last entry, not because of the mask.
  EXPECT_EQ(source_.EntryIncluded(11), 0);
}

TEST_F(SeriesCopyTest, SubPeriodBlocksStartAtTheirFirstEntry) {
  source_.calendar.panelKind = kPanelIntraday;
  source_.calendar.panelSize = 3;
  CopySeriesInfo info;
  source_.SeriesCount();
  source_.GetSeriesInfo(info, nullptr);
  // With blocks of 3, X's first entry 2 falls in block 1 to 3, so writing starts at 1.
  EXPECT_EQ(info.firstWrite, 1);
  source_.range.first = 6;
  source_.SeriesCount();
  source_.GetSeriesInfo(info, nullptr);
  // Entry 6 is the last of block 4 to 6, so the start moves back to 4.
  EXPECT_EQ(info.firstWrite, 4);
}

}  // namespace
