#pragma once
// The raised ridge that frames a dialog's groups and its folder tabs'
// body: a light line on the top and left with a shadow on the bottom and
// right, and inside it the same the other way round.
#include <cstdint>

#include "platform/painter/painter.h"

// The corners are the outer line's pixels.
void DrawBumpEdge(Painter& p, double left, double top, double right, double bottom, std::uint32_t light,
                  std::uint32_t shadow);
