// The generic table copy and the series copy, driven over a vector source
// into a recording writer.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "dataio/formats/delimited_text.h"
#include "tests/core/text/capture_sink.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

using namespace dataio_test;
using Calls = std::vector<std::string>;

// Copies in-memory series through the generic table copy into a writer that records each call as
// text, so that the order, position and kind of every cell can be compared. The copy merges the
// calendars of all series into one run of entries, then writes a frame of names, and dates if
// asked for, around the values. Options and titles are set on the source, block size and title
// lines on the writer, all before Copy. The last tests drive the series copy, which hands over one
// series after another instead of a grid.
class TableCopyTest : public DataioTest {};

// Uses a fresh writer for each copy, so the returned calls belong to that copy alone. Cell calls
// end in their row and column, both counted from 0 with the names and dates included. With a block
// size of 0 no block calls are expected.
Calls Copy(VectorSource& source, int blockSize = 0) {
  RecordingWriter writer;
  writer.blockSize = blockSize;
  writer.Copy(source);
  return writer.calls;
}

TEST_F(TableCopyTest, MonthlyAndQuarterlyInColumnsWithDates) {
  // The quarterly series has an entry only in the first month of a quarter, so 1990:02 and 1990:03
  // are Empty in its column, not NA: no value could exist there. The file has 4 rows, names and
  // three months, and 3 columns, dates and two series.
  VectorSource source({{"M", PeriodsPerYear(12, 1990, 1), {1, 2, 3}}, {"Q", PeriodsPerYear(4, 1990, 1), {10}}});
  source.options.withDates = 1;
  // Entry 999 of a monthly calendar from 1990:01 is 2073:03, 7 characters.
  const Calls expected = {
      "BeginFile 4 3", "BeginRow 0",  "Name  0 7 8",    "Name M 1 8 14",  "Name Q 2 8 14",  "EndRow 0",
      "BeginRow 1",    "Date 1990:01 1 0", "Real 1 1 1", "Real 10 1 2", "EndRow 1",
      "BeginRow 2",    "Date 1990:02 2 0", "Real 2 2 1", "Empty 2 2",   "EndRow 2",
      "BeginRow 3",    "Date 1990:03 3 0", "Real 3 3 1", "Empty 3 2",   "EndRow 3",
      "EndFile",       "Close",
  };
  EXPECT_EQ(Copy(source), expected);
}

// A missing value within a series, an entry before or after it, and every
// entry of a series without values go to WriteNA alike: one missing form
// in a file. The series without values keeps its column.
TEST_F(TableCopyTest, EntriesOutsideASeriesAndASeriesWithoutValuesAreMissingValues) {
  // This NaN has other bits than the program's own NA, yet must be written as NA too.
  const double quietNaN = std::bit_cast<double>(0x7FF8000000000000ULL);
  VectorSource source({{"A", PeriodsPerYear(1, 1990, 1), {1, quietNaN, 3}},
                       {"E", PeriodsPerYear(1, 1990, 1), {}, false},
                       {"B", PeriodsPerYear(1, 1991, 1), {5}}});
  const Calls expected = {
      "BeginFile 4 3", "BeginRow 0", "Name A 0 8 14", "Name E 1 8 14", "Name B 2 8 14", "EndRow 0",
      "BeginRow 1",    "Real 1 1 0", "NA 1 1",        "NA 1 2",        "EndRow 1",
      "BeginRow 2",    "NA 2 0",     "NA 2 1",        "Real 5 2 2",    "EndRow 2",
      "BeginRow 3",    "Real 3 3 0", "NA 3 1",        "NA 3 2",        "EndRow 3",
      "EndFile",       "Close",
  };
  EXPECT_EQ(Copy(source), expected);
  // In rows alike: every row runs over the dates of the date row, which
  // cover every series; B's one value stands under 1991.
  source.options.organization = kCopyRows;
  source.options.withDates = 1;
  // Turned on its side, the table has a row of dates and one row per series, with the series names
  // written as labels in column 0.
  const Calls rows = {
      "BeginFile 4 4", "BeginRow 0",  "Empty 0 0",   "Date 1990:01 0 1", "Date 1991:01 0 2", "Date 1992:01 0 3",
      "EndRow 0",      "BeginRow 1",  "Label A 1 0", "Real 1 1 1",       "NA 1 2",           "Real 3 1 3",
      "EndRow 1",      "BeginRow 2",  "Label E 2 0", "NA 2 1",           "NA 2 2",           "NA 2 3",
      "EndRow 2",      "BeginRow 3",  "Label B 3 0", "NA 3 1",           "Real 5 3 2",       "NA 3 3",
      "EndRow 3",      "EndFile",     "Close",
  };
  EXPECT_EQ(Copy(source), rows);
}

