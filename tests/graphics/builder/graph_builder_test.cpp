// The builder's records, decoded back: page cells, axes, range labels,
// reference lines, shading, series records, the key, attached labels,
// contours and box plots, each against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/transforms/graph_axis_scale.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/support/graph_stream_decoder.h"

namespace {

using testsupport::DecodeGraphRecords;
using testsupport::GraphRecord;

std::vector<GraphRecord> Records(const GraphBuilder& b) {
  return DecodeGraphRecords(b.Bytes().data(), b.Bytes().size());
}

GraphAxisScale Linear(double low, double high) {
  GraphAxisScale s;
  s.Set(0, 1, low, high, false);
  return s;
}

int Bits(double v) { return static_cast<int>(v * 65535); }

std::vector<int> Opcodes(const std::vector<GraphRecord>& records) {
  std::vector<int> out;
  for (const GraphRecord& r : records) out.push_back(r.opcode);
  return out;
}

std::vector<std::int64_t> Integers(const GraphRecord& r) {
  std::vector<std::int64_t> out;
  for (const auto& f : r.fields)
    if (f.kind != testsupport::GraphField::kString && f.kind != testsupport::GraphField::kFont) out.push_back(f.integer);
  return out;
}

TEST(GraphBuilderPages, CellsOfATwoByThreePageByRowsAndByColumns) {
  struct Case {
    int order;
    std::vector<std::pair<int, int>> cells;  // (row, column) visited
  } cases[] = {
      {2, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}},
      {1, {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}},
  };
  for (const Case& c : cases) {
    GraphBuilder b;
    b.OpenGridLevel();
    b.SetPageGrid(2, 3, 0, c.order);
    for (int k = 0; k < 6; ++k) b.BeginPanel(0, 0);
    const auto records = Records(b);
    ASSERT_EQ(records.size(), 12u);
    for (int k = 0; k < 6; ++k) {
      const auto [row, column] = c.cells[static_cast<std::size_t>(k)];
      const GraphRecord& t = records[static_cast<std::size_t>(2 * k + 1)];
      ASSERT_EQ(t.opcode, 4);
      // x' = x / 3 + (column - 1) / 3, y' = y / 2 + (2 - row) / 2.
      EXPECT_EQ(t.fields[0].integer, Bits(1.0 / 3)) << c.order << " " << k;
      EXPECT_EQ(t.fields[2].integer, Bits((column - 1) / 3.0)) << c.order << " " << k;
      EXPECT_EQ(t.fields[4].integer, Bits(0.5)) << c.order << " " << k;
      EXPECT_EQ(t.fields[5].integer, Bits((2 - row) / 2.0)) << c.order << " " << k;
    }
  }
}

TEST(GraphBuilderPages, CellOneThreeAndPanelsWithoutAPage) {
  GraphBuilder b;
  b.BeginPanel(0, 0);  // no page: the identity
  b.OpenGridLevel();
  b.SetPageGrid(2, 3, 1, 2);
  b.BeginPanel(1, 3);
  EXPECT_TRUE(b.IsPanelGridActive());
  EXPECT_EQ(b.HasOpenPanel(), 0);
  b.EndPanel();
  EXPECT_EQ(b.HasOpenPanel(), -1);
  const auto r = Records(b);
  ASSERT_EQ(Opcodes(r), (std::vector<int>{2, 4, 2, 4, 3}));
  EXPECT_EQ(Integers(r[1]), (std::vector<std::int64_t>{65535, 0, 0, 0, 65535, 0}));
  EXPECT_EQ(Integers(r[3]), (std::vector<std::int64_t>{Bits(1.0 / 3), 0, Bits(2.0 / 3), 0, Bits(0.5), Bits(0.5)}));
}

class GraphBuilderLevels : public MessageTest {};

