/*
 * Compares rectangle edges, with RectsOverlap built on the result of IntersectRects.
 */
#include "gui/framework/zone_rect_operations.h"

#include <algorithm>

int RectContainsRect(const ZoneRect& rect, const ZoneRect& inner) {
  return rect.top <= inner.top && rect.left <= inner.left && inner.bottom <= rect.bottom && inner.right <= rect.right
             ? 1
             : 0;
}

int RectsOverlap(const ZoneRect& a, const ZoneRect& b) {
  const ZoneRect i = IntersectRects(a, b);
  // Strict comparison: rectangles that only touch along an edge do not overlap.
  return i.top < i.bottom && i.left < i.right ? 1 : 0;
}

// Rectangles apart give inverted edges, not zeros: spans 0 to 10 and 20 to 30 yield top 20, bottom
// 10.
ZoneRect IntersectRects(const ZoneRect& a, const ZoneRect& b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
}

namespace {

// For the range 10 to 20, 9 gives 1, 10 gives 0 and 20 gives -1.
int CompareToRange(int start, int end, int value) { return value < start ? 1 : value >= end ? -1 : 0; }

}  // namespace

int CompareToVerticalRange(const ZoneRect& rect, int value) { return CompareToRange(rect.top, rect.bottom, value); }

int CompareToHorizontalRange(const ZoneRect& rect, int value) { return CompareToRange(rect.left, rect.right, value); }
