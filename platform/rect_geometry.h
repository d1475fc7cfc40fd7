#pragma once
// Rectangle arithmetic the window systems share.
#include <vector>

#include "platform/window_system.h"

namespace platform {

// The common part of two rectangles; an empty rectangle when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);

// The bands of `rect` that a scroll by (dx, dy) leaves uncovered: the whole
// rectangle when the move is as large as it, else one band for each
// direction moved.
std::vector<Rect> UncoveredBands(const Rect& rect, int dx, int dy);

}  // namespace platform