TEST_F(GraphBuilderLevels, AFifthNestedPageIsRefused) {
  GraphBuilder b;
  for (int i = 0; i < GraphBuilder::kGridLevels; ++i) b.OpenGridLevel();
  const std::size_t written = b.Bytes().size();
  EXPECT_EQ(RaisedNumber([&] { b.OpenGridLevel(); }), 1226);
  EXPECT_EQ(b.CurrentGridLevel(), 3);
  EXPECT_EQ(b.Bytes().size(), written);
}

TEST(GraphBuilderAxes, ZeroLineOnlyWhenTheAxisCrossesZero) {
  struct Case {
    double low, high;
    bool zeroLine;
  } cases[] = {{-5, 10, true}, {0, 10, false}};
  for (const Case& c : cases) {
    GraphBuilder b;
    double low = c.low, high = c.high;
    AxisScale r;
    b.WriteScaledRangeLabels(low, high, r, 3, 9, 1, 1, 1, 0, nullptr);
    EXPECT_LE(low, c.low);
    EXPECT_GE(high, c.high);
    EXPECT_EQ(low < 0, c.zeroLine);
    const GraphAxisScale scale = Linear(low, high);
    b.WriteNumericAxis(r, 1, 0, 1, 7, &scale, nullptr);
    const auto records = Records(b);
    ASSERT_EQ(records.size(), 1u);  // label mode 1 wrote no range labels
    const auto& f = records[0].fields;
    const int n = static_cast<int>(f[1].integer);
    // font, n, sides, tick mode, first, last, n + 1 labels, then the tail.
    const std::size_t tail = 6 + static_cast<std::size_t>(n) + 1;
    if (c.zeroLine) {
      ASSERT_EQ(f.size(), tail + 2);
      EXPECT_EQ(f[tail].integer, 7);
      EXPECT_EQ(f[tail + 1].integer, Bits(-low / (high - low)));
    } else {
      ASSERT_EQ(f.size(), tail + 1);
      EXPECT_EQ(f[tail].integer, -1);
    }
  }
}

