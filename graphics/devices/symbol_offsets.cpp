/*
 * Decodes a symbol's byte string into points on a circle and scales them to whole device offsets
 * from the centre.
 */
#include "graphics/devices/symbol_offsets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<SymbolPoint> SymbolShapePoints(int shape) {
  const std::uint8_t* bytes = SymbolShapeBytes(shape);
  const int n = bytes[0];
  std::vector<SymbolPoint> points;
  // A byte in the range of the codes is followed by its angle; another byte is itself an angle, a
  // move for the first point and a line after that. A code without its angle ends the shape.
  for (int i = 1; i <= n; ++i) {
    int code = bytes[i];
    int angle = code;
    if (code >= kSymbolMove && code <= kSymbolOutlineMove) {
      if (i + 1 > n) break;
      angle = bytes[++i];
      if (code == kSymbolNothing) continue;
    } else {
      code = points.empty() ? kSymbolMove : kSymbolLine;
    }
    points.push_back({code, angle});
  }
  return points;
}

std::vector<SymbolOffset> ComputeSymbolOffsets(const MAPINFO& map, double size, int shape) {
  GraphTransform v;
  map.DeviceVectorForSymbol(v, map.composite, 0, size, size);
  const double r = std::min(std::hypot(v.a, v.d), std::hypot(v.b, v.e));
  const double sx = (v.a + v.d) < 0 ? -1 : 1;
  const double sy = (v.b + v.e) < 0 ? -1 : 1;
  std::vector<SymbolOffset> offsets;
  for (const SymbolPoint& p : SymbolShapePoints(shape)) {
    const double theta = p.angle * std::numbers::pi / 32;
    // The casts cut toward zero: with r 0.9 every offset is 0.
    offsets.push_back({p.code, static_cast<int>(r * std::cos(theta) * sx), static_cast<int>(r * std::sin(theta) * sy)});
  }
  return offsets;
}