// In a CSV file every missing value is NA, and the series without values
// is there.
TEST_F(TableCopyTest, CsvWritesOneMissingFormAndEverySeries) {
  VectorSource source({{"A", PeriodsPerYear(1, 1990, 1), {1, NAValue, 3}},
                       {"E", PeriodsPerYear(1, 1990, 1), {}, false},
                       {"B", PeriodsPerYear(1, 1991, 1), {5}}});
  CaptureSink out;
  CopyCSV writer;
  writer.unit = &out;
  writer.Copy(source);
  EXPECT_EQ(out.All(), "\"A\",\"E\",\"B\"\n1.000000,NA,NA\nNA,NA,5.000000\n3.000000,NA,NA\n");
}

TEST_F(TableCopyTest, PeriodCountsThatDoNotDivideRaise1838InEitherOrder) {
  // Neither 12 nor 5 divides the other, so no common calendar fits both. Trying both orders shows
  // that the check does not depend on which series comes first.
  for (const auto& order : {std::vector<int>{12, 5}, std::vector<int>{5, 12}}) {
    VectorSource source({{"X", PeriodsPerYear(order[0], 1990, 1), {1}}, {"Y", PeriodsPerYear(order[1], 1990, 1), {2}}});
    EXPECT_EQ(RaisedNumber([&] { Copy(source); }), 1838) << order[0] << " then " << order[1];
  }
  VectorSource mixed({{"X", PeriodsPerYear(12, 1990, 1), {1}}, {"U", CalendarScheme(), {2}}});
  EXPECT_EQ(RaisedNumber([&] { Copy(mixed); }), 1838) << "dated and undated";
  VectorSource nested({{"Q", PeriodsPerYear(4, 1990, 1), {1}}, {"M", PeriodsPerYear(12, 1990, 1), {2}}});
  // Quarters nest in months, even with the coarser series first, and 0 means that nothing was
  // raised.
  EXPECT_EQ(RaisedNumber([&] { Copy(nested); }), 0);
}

// A series that starts later has its values under their own dates, after
// missing values for the dates before it.
TEST_F(TableCopyTest, SeriesInRowsWithADateRow) {
  // The dates run from 1990:03 to 1991:01, so the single value of R belongs in the third date
  // column, after two missing ones.
  VectorSource source({{"Q", PeriodsPerYear(4, 1990, 3), {1, 2, 3}}, {"R", PeriodsPerYear(4, 1991, 1), {7}}});
  source.options.organization = kCopyRows;
  source.options.withDates = 1;
  const Calls expected = {
      "BeginFile 3 4", "BeginRow 0", "Empty 0 0", "Date 1990:03 0 1", "Date 1990:04 0 2", "Date 1991:01 0 3",
      "EndRow 0",
      "BeginRow 1",    "Label Q 1 0", "Real 1 1 1", "Real 2 1 2", "Real 3 1 3", "EndRow 1",
      "BeginRow 2",    "Label R 2 0", "NA 2 1", "NA 2 2", "Real 7 2 3", "EndRow 2",
      "EndFile",       "Close",
  };
  EXPECT_EQ(Copy(source), expected);
}

