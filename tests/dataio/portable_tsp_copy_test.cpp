// The portable and TSP series writers, driven by the series copy over a
// vector source.
#include <gtest/gtest.h>

#include <string>

#include "core/text/na_value.h"
#include "dataio/formats/portable_copy.h"
#include "dataio/formats/tsp_copy.h"
#include "tests/core/text/capture_sink.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace dataio_test;

// Runs the portable and TSP series writers over in-memory series and checks the text they produce.
// Portable output collects in the fixture's sink, while TSP output goes to one file per series in
// a temporary folder and is read back from there. A writer gets its target and its number of title
// lines before Copy, which then takes titles and values from the source. The calendar of a series
// decides how its lines are labelled and where its first value stands.
class SeriesTextCopyTest : public DataioTest {
 protected:
  std::string Portable(VectorSource& source) {
    CopyPortable writer;
    // The sink is shared by every copy a test makes, so without this a later case would also see
    // the text of the earlier ones.
    out.lines.clear();
    writer.unit = &out;
    writer.Copy(source);
    return out.All();
  }
  CaptureSink out;
};

TEST_F(SeriesTextCopyTest, PortableQuarterlyFromThirdQuarterIndentsTwoPositions) {
  // Four quarters fill a line and the label names the line's first quarter, not the first value's.
  // Starting at 1990:03 therefore leaves two positions of 16 characters empty, the 32 spaces
  // below, and the eight values split 2, 4 and 2.
  VectorSource source({{"GDP", PeriodsPerYear(4, 1990, 3), {1.5, -2, NAValue, 4, 5, 6, 7, 8}}});
  const std::string rule(79, '=');
  const std::string blank(14, ' ');
  EXPECT_EQ(Portable(source), "\n\n\n GDP\n Quarterly Data From 1990:03 To 1992:02\n\n" + rule +
                                  "\n   1990:01" + std::string(32, ' ') + "      1.50000000     -2.00000000"
                                  "\n   1991:01" + blank + "NA      4.00000000      5.00000000      6.00000000"
                                  "\n   1992:01      7.00000000      8.00000000\n");
}

TEST_F(SeriesTextCopyTest, PortableLineLayouts) {
  // Dated lines start on fixed periods: months in fours from January, so June is second on the
  // 2001:05 line. The daily case leaves two positions of 13 characters, 26 spaces, before
  // Wednesday.
  struct Case {
    const char* what;
    CalendarScheme calendar;
    std::vector<double> values;
    std::string lines;  // after the rule
  } cases[] = {
      {"monthly from May: one empty position", PeriodsPerYear(12, 2001, 6), {1, 2, 3, 4},
       "\n   2001:05" + std::string(16, ' ') + "      1.00000000      2.00000000      3.00000000"
       "\n   2001:09      4.00000000\n"},
      {"undated: five a line from the first", CalendarScheme(), {1, 2, 3, 4, 5, 6},
       "\n         1      1.00000      2.00000      3.00000      4.00000      5.00000\n         6      6.00000\n"},
      // Wednesday 3 January 2001 is the third weekday position.
      {"five days a week: on the weekday", DaysPerWeek(5, 2001, 1, 3), {1, 2, 3, 4},
       "\n2001:01:01" + std::string(26, ' ') + "      1.00000      2.00000      3.00000\n2001:01:08      4.00000\n"},
  };
  for (Case& c : cases) {
    VectorSource source({{"S", c.calendar, c.values}});
    const std::string text = Portable(source);
    const std::size_t rule = text.find(std::string(79, '='));
    ASSERT_NE(rule, std::string::npos) << c.what;
    EXPECT_EQ(text.substr(rule + 79), c.lines) << c.what << "\n" << text;
  }
}

TEST_F(SeriesTextCopyTest, PortableWritesTitleLinesAsComments) {
  VectorSource source({{"X", PeriodsPerYear(1, 1990, 1), {3}}});
  source.titles = {"first comment"};
  CopyPortable writer;
  writer.unit = &out;
  writer.titleLines = 1;
  writer.Copy(source);
  EXPECT_NE(out.All().find(" Annual Data From 1990:01 To 1990:01\n first comment\n\n===="), std::string::npos) << out.All();
}

TEST_F(SeriesTextCopyTest, TspFilesPerSeries) {
  testsupport::TempDir dir;
  std::vector<double> quarterly(44, 2.5), monthly(132, 1), annual(11, 0.25);
  // The missing value must come out as 1.e+39, the second value in Q.DB.
  quarterly[1] = NAValue;
  VectorSource source({{"Q", PeriodsPerYear(4, 1990, 1), quarterly},
                       {"M", PeriodsPerYear(12, 1990, 1), monthly},
                       {"A", PeriodsPerYear(1, 1990, 1), annual},
                       {"U", CalendarScheme(), {7, -1}}});
  source.titles = {"quarterly title"};
  CopyTSP writer;
  writer.directory = dir.path();
  writer.titleLines = 1;
  writer.Copy(source);
  const std::string q = testsupport::ReadFile(dir.path() + "/Q.DB");
  // The 54 characters end inside the third value, just past the missing one. The single title goes
  // to the first series only, so M.DB starts directly with its period count.
  EXPECT_EQ(q.substr(0, 54), "cquarterly title\n-4\n1990.1 2000.4\n 2.500000\n 1.e+39\n 2");
  EXPECT_EQ(testsupport::ReadFile(dir.path() + "/M.DB").substr(0, 32), "-12\n1990.01 2000.12\n 1.000000\n 1");
  EXPECT_EQ(testsupport::ReadFile(dir.path() + "/A.DB").substr(0, 23), "-1\n1990 2000\n 0.250000\n");
  EXPECT_EQ(testsupport::ReadFile(dir.path() + "/U.DB"), " 1\n2\n 7.000000\n -1.000000\n");
}

TEST_F(SeriesTextCopyTest, TspFileThatCannotBeOpenedRaises1803) {
  VectorSource source({{"Q", PeriodsPerYear(4, 1990, 1), {1}}});
  CopyTSP writer;
  writer.directory = "/nonexistent-folder/deeper";
  EXPECT_EQ(RaisedNumber([&] { writer.Copy(source); }), 1803);
}

}  // namespace