// Labels in a general format take their shortest text; fixed formats
// keep their decimals so a column of labels lines up.
TEST(GraphBuilderAxes, GeneralFormatLabelsTakeTheirShortestText) {
  struct Case {
    const char* format;
    double value;
    const char* label;
  } cases[] = {
      {"%10lg", 1.25e8, "1.25e+08"},       {"%10lg", -1e8, "-1e+08"},
      {"%10lg", 2e9, "2e+09"},             {"%10lg", 1234567891.0, "1.234568e+09"},
      {"%10lg", 0, "0"},                   {"%10lg", 123.5, "123.5"},
      {"%10lg", 1e-5, "1e-05"},            {"%10lg", NAValue, "NA"},
      {"%10.0lf", 125000000, "125000000"}, {"%6.2lf", 2.5, "2.50"},
      {"%15.3lf", 1e10, "10000000000.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(AxisLabelText(c.format, c.value), c.label) << c.format << " " << c.value;
}

// An axis from below 0 to 1.25e8 has too many digits for fixed labels of
// ten places: every tick reads as its value in the shortest exponent form.
TEST(GraphBuilderAxes, AWideAxisLabelsItsTicksShortly) {
  GraphBuilder b;
  double low = -5e7, high = 1.25e8;
  AxisScale r;
  b.WriteScaledRangeLabels(low, high, r, 3, 9, 0, 1, 1, 0, nullptr);
  const GraphAxisScale scale = Linear(low, high);
  b.WriteNumericAxis(r, 1, 0, 1, 1, &scale, nullptr);
  const auto records = Records(b);
  ASSERT_EQ(records.size(), 2u);
  const auto& f = records[1].fields;
  const int n = static_cast<int>(f[1].integer);
  for (int i = 0; i <= n; ++i) {
    const std::string label = f[6 + static_cast<std::size_t>(i)].text;
    const double tick = (r.start + i * r.unitsPerTick) * r.unit;
    EXPECT_NEAR(std::stod(label), tick, 1e-9 * std::fabs(high)) << label;
    EXPECT_EQ(label.find("0e"), std::string::npos) << label;
    EXPECT_LE(label.size(), 9u) << label;
  }
}

TEST(GraphBuilderAxes, AHighEndOfRoundingNoiseIsZero) {
  // -0.3..0 in three intervals: unit 0.02 from -15 units, five units a
  // tick; -15 x 0.02 + 15 x 0.02 is 5.6e-17 in doubles, not 0.
  GraphBuilder b;
  double low = -0.3, high = 0;
  AxisScale r;
  b.WriteScaledRangeLabels(low, high, r, 3, 3, 1, 1, 1, 0, nullptr);
  ASSERT_EQ(r.start, -15);
  ASSERT_NE(r.start * r.unit + r.intervals * (r.unitsPerTick * r.unit), 0.0);
  EXPECT_NEAR(low, -0.3, 1e-15);
  EXPECT_EQ(high, 0.0);
}

TEST(GraphBuilderAxes, SeriesRangeLabelsInLabelModeOnlyWidenTheRange) {
  GraphBuilder b;
  const double values[] = {4, NAValue, -2, 9};
  double low = 0, high = 5;
  b.WriteSeriesRangeLabels(values, 4, low, high, 1, 1, 1, 0, nullptr);
  EXPECT_EQ(low, -2);
  EXPECT_EQ(high, 9);
  EXPECT_TRUE(b.Bytes().empty());
}

TEST(GraphBuilderAxes, ValueLabelsSkipMissingValuesAndEndWithMinusOne) {
  GraphBuilder b;
  const double values[] = {0, NAValue, 5};
  const GraphAxisScale scale = Linear(0, 10);
  b.WriteValueLabels(values, 3, 1, 0, 1, &scale, nullptr);
  const auto r = Records(b);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].opcode, 53);
  const auto& f = r[0].fields;
  ASSERT_EQ(f.size(), 10u);  // font, sides, tick, (1, position, label) x 2, -1
  EXPECT_EQ(f[4].integer, 0);
  EXPECT_EQ(f[5].text, "0.00");
  EXPECT_EQ(f[7].integer, Bits(0.5));
  EXPECT_EQ(f[8].text, "5.00");
  EXPECT_EQ(f[9].integer, -1);
}

TEST(GraphBuilderAxes, TitlesWithoutTextsStillCloseWithRecord52) {
  GraphBuilder b;
  b.WriteTitles(nullptr, nullptr, nullptr);
  b.WriteTitles("H", nullptr, "F");
  EXPECT_EQ(Opcodes(Records(b)), (std::vector<int>{52, 32, 31, 45, 31, 52}));
}

TEST(GraphBuilderLines, ReferenceLinesBandsAndClippedLines) {
  const GraphAxisScale x = Linear(0, 10), y = Linear(0, 5);
  GraphBuilder b;
  const double at[] = {2.5};
  b.WriteReferenceLines(false, at, 1, y);
  const double band[] = {1, 2};
  b.WriteShadeBands(true, band, 1, x);
  // y = 1 + x leaves the top at x = 4; y = 9 misses the plot; y = 2 runs across.
  const double lines[] = {1, 1, 9, 0, 2, 0};
  b.WriteClippedLines(lines, 3, x, y);
  const auto r = Records(b);
  ASSERT_EQ(Opcodes(r), (std::vector<int>{51, 50, 51, 51}));
  EXPECT_EQ(Integers(r[0]), (std::vector<std::int64_t>{0, Bits(0.5), 65535, Bits(0.5)}));
  EXPECT_EQ(Integers(r[1]), (std::vector<std::int64_t>{Bits(0.1), 0, Bits(0.2), 65535}));
  EXPECT_EQ(Integers(r[2]), (std::vector<std::int64_t>{0, Bits(0.2), Bits(0.4), 65535}));
  EXPECT_EQ(Integers(r[3]), (std::vector<std::int64_t>{0, Bits(0.4), 65535, Bits(0.4)}));
}

