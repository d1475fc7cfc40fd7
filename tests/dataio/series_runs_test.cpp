// Observations that fall one to one on the target's entries are stored
// in runs when the target takes runs; what lands where must be exactly
// what the step-by-step conversion stores for a target that takes values
// one at a time.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/text/format.h"
#include "dataio/data_target.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

using namespace dataio_test;

// Promises one value more than it has.
class EndsEarlyReader : public ScriptedSeriesReader {
 public:
  using ScriptedSeriesReader::ScriptedSeriesReader;
  int ReadHeader(SeriesHeader& header) override {
    ScriptedSeriesReader::ReadHeader(header);
    ++observations;
    return 1;
  }
};

std::map<int, std::uint64_t> Bits(const std::map<int, double>& stored) {
  std::map<int, std::uint64_t> bits;
  for (const auto& [entry, value] : stored) bits[entry] = std::bit_cast<std::uint64_t>(value);
  return bits;
}

class SeriesRunsTest : public DataioTest {
 protected:
  std::string Printed() {
    FlushOutputLine();
    return sink.All();
  }
};

TEST_F(SeriesRunsTest, RunsStoreWhatTheStepsStore) {
  const double otherNA = std::bit_cast<double>(0x7FF0000000000001ULL);
  const std::vector<double> values{1.5, otherNA, 3, -4};
  struct Case {
    const char* what;
    CalendarScheme file;
    int last;  // the target's last entry
    bool endsEarly;
    int runs;  // runs the run target takes
    std::map<int, double> want;
  };
  const Case cases[] = {
      {"aligned", PeriodsPerYear(12, 1990, 1), 10, false, 1, {{1, 1.5}, {2, NAValue}, {3, NAValue}, {4, -4}}},
      // A last value NA is not stored: it would lengthen an open target.
      {"cut by the target", PeriodsPerYear(12, 1990, 1), 2, false, 1, {{1, 1.5}}},
      {"ends early", PeriodsPerYear(12, 1990, 1), 10, true, 1, {{1, 1.5}, {2, NAValue}, {3, NAValue}, {4, -4}}},
      {"starts later", PeriodsPerYear(12, 1990, 3), 10, false, 0,
       {{1, NAValue}, {2, NAValue}, {3, 1.5}, {4, NAValue}, {5, NAValue}, {6, -4}}},
      {"quarterly file", PeriodsPerYear(4, 1990, 1), 10, false, 0, {}},
  };
  const CalendarScheme monthly = PeriodsPerYear(12, 1990, 1);
  for (const Case& c : cases) {
    const std::vector<ScriptedSeries> series{{"A", c.file, values}};
    ScriptedSeriesReader plain(series);
    EndsEarlyReader shortened(series);
    ScriptedSeriesReader& first = c.endsEarly ? shortened : plain;
    RunTakingTarget runs(monthly, c.last);
    first.ReadSeries(runs);
    ScriptedSeriesReader again(series);
    EndsEarlyReader againShort(series);
    StepTakingTarget steps(monthly, c.last);
    (c.endsEarly ? againShort : again).ReadSeries(steps);
    ASSERT_EQ(runs.stored.size(), 1u) << c.what;
    ASSERT_EQ(steps.stored.size(), 1u) << c.what;
    EXPECT_EQ(Bits(runs.stored[0]), Bits(steps.stored[0])) << c.what;
    if (!c.want.empty()) {
      EXPECT_EQ(Bits(runs.stored[0]), Bits(c.want)) << c.what;
    }
    EXPECT_EQ(runs.runs, c.runs) << c.what;
  }
  // Both readers that ended early said so.
  const std::string printed = Printed();
  std::size_t n = 0;
  for (std::size_t at = 0; (at = printed.find("## 1818 Series 1 (A) has no value at 1990:05", at)) != std::string::npos;
       ++at)
    ++n;
  EXPECT_EQ(n, 2u) << printed;
}

}  // namespace
