// Item reading over a table reader's cell range, sheets, and the settings
// every reader shares.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/dataio/dataio_doubles.h"

namespace {

using namespace dataio_test;

class TableReadTest : public DataioTest {};

// A 3 x 3 grid: a label row and column around the 2 x 2 values.
std::vector<ScriptedCell> Grid() {
  // The cells cover the kinds the item calls must convert: labels, one with trailing blanks, a
  // real, an integer, a real read from text and a missing value.
  return {
      {0, 0, kReadLabel, 0, "ROW"},   {0, 1, kReadLabel, 0, "ALPHA"},   {0, 2, kReadLabel, 0, "BETA  "},
      {1, 0, kReadLabel, 0, "first"}, {1, 1, kReadReal, 2.75, ""},      {1, 2, kReadInteger, -4, ""},
      {2, 0, kReadLabel, 0, "second"}, {2, 1, kReadReal | kReadFromText, 1e-3, "0.001"}, {2, 2, kReadMissing, 0, ""},
  };
}

TEST_F(TableReadTest, ItemsRunRowByRowWithEndOfLineAndEndOfData) {
  ScriptedTableReader reader(Grid());
  // Rows and columns count from 0, so starting both at 1 skips the labels and leaves the 2 x 2
  // values.
  reader.topRow = 1;
  reader.leftColumn = 1;
  // The range is set before this call, which puts the reading position at its first cell.
  ASSERT_EQ(reader.RestartItems(), 1);
  double x = 0;
  EXPECT_EQ(reader.ReadReal(x), kItemRead);
  EXPECT_EQ(x, 2.75);
  EXPECT_EQ(reader.ReadReal(x), kItemRead);
  EXPECT_EQ(x, -4);
  EXPECT_EQ(reader.ReadReal(x), kItemEndOfLine);
  EXPECT_EQ(reader.ReadReal(x), kItemEndOfLine) << "end of line does not move";
  reader.NextLine();
  EXPECT_EQ(reader.ReadReal(x), kItemRead);
  EXPECT_EQ(x, 1e-3);
  // A missing cell is still an item: the call reports success and hands back NA, so the columns
  // after it would not shift.
  EXPECT_EQ(reader.ReadReal(x), kItemRead);
  EXPECT_TRUE(IsNA(x));
  EXPECT_EQ(reader.ReadReal(x), kItemEndOfLine);
  reader.NextLine();
  EXPECT_EQ(reader.ReadReal(x), kItemEndOfData);
  // These count the whole grid, labels included, and not the narrower range that was read.
  EXPECT_EQ(reader.rows, 3);
  EXPECT_EQ(reader.columns, 3);
}

TEST_F(TableReadTest, ItemsAsIntegersLabelsAndStrings) {
  ScriptedTableReader reader(Grid());
  // The last row read is row 1, inclusive, so the grid's third row must stay out of reach.
  reader.bottomRow = 1;
  ASSERT_EQ(reader.RestartItems(), 1);
  std::string text;
  EXPECT_EQ(reader.ReadLabel(text), kItemRead);
  EXPECT_EQ(text, "ROW");
  EXPECT_EQ(reader.ReadString(text), kItemRead);
  EXPECT_EQ(text, "ALPHA");
  EXPECT_EQ(reader.ReadString(text), kItemRead);
  EXPECT_EQ(text, "BETA") << "trailing blanks dropped";
  reader.NextLine();
  // Starts at 99 so that the 0 expected from the label proves the call wrote it.
  int n = 99;
  EXPECT_EQ(reader.ReadInteger(n), kItemRead);
  EXPECT_EQ(n, 0) << "a label is 0 as an integer";
  EXPECT_EQ(reader.ReadInteger(n), kItemRead);
  EXPECT_EQ(n, 2) << "a real is truncated";
  EXPECT_EQ(reader.ReadString(text), kItemRead);
  EXPECT_EQ(text, "-4") << "a number gives its printed form";
  // The grid has another row here, but it lies below bottomRow, so the next read reports the end
  // of data.
  reader.NextLine();
  EXPECT_EQ(reader.ReadInteger(n), kItemEndOfData);
}

TEST_F(TableReadTest, LabelsAreCutTo16Characters) {
  // The 26 letters lose everything after P, and the read still counts as successful.
  ScriptedTableReader reader({{0, 0, kReadLabel, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}});
  ASSERT_EQ(reader.RestartItems(), 1);
  std::string text;
  EXPECT_EQ(reader.ReadLabel(text), kItemRead);
  EXPECT_EQ(text, "ABCDEFGHIJKLMNOP");
}

TEST_F(TableReadTest, FindSheetByNameWithoutRegardToCase) {
  ScriptedTableReader reader({});
  EXPECT_EQ(reader.FindSheet(), -1) << "no sheets";
  reader.sheets = {{"Data", "", 10, 3}, {"Notes", "", 2, 1}};
  // With no name set the first sheet is taken. A name that matches nothing gives -1 and does not
  // fall back to the first.
  EXPECT_EQ(reader.FindSheet(), 0);
  reader.SetSheetName("NOTES");
  EXPECT_EQ(reader.FindSheet(), 1);
  reader.SetSheetName("missing");
  EXPECT_EQ(reader.FindSheet(), -1);
  reader.ClearSheetName();
  EXPECT_EQ(reader.FindSheet(), 0);
}

TEST_F(TableReadTest, LastTargetEntryConvertsTheLastObservation) {
  ScriptedTableReader reader({});
  reader.fileDates = PeriodsPerYear(12, 1990, 1);
  // Ten observations and two empty entries make twelve months from January 1990. Month 12 falls in
  // quarter (12 - 1) / 3 + 1 = 4.
  reader.observations = 10;
  reader.emptyEntries = 2;
  reader.targetDates = PeriodsPerYear(4, 1990, 1);
  EXPECT_EQ(reader.LastTargetEntry(), 4) << "December 1990 ends the fourth quarter";
  // Without dates there is nothing to convert, so the count of observations alone is the answer.
  reader.targetDates = CalendarScheme();
  EXPECT_EQ(reader.LastTargetEntry(), 10) << "an undated target adds no empty entries";
}

TEST_F(TableReadTest, SharedTextsAreCutAt255CharactersAndKeptPerThread) {
  SetSharedText(std::string(300, 'x'));
  EXPECT_EQ(std::string(SharedText()), std::string(255, 'x'));
  ScriptedTableReader reader({});
  // A second text with its own storage: setting it must leave the shared text alone, which the
  // last check confirms.
  reader.SetDateOrderText(std::string(400, 'd').c_str());
  EXPECT_EQ(std::string(DateOrderText()).size(), 255u);
  std::string other;
  std::thread([&] {
    SetSharedText("thread");
    // Copied into a string inside the thread, because the thread's own text does not outlive it.
    other = SharedText();
  }).join();
  EXPECT_EQ(other, "thread");
  // The other thread's setting must not have reached this thread's text.
  EXPECT_EQ(std::string(SharedText()), std::string(255, 'x'));
}

}  // namespace
