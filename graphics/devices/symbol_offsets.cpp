#include "graphics/devices/symbol_offsets.h"

#include <cmath>
#include <numbers>

std::vector<SymbolOffset> ComputeSymbolOffsets(const MAPINFO& map, double size, int shape) {
  GraphTransform v;
  map.DeviceVectorForSymbol(v, map.composite, 0, size, size);
  const double xLength = std::hypot(v.a, v.d);
  const double yLength = std::hypot(v.b, v.e);
  const double r = std::min(xLength, yLength);
  // Unit vectors of the mapped axes.
  const double ux = xLength > 0 ? v.a / xLength : 1, uy = xLength > 0 ? v.d / xLength : 0;
  const double vx = yLength > 0 ? v.b / yLength : 0, vy = yLength > 0 ? v.e / yLength : 1;
  std::vector<SymbolOffset> offsets;
  for (const SymbolShapePoint& p : SymbolShape(shape)) {
    const double theta = p.angle * std::numbers::pi / 32;
    const double c = r * std::cos(theta), s = r * std::sin(theta);
    offsets.push_back({p.kind, static_cast<int>(c * ux + s * vx), static_cast<int>(c * uy + s * vy)});
  }
  return offsets;
}
