// Rectangle arithmetic shared by the window systems: intersections and the
// bands a scroll uncovers, against cases worked by hand.
#include "platform/rect_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Rect;

TEST(RectGeometry, IntersectKeepsTheCommonPartOrNothing) {
  struct Case {
    Rect a, b, common;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {}},  // edges touch, no pixel shared
      {{0, 0, 10, 10}, {-5, -5, 3, 3}, {}},
      {{-4, 2, 8, 8}, {0, 0, 100, 5}, {0, 2, 4, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Intersect(c.a, c.b), c.common);
    EXPECT_EQ(platform::Intersect(c.b, c.a), c.common);
  }
}

TEST(RectGeometry, AScrollUncoversOneBandForEachDirectionMoved) {
  const Rect r{10, 20, 100, 50};
  struct Case {
    int dx, dy;
    std::vector<Rect> bands;
  };
  const Case cases[] = {
      {0, -3, {{10, 67, 100, 3}}},                  // up: the bottom band
      {0, 4, {{10, 20, 100, 4}}},                   // down: the top band
      {-7, 0, {{103, 20, 7, 50}}},                  // left: the right band
      {6, 2, {{10, 20, 100, 2}, {10, 20, 6, 50}}},  // both ways
      {0, 50, {r}},                                 // a whole page: all of it
      {-100, 0, {r}},
      {0, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::UncoveredBands(r, c.dx, c.dy), c.bands) << c.dx << "," << c.dy;
}

}  // namespace