TEST(GraphBuilderLines, ShadingRunsAndGridEntries) {
  GraphBuilder b;
  const double shade[] = {0, 1, 1, 0, 1};
  const double grid[] = {0, 0, NAValue, 1, 0};
  b.WriteEntryShading(shade, grid, 11, 15);
  b.WriteEntryShading(nullptr, nullptr, 11, 15);
  const auto r = Records(b);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(Integers(r[0]), (std::vector<std::int64_t>{1, 3, 4, 5, -1, 3, -1}));
  EXPECT_EQ(Integers(r[1]), (std::vector<std::int64_t>{-1, -1}));
}

// A set of series over entries 1..n with values by entry.
struct SeriesFixture {
  std::vector<std::vector<double>> data;  // data[i][t], t from 0
  std::vector<GraphSeriesEntry> entries;
  GraphSeriesSet set;
  SeriesFixture(std::vector<std::vector<double>> values, int style, double low, double high)
      : data(std::move(values)) {
    for (auto& d : data) entries.push_back({d.data(), 1, static_cast<std::int32_t>(d.size()) - 1});
    set.count = static_cast<std::int32_t>(data.size());
    set.first = 1;
    set.last = entries[0].last;
    set.entries = entries.data();
    set.style = style;
    set.vertical = Linear(low, high);
  }
};

TEST(GraphBuilderSeries, StackedBarsCumulateUpAndDownWithinAnEntry) {
  SeriesFixture f({{0, 2}, {0, -1}, {0, 3}}, graphstyle::kStacked, -2, 6);
  double low, high;
  ASSERT_TRUE(ComputeSeriesSetRange(f.set, low, high));
  EXPECT_EQ(low, -1);
  EXPECT_EQ(high, 5);
  GraphBuilder b;
  b.WriteBarSeries(f.set);
  const auto r = Records(b);
  ASSERT_EQ(r.size(), 1u);
  // header: n, first, last, style, colour, layout, base; styles 1 2 3;
  // then (index, value) pairs of entry 1 and -1.
  EXPECT_EQ(Integers(r[0]), (std::vector<std::int64_t>{3, 1, 1, 4, 1, 2, Bits(0.25), 1, 2, 3, 0, Bits(0.5), 1,
                                                       Bits(0.125), 2, Bits(0.875), -1}));
}

TEST(GraphBuilderSeries, LineSeriesSkipMissingAndMaskedEntries) {
  SeriesFixture f({{0, 1, NAValue, 3, 4}}, graphstyle::kLine, 1, 4);
  const std::int32_t mask[] = {1, 1, 1, 0};
  f.set.mask = mask;
  GraphBuilder b;
  b.WriteLineSeries(f.set);
  const auto r = Records(b);
  EXPECT_EQ(Integers(r[0]), (std::vector<std::int64_t>{1, 1, 4, 1, 1, 2, -65535, 1, 1, 0, 3, Bits(2.0 / 3), -1}));
}

TEST(GraphBuilderSeries, ScatterPairsMarkMissingPointsAndEndWithZero) {
  std::vector<double> x = {0, 1, NAValue, 3}, y = {0, 2, 2, 6};
  GraphSeriesEntry xe{x.data(), 1, 3}, ye{y.data(), 1, 3};
  GraphSeriesSet set;
  set.count = 1;
  set.first = 1;
  set.last = 3;
  set.entries = &xe;
  set.yEntries = &ye;
  set.style = 3;
  set.horizontal = Linear(0, 4);
  set.vertical = Linear(0, 8);
  double xl, xh, yl, yh;
  ASSERT_TRUE(ComputeScatterSetRanges(set, xl, xh, yl, yh, false));
  EXPECT_EQ(xl, 1);
  EXPECT_EQ(xh, 3);
  EXPECT_EQ(yl, 2);
  EXPECT_EQ(yh, 6);
  // Bars widen x by half a slot: (3 - 1) x 0.5 / (3 - 1).
  ASSERT_TRUE(ComputeScatterSetRanges(set, xl, xh, yl, yh, true));
  EXPECT_EQ(xl, 0.5);
  EXPECT_EQ(xh, 3.5);
  GraphBuilder b;
  b.WriteScatterSeries(set);
  const auto r = Records(b);
  EXPECT_EQ(Integers(r[0]), (std::vector<std::int64_t>{3, 1, 3, 1, 1, 1, Bits(0.25), Bits(0.25), -1, 1, Bits(0.75),
                                                       Bits(0.75), 0}));
}

