// Workfiles whose directory or data blocks do not fit the file, and names
// without their NUL, from the quarterly fixture of the program tests
// (make_fixtures.py lays it out: GDP's block at 168, the directory after
// the blocks, GDP, NOTES and RATE).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dataio/formats/eviews_workfile.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/dataio/foreign_file_helpers.h"

namespace dataio_test {
namespace {

class WorkfileTest : public DataioTest {};

std::int32_t Int32At(const std::vector<unsigned char>& b, std::size_t at) {
  std::int32_t x;
  std::memcpy(&x, b.data() + at, 4);
  return x;
}

void SetInt32(std::vector<unsigned char>& b, std::size_t at, std::int32_t x) { std::memcpy(b.data() + at, &x, 4); }

TEST_F(WorkfileTest, DatesNamesAndValuesOfTheFixture) {
  // Also when the header announces 10^9 observations: the rows end at the
  // last observation a series holds, with no dates made for nothing.
  for (const std::int32_t announced : {8, 1000000000}) {
    std::vector<unsigned char> file = FixtureBytes("quarterly.wf1");
    ASSERT_GT(file.size(), 300u);
    SetInt32(file, 140, announced);
    DataWF1 reader;
    const std::vector<ReadCell> cells = AllCells(reader, file);
    // 8 dates, GDP's name and 8 values, RATE's name and 6 values.
    ASSERT_EQ(cells.size(), 8u + 9u + 7u) << announced;
    EXPECT_EQ(cells[0].kind, kReadYearPeriodDate);
    EXPECT_EQ(reader.fileDates.periods, 4);
    EXPECT_EQ(reader.fileDates.startYear, 1990);
    EXPECT_EQ(reader.fileDates.startPeriod, 2);
    EXPECT_EQ(cells[8].text, "GDP");
    EXPECT_TRUE(IsNA(cells[12].value));  // 1e-37
    EXPECT_EQ(cells[17].text, "RATE");
    EXPECT_EQ(cells[18].row, 3);
    EXPECT_EQ(cells[18].value, 5.0);
  }
}

TEST_F(WorkfileTest, DirectoriesAndBlocksOutsideTheFileAreRefused) {
  const std::vector<unsigned char> good = FixtureBytes("quarterly.wf1");
  ASSERT_GT(good.size(), 300u);
  const std::size_t directory = static_cast<std::size_t>(Int32At(good, 80)) + 24;
  struct Case {
    const char* what;
    std::size_t at;
    std::int32_t value;
  };
  const Case cases[] = {
      {"directory past the end", 80, static_cast<std::int32_t>(good.size())},
      {"more entries than the file holds", 114, 1000},
      {"first observation 0", 168 + 4, 0},
      {"last observation past N", 168 + 16, 9},
      {"last before first", 168 + 16, 0},
      {"block past the end", directory + 16, static_cast<std::int32_t>(good.size()) - 30},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> file = good;
    SetInt32(file, c.at, c.value);
    DataWF1 reader;
    EXPECT_EQ(RaisedNumber([&] { AllCells(reader, file); }), 1819) << c.what;
  }
  // Of 10^9 observations GDP holds the last 8: a file of some hundred
  // bytes makes no 10^9 rows of dates.
  std::vector<unsigned char> file = good;
  SetInt32(file, 140, 1000000000);
  SetInt32(file, 168 + 4, 1000000000 - 7);
  SetInt32(file, 168 + 16, 1000000000);
  DataWF1 reader;
  EXPECT_EQ(RaisedNumber([&] { AllCells(reader, file); }), 1819);
}

TEST_F(WorkfileTest, NameWithoutItsNulEndsWhereTheTypeBegins) {
  std::vector<unsigned char> file = FixtureBytes("quarterly.wf1");
  const std::size_t directory = static_cast<std::size_t>(Int32At(file, 80)) + 24;
  std::memset(file.data() + directory + 24, 'N', 40);
  DataWF1 reader;
  const std::vector<ReadCell> cells = AllCells(reader, file);
  ASSERT_GT(cells.size(), 8u);
  EXPECT_EQ(cells[8].text, std::string(40, 'N'));
}

}  // namespace
}  // namespace dataio_test
