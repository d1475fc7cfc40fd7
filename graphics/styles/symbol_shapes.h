#pragma once
// The figures of symbol styles (shapes 0 to 12) and the dash patterns of
// line styles (patterns 1 to 7), the same on every device.
#include <vector>

struct SymbolShapePoint {
  enum Kind { kMove, kLine, kVertex, kCircle, kOutlineMove };
  Kind kind;
  int angle;  // in 64ths of a full turn
};

// The points of shape `shape` (others are taken as 0) in drawing order.
const std::vector<SymbolShapePoint>& SymbolShape(int shape);

// Dash and gap lengths of pattern 1 to 7 in dash units; pattern 0 (solid)
// and others have none.
const std::vector<double>& DashPattern(int pattern);
