/*
 * Works on half-open rectangles, where x + width and y + height lie just outside.
 */
#include "platform/rect_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

Rect Intersect(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that merely touch share no pixel: spans 0 to 10 and 10 to 20 give x1 == x0, hence
  // the all-zero result.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Rect> UncoveredBands(const Rect& rect, int dx, int dy) {
  if (std::abs(dx) >= rect.width || std::abs(dy) >= rect.height) return {rect};
  std::vector<Rect> uncovered;
  if (dy > 0) uncovered.push_back({rect.x, rect.y, rect.width, dy});
  // Moving up bares the bottom: y 16, height 100, dy -16 gives a band at y 100, height 16. A
  // diagonal move's two bands overlap in one corner.
  if (dy < 0) uncovered.push_back({rect.x, rect.y + rect.height + dy, rect.width, -dy});
  if (dx > 0) uncovered.push_back({rect.x, rect.y, dx, rect.height});
  if (dx < 0) uncovered.push_back({rect.x + rect.width + dx, rect.y, -dx, rect.height});
  return uncovered;
}

}  // namespace platform
