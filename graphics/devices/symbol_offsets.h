#pragma once
// A symbol shape's points for devices that write them as commands: each
// with its code (kSymbolMove, kSymbolLine, kSymbolVertex, kSymbolCircle,
// kSymbolOutlineMove) and its place on the unit circle, or as a device
// offset from the centre: the symbol size turned into device vectors along
// the mapped axes, the radius the shorter of the two, each axis keeping
// its direction so that mirrored or turned pages mirror or turn it.
#include <vector>

#include "graphics/devices/device_tables.h"
#include "graphics/transforms/map_info.h"

struct SymbolPoint {
  int code;
  int angle;  // in 64ths of a full turn
};

struct SymbolOffset {
  int code;
  int dx, dy;
};

std::vector<SymbolPoint> SymbolShapePoints(int shape);
std::vector<SymbolOffset> ComputeSymbolOffsets(const MAPINFO& map, double size, int shape);
