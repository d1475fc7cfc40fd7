// Axis scales: the unit and tick choice, the range, label formats and
// histogram counts (checked against numpy).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/report/axis_scale.h"
#include "core/precision/relative_precision.h"
#include "core/text/na_value.h"
#include "tests/support/oracle.h"

namespace {

class Axes : public ::testing::Test {
 protected:
  void SetUp() override { MeasureRelativePrecision(); }
};

struct IntervalCase {
  double low, high;
  int n, integerUnits;
  double unit;
  int start, unitsPerTick, cost;
};

TEST_F(Axes, ScaleForFixedIntervals) {
  // Costs worked by hand from the tick penalties: 30 (n k - spanned) / (n k) + penalty[k].
  const IntervalCase cases[] = {
      {0, 97, 5, 0, 2.0, 0, 10, 0},       // unit 2, 49 units, ticks every 20
      {0, 1, 4, 0, 0.05, 0, 5, 0},        // log10(0.25): f = 0.398, unit 5e-2
      {-3.2, 7.9, 4, 0, 0.5, -10, 10, 12},  // 23 units; k 6 cannot start low enough, k 10 costs 12
      {0, 0.6, 3, 1, 1.0, 0, 1, 20},        // integer units raise 0.05 to 1
      {10, 1000, 2, 0, 100.0, 0, 5, 0},   // log10(495): f = 0.695, unit 100
  };
  for (const auto& c : cases) {
    AxisScale s;
    const int cost = AxisScale::ChooseForIntervals(s, c.n, c.integerUnits, c.low, c.high);
    EXPECT_EQ(cost, c.cost) << c.low << ".." << c.high;
    EXPECT_DOUBLE_EQ(s.unit, c.unit) << c.low << ".." << c.high;
    EXPECT_EQ(s.start, c.start) << c.low << ".." << c.high;
    EXPECT_EQ(s.unitsPerTick, c.unitsPerTick) << c.low << ".." << c.high;
    EXPECT_EQ(s.intervals, c.n);
  }
}

TEST_F(Axes, NoScaleLeavesTheFieldsAlone) {
  AxisScale s;
  s.unit = 7;
  s.start = 3;
  // Unit 2 over 0.5..20.49 in one interval spans 11 units: more than 10 per tick.
  EXPECT_EQ(AxisScale::ChooseForIntervals(s, 1, 0, 0.5, 20.49), AxisScale::kNoScale);
  EXPECT_EQ(s.unit, 7);
  EXPECT_EQ(s.start, 3);
}

TEST_F(Axes, ChooseWeighsIntervalCounts) {
  AxisScale s;
  // Over 0..97: 4 intervals of 25 cost 0 + 24/4, 5 of 20 cost 0 + 24/5,
  // 6 of 20 cost 5 + 24/6.
  const int cost = AxisScale::Choose(s, 4, 6, 0, 0, 97);
  double first, last;
  AxisScale::Range(s, first, last);
  EXPECT_LE(first, 0.0);
  EXPECT_GE(last, 97.0);
  EXPECT_EQ(s.intervals, 5);
  EXPECT_EQ(s.unitsPerTick * s.unit, 20.0);
  EXPECT_EQ(cost, 9) << "the result is the total of the last count tried";
}

TEST_F(Axes, LogarithmicAxis) {
  AxisScale s;
  s.base = 10;
  AxisScale::Choose(s, 2, 4, 0, 1, 1000);
  double first, last;
  AxisScale::Range(s, first, last);
  EXPECT_DOUBLE_EQ(first, 1.0);
  EXPECT_DOUBLE_EQ(last, 1000.0);
  AxisScale off;
  off.base = 10;
  AxisScale::Choose(off, 2, 4, 0, -1, 10);
  EXPECT_EQ(off.base, 1.0) << "a range reaching 0 cannot be logarithmic";
}

TEST_F(Axes, LabelFormats) {
  struct Case {
    double unit;
    int start, k, n;
    const char* format;
  } cases[] = {
      {2.0, 0, 10, 5, "%3.0lf"},   // 0, 20, 100: 100 is not above the limit 100
      {0.05, 0, 5, 4, "%4.2lf"},   // 0, 0.25, 1
      {0.5, -8, 6, 4, "%3.0lf"},   // -4, -1, 8
      {0.1, -3, 1, 6, "%4.1lf"},   // -0.3, -0.2, 0.3
      {0.1, -9, 3, 3, "%4.1lf"},   // -0.9, -0.6 and a last label of 1.1e-16 taken as 0
  };
  for (const auto& c : cases) {
    AxisScale s;
    s.unit = c.unit;
    s.start = c.start;
    s.unitsPerTick = c.k;
    s.intervals = c.n;
    char buffer[16];
    AxisScale::LabelFormat(s, buffer);
    EXPECT_STREQ(buffer, c.format) << c.unit << " " << c.start;
  }
}

TEST_F(Axes, HistogramMatchesNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy not installed";
  AxisScale s;
  s.unit = 2.0;
  s.start = 0;
  s.unitsPerTick = 10;
  s.intervals = 5;
  std::vector<double> values;
  for (int i = 0; i <= 100; i += 3) values.push_back(i * 0.97);
  values.push_back(100.0);   // the top edge: last bin
  values.push_back(0.0);     // the bottom edge: first bin
  values.push_back(NAValue); // not counted
  values.push_back(150.0);   // outside: not counted
  values.push_back(-1.0);    // outside: not counted
  std::vector<std::int32_t> counts(5);
  const std::int32_t largest = AxisScale::Histogram(s, values.data(), static_cast<int>(values.size()), counts.data());

  std::ostringstream input;
  input.precision(17);
  for (double v : values)
    if (!IsNA(v)) input << v << "\n";
  const std::string out = testsupport::RunPython(
      "import sys, numpy\n"
      "v = numpy.array([float(x) for x in sys.stdin.read().split()])\n"
      "c, e = numpy.histogram(v, bins=5, range=(0.0, 100.0))\n"
      "print(' '.join(str(x) for x in c), c.max())\n",
      input.str());
  const std::vector<double> expected = testsupport::ParseNumbers(out);
  ASSERT_EQ(expected.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(counts[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << "bin " << i;
  EXPECT_EQ(largest, expected[5]);
}

}  // namespace
