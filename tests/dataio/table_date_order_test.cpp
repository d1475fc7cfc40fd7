// Rows out of date order: the table drive places each row at its own date
// unless the dates are panel data, and a date met twice is warned about.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/text/format.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

using namespace dataio_test;

// A date column of texts beside values 1, 2, ... in file order.
ScriptedTableReader DatedRows(const std::vector<std::string>& dates) {
  std::vector<ScriptedCell> cells;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const int row = static_cast<int>(i);
    // An empty text adds no date cell at all, while the row still gets its value, so "" stands for
    // a row whose date is missing.
    if (!dates[i].empty()) cells.push_back({row, 0, kReadYearPeriodDate | kReadFromText, 0, dates[i]});
    cells.push_back({row, 1, kReadReal, static_cast<double>(i + 1), ""});
  }
  return ScriptedTableReader(cells);
}

// "year:quarter" texts.
std::string Quarter(int year, int quarter) { return std::to_string(year) + ":" + std::to_string(quarter); }

class TableDateOrderTest : public DataioTest {
 protected:
  // The flush comes first so that a line still being built is in the text the sink returns.
  std::string Printed() {
    FlushOutputLine();
    return sink.All();
  }
};

// Each case reads one date list and checks how it was classed. Lists that are not panels must also
// land value by value at their own quarters.
TEST_F(TableDateOrderTest, RowsOutOfOrderArePlacedByTheirDatesAndPanelsStayPanels) {
  struct Case {
    const char* what;
    std::vector<std::string> dates;
    bool panel;
  };
  std::vector<std::string> swapped;
  // Runs without a gap from 1990:1 (q = 0) to 2018:4 (q = 115: 1990 + 28, 3 + 1).
  for (int q = 0; q < 116; ++q) swapped.push_back(Quarter(1990 + q / 4, q % 4 + 1));
  // Index 57 was 2004:2 and index 58 was 2004:3, so a single step backwards sits deep inside a
  // long ordered column.
  std::swap(swapped[57], swapped[58]);
  std::vector<std::string> twoIndividuals, laterStart, earlierStart, shuffledRuns;
  for (int y = 1990; y < 2000; ++y) twoIndividuals.push_back(Quarter(y, 1));
  for (int y = 1990; y < 2000; ++y) twoIndividuals.push_back(Quarter(y, 1));
  // The second run starts inside the first, so the six dates from 1994 to 1999 occur twice.
  for (int y = 1990; y < 2000; ++y) laterStart.push_back(Quarter(y, 1));
  for (int y = 1994; y < 2000; ++y) laterStart.push_back(Quarter(y, 1));
  for (int y = 1994; y < 2000; ++y) earlierStart.push_back(Quarter(y, 1));
  for (int y = 1990; y < 2000; ++y) earlierStart.push_back(Quarter(y, 1));
  // Two runs that never meet a date twice: one table sorted in two pieces.
  for (int q = 20; q < 40; ++q) shuffledRuns.push_back(Quarter(1990 + q / 4, q % 4 + 1));
  // The dates step back once here, from 1999:4 to 1990:1, much as in the panel lists. What differs
  // is that no date repeats, and the case must not be taken for a panel.
  for (int q = 0; q < 20; ++q) shuffledRuns.push_back(Quarter(1990 + q / 4, q % 4 + 1));
  const Case cases[] = {
      {"quarters 1 3 2 4 5 6", {"2001:1", "2001:3", "2001:2", "2001:4", "2002:1", "2002:2"}, false},
      {"one pair swapped in 116 rows", swapped, false},
      {"a first row that is not the earliest", {"2001:2", "2001:1", "2001:3", "2001:4"}, false},
      {"two pieces in the wrong order", shuffledRuns, false},
      {"two individuals of ten years", twoIndividuals, true},
      {"a second individual starting later", laterStart, true},
      {"a second individual starting earlier", earlierStart, true},
  };
  for (const Case& c : cases) {
    ScriptedTableReader reader = DatedRows(c.dates);
    RecordingTarget target(PeriodsPerYear(4, 1990, 1), 200);
    reader.ReadSeries(target);
    // The kind is looked at after ReadSeries, because the order of the dates is known only once
    // the rows have been read.
    EXPECT_EQ(reader.fileDates.panelKind == kPanelIndividuals, c.panel) << c.what;
    if (c.panel) continue;
    // Row i (value i + 1) at its own quarter's entry, counted from 1990:1.
    std::map<int, double> want;
    for (std::size_t i = 0; i < c.dates.size(); ++i) {
      // The split relies on four-digit years: "2001:3" gives 2001 from the first four characters
      // and 3 from what follows the colon.
      const int year = std::stoi(c.dates[i].substr(0, 4)), quarter = std::stoi(c.dates[i].substr(5));
      // Entries count from 1: 1990:1 is entry 1, and 2001:3 is 11 * 4 + 3 = 47.
      want[(year - 1990) * 4 + quarter] = static_cast<double>(i + 1);
    }
    // An assertion rather than an expectation, since stored[0] is used next and must exist.
    ASSERT_EQ(target.stored.size(), 1u) << c.what;
    std::map<int, double> got;
    // Entries without a value are dropped, because want lists only quarters that have a row.
    for (const auto& [entry, value] : target.stored[0])
      if (!IsNA(value)) got[entry] = value;
    // Comparing whole maps also catches a value at a quarter no row names, not just a wrong or
    // absent one.
    EXPECT_EQ(got, want) << c.what;
  }
}

