// Series reading through the conversion step: compaction by each method,
// selection, expansion, copying without dates, and the series reader's
// drive (requested count, refused series). Expected values are worked by
// hand or are closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/dataio/dataio_doubles.h"

namespace {

using namespace dataio_test;

// Sends scripted series through the reader's date conversion and checks which target entries get
// which values. Most cases use ReadInto, which sets the method on a reader, reads one series into
// a recording target and returns a map from entry number, counted from 1, to value. An entry
// missing from that map was never stored, which differs from one stored as NA. Other cases drive
// the steps by hand: calendars, SetupDateConversion, then SetObservation and ConvertStep for each
// observation, and FlushOpenPeriod at the end.
std::vector<double> OneTo(int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

// Reads one series into a target and returns what was stored.
std::map<int, double> ReadInto(const ScriptedSeries& series, const CalendarScheme& targetDates, int method,
                               int last = -1, int select = 1) {
  ScriptedSeriesReader reader({series});
  reader.compactMethod = method;
  reader.selectEntry = select;
  RecordingTarget target(targetDates, last);
  reader.ReadSeries(target);
  EXPECT_TRUE(target.finished);
  // The target keeps one map for each series it accepted; if it accepted none, an empty map is
  // returned, as there is no first one to index.
  return target.stored.empty() ? std::map<int, double>{} : target.stored[0];
}

class FrequencyConversionTest : public DataioTest {};

TEST_F(FrequencyConversionTest, MonthlyIntoAnnualByEachMethod) {
  const ScriptedSeries months{"M", PeriodsPerYear(12, 1990, 1), OneTo(12)};
  // 12! is the product of the months 1 to 12, so the geometric average is its twelfth root. The
  // sum is 12 * 13 / 2 = 78 and the average 78 / 12 = 6.5.
  const double factorial12 = 479001600.0;
  const struct {
    int method;
    double expected;
  } cases[] = {
      {kCompactAverage, 6.5}, {kCompactSum, 78},     {kCompactFirst, 1},
      {kCompactLast, 12},     {kCompactMaximum, 12}, {kCompactMinimum, 1},
      {kCompactGeometric, std::pow(factorial12, 1.0 / 12)},
  };
  for (const auto& c : cases) {
    const auto stored = ReadInto(months, PeriodsPerYear(1, 1990, 1), c.method);
    ASSERT_EQ(stored.count(1), 1u) << c.method;
    EXPECT_NEAR(stored.at(1), c.expected, 1e-13 * c.expected) << "method " << c.method;
  }
  // Checks the closed form itself against a number worked out separately.
  EXPECT_NEAR(std::pow(factorial12, 1.0 / 12), 5.28885199410245, 1e-13);
}

TEST_F(FrequencyConversionTest, GeometricAverageOfAQuarterHoldingZeroIsMissing) {
  std::vector<double> values = OneTo(12);
  values[4] = 0;  // May
  const auto stored = ReadInto({"M", PeriodsPerYear(12, 1990, 1), values}, PeriodsPerYear(4, 1990, 1),
                               kCompactGeometric);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_NEAR(stored.at(1), std::cbrt(6.0), 1e-14);
  // The second quarter holds 4, 0 and 6, and zero has no logarithm. Only this quarter is lost; the
  // other three keep their cube roots.
  EXPECT_TRUE(IsNA(stored.at(2)));
  EXPECT_NEAR(stored.at(3), std::cbrt(7.0 * 8 * 9), 1e-13);
  EXPECT_NEAR(stored.at(4), std::cbrt(10.0 * 11 * 12), 1e-13);
}

TEST_F(FrequencyConversionTest, SelectingTheSecondMonthOfEachQuarter) {
  const auto stored =
      ReadInto({"M", PeriodsPerYear(12, 1990, 1), OneTo(12)}, PeriodsPerYear(4, 1990, 1), kConvertSelect, -1, 2);
  // Each value equals its month number, so the second months of the quarters are 2, 5, 8 and 11.
  EXPECT_EQ(stored, (std::map<int, double>{{1, 2}, {2, 5}, {3, 8}, {4, 11}}));
}

TEST_F(FrequencyConversionTest, AnOpenPeriodAtTheEndIsStoredWhenItsEntryIsWanted) {
  const auto stored =
      ReadInto({"M", PeriodsPerYear(12, 1990, 1), OneTo(5)}, PeriodsPerYear(4, 1990, 1), kCompactAverage);
  // April and May leave the second quarter open, and it is averaged over the two months it has: (4
  // + 5) / 2 = 4.5.
  EXPECT_EQ(stored, (std::map<int, double>{{1, 2}, {2, 4.5}}));
}

TEST_F(FrequencyConversionTest, WeeksStraddlingMonthEndsAreSplitByTheirDays) {
  // Weeks ending 7, 14, 21, 28 January, 4, 11, 18, 25 February and 4 March
  // 2001: the fifth week has 3 days in January and 4 in February, the ninth
  // 3 days in February.
  const ScriptedSeries weeks{"W", EveryNDays(7, 2001, 1, 7), OneTo(9)};
  // The last argument ends the target at February, though the ninth week runs on into March.
  const auto average = ReadInto(weeks, PeriodsPerYear(12, 2001, 1), kCompactAverage, 2);
  // Each week counts by its days in the month: 7 * (1 + 2 + 3 + 4) + 3 * 5 = 85 over 31 days.
  EXPECT_NEAR(average.at(1), 85.0 / 31, 1e-14);
  // 4 * 5 + 7 * (6 + 7 + 8) + 3 * 9 = 194 over 28 days.
  EXPECT_NEAR(average.at(2), 194.0 / 28, 1e-14);
  const auto sum = ReadInto(weeks, PeriodsPerYear(12, 2001, 1), kCompactSum, 2);
  // A sum takes the share of the week that falls in the month: 10 + 5 * 3 / 7 = 85 / 7.
  EXPECT_NEAR(sum.at(1), 85.0 / 7, 1e-13);
  EXPECT_NEAR(sum.at(2), 194.0 / 7, 1e-13);
  // A week split over two months enters both with its own logarithm.
  const auto geometric = ReadInto(weeks, PeriodsPerYear(12, 2001, 1), kCompactGeometric, 2);
  const double logJanuary = std::log(24.0) + 3.0 / 7 * std::log(5.0);
  const double logFebruary = 4.0 / 7 * std::log(5.0) + std::log(336.0) + 3.0 / 7 * std::log(9.0);
  // The divisor is the weight in weeks, four whole ones and 3/7 of the fifth; February's is 4/7 +
  // 3 + 3/7 = 4.
  EXPECT_NEAR(geometric.at(1), std::exp(logJanuary / (31.0 / 7)), 1e-13);
  EXPECT_NEAR(geometric.at(2), std::exp(logFebruary / 4), 1e-13);
}

TEST_F(FrequencyConversionTest, LowerFrequenciesAreRepeatedOverTheTargetEntries) {
  const auto quarters =
      ReadInto({"A", PeriodsPerYear(1, 1990, 1), {10, 20}}, PeriodsPerYear(4, 1990, 1), kCompactAverage);
  // Values are repeated, not divided: a yearly 10 gives 10 in every quarter, even where a sum over
  // the quarters would then be 40.
  EXPECT_EQ(quarters, (std::map<int, double>{{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 20}, {6, 20}, {7, 20}, {8, 20}}));
  const auto months =
      ReadInto({"Q", PeriodsPerYear(4, 1990, 1), {1, 2}}, PeriodsPerYear(12, 1990, 1), kCompactAverage);
  EXPECT_EQ(months, (std::map<int, double>{{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}}));
}

TEST_F(FrequencyConversionTest, EqualFrequenciesCopyByDateAndUndatedTargetsByPosition) {
  // A file starting in March 1990 lands at entry 3 of a target from
  // January; the entries passed on the way are stored as missing.
  auto dated = ReadInto({"M", PeriodsPerYear(12, 1990, 3), {7, 8, 9}}, PeriodsPerYear(12, 1990, 1), 1);
  // The size is checked before the lookups below, because operator[] on a map inserts a key that
  // is absent.
  ASSERT_EQ(dated.size(), 5u);
  EXPECT_TRUE(IsNA(dated[1]) && IsNA(dated[2]));
  dated.erase(1);
  dated.erase(2);
  EXPECT_EQ(dated, (std::map<int, double>{{3, 7}, {4, 8}, {5, 9}}));
  // A default CalendarScheme has no dates, so the March start is ignored and the values begin at
  // entry 1.
  const auto undated = ReadInto({"M", PeriodsPerYear(12, 1990, 3), {7, 8, 9}}, CalendarScheme(), 1);
  EXPECT_EQ(undated, (std::map<int, double>{{1, 7}, {2, 8}, {3, 9}}));
}

TEST_F(FrequencyConversionTest, PanelsWithoutDatesMatchIndividuals) {
  // Two individuals of 2 observations into a panel of 3 entries each: the
  // second individual starts at entry 4, its third entry stays empty.
  CalendarScheme file, target;
  file.panelKind = target.panelKind = kPanelIndividuals;
  file.panelSize = 2;
  target.panelSize = 3;
  const auto stored = ReadInto({"P", file, {1, 2, 3, 4}}, target, kCompactAverage);
  // Observation 3 is the first of individual 2, so it goes to (2 - 1) * 3 + 1 = 4.
  EXPECT_EQ(stored.at(1), 1);
  EXPECT_EQ(stored.at(2), 2);
  EXPECT_EQ(stored.at(4), 3);
  EXPECT_EQ(stored.at(5), 4);
  // Entry 6 must not be stored at all, not even as NA.
  EXPECT_EQ(stored.count(6), 0u);
}

TEST_F(FrequencyConversionTest, ComparingFrequencies) {
  const CalendarScheme panel = [] {
    CalendarScheme c;
    c.panelKind = kPanelIndividuals;
    c.panelSize = 5;
    return c;
  }();
  // The answers are codes, not differences: 0 for equal frequencies, 1 for a file finer than the
  // target, 9 for a coarser one, -1 for a target without dates and -2 for two undated panels.
  // Start dates play no part, as the first case shows with 1990 against 1950.
  const struct {
    CalendarScheme file, target;
    int expected;
  } cases[] = {
      {PeriodsPerYear(12, 1990, 1), PeriodsPerYear(12, 1950, 1), 0},
      {PeriodsPerYear(12, 1990, 1), PeriodsPerYear(4, 1990, 1), 1},
      {PeriodsPerYear(1, 1990, 1), PeriodsPerYear(4, 1990, 1), 9},
      {DaysPerWeek(5, 2001, 1, 1), PeriodsPerYear(12, 2001, 1), 1},
      {EveryNDays(7, 2001, 1, 7), DaysPerWeek(1, 2001, 1, 1), 0},  // 52 a year each
      {PeriodsPerYear(12, 1990, 1), CalendarScheme(), -1},
      {panel, panel, -2},
      {panel, CalendarScheme(), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareDateFrequencies(c.file, c.target), c.expected);
}

TEST_F(FrequencyConversionTest, PartialPeriodModesOfTableReads) {
  // Two months of a quarter are open at the end of the data.
  const struct {
    int mode;
    bool stored;
  } cases[] = {{kPartialWhenWeighted, true}, {kPartialWhenWanted, true}, {2, false}};
  for (const auto& c : cases) {
    ScriptedSeriesReader reader({});
    reader.fileDates = PeriodsPerYear(12, 1990, 1);
    reader.targetDates = PeriodsPerYear(4, 1990, 1);
    // Both calendars must be set before this call, which works out the conversion from them.
    reader.SetupDateConversion();
    RecordingTarget target(reader.targetDates);
    ImportCell cell;
    ASSERT_TRUE(target.AcceptSeries(cell, "X"));
    int entry = 1;
    for (int month = 1; month <= 2; ++month) {
      reader.SetObservation(month);
      cell.raw = month;
      // The returned entry is where the next step, and the flush after the loop, must go on.
      entry = reader.ConvertStep(target, entry, cell);
    }
    reader.FlushOpenPeriod(target, entry, cell, c.mode);
    EXPECT_EQ(target.stored[0].count(1), c.stored ? 1u : 0u) << c.mode;
    if (c.stored) {
      // The average of months 1 and 2; the missing third month adds no weight.
      EXPECT_EQ(target.stored[0].at(1), 1.5);
    }
  }
  // An open period without weight is stored only when its entry is wanted.
  ScriptedSeriesReader reader({});
  // The mode is set directly and no observation is converted, so the open period has no weight.
  reader.conversionMode = kCompactAverage;
  RecordingTarget target(PeriodsPerYear(4, 1990, 1), 1);
  ImportCell cell;
  ASSERT_TRUE(target.AcceptSeries(cell, "X"));
  reader.FlushOpenPeriod(target, 1, cell, kPartialWhenWeighted);
  EXPECT_TRUE(target.stored[0].empty());
  // Entry 2 lies beyond the target's last entry, 1, and so is not wanted.
  reader.FlushOpenPeriod(target, 2, cell, kPartialWhenWanted);
  EXPECT_TRUE(target.stored[0].empty());
  // This call comes last because it is the one that stores, and the checks before it need an empty
  // map.
  reader.FlushOpenPeriod(target, 1, cell, kPartialWhenWanted);
  EXPECT_TRUE(IsNA(target.stored[0].at(1)));
}

TEST_F(FrequencyConversionTest, TheModeLinePrintsOnlyWithMessages) {
  ScriptedSeriesReader reader({});
  reader.fileDates = PeriodsPerYear(12, 1990, 1);
  reader.targetDates = PeriodsPerYear(1, 1990, 1);
  reader.compactMethod = kCompactSum;
  sink.lines.clear();
  reader.SetupDateConversion();
  // Brings a line still being built into `sink`; without it the check for empty output could pass
  // too early.
  FlushOutputLine();
  EXPECT_EQ(reader.conversionMode, kCompactSum);
  EXPECT_EQ(sink.All(), "");
  reader.messages = true;
  reader.SetupDateConversion();
  FlushOutputLine();
  // rfind with position 0 tests that the output starts with this text.
  EXPECT_EQ(sink.All().rfind("Compact from Monthly ", 0), 0u) << sink.All();
  EXPECT_NE(sink.All().find(" to Annual "), std::string::npos) << sink.All();
}

TEST_F(FrequencyConversionTest, ASeriesReaderStopsAtTheRequestedCountAndSkipsRefusedSeriesUnread) {
  const CalendarScheme monthly = PeriodsPerYear(12, 1990, 1);
  ScriptedSeriesReader reader({{"A", monthly, {1, 2}}, {"B", monthly, {3, 4}}, {"C", monthly, {5, 6}},
                               {"D", monthly, {7, 8}}});
  RecordingTarget target(monthly);
  // Refused series do not count towards the two: A and C fill the request, and D is never reached.
  target.requested = 2;
  target.refused = {"B"};
  reader.messages = true;
  sink.lines.clear();
  reader.ReadSeries(target);
  FlushOutputLine();
  EXPECT_EQ(target.names, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(reader.skipped, (std::vector<std::string>{"B"}));
  // Neither the refused B nor the unreached D may have its values asked for.
  EXPECT_EQ(reader.valuesRequested.count("B"), 0u);
  EXPECT_EQ(reader.valuesRequested.count("D"), 0u);
  // Maps are numbered by accepted series, so index 1 is C, the third in the file.
  EXPECT_EQ(target.stored[1], (std::map<int, double>{{1, 5}, {2, 6}}));
  EXPECT_NE(sink.All().find("Processing C\n"), std::string::npos) << sink.All();
}

}  // namespace