TEST_F(TableCopyTest, BlocksStartBeforeEveryFifthValueOfARow) {
  std::vector<double> values(12, 1.5);
  VectorSource source({{"M", PeriodsPerYear(12, 1990, 1), values}});
  source.options.organization = kCopyRows;
  source.options.withDates = 1;
  // Twelve values in blocks of five start blocks at 0, 5 and 10, each dated by its first value:
  // January, June and November. Labels are collected as well, so that one written in this layout
  // would fail the comparison.
  Calls blocks;
  for (const std::string& call : Copy(source, 5))
    if (call.rfind("BeginBlock", 0) == 0 || call.rfind("Date", 0) == 0 || call.rfind("Label", 0) == 0)
      blocks.push_back(call);
  EXPECT_EQ(blocks, (Calls{"BeginBlock 1 0", "Date 1990:01 1 0", "BeginBlock 1 5", "Date 1990:06 1 5",
                           "BeginBlock 1 10", "Date 1990:11 1 10"}));
}

TEST_F(TableCopyTest, NothingValidStillWritesTheFrameAndWarns510) {
  // The last field marks the series as having no valid values, although a value is present.
  VectorSource source({{"X", PeriodsPerYear(12, 1990, 1), {1}, false}});
  // Drops whatever was printed before the copy, so a 510 found later can only come from it.
  sink.lines.clear();
  const Calls calls = Copy(source);
  // The warning may still sit in an unfinished output line, which reaches the sink only when
  // flushed.
  FlushOutputLine();
  EXPECT_EQ(calls, (Calls{"BeginFile 1 1", "BeginRow 0", "Name X 0 8 14", "EndRow 0", "EndFile", "Close"}));
  EXPECT_NE(sink.All().find("510"), std::string::npos) << sink.All();
}

TEST_F(TableCopyTest, RefusedOptionsStopBeforeAnythingIsWrittenAndTitlesBecomeComments) {
  VectorSource refused({{"X", PeriodsPerYear(12, 1990, 1), {1}}});
  // A refusal ends the copy before its first call to the writer, so not even Close is recorded.
  refused.optionsAnswer = 0;
  EXPECT_TRUE(Copy(refused).empty());
  VectorSource titled({{"X", PeriodsPerYear(12, 1990, 1), {1}}});
  titled.titles = {"first title", "second title", "not taken"};
  RecordingWriter writer;
  // Limits the copy to two of the three titles. They are written ahead of BeginFile and are not
  // part of its row count.
  writer.titleLines = 2;
  writer.Copy(titled);
  ASSERT_GE(writer.calls.size(), 2u);
  EXPECT_EQ(writer.calls[0], "Comment first title");
  EXPECT_EQ(writer.calls[1], "Comment second title");
  EXPECT_EQ(writer.calls[2], "BeginFile 2 1");
}

TEST_F(TableCopyTest, DaysPerWeekSeriesSkipWeekends) {
  // Friday 5 January 2001 to Tuesday 9 January: the weekend has no entries.
  VectorSource source({{"D", DaysPerWeek(5, 2001, 1, 5), {1, 2, 3}}});
  source.options.withDates = 1;
  Calls dates;
  for (const std::string& call : Copy(source))
    if (call.rfind("Date", 0) == 0) dates.push_back(call);
  EXPECT_EQ(dates, (Calls{"Date 2001:01:05 1 0", "Date 2001:01:08 2 0", "Date 2001:01:09 3 0"}));
}

TEST_F(TableCopyTest, EveryTwoYearsMergedWithQuartersFallsOnTheFirstQuarters) {
  CalendarScheme biennial;
  // One entry covers two years, so the second value of Y belongs to 1992. Merged with quarters,
  // that is row 9: eight quarters for 1990 and 1991, then the first of 1992.
  biennial.scheme = kSchemeEveryNYears;
  biennial.periods = 2;
  biennial.startYear = 1990;
  VectorSource source({{"Y", biennial, {100, 200}}, {"Q", PeriodsPerYear(4, 1990, 1), {1, 2, 3, 4}}});
  source.options.withDates = 1;
  Calls cells;
  for (const std::string& call : Copy(source))
    if (call.rfind("Real", 0) == 0 || call.rfind("Empty", 0) == 0 || call.rfind("NA", 0) == 0 ||
        call.rfind("Date", 0) == 0)
      cells.push_back(call);
  // Quarters that are no entry of Y are empty; entries of Q after its end
  // are its missing values.
  const Calls expected = {
      "Date 1990:01 1 0", "Real 100 1 1", "Real 1 1 2",   "Date 1990:02 2 0", "Empty 2 1", "Real 2 2 2",
      "Date 1990:03 3 0", "Empty 3 1",    "Real 3 3 2",   "Date 1990:04 4 0", "Empty 4 1", "Real 4 4 2",
      "Date 1991:01 5 0", "Empty 5 1",    "NA 5 2",       "Date 1991:02 6 0", "Empty 6 1", "NA 6 2",
      "Date 1991:03 7 0", "Empty 7 1",    "NA 7 2",       "Date 1991:04 8 0", "Empty 8 1", "NA 8 2",
      "Date 1992:01 9 0", "Real 200 9 1", "NA 9 2",
  };
  EXPECT_EQ(cells, expected);
}