TEST(GraphBuilderKey, BlankLabelsAreLeftOutAndLimitsHeldToTheFrame) {
  const char* labels[] = {"A", "  ", "C", "D"};
  const std::int32_t styles[] = {5, 6, 7, 8};
  const double height = 0.25, width = 1.5;
  GraphKeyArgs key;
  key.labels = labels;
  key.styles = styles;
  key.placement = 3;
  key.count = 4;
  key.overlayCount = 1;
  key.sampleKind = 2;
  key.overlaySampleKind = 1;
  key.heightLimit = &height;
  key.widthLimit = &width;
  GraphBuilder b;
  b.WriteKey(key);
  const auto r = Records(b);
  ASSERT_EQ(r.size(), 1u);
  const auto& f = r[0].fields;
  EXPECT_EQ(f[1].integer, 3);
  EXPECT_EQ(f[5].integer, Bits(0.25));
  EXPECT_EQ(f[6].integer, 65535);
  ASSERT_EQ(f.size(), 7u + 3 * 3);
  EXPECT_EQ(f[7].integer, 5);
  EXPECT_EQ(f[9].text, "A");
  EXPECT_EQ(f[10].integer, 7);
  EXPECT_EQ(f[11].integer, 2);
  EXPECT_EQ(f[13].integer, 8);
  EXPECT_EQ(f[14].integer, 1);  // the overlay's sample
  EXPECT_EQ(f[15].text, "D");
}

TEST(GraphBuilderKey, AttachedLabelsOfTwoCrossingSeries) {
  // Over entries 1..12 on a scale of 0..11, Up is e - 1 and Down 12 - e;
  // the window skips 12 div 12 = 1 entry. Worked by hand, in 11ths: at
  // entry e up to 6 Up has room (13 - 2e) above (Down is above it) and
  // e - 1 below; from 7 on 12 - e above and 2e - 13 below. The smaller
  // room is largest (3) first at entry 4, where the room below (3) is the
  // smaller: the label stands above Up's point 3. Down mirrors it: at entry
  // 4 its room above (3) is the smaller, so its label hangs below its
  // point 8.
  std::vector<double> up(13), down(13);
  for (int e = 1; e <= 12; ++e) up[static_cast<std::size_t>(e)] = e - 1, down[static_cast<std::size_t>(e)] = 12 - e;
  SeriesFixture f({up, down}, graphstyle::kLine, 0, 11);
  const char* labels[] = {"Up", "Down"};
  GraphBuilder b;
  b.WriteAttachedLabels(f.set, labels);
  const auto r = Records(b);
  ASSERT_EQ(Opcodes(r), (std::vector<int>{41, 41}));
  // The middle of entry 4's slot of 0.9 / 12.
  const double x = (3 + 4) * 0.9 / 12 * 0.5 + 0.05;
  EXPECT_EQ(r[0].fields[1].integer, 32);
  EXPECT_EQ(r[0].fields[2].integer, Bits(x));
  EXPECT_EQ(r[0].fields[3].integer, Bits(3.0 / 11 + 0.008125));
  EXPECT_EQ(r[0].fields[4].text, "Up");
  EXPECT_EQ(r[1].fields[1].integer, 22);
  EXPECT_EQ(r[1].fields[2].integer, Bits(x));
  EXPECT_EQ(r[1].fields[3].integer, Bits(8.0 / 11 - 0.008125));
  EXPECT_EQ(r[1].fields[4].text, "Down");
}

