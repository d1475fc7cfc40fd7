// The record walk that tells whether pasted bytes are whole records,
// against the test decoder on streams the builder writes.
#include <gtest/gtest.h>

#include <vector>

#include "core/text/na_value.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/stream/graph_record_walk.h"
#include "tests/support/graph_stream_decoder.h"

namespace {

// A stream with every kind of counted or terminated part: a key, category
// labels, a scatter record with a missing point, line and bar series, a
// numeric axis, value labels, entry shading and page labels.
std::vector<unsigned char> SampleRecords() {
  static const double xs[4] = {0, 1, 2, 3}, ys[4] = {0, 2, 1, 3};
  static const double na[4] = {0, 1, NAValue, 3};
  GraphSeriesEntry x{xs, 1, 3}, y{ys, 1, 3}, gap{na, 1, 3};
  GraphSeriesSet set;
  set.count = 1;
  set.first = 1;
  set.last = 3;
  set.entries = &x;
  set.yEntries = &gap;
  set.scatter = 1;
  set.style = 4;
  GraphBuilder b;
  const char* labels[2] = {"a", "b"};
  GraphKeyArgs key;
  key.labels = labels;
  key.count = 2;
  b.WriteKey(key);
  b.WriteCategoryLabelsHeader(1, 3, 0, 1, 2, 2);
  b.WriteString("a");
  b.WriteString("b");
  b.WriteScatterSeries(set);
  set.scatter = 0;
  set.style = 1;
  set.entries = &y;
  b.WriteLineSeries(set);
  set.style = 4;
  b.WriteBarSeries(set);
  AxisScale r;
  double low = 0, high = 3;
  b.WriteScaledRangeLabels(low, high, r, 3, 9, 0, 1, 1, 0, nullptr);
  b.WriteNumericAxis(r, 257, 0, 1, 1, nullptr, nullptr);
  const double values[2] = {1, 2};
  b.WriteValueLabels(values, 2, 1, 1, 1, nullptr, nullptr);
  const double shade[3] = {1, 0, 1};
  b.WriteEntryShading(shade, shade, 1, 3);
  b.WritePageLabelsHeader(1, 2, 1, 1, 2, 2);
  b.WriteString("r");
  b.WriteString("c");
  b.PopTransform();
  return b.Bytes();
}

TEST(GraphRecordWalk, WholeStreamsPassAndEveryCutInsideARecordFails) {
  const std::vector<unsigned char> bytes = SampleRecords();
  ASSERT_TRUE(GraphRecordsAreWhole(bytes.data(), bytes.size()));
  // The decoder marks where records begin; a cut anywhere else must fail.
  std::vector<bool> boundary(bytes.size() + 1, false);
  for (const auto& r : testsupport::DecodeGraphRecords(bytes.data(), bytes.size())) boundary[r.offset] = true;
  boundary[bytes.size()] = true;
  for (std::size_t n = 0; n <= bytes.size(); ++n)
    EXPECT_EQ(GraphRecordsAreWhole(bytes.data(), n), static_cast<bool>(boundary[n])) << n;
}

TEST(GraphRecordWalk, CountsPastTheDataAndPageEndingBytesFail) {
  // A key that claims 100 entries; a category record with -1 labels; a
  // byte of 128 or more before the end.
  const std::vector<std::vector<unsigned char>> bad = {
      {40, 0x0E, 0, 'H', 0, 1, 0, 100, 0},
      {42, 0x12, 0, 'H', 0, 1, 0, 3, 0, 0, 0, 1, 0, 2, 0, 0xFF, 0xFF},
      {30, 200, 30},
  };
  for (const auto& b : bad) EXPECT_FALSE(GraphRecordsAreWhole(b.data(), b.size())) << int(b[0]);
}

}  // namespace