TEST_F(TableCopyTest, PanelDataRunsIndividualByIndividual) {
  CalendarScheme panel;
  panel.panelKind = kPanelIndividuals;
  // Three entries per individual: A holds two individuals and B only the first, so entries 4 to 6
  // of B are missing values. BeginFile counts 7 rows, the names and six entries.
  panel.panelSize = 3;
  VectorSource source({{"A", panel, {1, 2, 3, 4, 5, 6}}, {"B", panel, {10, 20, 30}}});
  Calls cells;
  for (const std::string& call : Copy(source))
    if (call.rfind("Real", 0) == 0 || call.rfind("Empty", 0) == 0 || call.rfind("NA", 0) == 0 ||
        call.rfind("BeginFile", 0) == 0)
      cells.push_back(call);
  const Calls expected = {
      "BeginFile 7 2", "Real 1 1 0", "Real 10 1 1", "Real 2 2 0", "Real 20 2 1", "Real 3 3 0", "Real 30 3 1",
      "Real 4 4 0",    "NA 4 1",     "Real 5 5 0",  "NA 5 1",     "Real 6 6 0",  "NA 6 1",
  };
  EXPECT_EQ(cells, expected);
}

// A series writer that keeps the bit patterns it receives.
class RecordingSeriesWriter : public ESeriesCopy {
 public:
  void BeginFile() override { events.push_back("BeginFile"); }
  void BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) override {
    std::string e = std::string("BeginSeries ") + info.name;
    // Folds the comment lines into the event text, each after a slash, so one comparison covers
    // their number, order and wording.
    for (int i = 0; i < header.commentCount; ++i) e += std::string(" /") + header.comments[i];
    events.push_back(e);
  }
  // Keeps the bits because two NaN values never compare equal as doubles, and comparing them could
  // not tell one NaN pattern from another.
  void WriteValue(const double* value) override { bits.push_back(std::bit_cast<std::uint64_t>(*value)); }
  void EndSeries(const CopySeriesInfo& info) override { events.push_back(std::string("EndSeries ") + info.name); }
  void EndFile() override { events.push_back("EndFile"); }
  std::vector<std::string> events;
  std::vector<std::uint64_t> bits;
};

TEST_F(TableCopyTest, SeriesWritersReceiveTheStoredNAPatternAndCommentLines) {
  // A NaN with other bits than the program's NA. The copy must hand it over as 0xFFF8000000000000,
  // so a series writer meets a single missing pattern.
  const double otherNaN = std::bit_cast<double>(0x7FF8000000000001ULL);
  VectorSource source({{"A", PeriodsPerYear(1, 1990, 1), {2.5, otherNaN}}, {"B", CalendarScheme(), {}, false}});
  source.titles = {"one", "two", "three"};
  RecordingSeriesWriter writer;
  writer.titleLines = 3;
  writer.Copy(source);
  // B has no valid values and gets no BeginSeries at all, unlike in the table copy, where such a
  // series keeps its column. Of the three titles asked for, two arrive as comments.
  EXPECT_EQ(writer.events, (Calls{"BeginFile", "BeginSeries A /one /two", "EndSeries A", "EndFile"}));
  EXPECT_EQ(writer.bits, (std::vector<std::uint64_t>{std::bit_cast<std::uint64_t>(2.5), 0xFFF8000000000000ULL}));
}

}  // namespace
