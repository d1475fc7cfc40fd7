// Frame positions to device pixels, data values to axis positions and
// entries to horizontal positions, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/text/na_value.h"
#include "graphics/transforms/entry_axis.h"
#include "graphics/transforms/graph_axis_scale.h"
#include "graphics/transforms/map_info.h"

namespace {

MAPINFO Device(int width, int height, bool flipped) {
  MAPINFO m;
  m.deviceWidth = width;
  m.deviceHeight = height;
  m.referenceWidth = width;
  m.referenceHeight = height;
  m.flipped = flipped ? 1 : 0;
  m.Reset();
  return m;
}

bool SameBits(const GraphTransform& x, const GraphTransform& y) { return std::memcmp(&x, &y, sizeof x) == 0; }

TEST(MapInfo, FlipAndRotation) {
  const int w = 641, h = 481;
  MAPINFO flipped = Device(w, h, true);
  DevicePoint p = flipped.MapPoint(0.25, 0.25);
  EXPECT_EQ(p.x, static_cast<int>(0.25 * (w - 1) + 0.5));  // 160
  EXPECT_EQ(p.y, static_cast<int>(0.75 * (h - 1) + 0.5));  // 360
  EXPECT_EQ(p.x, 160);
  EXPECT_EQ(p.y, 360);

  MAPINFO rotated = Device(w, h, false);
  EXPECT_EQ(rotated.SetRotation(1), 1);
  p = rotated.MapPoint(0, 1);  // the upper left corner turns to the origin
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  p = rotated.MapPoint(1, 1);  // upper right -> (0, 1)
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, h - 1);
  rotated.SetRotation(0);
  p = rotated.MapPoint(1, 1);
  EXPECT_EQ(p.x, w - 1);
  EXPECT_EQ(p.y, h - 1);

  // Both: the page is F ∘ B ∘ R, so (0, 1) lands on the top row of a
  // downward device.
  flipped.SetRotation(1);
  p = flipped.MapPoint(0, 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, h - 1);
  // A reset drops the rotation.
  flipped.Reset();
  EXPECT_EQ(flipped.MapPoint(0, 1).y, 0);
}

TEST(MapInfo, StackConcatenationAndViewport) {
  MAPINFO m = Device(201, 101, false);
  m.Concatenate({0.5, 0.1, 0.2, -0.3, 0.7, 0.1});
  const GraphTransform before = m.current;
  const GraphTransform composite = m.composite;
  m.PushTransform();
  m.Concatenate({1.0 / 3, 0, 0.1, 0, 3.7, 0});
  m.SetRectangleTransform(0.9, 0.1, 0.2, 0.6);
  EXPECT_FALSE(SameBits(m.current, before));
  m.PopTransform();
  EXPECT_TRUE(SameBits(m.current, before));
  EXPECT_TRUE(SameBits(m.composite, composite));
  // An unpaired pop keeps the transform.
  m.PopTransform();
  EXPECT_TRUE(SameBits(m.current, before));

  // The rectangle transform maps the unit square's corners onto it.
  MAPINFO r = Device(1001, 1001, false);
  r.SetRectangleTransform(0.9, 0.1, 0.2, 0.6);
  EXPECT_EQ(r.MapPoint(0, 0).x, 100);
  EXPECT_EQ(r.MapPoint(0, 0).y, 200);
  EXPECT_EQ(r.MapPoint(1, 1).x, 600);
  EXPECT_EQ(r.MapPoint(1, 1).y, 900);

  // A viewport of 100 x 50 pixels at (20, 10) of a 200 x 100 device.
  MAPINFO v = Device(201, 101, false);
  v.SetViewport(100, 200, 20, 100, 10, 50);
  EXPECT_DOUBLE_EQ(v.current.a, 0.5);
  EXPECT_DOUBLE_EQ(v.current.c, 0.1);
  EXPECT_DOUBLE_EQ(v.current.e, 0.5);
  EXPECT_DOUBLE_EQ(v.current.f, 0.1);
  EXPECT_EQ(v.MapPoint(0, 0).x, 20);
  EXPECT_EQ(v.MapPoint(0, 0).y, 10);
  EXPECT_EQ(v.MapPoint(1, 1).x, 120);
  EXPECT_EQ(v.MapPoint(1, 1).y, 60);
  EXPECT_EQ(v.MapUnit(0.5, 0.5).x, 100);
  EXPECT_EQ(v.MapUnit(0.5, 0.5).y, 50);
}

