// Zone rectangle tests and corners, against cases worked by hand.
#include <gtest/gtest.h>

#include <vector>

#include "gui/framework/zone_rect_operations.h"

namespace {

// An intersection takes the larger top and left and the smaller bottom and right, with no test for
// emptiness. Rectangles apart can thus give an inverted result: in the fifth case left is 12 and
// right 10.
TEST(ZoneRectOperations, ContainmentOverlapAndIntersection) {
  struct Case {
    ZoneRect a, b;
    int contains, overlaps;
    ZoneRect intersection;
  };
  // (top, left, bottom, right)
  const std::vector<Case> cases = {
      {{0, 0, 10, 10}, {2, 3, 5, 6}, 1, 1, {2, 3, 5, 6}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, 1, 1, {0, 0, 10, 10}},
      {{0, 0, 10, 10}, {5, 5, 15, 15}, 0, 1, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 0, 0, {10, 0, 10, 10}},  // touching edges share no area
      {{0, 0, 10, 10}, {3, 12, 4, 14}, 0, 0, {3, 12, 4, 10}},
      {{2, 2, 4, 4}, {0, 0, 10, 10}, 0, 1, {2, 2, 4, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectContainsRect(c.a, c.b), c.contains);
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlaps);
    // Overlap must not depend on the order of the arguments. Containment does: in the last case
    // the small rectangle does not contain the large one.
    EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlaps);
    EXPECT_EQ(IntersectRects(c.a, c.b), c.intersection);
  }
}

TEST(ZoneRectOperations, RangesAndCorners) {
  const ZoneRect r{10, 20, 30, 50};
  // The start belongs to the range and the end does not: 10 to 29 give 0, 9 gives 1 and 30 already
  // -1.
  const std::vector<std::pair<int, int>> vertical = {{9, 1}, {10, 0}, {29, 0}, {30, -1}, {31, -1}};
  for (auto [value, expected] : vertical) EXPECT_EQ(CompareToVerticalRange(r, value), expected) << value;
  const std::vector<std::pair<int, int>> horizontal = {{19, 1}, {20, 0}, {49, 0}, {50, -1}};
  for (auto [value, expected] : horizontal) EXPECT_EQ(CompareToHorizontalRange(r, value), expected) << value;
  // A point holds the horizontal value first, so left 20 precedes top 10.
  EXPECT_EQ(TopLeftPoint(r), (ZonePoint{20, 10}));
  EXPECT_EQ(BottomRightPoint(r), (ZonePoint{50, 30}));
}

}  // namespace
