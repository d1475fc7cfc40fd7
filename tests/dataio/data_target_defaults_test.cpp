// The data target's answers about dates when a kind keeps the defaults:
// copies of the reading reader's calendars, whether its file is dated, and
// values passed on as read.
#include <gtest/gtest.h>

#include "tests/dataio/dataio_doubles.h"

namespace {

using dataio_test::PeriodsPerYear;
using dataio_test::ScriptedSeriesReader;

// A target that keeps every default it can.
class PlainTarget : public EDataTarget {
 public:
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }
};

TEST(DataTargetDefaults, DatesComeFromTheReaderAsCopies) {
  ScriptedSeriesReader reader(std::vector<dataio_test::ScriptedSeries>{});
  reader.fileDates = PeriodsPerYear(12, 1990, 1);
  reader.targetDates = PeriodsPerYear(4, 1985, 2);
  PlainTarget target;
  target.reader = &reader;

  CalendarScheme file, wanted;
  target.GetFileDates(file);
  target.GetTargetDates(wanted);
  EXPECT_EQ(file.periods, 12);
  EXPECT_EQ(file.startYear, 1990);
  EXPECT_EQ(wanted.periods, 4);
  EXPECT_EQ(wanted.startPeriod, 2);
  file.startYear = 2020;
  wanted.periods = 1;
  EXPECT_EQ(reader.fileDates.startYear, 1990);
  EXPECT_EQ(reader.targetDates.periods, 4);
  EXPECT_EQ(target.FileHasDates(), 1);

  reader.fileDates = CalendarScheme{};  // undated
  EXPECT_EQ(target.FileHasDates(), 0);
}

TEST(DataTargetDefaults, ValuesPassAsReadAMissingValueCodeIncluded) {
  PlainTarget target;
  for (double x : {-9999.0, 0.0, 1e300, -1.5}) EXPECT_EQ(target.FilterValue(x), x);
  // Before a reader starts, the date answers leave the caller's record.
  CalendarScheme kept = PeriodsPerYear(1, 1970, 1);
  target.GetFileDates(kept);
  EXPECT_EQ(kept.startYear, 1970);
  EXPECT_EQ(target.FileHasDates(), 0);
}

}  // namespace