TEST(GraphBuilderKey, AttachedLabelsOfALongSeriesSitInTheSlotsOfItsPoints) {
  // 60003 entries: the slot count halves twice by integer division, to
  // 15000, and the width 0.9 to 0.225, as for the series' own points. One
  // series at 0 with 0.5 at entry 60000 on a scale of 0..1: only there is
  // the smaller room (0.5) above 0; the rooms are equal, so the label hangs
  // below the point.
  std::vector<double> values(60004, 0.0);
  values[60000] = 0.5;
  SeriesFixture f({values}, graphstyle::kLine, 0, 1);
  const char* labels[] = {"Peak"};
  GraphBuilder b;
  b.WriteAttachedLabels(f.set, labels);
  const auto r = Records(b);
  ASSERT_EQ(Opcodes(r), (std::vector<int>{41}));
  EXPECT_EQ(r[0].fields[1].integer, 22);
  EXPECT_EQ(r[0].fields[2].integer, Bits(0.05 + (60000 - 1 + 0.5) * 0.225 / 15000));
  EXPECT_EQ(r[0].fields[3].integer, Bits(0.5 - 0.008125));
}

TEST(GraphBuilderSpecial, ContourLevelThroughACorner) {
  // One cell, z(0,0) = 0, z(1,0) = 1, z(0,1) = 1, z(1,1) = 2, centre 1:
  // the level 1 runs from corner (1, 0) through the centre to corner
  // (0, 1), the diagonal x + y = 1.
  const double x[] = {0, 1}, y[] = {0, 1}, z[] = {0, 1, 1, 2};
  const double levels[] = {1};
  const GraphAxisScale s = Linear(0, 1);
  GraphBuilder b;
  b.WriteContours(x, y, z, 2, 2, levels, 1, s, s);
  const auto r = Records(b);
  ASSERT_FALSE(r.empty());
  ASSERT_EQ(r.size() % 3, 0u);
  for (std::size_t i = 0; i < r.size(); i += 3) {
    ASSERT_EQ(r[i].opcode, 6);
    ASSERT_EQ(r[i + 1].opcode, 7);
    ASSERT_EQ(r[i + 2].opcode, 48);
    for (std::size_t k : {i, i + 1}) {
      const double px = r[k].fields[0].value, py = r[k].fields[1].value;
      EXPECT_NEAR(px + py, 1.0, 2.0 / 65535) << k;
    }
  }
  // A level equal to the lowest corners is contoured too (the bounds are
  // inclusive): corners 1, 1 along the bottom, 2, 2 along the top give the
  // bottom edge.
  const double flat[] = {1, 1, 2, 2};
  GraphBuilder c;
  c.WriteContours(x, y, flat, 2, 2, levels, 1, s, s);
  const auto edge = Records(c);
  ASSERT_EQ(Opcodes(edge), (std::vector<int>{6, 7, 48}));
  EXPECT_EQ(edge[0].fields[1].integer, 0);
  EXPECT_EQ(edge[1].fields[1].integer, 0);
  EXPECT_EQ(std::abs(edge[0].fields[0].integer - edge[1].fields[0].integer), 65535);
}