TEST_F(TableDateOrderTest, ADateMetTwiceWarnsWithTheDateAndRowAndTheFirstRowStays) {
  // Out of order and in order: the second 2001:2 is file row 4, then row 3.
  for (const auto& dates : {std::vector<std::string>{"2001:2", "2001:1", "2001:3", "2001:2", "2001:4"},
                            std::vector<std::string>{"2001:1", "2001:2", "2001:2", "2001:3", "2001:4"}}) {
    ScriptedTableReader reader = DatedRows(dates);
    RecordingTarget target(PeriodsPerYear(4, 2001, 1));
    reader.ReadSeries(target);
    // The value kept is that of the first row dated 2001:2: the first row (1) in the unordered
    // list, the second (2) in the ordered one.
    const int first = dates[0] == "2001:2" ? 1 : 2;
    const int again = dates[0] == "2001:2" ? 4 : 3;
    const std::string printed = Printed();
    // The message prints the quarter with two digits, 2001:02, though the cell text was 2001:2.
    EXPECT_NE(printed.find("## 1859 Date 2001:02 in row " + std::to_string(again) +
                           " was already read from an earlier row: this row is left out"),
              std::string::npos)
        << printed;
    ASSERT_EQ(target.stored.size(), 1u);
    EXPECT_EQ(target.stored[0].at(2), first) << printed;
    // The rows after it keep their places.
    EXPECT_EQ(target.stored[0].at(4), static_cast<double>(dates.size()));
    // The sink lasts for the whole test, so it is emptied to keep the first list's warning out of
    // the second list's output.
    sink.lines.clear();
  }
}

TEST_F(TableDateOrderTest, ARowWithoutADateAmongRowsOutOfOrderIsError1813AtItsOwnRow) {
  // The undated row is the third, and messages count rows from 1, hence row 3 below. The dates
  // around it are out of order, so this goes through the reordering case.
  ScriptedTableReader reader = DatedRows({"2001:3", "2001:1", "", "2001:2"});
  RecordingTarget target(PeriodsPerYear(4, 2001, 1));
  EXPECT_EQ(RaisedNumber([&] { reader.ReadSeries(target); }), 1813);
  EXPECT_NE(Printed().find("(row 3)"), std::string::npos) << Printed();
}

}  // namespace
