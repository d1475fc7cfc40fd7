#pragma once
// A symbol's points as device offsets from its centre: the symbol size
// turned into device vectors along the mapped axes, the radius the shorter
// of the two, each axis keeping its direction so that mirrored or turned
// pages mirror or turn the symbol.
#include <vector>

#include "graphics/styles/symbol_shapes.h"
#include "graphics/transforms/map_info.h"

struct SymbolOffset {
  SymbolShapePoint::Kind kind;
  int dx, dy;
};

std::vector<SymbolOffset> ComputeSymbolOffsets(const MAPINFO& map, double size, int shape);