TEST(GraphBuilderSpecial, BoxPlotCapsTheExtremesAndDrawsSymbolsOnlyBetweenAFenceAndACap) {
  struct Case {
    std::vector<double> values;
    double q1, md, q3;
    double high, low;                                 // the caps: the maximum and the minimum
    std::vector<std::pair<double, double>> whiskers;  // from, to in data units
    std::vector<double> outliers;
  } cases[] = {
      // Fences 1.5 and 11.5: the minimum 1 lies beyond one, yet is only
      // capped; the walks stop at 5 and 8, whose whiskers run to the box.
      {{1, 5, 6, 7, 8, 9}, 5.25, 6.5, 7.75, 9, 1, {{5, 5.25}, {8, 7.75}}, {}},
      // Fences -1 and 7: 100 is the maximum and gets the cap, no symbol;
      // the walks stop at 2 and 4, on the box, so no whisker is drawn.
      {{1, 2, 3, 4, 100}, 2, 3, 4, 100, 1, {}, {}},
      // Fences -52.125 and 92.875: the upper walk stops at 50, inside.
      {{1, 2, 3, 4, 50, 100}, 2.25, 3.5, 38.5, 100, 1, {{2, 2.25}, {50, 38.5}}, {}},
      // Minimum and maximum far out on both sides: caps only.
      {{2, 20, 21, 22, 23, 24, 60}, 20.5, 22, 23.5, 60, 2, {{20, 20.5}, {24, 23.5}}, {}},
      // Values beyond the fences (14 and 30) that are neither the minimum
      // nor the maximum are symbols.
      {{0, 1, 20, 21, 22, 23, 24, 45, 46}, 20, 22, 24, 46, 0, {}, {1, 45}},
      // Nothing beyond the fences, the second values inside the box.
      {{10, 11, 12, 13}, 10.75, 11.5, 12.25, 13, 10, {}, {}},
  };
  const GraphAxisScale s = Linear(0, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.size());
    GraphBuilder b;
    b.WriteBoxPlot(c.values.data(), static_cast<int>(c.values.size()), 0.2, 0.6, s);
    const auto r = Records(b);
    // 49, 24, the box (6 7 7 7 7 48) and the median (6 7 48) come first.
    ASSERT_GT(r.size(), 11u);
    EXPECT_EQ(Opcodes(std::vector<GraphRecord>(r.begin(), r.begin() + 11)),
              (std::vector<int>{49, 24, 6, 7, 7, 7, 7, 48, 6, 7, 48}));
    EXPECT_EQ(r[2].fields[1].integer, Bits(c.q3 / 100));
    EXPECT_EQ(r[4].fields[1].integer, Bits(c.q1 / 100));
    EXPECT_EQ(r[8].fields[1].integer, Bits(c.md / 100));
    // The rest: caps (from x 0.35 to 0.45), whiskers and symbols on the
    // centre line 0.4.
    std::vector<int> caps;
    std::vector<std::pair<int, int>> whiskers;
    std::vector<int> symbols;
    for (std::size_t k = 11; k < r.size();) {
      if (r[k].opcode == 20) {
        EXPECT_EQ(r[k].fields[0].integer, Bits(0.4));
        symbols.push_back(static_cast<int>(r[k].fields[1].integer));
        ++k;
        continue;
      }
      ASSERT_LE(k + 3, r.size());
      ASSERT_EQ(Opcodes(std::vector<GraphRecord>(r.begin() + k, r.begin() + k + 3)), (std::vector<int>{6, 7, 48}));
      const GraphRecord& from = r[k];
      const GraphRecord& to = r[k + 1];
      if (from.fields[0].integer == Bits(0.35)) {
        EXPECT_EQ(to.fields[0].integer, Bits(0.45));
        EXPECT_EQ(from.fields[1].integer, to.fields[1].integer);
        caps.push_back(static_cast<int>(from.fields[1].integer));
      } else {
        EXPECT_EQ(from.fields[0].integer, Bits(0.4));
        EXPECT_EQ(to.fields[0].integer, Bits(0.4));
        whiskers.emplace_back(static_cast<int>(from.fields[1].integer), static_cast<int>(to.fields[1].integer));
      }
      k += 3;
    }
    EXPECT_EQ(caps, (std::vector<int>{Bits(c.high / 100), Bits(c.low / 100)}));
    std::vector<std::pair<int, int>> expected;
    for (const auto& w : c.whiskers) expected.emplace_back(Bits(w.first / 100), Bits(w.second / 100));
    EXPECT_EQ(whiskers, expected);
    std::vector<int> outliers;
    for (double v : c.outliers) outliers.push_back(Bits(v / 100));
    EXPECT_EQ(symbols, outliers);
  }
}

}  // namespace