TEST(MapInfo, ComposeAppliesTheInnerTransformFirst) {
  const GraphTransform scale{2, 0, 0, 0, 3, 0};
  const GraphTransform shift{1, 0, 5, 0, 1, 7};
  GraphTransform out;
  MAPINFO::ComposeInto(scale, shift, out);  // scale(shift(p))
  EXPECT_DOUBLE_EQ(out.X(1, 1), 12);
  EXPECT_DOUBLE_EQ(out.Y(1, 1), 24);
  MAPINFO::ComposeInto(shift, scale, out);  // shift(scale(p))
  EXPECT_DOUBLE_EQ(out.X(1, 1), 7);
  EXPECT_DOUBLE_EQ(out.Y(1, 1), 10);
}

TEST(MapInfo, SymbolVectorsKeepTheSizeEqualAlongBothAxes) {
  MAPINFO m;
  m.deviceWidth = 200;
  m.referenceWidth = 100;
  m.deviceHeight = 100;
  m.referenceHeight = 50;
  m.Reset();
  GraphTransform out;
  // Scaled by the reference extents: p = 100, s = 50, g = 75, times the
  // ratios 2 and 2.
  m.DeviceVectorForSymbol(out, GraphTransform::Identity(), 0, 1, 1);
  EXPECT_DOUBLE_EQ(out.a, 150);
  EXPECT_DOUBLE_EQ(out.b, 0);
  EXPECT_DOUBLE_EQ(out.d, 0);
  EXPECT_DOUBLE_EQ(out.e, 150);
  // Through the quarter turn the axes keep their directions.
  m.DeviceVectorForSymbol(out, kRotationTransform, 1, 0.02, 0.02);
  EXPECT_DOUBLE_EQ(out.a, 0);
  EXPECT_DOUBLE_EQ(out.b, -0.04);
  EXPECT_DOUBLE_EQ(out.d, 0.04);
  EXPECT_DOUBLE_EQ(out.e, 0);
}

TEST(GraphAxisScale, LinearAndLogarithmicHeldToTheRange) {
  GraphAxisScale linear;
  linear.Set(0, 1, 0, 10, false);
  struct Case {
    double v, position;
  } linearCases[] = {{12, 1}, {-3, 0}, {2.5, 0.25}, {10, 1}, {0, 0}};
  for (const Case& c : linearCases) EXPECT_DOUBLE_EQ(linear.Map(c.v), c.position) << c.v;

  GraphAxisScale log;
  log.Set(0, 1, 1, 100, true);
  EXPECT_NEAR(log.Map(10), 0.5, 1e-15);
  EXPECT_NEAR(log.Map(std::sqrt(10.0)), 0.25, 1e-15);
  EXPECT_DOUBLE_EQ(log.Map(1000), 1);
  EXPECT_DOUBLE_EQ(log.Map(0), 0);
  EXPECT_DOUBLE_EQ(log.Map(-5), 0);

  GraphAxisScale inset;
  inset.Set(0.1, 0.9, -1, 1, false);
  EXPECT_DOUBLE_EQ(inset.Map(0), 0.5);
  EXPECT_DOUBLE_EQ(inset.Map(-2), 0.1);

  EXPECT_TRUE(linear.Contains(10));
  EXPECT_FALSE(linear.Contains(10.5));
  EXPECT_FALSE(linear.Contains(NAValue));
  EXPECT_FALSE(linear.Contains(std::bit_cast<double>(0x7FF0000000000000ULL)));  // +infinity is missing too
}

TEST(EntryAxis, CountAndScale) {
  struct Case {
    int first, last, count;
    double scale;
  } cases[] = {{1, 50000, 25000, 0.45}, {1, 30000, 30000, 0.9}, {1, 30001, 15000, 0.45}, {1, 130000, 16250, 0.1125}};
  for (const Case& c : cases) {
    EntryAxis axis;
    axis.Init(c.first, c.last);
    EXPECT_EQ(axis.count, c.count) << c.last;
    EXPECT_DOUBLE_EQ(axis.scale, c.scale) << c.last;
  }
  EntryAxis axis;
  axis.Init(11, 20);
  EXPECT_DOUBLE_EQ(axis.Position(11), 0.05);
  EXPECT_NEAR(axis.Position(21), 0.95, 1e-15);
  EXPECT_NEAR(axis.Position(16), 0.5, 1e-15);
}

}  // namespace
